// The operator measures the shipped sample plate with the mouse alone: the
// element tools, clicks on the edges seen in the measuring view, recall with
// the right button and Shift, the overview's frame, the length correction
// by dragging a known length, image windows, the caption under the mouse,
// and bad input (clicks beside the picture, drags leaving the view,
// zero-length drags).
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <climits>
#include <cmath>

#include "elements/DrawContext.h"
#include "elements/SCircle.h"
#include "elements/SCirCirL.h"
#include "elements/SLine.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/files.h"
#include "platform/qt/FormKit.h"
#include "tests/workspace/view/SampleWindowFixture.h"
#include "workspace/AutFile.h"
#include "workspace/PrgCode.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "tests/support/machine/CounterSim.h"
#include "machine/MachineKind.h"
#include <functional>
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/TempDir.h"
#include "video/ImgDoc.h"
#include "video/gui/Image.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/DlgCorrectH.h"
#include "workspace/gui/ImageViews.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

class MouseOnPlate : public SampleWindowTest {
protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    ChooseFile(kSamples + "/plate.scn");
    Click("spdTabLoad");
    TFileDialog::ExecuteHook = nullptr;
    if (!w->ImageMea->GetBackground()) Click("spdBackground");  // the picture tools come with it
    w->Doc->SetIsAxisCursorDraw(false);  // no grid lines over the edges
    v = w->ImageMea;
  }
  void Drag(QWidget *on, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(on, Qt::LeftButton, keys, from);
    QTest::mouseMove(on, (from + to) / 2);
    QTest::mouseMove(on, to);
    QTest::mouseRelease(on, Qt::LeftButton, keys, to);
  }
  int Grey(QPoint p) { return qGray(v->Shown().pixel(p)); }
  // The first pixel, walking from a world point in a world direction, where
  // the view shows the other side of an edge (bright hole / dark plate).
  QPoint EdgeFrom(float x, float y, float dx, float dy) {
    const mTPoint s = v->T2DToScr(TPoint2D(x, y));
    const bool bright = Grey(QPoint(s.x, s.y)) > 128;
    const float step = 0.25f / std::hypot(dx, dy);
    for (int i = 1; i < 4000; ++i) {
      const QPoint p(static_cast<int>(std::lround(s.x + dx * step * i)),
                     static_cast<int>(std::lround(s.y - dy * step * i)));
      if ((Grey(p) > 128) != bright) return p;
    }
    ADD_FAILURE() << "no edge from " << x << "," << y;
    return {};
  }
  // Three clicks on the edge of the hole around (cx, cy).
  void ClickHole(float cx, float cy) {
    for (int deg : {20, 140, 260}) {
      const double a = deg * M_PI / 180;
      QTest::mouseClick(v, Qt::LeftButton, {}, EdgeFrom(cx, cy, float(std::cos(a)), float(std::sin(a))));
    }
  }
  // The view's world size of one pixel.
  float PixelSize() { return v->GetImgDoc()->GetUnitsPerPixel(); }
  int Items() { return w->SolidObjVcl1->GetItemNo(); }
  TSolid *Item(int i) { return w->SolidObjVcl1->GetObj()->GetChild(i); }

  TImgVcl *v = nullptr;
};

TEST_F(MouseOnPlate, HoleEdgeAndDistanceMeasuredByClickingWhatTheViewShows) {
  ASSERT_NE(v->GetImg(), nullptr);
  // Zoom to the big hole with a dragged window, as the operator would.
  Click("spdZoomWindow");
  ASSERT_EQ(w->Doc->GetInputMethod(), imZoomWindow);
  const mTPoint a = v->T2DToScr(TPoint2D(2.5f, 11.0f)), b = v->T2DToScr(TPoint2D(9.5f, 4.0f));
  Drag(v, QPoint(a.x, a.y), QPoint(b.x, b.y));
  EXPECT_LT(PixelSize(), 0.02f);
  // The circle tool and three clicks on the hole's edge.
  Click("spdDotPoint");
  Click("spdLeastCircle");
  EXPECT_TRUE(w->Button("spdLeastCircle")->isChecked());
  ClickHole(6, 7.5f);
  ASSERT_EQ(Items(), 1);
  auto *big = dynamic_cast<TSCircle *>(Item(0));
  ASSERT_NE(big, nullptr);
  EXPECT_NEAR(2 * big->Radius, 6.0, 0.02);
  EXPECT_EQ(w->edtDlgNo->text(), QStringLiteral("0/3"));

  // All again; a line of two clicks along the plate's top edge (y = 13).
  Click("spdZoomAll");
  Click("spdLine");
  for (float x : {4.0f, 16.0f}) QTest::mouseClick(v, Qt::LeftButton, {}, EdgeFrom(x, 12.0f, 0, 1));
  ASSERT_EQ(Items(), 2);
  auto *line = dynamic_cast<TSLine *>(Item(1));
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->Start.y, 13.0, PixelSize());
  EXPECT_NEAR(line->End.y, 13.0, PixelSize());

  // The distance of the holes of 3 and 2 mm: three clicks on each.
  Click("spdCirCirL");
  ClickHole(12.5f, 9.5f);
  EXPECT_EQ(Items(), 2);
  ClickHole(14.5f, 4.5f);
  ASSERT_EQ(Items(), 3);
  auto *dist = dynamic_cast<TSCirCirL *>(Item(2));
  ASSERT_NE(dist, nullptr);
  EXPECT_NEAR(dist->XYLength, std::hypot(2.0, 5.0), 2 * PixelSize());
  EXPECT_NEAR(dist->GetValue(5), std::hypot(2.0, 5.0) + 2.5, 3 * PixelSize());
  Pump(50);
  const QString path = ArtifactDir() + QStringLiteral("/MouseMeasuredPlate.png");
  EXPECT_TRUE(w->grab().save(path));
}

TEST_F(MouseOnPlate, ClicksBesideThePictureAndDragsLeavingTheViewQueueNothing) {
  const int before = Points3DBufCount();
  for (QPoint p : {QPoint(-3, 100), QPoint(100, -1), QPoint(v->GetImg()->GetWidth(), 10),
                   QPoint(10, v->GetImg()->GetHeight() + 7)})
    QTest::mouseClick(v, Qt::LeftButton, {}, p);
  EXPECT_EQ(Points3DBufCount(), before);
  EXPECT_EQ(Items(), 0);
  QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(0, 0));  // the corner pixel is on the picture
  EXPECT_EQ(Items(), 1);

  // Image windows: cut to the picture, dropped when wholly beside it.
  std::vector<std::pair<TPoint2D, TPoint2D>> windows;
  w->Doc->ImageWindowHook = [&](int method, const TPoint2D &p0, const TPoint2D &p1) {
    EXPECT_EQ(method, imImgCircle);
    windows.emplace_back(p0, p1);
  };
  Click("spdSqrCircle");
  ASSERT_EQ(w->Doc->GetInputMethod(), imImgCircle);
  EXPECT_EQ(w->Doc->GetInputData(), 5);
  Drag(v, QPoint(600, 400), QPoint(900, 700));
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(w->Doc->DragSize.x, v->GetImg()->GetWidth() - 600);
  EXPECT_EQ(w->Doc->DragSize.y, v->GetImg()->GetHeight() - 400);
  const TPoint2D corner = v->TScrTo2D(mTPoint(v->GetImg()->GetWidth() - 1, v->GetImg()->GetHeight() - 1));
  EXPECT_FLOAT_EQ(windows[0].second.x, corner.x);
  EXPECT_FLOAT_EQ(windows[0].second.y, corner.y);
  Drag(v, QPoint(-50, -50), QPoint(-10, -5));
  EXPECT_EQ(windows.size(), 1u);
  EXPECT_FALSE(w->Doc->Dragging);

  // A zoom window dragged out of the view and one of zero length.
  Click("spdZoomWindow");
  Drag(v, QPoint(500, 300), QPoint(-40, 900));
  EXPECT_EQ(host.Notices(), 0);
  const mTRect kept = v->GetRange();
  Drag(v, QPoint(200, 200), QPoint(200, 200));
  EXPECT_EQ(host.Notices(), 1);
  EXPECT_NE(host.messages.back().find("Range too small"), std::string::npos);
  EXPECT_EQ(v->GetRange().left, kept.left);
  // A pan that leaves the view moves the picture by the whole drag.
  Click("spdPan");
  const mTRect r0 = v->GetRange();
  Drag(v, QPoint(300, 200), QPoint(-100, 200));
  EXPECT_NEAR(v->GetRange().left - r0.left, 400 * PixelSize(), 2 * PixelSize());
  EXPECT_EQ(Points3DBufCount(), before);
}

TEST_F(MouseOnPlate, DraggingAKnownLengthCorrectsTheScale) {
  const mTRect whole = w->WholeImg->GetAllRange();
  Click("spdCorrectSetH");
  ASSERT_EQ(w->Doc->GetInputMethod(), imCorrectH);
  EXPECT_TRUE(w->Button("spdCorrectSetH")->isChecked());
  const mTPoint a = v->T2DToScr(TPoint2D(2, 7.5f)), b = v->T2DToScr(TPoint2D(18, 7.5f));
  // While dragging the band is 4 pixels high whatever the mouse's height.
  QTest::mousePress(v, Qt::LeftButton, {}, QPoint(b.x, b.y));
  QTest::mouseMove(v, QPoint(a.x, a.y + 30));
  EXPECT_EQ(w->Doc->DragSize.y, 4);
  EXPECT_EQ(w->Doc->DragOrigin.x, a.x);
  EXPECT_EQ(w->Doc->DragSize.x, b.x - a.x + 1);
  QString shown;
  const double measured = std::fabs(v->TScrTo2D(a).x - v->TScrTo2D(b).x);
  RunOnModal([&](QWidget *m) {
    auto *d = qobject_cast<TCorrectSetHDlg *>(m);
    ASSERT_NE(d, nullptr);
    shown = d->lblLen->text();
    d->edtNew->setText(QString::number(measured * 1.01, 'f', 6));
    d->BitBtn1->click();
  });
  QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(a.x, a.y + 30));
  EXPECT_EQ(shown, QString::number(measured, 'f', 5));
  const mTRect scaled = w->WholeImg->GetAllRange();
  EXPECT_NEAR(scaled.right - scaled.left, 1.01 * (whole.right - whole.left), 1e-3);
  EXPECT_NEAR(scaled.bottom - scaled.top, whole.bottom - whole.top, 1e-3);

  // Cancel, a new length of 0 and a release at the press point change nothing.
  Click("spdCorrectSetV");
  const struct {
    const char *typed;
    bool ok;
    int notices;
  } rows[] = {{"5", false, 0}, {"0", true, 1}, {"-2", true, 2}};
  for (const auto &r : rows) {
    RunOnModal([&](QWidget *m) {
      auto *d = qobject_cast<TCorrectSetHDlg *>(m);
      ASSERT_NE(d, nullptr);
      d->edtNew->setText(QString::fromLatin1(r.typed));
      (r.ok ? d->BitBtn1 : d->BitBtn2)->click();
    });
    Drag(v, QPoint(300, 100), QPoint(300, 300));
    EXPECT_EQ(host.Notices(), r.notices) << r.typed;
    const mTRect now = w->WholeImg->GetAllRange();
    EXPECT_EQ(now.bottom - now.top, scaled.bottom - scaled.top) << r.typed;
  }
  Drag(v, QPoint(300, 100), QPoint(300, 100));  // no dialog: nothing measured
  EXPECT_EQ(host.Notices(), 3);
  EXPECT_TRUE(CorrectSetHDlg->isHidden());
}

TEST_F(MouseOnPlate, RecallWithShiftOrTheRightButtonAndTheOverviewsFrame) {
  w->Doc->SetInputData(7);
  for (float y : {1.0f, 10.0f}) {
    for (float x : {3.0f, 15.0f}) w->Doc->PushPoint2D(TPoint2D(x, y));
    w->Doc->CheckInput(0);
  }
  ASSERT_EQ(Items(), 2);
  Pump(20);  // the tree is rebuilt in the next turn
  int recalls = 0;
  QObject::connect(w->Doc, &TMapImgDocVCL::OnPastRead, w, [&](QObject *, int, int) { ++recalls; });
  const mTPoint first = v->T2DToScr(TPoint2D(8, 1)), second = v->T2DToScr(TPoint2D(8, 10));
  Click("spdPastRead");
  ASSERT_EQ(w->Doc->GetInputMethod(), imRecall);
  EXPECT_FALSE(w->Button("spdDotPoint")->isChecked());
  // Moving over an element highlights it; a plain click selects; Shift recalls.
  QTest::mouseMove(v, QPoint(first.x, first.y));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(0));
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(0));
  QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(second.x, second.y));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(1));
  EXPECT_EQ(Item(0)->Selected, 0);
  EXPECT_EQ(Item(1)->Selected, 1);
  ASSERT_NE(w->ObjTree1->SearchNode(1), nullptr);
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(1));
  EXPECT_EQ(recalls, 0);
  // The recalled line is measured again as a new element; the picked one
  // stays selected.
  QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, QPoint(first.x, first.y));
  EXPECT_EQ(recalls, 1);
  Pump(20);
  ASSERT_EQ(Items(), 3);
  EXPECT_EQ(w->Doc->SelectedSolid, Item(0));
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(0));
  EXPECT_EQ(Item(2)->Selected, 0);
  // The right button recalls whatever the method.
  Click("spdDotPoint");
  QTest::mouseClick(v, Qt::RightButton, {}, QPoint(second.x, second.y));
  EXPECT_EQ(recalls, 2);
  Pump(20);
  ASSERT_EQ(Items(), 4);
  EXPECT_EQ(w->Doc->SelectedSolid, Item(1));
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(1));

  // A quarter of the plate in the measuring view; its frame dragged on the
  // overview shows another place of the same size.
  float x0 = 2, y0 = 2, x1 = 7, y1 = 6;
  ASSERT_EQ(w->Doc->SetWorld(x0, y0, x1, y1, 640, 480), 1);
  const mTRect before = v->GetRange();
  TImgVcl *o = w->WholeImg;
  const mTPoint to = o->T2DToScr(TPoint2D(12, 12));
  Drag(o, QPoint(20, 20), QPoint(to.x, to.y));
  const mTRect after = v->GetRange();
  EXPECT_NEAR(after.left, 12, 0.15);
  EXPECT_NEAR(after.bottom, 12, 0.15);
  EXPECT_NEAR(after.right - after.left, before.right - before.left, 0.15);
  EXPECT_FALSE(w->Doc->Dragging);
}

TEST_F(MouseOnPlate, AMeasuredCoordinateSystemTakesThePictureAlong) {
  Click("spdDotPoint");
  Click("spdLeastCircle");
  ClickHole(6, 7.5f);
  ASSERT_EQ(Items(), 1);
  auto *hole = dynamic_cast<TSCircle *>(Item(0));
  ASSERT_NE(hole, nullptr);
  const TPoint2D machine(hole->Centre.x, hole->Centre.y);
  // The frame moved to a point clicked at (10, 5).
  Click("spdAxisTranslate");
  const mTPoint o = v->T2DToScr(TPoint2D(10, 5));
  const TPoint2D origin = v->TScrTo2D(o);
  QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(o.x, o.y));
  ASSERT_EQ(Items(), 1);  // a coordinate system is no element
  EXPECT_NEAR(hole->Centre.x, machine.x - origin.x, 1e-3);
  EXPECT_NEAR(hole->Centre.y, machine.y - origin.y, 1e-3);
  // The picture moved with the elements: the hole shows inside the circle,
  // and the small hole, clicked where the part frame puts it, is there.
  const mTPoint inside = v->T2DToScr(TPoint2D(hole->Centre.x + 1, hole->Centre.y + 1));
  EXPECT_GT(Grey(QPoint(inside.x, inside.y)), 200);
  Click("spdLeastCircle");
  ClickHole(14.5f - origin.x, 4.5f - origin.y);
  ASSERT_EQ(Items(), 2);
  auto *small = dynamic_cast<TSCircle *>(Item(1));
  ASSERT_NE(small, nullptr);
  EXPECT_NEAR(small->Centre.x, 14.5f - origin.x, 2 * PixelSize());
  EXPECT_NEAR(small->Centre.y, 4.5f - origin.y, 2 * PixelSize());
  EXPECT_NEAR(2 * small->Radius, 2.0, 3 * PixelSize());
  // Back to the machine frame: the picture comes back too.
  Click("spdAxisOringe");
  EXPECT_NEAR(hole->Centre.x, machine.x, 1e-3);
  const mTPoint back = v->T2DToScr(TPoint2D(machine.x + 1, machine.y + 1));
  EXPECT_GT(Grey(QPoint(back.x, back.y)), 200);
}

TEST_F(MouseOnPlate, ANewElementIsDrawnOverTheViewsAndAppendedToTheTree) {
  w->Doc->SetIsDrawMark(false);  // the lines draw no crosses of their own
  Click("spdDotPoint");
  Click("spdLine");
  auto red = [this](QPoint p) {
    const QRgb c = v->Shown().pixel(p);
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
  };
  // A first line; its node expanded by the operator.
  for (float x : {4.0f, 8.0f}) {
    const mTPoint p = v->T2DToScr(TPoint2D(x, 4));
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(p.x, p.y));
  }
  ASSERT_EQ(Items(), 1);
  QTreeWidgetItem *node = w->ObjTree1->topLevelItem(0);
  ASSERT_NE(node, nullptr);
  node->setExpanded(true);
  // The second line's clicks: their red crosses stay when it is built, and
  // the first node stays as the operator left it.
  QPoint marks[2];
  for (int i = 0; i < 2; ++i) {
    const mTPoint p = v->T2DToScr(TPoint2D(4.0f + 4 * i, 10));
    marks[i] = QPoint(p.x, p.y);
    QTest::mouseClick(v, Qt::LeftButton, {}, marks[i]);
  }
  Pump(20);
  ASSERT_EQ(Items(), 2);
  for (const QPoint &m : marks) {
    EXPECT_TRUE(red(m + QPoint(0, -4))) << m.x() << "," << m.y();
    EXPECT_TRUE(red(m + QPoint(0, 4))) << m.x() << "," << m.y();
  }
  ASSERT_EQ(w->ObjTree1->topLevelItemCount(), 2);
  EXPECT_EQ(w->ObjTree1->topLevelItem(0), node);
  EXPECT_TRUE(node->isExpanded());
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->topLevelItem(1));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(1));
  // The new line can be picked where it is drawn.
  const mTPoint on = v->T2DToScr(TPoint2D(6, 10));
  EXPECT_EQ(w->Doc->Select(on.x, on.y, false), Item(1));
}

TEST_F(MouseOnPlate, TheCaptionShowsGridPixelSizeAndTheGreyOnlyOnThePicture) {
  w->ProgramName = "Veltrix";
  const mTPoint hole = v->T2DToScr(TPoint2D(6.13f, 7.37f)), plate = v->T2DToScr(TPoint2D(3.13f, 3.27f));
  QTest::mouseMove(v, QPoint(hole.x, hole.y));
  const QString grid = QStringLiteral("Veltrix GridSize ") + QString::number(v->GridStep[0]);
  EXPECT_TRUE(w->windowTitle().startsWith(grid + QStringLiteral(" PixelSize "))) << w->windowTitle().toStdString();
  const int grey = w->windowTitle().section(QStringLiteral(" Gray "), 1).toInt();
  EXPECT_GT(grey, 200);
  QTest::mouseMove(v, QPoint(plate.x, plate.y));
  EXPECT_LT(w->windowTitle().section(QStringLiteral(" Gray "), 1).toInt(), 70);
  EXPECT_EQ(w->edtX->text().toDouble(), std::round(v->TScrTo2D(plate).x * 1e4) / 1e4);
  // Beside the picture, without the background, without a picture: the
  // grid size only, and nothing is read.
  w->ImageMeaMouseMove({}, -4, 10);
  EXPECT_EQ(w->windowTitle(), grid);
  w->ImageMeaMouseMove({}, 10, v->GetImg()->GetHeight());
  EXPECT_EQ(w->windowTitle(), grid);
  SetViewsBackground(*w, false);
  w->ImageMeaMouseMove({}, hole.x, hole.y);
  EXPECT_EQ(w->windowTitle(), grid);
  SetViewsBackground(*w, true);
  v->GetImgDoc()->Picture.reset();
  w->ImageMeaMouseMove({}, hole.x, hole.y);
  EXPECT_EQ(w->windowTitle(), grid);
}

TEST_F(MouseOnPlate, SwitchesRedrawBothViewsAndThePreviewIsSaved) {
  // The grid switch draws both views again, the overview included.
  const QImage plain = w->WholeImg->Shown().copy(), plainMea = v->Shown().copy();
  Click("spdPixelSize");
  ASSERT_TRUE(w->Doc->GetIsAxisCursorDraw());
  EXPECT_NE(w->WholeImg->Shown(), plain);
  EXPECT_NE(v->Shown(), plainMea);
  Click("spdPixelSize");
  EXPECT_EQ(w->GlyphOf(w->Button("spdPixelSize")), 27);

  // The inversion switch follows the controller.
  ASSERT_TRUE(w->Doc->GetImgInverse());
  Click("spdSqrInverse");
  EXPECT_FALSE(w->Doc->GetImgInverse());
  EXPECT_FALSE(w->Button("spdSqrInverse")->isChecked());
  EXPECT_EQ(w->Button("spdSqrInverse")->property("InvImage").toInt(), 0);
  Click("spdSqrInverse");
  EXPECT_TRUE(w->Doc->GetImgInverse());
  EXPECT_TRUE(w->Button("spdSqrInverse")->isChecked());

  // The preview's popup saves its picture; with no preview nothing is written.
  auto *save = w->ImageTmp->findChild<QAction *>(QStringLiteral("N38"));
  ASSERT_NE(save, nullptr);
  TFileDialog::ExecuteHook = [this](TFileDialog &d) {
    d.FileName = QString::fromStdString(home.file("preview.bmp"));
    return true;
  };
  save->trigger();
  EXPECT_FALSE(FileExists(home.file("preview.bmp")));
  TRgbPixels picture;
  picture.Resize(4, 3);
  w->ImageTmp->SetPicture(picture);
  save->trigger();
  TFileDialog::ExecuteHook = nullptr;
  EXPECT_EQ(home.read("preview.bmp").substr(0, 2), "BM");
  EXPECT_EQ(host.Notices(), 0);
}

// Each zoom-out click grows the window about 2.7 times; a window the
// overview could no longer frame is refused and the view stays.
TEST_F(MouseOnPlate, ZoomingOutStopsWhereTheOverviewStillFramesTheView) {
  Click("spdZoomOut");
  ASSERT_EQ(w->Doc->GetInputMethod(), imZoomOut);
  const QPoint centre(v->width() / 2, v->height() / 2);
  const QSize size = v->size();
  float last = v->GetRange().right - v->GetRange().left;
  int grew = 0;
  for (int click = 1; click <= 17; ++click) {
    QTest::mouseClick(v, Qt::LeftButton, {}, centre);
    const float now = v->GetRange().right - v->GetRange().left;
    if (now > 2 * last) ++grew;
    else EXPECT_EQ(now, last) << click;
    last = now;
  }
  EXPECT_GE(grew, 8);
  EXPECT_LT(grew, 17);
  EXPECT_EQ(host.Notices(), 0);
  // The view keeps its picture; the overview's frame runs along its edges.
  ASSERT_NE(v->GetImg(), nullptr);
  EXPECT_EQ(v->size(), size);
  const QImage &o = w->WholeImg->Shown();
  for (QPoint p : {QPoint(0, o.height() / 2), QPoint(o.width() / 2, 0), QPoint(o.width() - 1, o.height() / 2)})
    EXPECT_EQ(o.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
  // Zooming in comes back.
  Click("spdZoomIn");
  QTest::mouseClick(v, Qt::LeftButton, {}, centre);
  EXPECT_LT(v->GetRange().right - v->GetRange().left, last / 1.5f);
}

// Replayed window steps reach the same bounds, whatever their values.
TEST_F(MouseOnPlate, ReplayedWindowStepsWithExtremeValuesLeaveTheViewAsItWas) {
  const mTRect kept = v->GetRange();
  const float big = 3e38f, inf = INFINITY;
  const std::vector<std::vector<TCode>> steps = {
      {TCode(0x50011), TCode(-big), TCode(-big), TCode(big), TCode(big), TCode(640), TCode(480)},
      {TCode(0x50011), TCode(0.0f), TCode(0.0f), TCode(1e12f), TCode(1e12f), TCode(640), TCode(480)},
      {TCode(0x50011), TCode(NAN), TCode(0.0f), TCode(1.0f), TCode(1.0f), TCode(640), TCode(480)},
      {TCode(0x50011), TCode(-inf), TCode(0.0f), TCode(inf), TCode(1.0f), TCode(640)},
      {TCode(0x5000e), TCode(INT_MIN), TCode(INT_MIN), TCode(INT_MAX), TCode(INT_MAX), TCode(640), TCode(480)},
      {TCode(0x5000e), TCode(-2000000000), TCode(0), TCode(2000000000), TCode(480), TCode(640), TCode(480)},
  };
  for (const auto &items : steps) {
    TPrgCode step;
    for (const TCode &c : items) step.Add(c);
    w->Doc->RunPrgCode(step);
    EXPECT_EQ(v->GetRange().left, kept.left) << items[1].GetFloat();
    EXPECT_EQ(v->GetRange().right, kept.right) << items[1].GetFloat();
  }
  EXPECT_EQ(host.Notices(), 0);
  ASSERT_NE(v->GetImg(), nullptr);
}

// A program file of 390 bytes asking for an 8192 x 8192 view: that step is
// refused with a message naming the file; a size the screen shows is used.
TEST_F(MouseOnPlate, AReplayedViewSizeBeyondTheScreenIsRefusedNamingTheProgram) {
  TAutFile aut;
  auto add = [&](std::initializer_list<TCode> items) {
    TPrgCode step;
    for (const TCode &c : items) step.Add(c);
    aut.Program.Add(step);
  };
  add({TCode(0x50011), TCode(2.0f), TCode(2.0f), TCode(7.0f), TCode(6.0f), TCode(8192), TCode(8192), TCode(0)});
  const std::string file = home.file("huge.aut");
  ASSERT_EQ(aut.Save(file.c_str()), 1);
  EXPECT_EQ(home.read("huge.aut").size(), 390u);
  ASSERT_TRUE(w->LoadProgramFile(file));
  const QSize size = v->GetImg() ? QSize(v->GetImg()->GetWidth(), v->GetImg()->GetHeight()) : QSize();
  const mTRect kept = v->GetRange();
  w->Doc->IsUserBreak = false;
  w->Doc->RunPrg(0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(file), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("8192 x 8192"), std::string::npos) << host.messages[0];
  ASSERT_NE(v->GetImg(), nullptr);
  EXPECT_EQ(QSize(v->GetImg()->GetWidth(), v->GetImg()->GetHeight()), size);
  EXPECT_EQ(v->GetRange().left, kept.left);

  // Sizes of none or less are refused too; the view's own size is used.
  for (int side : {0, -5}) {
    TPrgCode step;
    for (const TCode &c : {TCode(0x5000e), TCode(0), TCode(0), TCode(100), TCode(100), TCode(side)}) step.Add(c);
    w->Doc->RunPrgCode(step);
  }
  EXPECT_EQ(host.messages.size(), 3u);
  TPrgCode fits;
  for (const TCode &c : {TCode(0x50011), TCode(2.0f), TCode(2.0f), TCode(7.0f), TCode(6.0f), TCode(size.width()),
                         TCode(size.height())})
    fits.Add(c);
  w->Doc->RunPrgCode(fits);
  EXPECT_EQ(host.messages.size(), 3u);
  const mTRect r = v->GetRange();
  EXPECT_LE(r.left, 2.0f);
  EXPECT_GE(r.right, 7.0f);
  EXPECT_NEAR((r.right - r.left) / (r.bottom - r.top), float(size.width()) / size.height(), 0.01);
}

// With the machine reader on, the readouts keep the stage position and the
// mouse's point goes to the caption, ahead of the grid, pixel size and grey.
class MouseWithReader : public MouseOnPlate {
protected:
  std::string StartSettings() override {
    SetSerialDevicePaths({sim.SlavePath(), fs.SlavePath()});
    return "[MachineXYZ]\nEnabled=1\nMachineKind=" + std::to_string(KORVELXY) + "\n";
  }
  bool PumpUntil(const std::function<bool()> &done) {
    for (int i = 0; i < 1000 && !done(); ++i) Pump(4);
    return done();
  }
  TCounterSim sim{"korvel", false};
  TFootSwitchSim fs;
};

TEST_F(MouseWithReader, TheCaptionTakesTheMousePointAndTheReadoutsTheStage) {
  ASSERT_TRUE(sim.Ok() && fs.Ok());
  ASSERT_TRUE(PumpUntil([this] { return w->MachineXYZ1->Enabled(); }));
  sim.SetPosition(1.5, 2.5, 0);
  ASSERT_TRUE(PumpUntil([this] { return w->edtX->text() == QStringLiteral("1.5000"); }));
  w->ProgramName = "Veltrix";
  const mTPoint hole = v->T2DToScr(TPoint2D(6.13f, 7.37f));
  QTest::mouseMove(v, QPoint(hole.x, hole.y));
  const TPoint2D at = v->TScrTo2D(hole);
  const QString title = w->windowTitle();
  EXPECT_TRUE(title.startsWith(QStringLiteral("Veltrix X %1 Y ").arg(at.x, 0, 'f', 4))) << title.toStdString();
  EXPECT_TRUE(title.contains(QStringLiteral(" GridSize "))) << title.toStdString();
  EXPECT_GT(title.section(QStringLiteral(" Gray "), 1).toInt(), 200);
  EXPECT_EQ(w->edtX->text(), QStringLiteral("1.5000"));
  EXPECT_EQ(w->edtY->text(), QStringLiteral("2.5000"));
}

}  // namespace

// A window dragged around a hole with the image-circle method is processed
// on release; the image input then makes the hole's regression circle.
TEST_F(MouseOnPlate, AWindowDraggedAroundAHoleGivesItsCircle) {
  Click("spdSqrCircle");
  ASSERT_EQ(w->Doc->GetInputMethod(), imImgCircle);
  const mTPoint a = v->T2DToScr(TPoint2D(2.0f, 11.5f)), b = v->T2DToScr(TPoint2D(10.0f, 3.5f));
  Drag(v, QPoint(a.x, a.y), QPoint(b.x, b.y));
  EXPECT_EQ(Items(), 0);  // the window is kept for the run
  ASSERT_TRUE(w->Doc->ImgRun());
  ASSERT_EQ(Items(), 1);
  auto *hole = dynamic_cast<TSCircle *>(Item(0));
  ASSERT_NE(hole, nullptr);
  EXPECT_NEAR(2 * hole->Radius, 6.0, 2 * PixelSize());
}

// A recorded image window replays through the same input.
TEST_F(MouseOnPlate, AnImageCircleStepReplaysToTheHolesCircle) {
  TPrgCode step;
  for (const TCode &c : {TCode(static_cast<int>(pcCircle)), TCode(2.0f), TCode(11.5f), TCode(10.0f), TCode(3.5f)}) step.Add(c);
  w->Doc->RunPrgCode(step);
  ASSERT_EQ(Items(), 1);
  auto *hole = dynamic_cast<TSCircle *>(Item(0));
  ASSERT_NE(hole, nullptr);
  EXPECT_NEAR(2 * hole->Radius, 6.0, 2 * PixelSize());
  TPrgCode shortStep;
  shortStep.Add(TCode(static_cast<int>(pcCircle)));
  shortStep.Add(TCode(2.0f));
  w->Doc->RunPrgCode(shortStep);  // too few items: nothing
  EXPECT_EQ(Items(), 1);
}
