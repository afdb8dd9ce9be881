// The main window's measuring view and overview with the shipped sample:
// the table or the picture loaded through the tools, the part shown where
// its world coordinates say, clicks taking points and marks, picks, zooms
// and the overview's frame; a picture of the window is saved.
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "elements/DrawContext.h"
#include "elements/MeaFile.h"
#include "elements/SPoint.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/qt/FormKit.h"
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/workspace/view/SampleWindowFixture.h"
#include "tests/video/GridPicture.h"
#include "tests/workspace/view/ViewFixture.h"
#include "video/Bmp24.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"
#include "workspace/gui/ImgTabVcl.h"
#include "video/gui/Image.h"
#include "video/gui/ImageQt.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/ImageViews.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ResSetDlg.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

class ViewWindow : public SampleWindowTest {
protected:
  // The grey of the measuring view at a world point (mm).
  int GreyAt(TImgVcl *v, float x, float y) {
    const mTPoint p = v->T2DToScr(TPoint2D(x, y));
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < v->Shown().width() && p.y < v->Shown().height());
    return qGray(v->Shown().pixel(p.x, p.y));
  }
  void ExpectThePlate(TImgVcl *v) {
    // Off the lines of the axis grid (whole and half millimetres).
    EXPECT_GT(GreyAt(v, 6.13f, 7.37f), 200) << "the big hole";
    EXPECT_GT(GreyAt(v, 14.37f, 4.63f), 200) << "the small hole";
    EXPECT_LT(GreyAt(v, 3.13f, 3.27f), 70) << "the plate";
    EXPECT_LT(GreyAt(v, 10.13f, 12.8f), 70) << "inside the top edge";
    EXPECT_GT(GreyAt(v, 10.13f, 13.2f), 200) << "outside the top edge";
    EXPECT_GT(GreyAt(v, 1.13f, 1.27f), 200) << "the back light";
  }

};

TEST_F(ViewWindow, TheSampleTableShowsThePartInBothViewsWhereItsCoordinatesSay) {
  ASSERT_EQ(w->ImageMea->objectName(), QStringLiteral("ImageMea"));
  ASSERT_NE(w->WholeImg, nullptr);
  EXPECT_EQ(w->ImageMea->size(), QSize(640, 480));
  EXPECT_EQ(w->Doc->RestoreImage(), 0) << "no table yet";
  ChooseFile(kSamples + "/plate.scn");
  Click("spdTabLoad");
  EXPECT_EQ(w->ImgTab->GetItemNo(), 1);
  EXPECT_EQ(host.Notices(), 0);
  Click("spdBackground");
  ASSERT_TRUE(w->ImageMea->GetBackground());
  ASSERT_NE(w->ImageMea->GetImg(), nullptr);
  ExpectThePlate(w->ImageMea);
  ExpectThePlate(w->WholeImg);
  // The measuring view shows the whole table; its pixel size is the
  // controller's (pixels per mm).
  const mTRect r = w->ImageMea->GetRange();
  EXPECT_LE(r.left, 0.0f);
  EXPECT_GE(r.right, 20.39f);  // the table's lattice ends at pixel 1020
  EXPECT_NEAR(w->Doc->Resolution, 1 / w->ImageMea->Resolution, 0.01);
  // Elements over the picture: a circle through three points of the big
  // hole's edge.
  w->Doc->SetInputData(15);
  for (int deg : {0, 120, 240}) {
    const double a = deg * 3.14159265 / 180;
    w->Doc->PushPoint2D(TPoint2D(static_cast<float>(6 + 3 * std::cos(a)), static_cast<float>(7.5 + 3 * std::sin(a))));
  }
  w->Doc->CheckInput(0);
  EXPECT_EQ(w->SolidObjVcl1->GetItemNo(), 1);
  Pump(50);
  w->PageControlRight->setCurrentWidget(w->tabZoomAll);
  Pump(50);
  // The report picture of the Word and Excel output comes from the view
  // and leaves the view's pixel size alone.
  const float resolution = w->ImageMea->Resolution;
  const QImage report = w->SolidObjVcl1->ReportPicture(w->ImageMea, 300);
  EXPECT_EQ(report.width(), 300);
  EXPECT_NEAR(report.height(), 300 * 15.3 / 20.4, 2);
  EXPECT_EQ(w->ImageMea->Resolution, resolution);
  // The overview's popup saves its picture.
  auto *save = w->WholeImg->findChild<QAction *>(QStringLiteral("MenuItem2"));
  ASSERT_NE(save, nullptr);
  ChooseFile(home.file("whole.bmp"));
  save->trigger();
  EXPECT_EQ(home.read("whole.bmp").substr(0, 2), "BM");
  const QString path = ArtifactDir() + QStringLiteral("/MainWindowSample.png");
  EXPECT_TRUE(w->grab().save(path));
  w->ImageMea->Shown().save(ArtifactDir() + QStringLiteral("/ImageMeaSample.png"));
}

TEST_F(ViewWindow, TheSamplePictureWithTypedPixelSizeMeasuresInMillimetres) {
  Click("spdBackground");  // the picture tools work with the background on
  ChooseFile(kSamples + "/plate.jpg");
  Click("spdLoadPic");
  ASSERT_EQ(w->ImgTab->GetItemNo(), 1);
  RunOnModal([](QWidget *m) {
    auto *d = qobject_cast<TResSetDlg *>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtImgWidth->text(), QStringLiteral("1024"));
    d->edtXRes->setText(QStringLiteral("0.02"));
    d->edtYRes->setText(QStringLiteral("0.02"));
    d->BitBtn1->click();
  });
  Click("spdCorrectSet");
  ExpectThePlate(w->ImageMea);
  // An unreadable picture keeps what is shown.
  const QImage shown = w->ImageMea->Shown().copy();
  home.write("broken.jpg", "xx");
  ChooseFile(home.file("broken.jpg"));
  Click("spdLoadPic");
  ASSERT_EQ(host.Notices(), 1);
  EXPECT_EQ(w->ImageMea->Shown(), shown);
  // So does a damaged table file, with a message naming it.
  home.write("bad.scn", std::string(40, '\x07'));
  EXPECT_EQ(w->LoadTableFile(home.file("bad.scn")), 0);
  ASSERT_EQ(host.Notices(), 2);
  EXPECT_NE(host.messages.back().find("bad.scn"), std::string::npos);
  EXPECT_EQ(w->ImgTab->GetItemNo(), 1);
  w->Doc->RestoreImage();
  EXPECT_EQ(w->ImageMea->Shown(), shown);
}

TEST_F(ViewWindow, AnotherLengthUnitTakesTheTablesAndBothViewsAlong) {
  ChooseFile(kSamples + "/plate.scn");
  Click("spdTabLoad");
  Click("spdBackground");
  const mTRect mm = w->ImageMea->GetRange();
  w->Doc->SetIsAxisCursorDraw(false);  // no grid over the probed places
  w->Doc->SetLengthUnit(unINCH);
  EXPECT_EQ(w->ImgTab->GetLengthUnit(), unINCH);
  EXPECT_EQ(w->ImageMea->GetLengthUnit(), unINCH);
  EXPECT_NEAR(w->ImageMea->GetRange().right, mm.right / 25.4f, 1e-4);
  // The picture still covers the same place; rendered again it shows the
  // plate at its coordinates in inches.
  EXPECT_GT(GreyAt(w->ImageMea, 6.13f / 25.4f, 7.37f / 25.4f), 200);
  EXPECT_LT(GreyAt(w->ImageMea, 3.13f / 25.4f, 3.27f / 25.4f), 70);
  w->Doc->RestoreImage();
  EXPECT_GT(GreyAt(w->ImageMea, 6.13f / 25.4f, 7.37f / 25.4f), 200);
  EXPECT_LT(GreyAt(w->ImageMea, 3.13f / 25.4f, 3.27f / 25.4f), 70);
  EXPECT_GT(GreyAt(w->WholeImg, 14.37f / 25.4f, 4.63f / 25.4f), 200);
}

TEST_F(ViewWindow, AMeasurementInInchesBringsTheTablesAndBothViewsToInches) {
  ChooseFile(kSamples + "/plate.scn");
  Click("spdTabLoad");
  Click("spdBackground");
  w->Doc->SetIsAxisCursorDraw(false);
  w->Doc->SetIsDrawMark(false);
  w->Doc->SetIsDrawText(false);
  // A point in the big hole and one on the plate, saved in inches.
  TMeaFile f;
  for (const TPoint3D &p : {TPoint3D(6.13f, 7.37f, 0), TPoint3D(3.13f, 3.27f, 0)}) {
    Points3DBuf.Add(p);
    f.SolidObj.InputSolid(1, 0);
  }
  f.SolidObj.SetLengthUnit(unINCH, f.SolidObj.DegUnit);
  ASSERT_TRUE(f.Save(home.file("inch.mea").c_str()));
  ChooseFile(home.file("inch.mea"));
  w->ObjOpenExecute();
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 2);
  EXPECT_EQ(w->SolidObjVcl1->GetLengthUnit(), unINCH);
  EXPECT_EQ(w->ImgTab->GetLengthUnit(), unINCH);
  EXPECT_EQ(w->ImageMea->GetLengthUnit(), unINCH);
  EXPECT_EQ(w->WholeImg->GetLengthUnit(), unINCH);
  // Each point lies over what the picture shows at its place.
  auto *hole = dynamic_cast<TSPoint *>(w->SolidObjVcl1->GetObj()->GetChild(0));
  auto *plate = dynamic_cast<TSPoint *>(w->SolidObjVcl1->GetObj()->GetChild(1));
  ASSERT_TRUE(hole && plate);
  EXPECT_NEAR(hole->x, 6.13f / 25.4f, 1e-5);
  EXPECT_GT(GreyAt(w->ImageMea, hole->x, hole->y), 200);
  EXPECT_LT(GreyAt(w->ImageMea, plate->x, plate->y), 70);
  EXPECT_GT(GreyAt(w->WholeImg, hole->x, hole->y), 200);
}

TEST_F(ViewWindow, TheOperatorsThresholdIsTheOneTheGridIsCountedAt) {
  // A faint grid: lines of grey 215 on 250.
  TGridPicture g;
  g.width = 640, g.height = 480, g.nx = 13, g.ny = 9, g.pitch = 40;
  g.ground = 250, g.ink = 215;
  TBmp24 picture = g.Draw().ToBmp24();
  ASSERT_NE(picture.SaveFile(home.file("grid.bmp")), 0);
  Click("spdBackground");
  ChooseFile(home.file("grid.bmp"));
  Click("spdLoadPic");
  ASSERT_EQ(w->ImgTab->GetItemNo(), 1);
  // At the shipped 200 the lines are no lines.
  EXPECT_EQ(w->ImgTab->GetThreshold(), 200);
  w->Doc->CorrectVideoWith("1.0");
  EXPECT_TRUE(w->ImgTab->IsPlainTable(0));
  // The level the operator sets is the one the grid is counted at (on the
  // inverted picture, where the dark lines are the bright ones).
  w->scrThreshold->setValue(20);
  EXPECT_EQ(w->edtThreshold->text(), QStringLiteral("20"));
  EXPECT_EQ(w->ImgTab->GetThreshold(), 20);
  EXPECT_TRUE(w->Doc->CorrectVideoWith("1.0"));
  EXPECT_FALSE(w->ImgTab->IsPlainTable(0));
  EXPECT_EQ((*w->ImgTab->GetImgTabs()->At(0))->CountX, 13);
}

TEST_F(ViewWindow, AGrabbedFrameBecomesThePlainTableOfThePixelSize) {
  TBmp24 frame;
  ASSERT_EQ(frame.LoadFile(kSamples + "/plate.jpg"), 1);
  ASSERT_NE(w->Video->GetImage(), nullptr);
  w->Video->GetImage()->SetPicture(toRgbPixels(frame));
  w->ImgTab->ReslutionX = w->ImgTab->ReslutionY = 0.02;
  SetViewsBackground(*w, true);
  w->Doc->ReadImg();
  ASSERT_EQ(w->ImgTab->GetItemNo(), 1);
  EXPECT_EQ(host.Notices(), 0);
  ExpectThePlate(w->ImageMea);
  ExpectThePlate(w->WholeImg);
}

TEST_F(ViewWindow, MouseOnTheViewsTakesPointsPicksZoomsAndMovesTheFrame) {
  ChooseFile(kSamples + "/plate.scn");
  Click("spdTabLoad");
  TImgVcl *v = w->ImageMea;
  QWidget *vw = v;
  // A click with the point method: one point at the pixel's world place, a
  // mark at the pixel, the step noted with the screen point.
  const QImage before = v->Shown().copy();
  std::vector<TPoint2D> pushed;
  QObject::connect(w->Doc, &TMapImgDocVCL::OnPushPoint, w,
                   [&](double x, double y) { pushed.emplace_back(static_cast<float>(x), static_cast<float>(y)); });
  w->Doc->IsRecording = true;
  QTest::mouseClick(vw, Qt::LeftButton, {}, QPoint(300, 200));
  ASSERT_EQ(pushed.size(), 1u);
  const TPoint2D at = v->TScrTo2D(mTPoint(300, 200));
  EXPECT_FLOAT_EQ(pushed[0].x, at.x);
  EXPECT_FLOAT_EQ(pushed[0].y, at.y);
  EXPECT_EQ(w->SolidObjVcl1->GetItemNo(), 1);  // a point element
  EXPECT_EQ(w->Doc->StepCode.GetCount(), 3);
  EXPECT_EQ(w->Doc->StepCode.At(0)->GetCode(), -1);
  EXPECT_EQ(w->Doc->StepCode.At(1)->GetCode(), 300);
  EXPECT_EQ(w->Doc->StepCode.At(2)->GetCode(), 200);
  w->Doc->IsRecording = false;
  EXPECT_NE(v->Shown().pixel(303, 200), before.pixel(303, 200));
  w->Doc->DeleteAll();

  // Zoom in about a point asks for the square of half the view's width
  // around it, widened to the view: 2/3 of the window's width.
  w->Doc->SetInputMethod(imZoomIn);
  const mTRect full = v->GetRange();
  QTest::mouseClick(vw, Qt::LeftButton, {}, QPoint(320, 240));
  const mTRect zoomed = v->GetRange();
  EXPECT_NEAR((zoomed.right - zoomed.left) / (full.right - full.left), 2.0 / 3, 0.01);

  // A zoom window dragged from (100, 100) to (90, 120).
  w->Doc->SetInputMethod(imZoomWindow);
  QTest::mousePress(vw, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(vw, QPoint(95, 110));
  QTest::mouseRelease(vw, Qt::LeftButton, {}, QPoint(90, 120));
  EXPECT_EQ(w->Doc->DragOrigin.x, 90);
  EXPECT_EQ(w->Doc->DragOrigin.y, 100);
  EXPECT_EQ(w->Doc->DragSize.x, 10);
  EXPECT_EQ(w->Doc->DragSize.y, 20);
  // ... and one only 4 pixels wide is refused.
  const mTRect kept = v->GetRange();
  QTest::mousePress(vw, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(vw, Qt::LeftButton, {}, QPoint(104, 150));
  EXPECT_EQ(host.Notices(), 1);
  EXPECT_EQ(v->GetRange().left, kept.left);

  // Everything again; a line picked at 2 pixels and not at 4.
  w->DspZoomAllExecute();
  w->Doc->SetInputMethod(imPoint);
  w->Doc->SetInputData(7);
  for (float px : {3.0f, 15.0f}) w->Doc->PushPoint2D(TPoint2D(px, 1.0f));
  w->Doc->CheckInput(0);
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 1);
  TSolid *line = w->SolidObjVcl1->GetObj()->GetChild(0);
  const mTPoint on = v->GetImgDoc()->WorldToScreen(8.0f, 1.0f);
  EXPECT_EQ(w->Doc->Select(on.x, on.y + 2, false), line);
  EXPECT_EQ(line->Selected, 1);
  EXPECT_EQ(w->Doc->Select(on.x, on.y + 3, false), line);
  EXPECT_EQ(w->Doc->Select(on.x, on.y + 5, false), nullptr);
  // Picking another element takes the highlight from the first.
  for (float px : {3.0f, 15.0f}) w->Doc->PushPoint2D(TPoint2D(px, 10.0f));
  w->Doc->CheckInput(0);
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 2);
  const mTPoint on2 = v->GetImgDoc()->WorldToScreen(8.0f, 10.0f);
  EXPECT_EQ(w->Doc->Select(on2.x, on2.y, false), w->SolidObjVcl1->GetObj()->GetChild(1));
  EXPECT_EQ(line->Selected, 0);
  EXPECT_EQ(w->SolidObjVcl1->GetObj()->GetChild(1)->Selected, 1);

  // The overview frames what the measuring view shows; dragging it there
  // moves the measuring view.
  TImgVcl *o = w->WholeImg;
  float x0 = 5, y0 = 5, x1 = 10, y1 = 8;
  ASSERT_EQ(w->Doc->SetWorld(x0, y0, x1, y1, 640, 480), 1);
  const mTRect shown = v->GetRange();
  const mTPoint corner = o->T2DToScr(TPoint2D(shown.left, shown.bottom));
  o->ShowDoc();
  const QImage plain = o->Shown().copy();
  w->Doc->WorldDisplay();
  ASSERT_TRUE(corner.x >= 0 && corner.y >= 0 && corner.x < plain.width() && corner.y < plain.height());
  EXPECT_EQ(o->Shown().pixel(corner.x, corner.y), qRgb(255, 0, 0));
  o->RestoreRect();
  EXPECT_EQ(o->Shown(), plain);
  QWidget *ow = o;
  QTest::mousePress(ow, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(ow, QPoint(30, 25));
  QTest::mouseRelease(ow, Qt::LeftButton, {}, QPoint(40, 30));
  const TPoint2D moved = o->TScrTo2D(mTPoint(40, 30));
  EXPECT_NEAR(v->GetRange().left, moved.x, 0.2);
}

}  // namespace
