// The controller's image inputs over a real measuring view, calibration
// tables and element document, offscreen: a window around a hole of the
// rendered plate builds its regression circle at any zoom, a window along an
// edge its line, a curve closes on its first point, grid crossings become
// point elements, each input noted as its step (nothing during a replay),
// windows off the picture and runs before any window refused, and the
// calibration counted from a grid picture with the typed cell size.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "elements/Curve.h"
#include "elements/DrawContext.h"
#include "elements/LeastCircle.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "tests/video/GridPicture.h"
#include "tests/workspace/imgin/PlatePicture.h"
#include "tests/workspace/view/ViewFixture.h"
#include "video/ImgDoc.h"
#include "video/gui/Image.h"
#include "workspace/PrgCode.h"
#include "workspace/gui/DlgGridUnit.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

constexpr float kPixel = 0.02f;

class ImgInputVcl : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    AxisCursorDrawFlag = 0;
    MinInputNoCircle = MinInputNoLine = 3;
    view = std::make_unique<TImgVcl>();
    view->resize(640, 480);
    preview = std::make_unique<TImage>();
    doc.SetObjVcl(&obj);
    doc.SetPrgVcl(&prg);
    doc.SetIMEAVcl(view.get());
    doc.SetImgTabVcl(&tab);
    doc.SetImageTmp(preview.get());
    doc.IsRecording = true;
    doc.SetThreshold(130);
  }
  void TearDown() override {
    doc.SetImageTmp(nullptr);
    view.reset();
    AxisCursorDrawFlag = 1;
    ViewTest::TearDown();
  }
  void Link(std::unique_ptr<TImgPic> picture) {
    table = AddPlainTable(tab, std::move(picture), kPixel);
    view->SetObjVcl(&obj);
    view->SetBackground(true);
    view->SetTabVcl(&tab);
  }
  // The view shows (x0, y0)-(x1, y1) at size world units a pixel.
  void Show(float x0, float y0, float x1, float y1, float size) {
    mTRect r(x0, y0, x1, y1);
    view->RestoreImgView1(r, size);
    ASSERT_NE(view->GetImg(), nullptr);
  }
  TPoint2D World(double u, double v) const {
    return TPoint2D(static_cast<float>(u * kPixel), static_cast<float>((plate.height - 1 - v) * kPixel));
  }
  TSolid *Last() {
    const int n = obj.GetItemNo();
    return n ? obj.GetObj()->GetItems()[n - 1] : nullptr;
  }
  std::vector<int> Commands() {
    std::vector<int> c;
    for (int i = 0; i < prg.GetItemNo(); ++i) c.push_back(prg.GetPrg()->At(i)->Command());
    return c;
  }

  TPlatePicture plate;
  TImgTabVcl tab;
  TImgTab *table = nullptr;
  TSolidObjVcl obj;
  TPrgVcl prg;
  std::unique_ptr<TImgVcl> view;
  std::unique_ptr<TImage> preview;
  TMapImgDocVCL doc;
};

TEST_F(ImgInputVcl, WindowAroundHoleBuildsItsCircleAtAnyZoomAndIsNoted) {
  Link(std::make_unique<TImg>(plate.Draw()));
  const TPlateHole &hole = plate.holes[1];
  const TPoint2D c = World(hole.cx, hole.cy);
  QSignalSpy processed(&doc, &TMapImgDocVCL::OnImgProcess);
  for (float zoom : {0.5f, 1.0f, 2.3f}) {
    const float size = kPixel * zoom;
    Show(0.37f, 0.29f, 12.5f, 9.5f, size);
    const int before = obj.GetItemNo();
    // Corners given bottom-right first.
    ASSERT_TRUE(doc.ICircle(c.x + 1.0f, c.y - 1.0f, c.x - 1.0f, c.y + 1.0f)) << zoom;
    ASSERT_EQ(obj.GetItemNo(), before + 1);
    auto *circle = dynamic_cast<TSLeastCircle *>(Last());
    ASSERT_NE(circle, nullptr);
    // Half a pixel: resampling the picture at a half-pixel offset (as the
    // view at zoom 1 here) shifts it by that much before any edge is found.
    const double tol = 0.5 * std::max(kPixel, size);
    EXPECT_NEAR(circle->Centre.x, c.x, tol) << zoom;
    EXPECT_NEAR(circle->Centre.y, c.y, tol) << zoom;
    EXPECT_NEAR(2 * circle->Radius, 2 * hole.r * kPixel, 2 * tol) << zoom;
    EXPECT_EQ(doc.BnkPointNo(), 0);
  }
  EXPECT_EQ(processed.count(), 3);
  EXPECT_EQ(processed.last().at(1).toInt(), static_cast<int>(doc.ImgPoints.size()));
  EXPECT_FALSE(preview->Empty());
  {
    // The processed window: the dark plate is the object (white), the hole
    // black, the sampled edge points ringed in red.
    const TRgbPixels &pv = preview->Picture();
    auto at = [&](int x, int y) { return pv.bits.data() + static_cast<std::size_t>(y) * pv.stride + 3 * x; };
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(0, 0)[2], 255);
    EXPECT_EQ(at(pv.width / 2, pv.height / 2)[0], 0);
  }
  preview->resize(preview->Picture().width, preview->Picture().height);
  EXPECT_FALSE(SavePicture(preview.get(), QStringLiteral("ImgInputPreview")).isEmpty());
  // Input data once, then one step per window with its four floats.
  EXPECT_EQ(Commands(), (std::vector<int>{0x10007, pcCircle, pcCircle, pcCircle}));
  const TPrgCode &s = *prg.GetPrg()->At(3);
  ASSERT_EQ(s.GetCount(), 5);
  EXPECT_EQ(s.At(1)->GetFloat(), c.x + 1.0f);
  EXPECT_EQ(s.At(4)->GetFloat(), c.y + 1.0f);
  EXPECT_EQ(doc.ImgWindow.left, c.x + 1.0f);

  // Replayed: the same element, nothing noted.
  prg.SetRunIndex(0);
  ASSERT_TRUE(doc.ICircle(c.x + 1.0f, c.y - 1.0f, c.x - 1.0f, c.y + 1.0f));
  prg.SetRunIndex(-1);
  EXPECT_EQ(prg.GetItemNo(), 4);
}

TEST_F(ImgInputVcl, ShippedSampleHolesAndEdgeAsItsReadmeGivesThem) {
  ASSERT_EQ(tab.LoadTable((std::string(ORBISK_SAMPLES_DIR) + "/plate.scn").c_str()), 1);
  view->SetObjVcl(&obj);
  view->SetBackground(true);
  view->SetTabVcl(&tab);
  doc.SetThreshold(128);
  // Holes (centre, diameter) in mm at 0.02 mm a pixel, blurred and noisy.
  struct {
    float x, y, d;
  } holes[] = {{6, 7.5f, 6}, {12.5f, 9.5f, 3}, {14.5f, 4.5f, 2}};
  for (float size : {0.02f, 0.035f}) {
    Show(0.1f, 0.1f, 20.4f, 15.3f, size);
    for (const auto &h : holes) {
      const float m = h.d / 2 + 0.4f;
      ASSERT_TRUE(doc.ICircle(h.x - m, h.y - m, h.x + m, h.y + m)) << h.x;
      auto *c = dynamic_cast<TSLeastCircle *>(Last());
      ASSERT_NE(c, nullptr);
      EXPECT_NEAR(c->Centre.x, h.x, 0.5 * size) << h.x << " " << size;
      EXPECT_NEAR(c->Centre.y, h.y, 0.5 * size) << h.x << " " << size;
      EXPECT_NEAR(2 * c->Radius, h.d, size) << h.x << " " << size;
    }
    ASSERT_TRUE(doc.ILeastLine(1.6f, 5, 2.4f, 10));
    auto *line = dynamic_cast<TSLeastLine *>(Last());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start.x, 2, size) << size;
    EXPECT_NEAR(line->End.x, 2, size) << size;
  }
}

TEST_F(ImgInputVcl, EdgeGivesItsLineAndCurveClosesOnItsFirstPoint) {
  Link(std::make_unique<TImg>(plate.Draw()));
  Show(0, 0, 12.78f, 9.58f, kPixel);
  const float ex = World(plate.left, 0).x;
  ASSERT_TRUE(doc.ILeastLine(ex - 0.4f, 3.0f, ex + 0.4f, 6.0f));
  auto *line = dynamic_cast<TSLeastLine *>(Last());
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->Start.x, ex, 0.5 * kPixel + 1e-4);
  EXPECT_NEAR(line->End.x, ex, 0.5 * kPixel + 1e-4);
  EXPECT_GT(std::fabs(line->End.y - line->Start.y), 2.5f);

  // A curve around the small hole, every second edge point.
  doc.SetImgSample(2);
  std::vector<TPoint2D> pushed;
  QObject::connect(&doc, &TMapImgDocVCL::OnPushPoint,
                   [&](double x, double y) { pushed.emplace_back(float(x), float(y)); });
  const TPoint2D c = World(plate.holes[1].cx, plate.holes[1].cy);
  ASSERT_TRUE(doc.IBSpline(c.x - 1, c.y - 1, c.x + 1, c.y + 1));
  ASSERT_EQ(static_cast<int>(pushed.size()), doc.GetImgDataNo() + 1);
  EXPECT_EQ(pushed.front().x, pushed.back().x);
  EXPECT_EQ(pushed.front().y, pushed.back().y);
  EXPECT_NE(dynamic_cast<TSBSpline *>(Last()), nullptr);
  EXPECT_EQ(Commands().back(), pcBSpline);
}

TEST_F(ImgInputVcl, NothingToFindOrNoWindowQueuesAndNotesNothing) {
  Link(std::make_unique<TImg>(plate.Draw()));
  Show(0, 0, 12.78f, 9.58f, kPixel);
  doc.SetInputData(5);
  doc.SetInputMethod(imImgCircle);
  const int steps = prg.GetItemNo();
  // Before any window: refused, the initial window never mapped.
  EXPECT_FALSE(doc.ImgRun());
  EXPECT_FALSE(doc.ImgRunTest());
  // Wholly off the picture; a one-pixel window; plain plate without an edge.
  QSignalSpy processed(&doc, &TMapImgDocVCL::OnImgProcess);
  EXPECT_FALSE(doc.ICircle(20, 20, 25, 25));
  EXPECT_EQ(processed.count(), 0);
  EXPECT_FALSE(doc.ICircle(2.5f, 2.5f, 2.5f, 2.5f));
  EXPECT_FALSE(doc.ICircle(2.3f, 2.3f, 3.0f, 3.0f));
  EXPECT_EQ(processed.count(), 2);
  EXPECT_EQ(processed.at(0).at(1).toInt(), 0);
  EXPECT_FALSE(doc.IRectangle(20, 20, 25, 25));
  EXPECT_EQ(doc.BnkPointNo(), 0);
  EXPECT_EQ(obj.GetItemNo(), 0);
  EXPECT_EQ(prg.GetItemNo(), steps);

  // A window dragged, then run: the hole's circle.
  const TPoint2D c = World(plate.holes[1].cx, plate.holes[1].cy);
  ASSERT_TRUE(doc.ImgSizeSet(c.x - 1, c.y - 1, c.x + 1, c.y + 1));
  EXPECT_EQ(doc.BnkPointNo(), 0);
  EXPECT_TRUE(doc.ImgRunTest());
  EXPECT_TRUE(doc.ImgRun());
  EXPECT_NE(dynamic_cast<TSLeastCircle *>(Last()), nullptr);
  doc.SetInputMethod(imPoint);
  EXPECT_FALSE(doc.ImgRun());
  EXPECT_EQ(obj.GetItemNo(), 1);
}

TEST_F(ImgInputVcl, WindowPartlyOffThePictureGivesTheSameCircle) {
  plate.left = -20;
  plate.holes = {{60, 240, 45}};
  Link(std::make_unique<TImg>(plate.Draw()));
  Show(0, 0, 12.78f, 9.58f, kPixel);
  const TPoint2D c = World(60, 240);
  ASSERT_TRUE(doc.ICircle(c.x - 1.1f, c.y - 1.1f, c.x + 1.1f, c.y + 1.1f));
  ASSERT_TRUE(doc.ICircle(-4.0f, c.y - 1.1f, c.x + 1.1f, c.y + 1.1f));
  ASSERT_EQ(obj.GetItemNo(), 2);
  auto *a = dynamic_cast<TSLeastCircle *>(obj.GetObj()->GetItems()[0]);
  auto *b = dynamic_cast<TSLeastCircle *>(obj.GetObj()->GetItems()[1]);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->Centre.x, c.x, 0.35 * kPixel);
  EXPECT_FLOAT_EQ(b->Centre.x, a->Centre.x);
  EXPECT_FLOAT_EQ(b->Centre.y, a->Centre.y);
  EXPECT_FLOAT_EQ(b->Radius, a->Radius);
}

TEST_F(ImgInputVcl, GridCrossingsBecomePointElementsInEitherCornerOrder) {
  TGridPicture g;
  g.width = 640, g.height = 480, g.nx = 4, g.ny = 3, g.pitch = 60;
  Link(std::make_unique<TImg>(g.Draw()));
  Show(0, 0, 12.78f, 9.58f, kPixel);
  doc.SetInputData(1);
  const TPoint2D a = World(g.Truth(-0.5f, -0.5f).x, g.Truth(-0.5f, -0.5f).y);
  const TPoint2D b = World(g.Truth(3.5f, 2.5f).x, g.Truth(3.5f, 2.5f).y);
  ASSERT_TRUE(doc.IRectangle(a.x, a.y, b.x, b.y));
  ASSERT_EQ(obj.GetItemNo(), 12);
  ASSERT_TRUE(doc.IRectangle(b.x, b.y, a.x, a.y));
  ASSERT_EQ(obj.GetItemNo(), 24);
  for (int i = 0; i < 12; ++i) {
    auto *p = dynamic_cast<TSPoint *>(obj.GetObj()->GetItems()[i]);
    auto *q = dynamic_cast<TSPoint *>(obj.GetObj()->GetItems()[12 + i]);
    ASSERT_TRUE(p && q);
    EXPECT_EQ(p->x, q->x);
    EXPECT_EQ(p->y, q->y);
    // Within the pixel the truncation gives up and the detector's half.
    const TPoint2D t = World(g.Truth(i / 3, i % 3).x, g.Truth(i / 3, i % 3).y);
    EXPECT_NEAR(p->x, t.x, 1.6 * kPixel) << i;
    EXPECT_NEAR(p->y, t.y, 1.6 * kPixel) << i;
  }
  EXPECT_EQ(Commands().back(), pcRectangle);
  EXPECT_EQ(doc.BnkPointNo(), 0);
}

TEST_F(ImgInputVcl, DarkLinesAndDarkDotsOnBrightGroundAreNotedAsTheirSteps) {
  struct {
    bool dots;
    bool (TMapImgDocVCL::*input)(float, float, float, float);
    int step;
  } cases[] = {{false, &TMapImgDocVCL::IRectangle1, pcRectangle1}, {true, &TMapImgDocVCL::ICircle1, pcCircle1}};
  for (const auto &c : cases) {
    TGridPicture g;
    g.nx = 3, g.ny = 2, g.pitch = 80, g.dots = c.dots, g.lineWidth = c.dots ? 16 : 5;
    g.ground = 220, g.ink = 30;
    tab.Flush();
    Link(std::make_unique<TImg>(g.Draw()));
    Show(0, 0, 12.78f, 9.58f, kPixel);
    doc.SetInputData(1);
    const int before = obj.GetItemNo();
    const TPoint2D a = World(g.Truth(-0.5f, -0.5f).x, g.Truth(-0.5f, -0.5f).y);
    const TPoint2D b = World(g.Truth(2.5f, 1.5f).x, g.Truth(2.5f, 1.5f).y);
    ASSERT_TRUE((doc.*c.input)(a.x, a.y, b.x, b.y)) << c.dots;
    EXPECT_EQ(obj.GetItemNo() - before, 6) << c.dots;
    EXPECT_EQ(Commands().back(), c.step);
    EXPECT_FALSE(preview->Empty());
  }
}

TEST_F(ImgInputVcl, CalibrationFromGridPictureWithTypedCellSize) {
  TGridPicture g;
  g.width = 640, g.height = 480, g.nx = 13, g.ny = 9, g.pitch = 40, g.angleDeg = 1.5f, g.barrel = -1e-7f;
  g.ground = 220, g.ink = 25;
  Link(std::make_unique<TImg>(g.Draw()));
  tab.SetThreshold(128);
  view->resize(640, 480);
  // Refused texts: a message each, the plain table as it was.
  for (const char *text : {"0", "-2", "abc", ""}) {
    const int before = host.Notices();
    EXPECT_FALSE(doc.CorrectVideoWith(text)) << text;
    EXPECT_EQ(host.Notices(), before + 1) << text;
    EXPECT_TRUE(tab.IsPlainTable(0)) << text;
  }
  // Cancel changes nothing; OK with 0.5 counts the grid.
  OnModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
  doc.CorrectVideo();
  ASSERT_NE(GridUnitDlg, nullptr);
  EXPECT_EQ(GridUnitDlg->edtGridUnit->text(), QStringLiteral("1.0"));
  EXPECT_TRUE(tab.IsPlainTable(0));
  OnModal([](QWidget *w) {
    auto *d = static_cast<TGridUnitDlg *>(w);
    d->edtGridUnit->setText(QStringLiteral("0.5"));
    EXPECT_FALSE(SavePicture(d, QStringLiteral("GridUnitDlg")).isEmpty());
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
  });
  doc.CorrectVideo();
  ASSERT_TRUE(table->IsValid());
  EXPECT_FALSE(tab.IsPlainTable(0));
  EXPECT_EQ(table->CountX, 13);
  EXPECT_EQ(table->CountY, 9);
  double worst = 0;
  for (int i = 0; i < 13; ++i)
    for (int j = 0; j < 9; ++j) {
      float u = 0, v = 0;
      ASSERT_TRUE(table->Map.Map(table->GridOriginX + i * 0.5f, table->GridOriginY + j * 0.5f, u, v));
      const TPoint2D t = g.Truth(i, j);
      worst = std::max(worst, std::hypot(double(u) - t.x, double(v) - t.y));
    }
  EXPECT_LT(worst, 0.5);
}

}  // namespace
