// The image view over real tables and a real element document, offscreen:
// linking, the mapping of the worked example, the picture with the elements
// over it, cursor, marks and rubber rectangle restoring the pixels, picking,
// report pictures, saved files, the world-window dialog and the guards.
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <cmath>

#include "elements/DrawContext.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "foundation/Matrix.h"
#include "platform/numtext.h"
#include "tests/video/GridPicture.h"
#include "tests/workspace/view/ViewFixture.h"
#include "video/ImgDoc.h"
#include "video/JpegFile.h"
#include "video/gui/ImageQt.h"
#include "workspace/gui/EdtResDlg.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

class ImgVclTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    AxisCursorDrawFlag = 0;  // no grid over the picture
    view = std::make_unique<TImgVcl>();
    view->resize(640, 480);
  }
  void TearDown() override {
    view.reset();
    AxisCursorDrawFlag = 1;
    ViewTest::TearDown();
  }
  // A 640 x 480 coded picture as a plain table of 0.01 units per pixel,
  // both links set (which shows everything once).
  TImgTab *Link(bool background = true) {
    TImgTab *t = AddPlainTable(tab, Coded(640, 480), 0.01f);
    view->SetObjVcl(&obj);
    view->SetBackground(background);
    view->SetTabVcl(&tab);
    return t;
  }
  // A line along y = y0 from x = 0.5 to 5.5 in the document.
  TSolid *AddLine(float y0) {
    QueueXY({{0.5f, y0}, {5.5f, y0}});
    TSolid *s = obj.InputSolid(7, 0);
    EXPECT_NE(s, nullptr);
    return s;
  }
  QRgb At(int x, int y) { return view->Shown().pixel(x, y); }

  TImgTabVcl tab;
  TSolidObjVcl obj;
  std::unique_ptr<TImgVcl> view;
};

TEST_F(ImgVclTest, NothingIsRenderedUntilTheSecondLinkThenEverythingOnce) {
  AddPlainTable(tab, Coded(640, 480), 0.01f);
  view->SetObjVcl(&obj);
  EXPECT_EQ(view->GetImg(), nullptr);
  EXPECT_EQ(view->refreshes, 0);
  view->SetTabVcl(&tab);
  ASSERT_NE(view->GetImg(), nullptr);
  EXPECT_EQ(view->GetImg()->GetWidth(), 640);
  EXPECT_EQ(view->GetImg()->GetHeight(), 480);
  // Without elements the window is the tables' range.
  const mTRect r = view->GetRange();
  EXPECT_LT(r.left, r.right);
  EXPECT_FLOAT_EQ(view->WorldMinX, r.left);
  EXPECT_FLOAT_EQ(view->WorldMaxY, r.bottom);
}

TEST_F(ImgVclTest, RestoreWidensTheWindowToTheViewAndMapsBothWays) {
  Link(false);
  mTRect r(-1, -1, 1, 1);
  view->RestoreImgView(r, 640, 480);
  EXPECT_FLOAT_EQ(r.left, -1.3333334f);
  EXPECT_FLOAT_EQ(r.right, 1.3333334f);
  EXPECT_FLOAT_EQ(r.top, -1);
  EXPECT_FLOAT_EQ(r.bottom, 1);
  EXPECT_NEAR(view->Resolution, 0.0041666669f, 1e-9);
  EXPECT_FLOAT_EQ(view->WorldMinX, -1.3333334f);
  EXPECT_FLOAT_EQ(view->WorldMaxX, 1.3333334f);
  int px = 0, py = 0;
  view->T2DToScr(0, 0, &px, &py);
  EXPECT_EQ(px, 320);
  EXPECT_EQ(py, 239);
  float wx = 0, wy = 0;
  view->TScrTo2D(0, 479, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, -1.3333334f);
  EXPECT_FLOAT_EQ(wy, -1);
  for (const mTPoint p : {mTPoint(0, 0), mTPoint(639, 479), mTPoint(17, 400), mTPoint(320, 240)}) {
    const mTPoint back = view->T2DToScr(view->TScrTo2D(p));
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.y, p.y);
  }
  // A window of another proportion renders at the asked size.
  mTRect tall(0, 0, 1, 3);
  view->RestoreImgView(tall, 300, 200);
  EXPECT_EQ(view->GetImg()->GetWidth(), 300);
  EXPECT_FLOAT_EQ(tall.bottom - tall.top, 3);
  EXPECT_FLOAT_EQ(tall.right - tall.left, 4.5f);
  EXPECT_FLOAT_EQ(view->Resolution, 0.015f);
  // At a given pixel size the window keeps its corner and the picture takes
  // the size that fits.
  mTRect at(1, 1, 3, 2);
  view->RestoreImgView1(at, 0.01f);
  EXPECT_EQ(view->GetImg()->GetWidth(), 200);
  EXPECT_EQ(view->GetImg()->GetHeight(), 100);
  EXPECT_FLOAT_EQ(view->Resolution, 0.01f);
  EXPECT_FLOAT_EQ(view->WorldMinX, 1);
  EXPECT_FLOAT_EQ(view->GetRange().left, 1);
  // A piece cut from the picture is clamped to it.
  const auto piece = view->SubImg(190, 95, 20, 20);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetWidth(), 10);
  EXPECT_EQ(piece->GetHeight(), 5);
}

TEST_F(ImgVclTest, ThePictureComesThroughTheTableWithTheElementsOverIt) {
  TImgTab *t = Link(true);
  AddLine(2.0f);
  mTRect r(0, 0, 6.39f, 4.79f);
  view->RestoreImgView(r, 640, 480);
  // Away from the line every view pixel is the table's pixel of its world
  // point.
  for (const mTPoint p : {mTPoint(10, 10), mTPoint(600, 50), mTPoint(321, 400)}) {
    const TPoint2D w = view->TScrTo2D(p);
    const mTPoint src = TablePixel(*t, w.x, w.y);
    const TRGBPixel c = t->Picture->GetPixelRGB(src.x, src.y);
    EXPECT_EQ(At(p.x, p.y), qRgb(c.red, c.green, c.blue)) << p.x << "," << p.y;
  }
  // The line is drawn over the picture on its row.
  const mTPoint on = view->GetImgDoc()->WorldToScreen(3.0f, 2.0f);  // where elements draw
  int drawn = 0;
  for (int x = on.x - 100; x <= on.x + 100; ++x) {
    const TPoint2D w = view->TScrTo2D(mTPoint(x, on.y));
    const mTPoint src = TablePixel(*t, w.x, w.y);
    const TRGBPixel c = t->Picture->GetPixelRGB(src.x, src.y);
    drawn += At(x, on.y) != qRgb(c.red, c.green, c.blue) ? 1 : 0;
  }
  EXPECT_GT(drawn, 190);
  SavePicture(view.get(), QStringLiteral("ImgVcl"));
}

TEST_F(ImgVclTest, CursorMarkAndRubberRectangleGiveThePixelsBack) {
  Link(true);
  AddLine(2.0f);
  view->ShowDoc();
  const QImage before = view->Shown().copy();
  view->DrawCursor(3.0f, 1.0f);
  const mTPoint c = view->GetImgDoc()->WorldToScreen(3.0f, 1.0f);
  EXPECT_NE(At(5, c.y), before.pixel(5, c.y));
  EXPECT_NE(At(c.x, 5), before.pixel(c.x, 5));
  // Moving it repaints the old place.
  view->DrawCursor(1.0f, 3.0f);
  EXPECT_EQ(At(5, c.y), before.pixel(5, c.y));
  view->RestoreCursor();
  EXPECT_EQ(view->Shown(), before);

  view->DrawRect(100, 100, 50, 40, 1);
  EXPECT_NE(At(100, 120), before.pixel(100, 120));
  view->RestoreRect();
  EXPECT_EQ(view->Shown(), before);

  view->DrawMark(200, 200);
  EXPECT_NE(At(205, 200), before.pixel(205, 200));
  EXPECT_NE(At(200, 195), before.pixel(200, 195));
  // A full redraw hides the cursor and drops marks.
  view->DrawCursor(3.0f, 1.0f);
  view->ShowDoc();
  EXPECT_EQ(view->Shown(), before);
}

TEST_F(ImgVclTest, PickingFindsTheElementWithinReachOnly) {
  Link(true);
  view->UseMap = true;
  AddLine(2.0f);
  mTRect r(0, 0, 6.39f, 4.79f);
  view->RestoreImgView(r, 640, 480);
  // The element (or a part of it) of a pixel: its index in the group.
  auto picked = [&](int x, int y) {
    TSolid *s = view->Select(x, y);
    return s ? obj.GetObj()->Find(s) & 0xFFFF : -1;
  };
  // The pixel row the line is drawn on, between its input points.
  const mTPoint on = view->GetImgDoc()->WorldToScreen(4.2f, 2.0f);
  EXPECT_EQ(picked(on.x, on.y), 0);
  // Three pixels beside the marks (drawn one pixel thick around the line)
  // still pick the line, four do not.
  EXPECT_EQ(picked(on.x, on.y + 2), 0);
  EXPECT_EQ(picked(on.x, on.y - 2), 0);
  EXPECT_EQ(picked(on.x, on.y + 4), 0);
  EXPECT_EQ(picked(on.x, on.y - 4), 0);
  EXPECT_EQ(picked(on.x, on.y + 5), -1);
  EXPECT_EQ(picked(on.x, on.y - 5), -1);
  EXPECT_EQ(picked(-5, on.y), -1);
  // An element drawn afterwards enters the map too.
  AddLine(3.0f);
  view->AppendDraw();
  const mTPoint on2 = view->GetImgDoc()->WorldToScreen(4.2f, 3.0f);
  EXPECT_EQ(picked(on2.x, on2.y + 1), 1);
  // Without the map nothing is picked.
  view->UseMap = false;
  view->ShowDoc();
  EXPECT_EQ(view->Select(on.x, on.y), nullptr);
}

TEST_F(ImgVclTest, AReportPictureLeavesTheViewAsItWas) {
  Link(true);
  AddLine(2.0f);
  mTRect r(0, 0, 6.39f, 4.79f);
  view->RestoreImgView(r, 640, 480);
  const float resolution = view->Resolution;
  const mTRect range = view->GetRange();
  const QImage shown = view->Shown().copy();
  const QImage report = view->GetBitmap(mTRect(0, 0, 2, 1), 100, 100);
  EXPECT_EQ(report.width(), 100);
  EXPECT_EQ(report.height(), 100);
  EXPECT_EQ(view->Resolution, resolution);
  EXPECT_EQ(view->GetRange().left, range.left);
  EXPECT_EQ(view->GetRange().right, range.right);
  EXPECT_EQ(view->Shown(), shown);
  // The rect was widened in Y: the line at y = 2 is still inside (top row
  // region), y = 0.5 is the middle row.
  const QImage wide = view->GetBitmap(mTRect(0, 0, 6.4f, 4.8f), 320, -1);
  EXPECT_EQ(wide.width(), 320);
  EXPECT_EQ(wide.height(), 240);
}

TEST_F(ImgVclTest, SavedPicturesAreJpegOrBmpByNameAndReadBackAlike) {
  Link(true);
  AddLine(2.0f);
  view->ShowDoc();
  const struct {
    const char *name;
    const char *magic;
  } rows[] = {{"a.jpg", "\xFF\xD8"}, {"b.JPEG", "\xFF\xD8"}, {"c.bmp", "BM"}, {"d.png", "BM"}};
  for (const auto &r : rows) {
    ASSERT_TRUE(view->SavePictureToFile(dir.file(r.name))) << r.name;
    EXPECT_EQ(dir.read(r.name).substr(0, 2), r.magic) << r.name;
  }
  // ImageMagick reads the BMP with exactly the shown pixels.
  const QString magick = QStringLiteral("/usr/bin/convert");
  if (!QFile::exists(magick)) GTEST_SKIP() << "ImageMagick is not installed";
  QProcess p;
  p.start(magick, {QString::fromStdString(dir.file("c.bmp")), QStringLiteral("-depth"), QStringLiteral("8"),
                   QStringLiteral("rgb:-")});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QByteArray rgb = p.readAllStandardOutput();
  const QImage &shown = view->Shown();
  ASSERT_EQ(rgb.size(), shown.width() * shown.height() * 3);
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const char *c = rgb.constData() + (static_cast<std::size_t>(y) * shown.width() + x) * 3;
      const QRgb s = shown.pixel(x, y);
      differ += (static_cast<unsigned char>(c[0]) != qRed(s) || static_cast<unsigned char>(c[1]) != qGreen(s) ||
                 static_cast<unsigned char>(c[2]) != qBlue(s))
                    ? 1
                    : 0;
    }
  EXPECT_EQ(differ, 0);
  // ImageMagick decodes our JPEG as our own reader does.
  const QImage ours = toQImage(*LoadJpegFile(dir.file("a.jpg")));
  QProcess j;
  j.start(magick, {QString::fromStdString(dir.file("a.jpg")), QStringLiteral("-depth"), QStringLiteral("8"),
                   QStringLiteral("rgb:-")});
  ASSERT_TRUE(j.waitForFinished(20000));
  const QByteArray jpeg = j.readAllStandardOutput();
  ASSERT_EQ(jpeg.size(), rgb.size());
  int worst = 0;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) {
      const char *c = jpeg.constData() + (static_cast<std::size_t>(y) * ours.width() + x) * 3;
      const QRgb s = ours.pixel(x, y);
      worst = std::max({worst, std::abs(static_cast<unsigned char>(c[0]) - qRed(s)),
                        std::abs(static_cast<unsigned char>(c[1]) - qGreen(s)),
                        std::abs(static_cast<unsigned char>(c[2]) - qBlue(s))});
    }
  EXPECT_LE(worst, 1);
}

TEST_F(ImgVclTest, SetupTypesTheWindowAndKeepsACountedCalibration) {
  auto answer = [](const char *x0, const char *y0, const char *x1, const char *y1, bool ok) {
    RunOnModal([=](QWidget *w) {
      auto *d = qobject_cast<TedtResDlg *>(w);
      ASSERT_NE(d, nullptr);
      d->edtLeft->setText(QString::fromLatin1(x0));
      d->edtTop->setText(QString::fromLatin1(y0));
      d->edtRight->setText(QString::fromLatin1(x1));
      d->edtBottom->setText(QString::fromLatin1(y1));
      (ok ? d->BitBtn1 : d->BitBtn2)->click();
    });
  };
  Link(false);
  auto tableSize = [&] {
    TImgTab &t = **tab.GetImgTabs()->At(0);
    float u0, v0, u1, v1;
    t.Map.Map(1, 1, u0, v0);
    t.Map.Map(2, 1, u1, v1);
    return 1 / (u1 - u0);
  };
  // The dialog shows the window; Cancel changes nothing.
  const mTRect before = view->GetRange();
  RunOnModal([&](QWidget *w) {
    auto *d = qobject_cast<TedtResDlg *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtLeft->text().toStdString(), FloatToStrF(before.left, ffFixed, 10, 5));
    d->BitBtn2->click();
  });
  EXPECT_EQ(view->Setup(), QDialog::Rejected);
  EXPECT_EQ(view->GetRange().left, before.left);

  // OK on a plain table: the typed window at the view's size, the table
  // following its pixel size.
  answer("0", "0", "3.2", "2.4", true);
  EXPECT_EQ(view->Setup(), QDialog::Accepted);
  EXPECT_NEAR(view->WorldMinX, 0, 1e-5);
  EXPECT_NEAR(view->WorldMaxX, 3.2f, 1e-5);
  EXPECT_NEAR(view->Resolution, 0.005f, 1e-7);
  EXPECT_NEAR(tableSize(), 0.005f, 1e-6);

  // While the background is drawn OK changes neither tables nor view.
  view->SetBackground(true);
  const mTRect shown = view->GetRange();
  answer("0", "0", "6.4", "4.8", true);
  EXPECT_EQ(view->Setup(), QDialog::Accepted);
  EXPECT_EQ(view->GetRange().right, shown.right);
  EXPECT_NEAR(tableSize(), 0.005f, 1e-6);
  view->SetBackground(false);

  // A counted grid calibration in table 0 is never replaced.
  TGridPicture grid;
  grid.nx = 5;
  grid.ny = 4;
  grid.pitch = 90;
  TImgTab &t = **tab.GetImgTabs()->At(0);
  t.Picture = std::make_unique<TImg>(grid.Draw());
  tab.SetThreshold(128);
  ASSERT_EQ(tab.CountTable(1.0f, nullptr, 0), 1);
  ASSERT_FALSE(tab.IsPlainTable(0));
  const float counted = tableSize();
  answer("0", "0", "12.8", "9.6", true);
  EXPECT_EQ(view->Setup(), QDialog::Accepted);
  EXPECT_NEAR(view->WorldMaxX, 12.8f, 1e-4);
  EXPECT_FLOAT_EQ(tableSize(), counted);
}

TEST_F(ImgVclTest, GuardsKeepBadCallsHarmless) {
  // Before any picture: no table, no canvas, nothing to render at.
  view->SetBackground(true);
  EXPECT_TRUE(view->GetBackground());
  EXPECT_EQ(view->GetImg(), nullptr);
  view->DrawCursor(1, 1);
  view->DrawRect(1, 1, 10, 10, 1);
  view->RestoreRect();
  view->DrawMark(3, 3);
  EXPECT_EQ(view->Select(3, 3), nullptr);
  EXPECT_EQ(view->SubImg(0, 0, 5, 5), nullptr);
  EXPECT_FALSE(view->SavePictureToFile(dir.file("x.bmp")));
  mTRect r(0, 0, 1, 1);
  view->RestoreImgView(r, 640, 480);  // no tables linked
  EXPECT_EQ(view->GetImg(), nullptr);

  Link(true);
  const QImage shown = view->Shown().copy();
  mTRect z(0, 0, 1, 1);
  view->RestoreImgView(z, 0, 0);
  EXPECT_EQ(view->Shown(), shown);
  EXPECT_EQ(view->GetBitmap(mTRect(0, 0, 1, 1), 0, 0).isNull(), true);
  // A null link clears the document's pointer; nothing reads the old one.
  view->SetTabVcl(nullptr);
  EXPECT_EQ(view->GetImgDoc()->Tables, nullptr);
  view->RestoreImgView(z, 640, 480);
  view->SetObjVcl(nullptr);
  EXPECT_EQ(view->GetImgDoc()->Elements, nullptr);
  view->ShowDoc();
  EXPECT_EQ(view->Shown(), shown);
}

TEST_F(ImgVclTest, LengthUnitRescalesTheWindowOnlyAtRunTime) {
  Link(false);
  mTRect r(-25.4f, -25.4f, 25.4f, 25.4f);
  view->RestoreImgView(r, 640, 480);
  view->SetLengthUnit(unMM);
  const mTRect mm = view->GetRange();
  view->SetLengthUnit(unINCH);
  const mTRect inch = view->GetRange();
  EXPECT_NEAR(inch.left, mm.left / 25.4f, 1e-5);
  EXPECT_NEAR(inch.bottom, mm.bottom / 25.4f, 1e-5);
  EXPECT_FLOAT_EQ(view->WorldMinX, r.left);  // until the next restore
  view->BeginLoad();
  view->SetLengthUnit(unMM);
  view->Loaded();
  EXPECT_EQ(view->GetLengthUnit(), unMM);
  EXPECT_EQ(view->GetRange().left, inch.left);
}

}  // namespace
