// The measuring controller over a real element document: what it builds from
// queued points, what it notes as part-program steps, its events, its
// settings keys and the loading of a measurement file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <cmath>
#include <vector>

#include "elements/Axis.h"
#include "elements/DrawContext.h"
#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "video/gui/Image.h"
#include "workspace/gui/DlgCorrectH.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("workspace_controller_tests");
}

// Each test drives a fresh controller wired to a real element document and a real step list, so
// results are read back from those two rather than from mocks. The host, the point queue, the
// sound switch and the least numbers live outside the fixture, which is why SetUp sets every one
// of them again.
class Controller : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    SetHost(&host);
    ResetPositionAndQueue();
    SetSoundEcho(0);
    // The three-point circles and the queue counts expected below rest on these values, and a test
    // that calls SetLeastNo changes them for the whole process.
    MinInputNoCircle = MinInputNoArc = MinInputNoLine = MinInputNoPlane = 3;
    MinInputNoSphere = 4;
    doc.SetObjVcl(&obj);
    doc.SetPrgVcl(&prg);
  }
  void TearDown() override {
    ResetPositionAndQueue();
    // The host is a member of the fixture, so it is unhooked before it is destroyed.
    SetHost(nullptr);
  }
  // Each recorded step as its command word.
  std::vector<int> Commands() {
    std::vector<int> c;
    for (int i = 0; i < prg.GetItemNo(); ++i) c.push_back(Step(i).Command());
    return c;
  }
  // Hands the index on unchecked and dereferences the result, so a test compares the number of
  // steps before it reads one.
  TPrgCode &Step(int i) { return *prg.GetPrg()->At(i); }
  void Point(float x, float y) { doc.PushPoint2D(TPoint2D(x, y)); }
  // Clicks three points 120 degrees apart and runs an unforced check after each, as a user's
  // clicks would. Circle(10, -4, 2.5) starts at (12.5, -4). The alternation of push and check is
  // what the event order test counts.
  void Circle(float cx, float cy, float r) {
    for (double d : {0.0, 120.0, 240.0}) {
      const double a = d * 3.141592653589793 / 180.0;
      Point(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)));
      doc.CheckInput(0);
    }
  }

  TRecorderHost host;
  TSolidObjVcl obj;
  TMapImgDocVCL doc;
  TPrgVcl prg;
};

// A window picture: a dark disc on white, 40 x 30.
TBmp24 DiscPicture() {
  TBmp24 p(40, 30, 255);
  // The disc has radius 8 (64 is 8 squared) around (20, 15), so it covers x 12 to 28 and y 7 to
  // 23. Pixel (2, 2) and the whole of row 5 stay white, which the probes below rely on.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 20) * (x - 20) + (y - 15) * (y - 15) <= 64) p.SetPixelRGB(x, y, TRGBPixel(20, 20, 20));
  return p;
}

// The picture must not be empty and the pixel must lie inside it, as nothing is checked here. Rows
// are stepped by the stride, not by three times the width, because a row may be padded.
TRGBPixel Shown(const TImage &img, int x, int y) {
  const TRgbPixels &p = img.Picture();
  const std::uint8_t *c = p.bits.data() + static_cast<std::size_t>(y) * p.stride + 3 * x;
  // The bytes lie in the order blue, green, red, so they are turned round for the red, green, blue
  // constructor.
  return TRGBPixel(c[2], c[1], c[0]);
}

TEST_F(Controller, PreviewsShowTheirEffectOnACopyOfTheWindowPicture) {
  TImage tmp;
  doc.SetImageTmp(&tmp);
  doc.SetThreshold(128);  // no window picture yet: no preview
  EXPECT_TRUE(tmp.Empty());

  doc.ImgWindowPicture = DiscPicture();
  doc.SetImgInverse(true);  // dark parts are the object: the disc shows white
  ASSERT_FALSE(tmp.Empty());
  EXPECT_EQ(Shown(tmp, 20, 15).red, 255);
  EXPECT_EQ(Shown(tmp, 2, 2).red, 0);
  doc.SetImgInverse(false);
  EXPECT_EQ(Shown(tmp, 20, 15).red, 0);
  EXPECT_EQ(Shown(tmp, 2, 2).red, 255);
  EXPECT_EQ(doc.ImgWindowPicture.GetPixelRGB(20, 15).red, 20);  // the window picture stays

  // Every third of ten edge points is ringed in red.
  doc.ImgPoints.clear();
  // The points lie on the white row 5 at x = 3, 6, up to 30. With a sample of 3 the points 0, 3, 6
  // and 9 are ringed, at x = 3, 12, 21 and 30.
  for (int i = 0; i < 10; ++i) doc.ImgPoints.push_back({3 + 3 * i, 5});
  doc.SetImgSample(3);
  for (int i = 0; i < 10; ++i) {
    const TRGBPixel ring = Shown(tmp, 3 + 3 * i + 2, 5);  // on this ring only
    // The white background has red 255 as well, so only the missing green tells a ring from it.
    EXPECT_EQ(ring.red == 255 && ring.green == 0, i % 3 == 0) << i;
  }
}

TEST_F(Controller, ThreeClickedPointsMakeOneCircleWithTheEventsInOrder) {
  doc.SetInputData(5);
  // Both spies are attached after the kind is chosen, so they count nothing but what the clicks
  // cause.
  QSignalSpy bnk(&doc, &TMapImgDocVCL::OnBnkPoint);
  QSignalSpy built(&doc, &TMapImgDocVCL::OnCheckInput);
  Circle(10, -4, 2.5f);
  ASSERT_EQ(obj.GetItemNo(), 1);
  TSolid *c = obj.GetObj()->GetItems()[0];
  EXPECT_EQ(c->GetType(), 5);
  EXPECT_NEAR(c->GetValue(0), 10, 1e-4);
  // Three checks ran, but the event belongs to a built element, so the two checks that found too
  // few points sent none.
  EXPECT_EQ(built.count(), 1);
  // Push 1/3, check 1/3, push 2/3, check 2/3, push 3/3, check 0/3.
  std::vector<int> queued;
  // Argument 1 is the number of points queued at that moment and argument 2 the number the kind
  // needs.
  for (const auto &args : bnk) {
    queued.push_back(args[1].toInt());
    EXPECT_EQ(args[2].toInt(), 3);
  }
  EXPECT_EQ(queued, (std::vector<int>{1, 1, 2, 2, 3, 0}));
  EXPECT_EQ(doc.BnkPointNo(), 0);
}

TEST_F(Controller, AClickedPixelIsQueuedAtItsWorldPointAndNotedAsThePixel) {
  // The scale of ten and the flipped y axis make pixel and world values differ: (120, 35) becomes
  // (12, -3.5), so a mix-up of the two shows.
  doc.ScreenToWorldHook = [](int x, int y) { return TPoint2D(x / 10.0f, -y / 10.0f); };
  doc.SetInputData(1);
  doc.IsRecording = true;
  // A single call queues the point and also runs the check: kind 1 needs one point, so the element
  // exists at once and the queue is empty again.
  EXPECT_TRUE(doc.IPoint(120, 35));
  ASSERT_EQ(obj.GetItemNo(), 1);
  EXPECT_NEAR(obj.GetObj()->GetItems()[0]->GetValue(0), 12, 1e-5);
  EXPECT_NEAR(obj.GetObj()->GetItems()[0]->GetValue(1), -3.5, 1e-5);
  // The one step holds the pixel in values 1 and 2, not the world point, and building the element
  // adds no step of its own.
  ASSERT_EQ(Commands(), (std::vector<int>{-1}));
  EXPECT_EQ(Step(0).GetValue(1), 120);
  EXPECT_EQ(Step(0).GetValue(2), 35);
  EXPECT_EQ(doc.BnkPointNo(), 0);
}

TEST_F(Controller, AnotherKindCancelsTheLeftoverPointsAndBuildsNothingFromThem) {
  doc.SetInputData(5);
  Point(0, 0);
  Point(1, 0);
  // Recording starts after the points are queued, so the list holds only what the change of kind
  // notes.
  doc.IsRecording = true;
  doc.SetInputData(7);  // a line needs two points: the two queued ones must not become one
  EXPECT_EQ(obj.GetItemNo(), 0);
  EXPECT_EQ(doc.BnkPointNo(), 0);
  // One 0x10 step stands for each of the two cancelled points, and the 0x10007 step with the new
  // kind comes after them, in the order in which things happen.
  EXPECT_EQ(Commands(), (std::vector<int>{0x10, 0x10, 0x10007}));
  ASSERT_EQ(Step(2).GetCount(), 3);
  EXPECT_EQ(Step(2).GetValue(1), 7);
  EXPECT_EQ(Step(2).LeastNo, 3);  // the least number of the new kind
}

TEST_F(Controller, ForcedBuildTakesWhatIsQueuedAndStops) {
  doc.SetInputData(5);
  // The first three points fix a circle of radius 2 around (2, 0). The fourth, (9, 9), is not on
  // it and must stay queued.
  Point(0, 0);
  Point(4, 0);
  Point(2, 2);
  Point(9, 9);
  doc.CheckInput(0);  // one circle of three, one point left
  ASSERT_EQ(obj.GetItemNo(), 1);
  doc.SetInputData(1);  // the leftover point is cancelled, not built
  EXPECT_EQ(obj.GetItemNo(), 1);
  Point(5, 6);
  doc.CheckInput(1);
  EXPECT_EQ(obj.GetItemNo(), 2);
  doc.CheckInput(1);  // nothing queued: nothing more, no endless loop
  EXPECT_EQ(obj.GetItemNo(), 2);
}

TEST_F(Controller, KindsThatNeedNoPointAreBuiltAtMostOncePerCheck) {
  for (int kind : {0, 11, 512}) {
    // Counted before the kind is set, because choosing a kind can itself build, as 263 does in the
    // next test. SetInputData and the forced check may each add one element, hence the bound of
    // two.
    const int before = obj.GetItemNo();
    doc.SetInputData(kind);
    doc.CheckInput(1);
    EXPECT_LE(obj.GetItemNo() - before, 2) << kind;
  }
}

TEST_F(Controller, MachineOriginIsBuiltAtOnceAndStaysOutOfTheDocument) {
  Point(1, 1);
  doc.SetInputData(1);
  ASSERT_EQ(obj.GetItemNo(), 0);  // the queued point was cancelled
  Point(2, 3);
  doc.CheckInput(0);
  ASSERT_EQ(obj.GetItemNo(), 1);
  // Attached after the point element is built, so the count of one belongs to the origin alone.
  QSignalSpy built(&doc, &TMapImgDocVCL::OnCheckInput);
  bool sawAxis = false;
  // The type is tested inside the handler, because the axis is not added to the document and
  // cannot be looked up there afterwards.
  QObject::connect(&doc, &TMapImgDocVCL::OnCheckInput, &doc, [&](QObject *, TSolid *p) { sawAxis = dynamic_cast<TSAxis *>(p); });
  // Choosing the kind is enough; no point is queued and no check is called.
  doc.SetInputData(263);
  EXPECT_EQ(built.count(), 1);
  EXPECT_TRUE(sawAxis);
  // Still only the point element from before.
  EXPECT_EQ(obj.GetItemNo(), 1);
  EXPECT_EQ(doc.GetInputData(), 263);
}

TEST_F(Controller, LeastNumberGoesToTheKindsGlobalAndIsNoted) {
  doc.SetInputData(17);
  // Switched on after the kind is chosen, so that choice does not appear as a step.
  doc.IsRecording = true;
  QSignalSpy least(&doc, &TMapImgDocVCL::OnLeastNo);
  // A sphere needs at least 4 points, so the 3 is raised. The event and the step both carry the
  // stored 4, not the number asked for, and the step adds the kind, 17.
  doc.SetLeastNo(3);
  EXPECT_EQ(MinInputNoSphere, 4);
  ASSERT_EQ(least.count(), 1);
  EXPECT_EQ(least[0][1].toInt(), 4);
  EXPECT_EQ(Commands(), (std::vector<int>{0x10009}));
  EXPECT_EQ(Step(0).GetValue(1), 4);
  EXPECT_EQ(Step(0).GetValue(2), 17);
}

TEST_F(Controller, RecallNotesTheElementRelativeToTheRecordingStart) {
  doc.SetInputData(1);
  for (int i = 0; i < 8; ++i) {
    Point(static_cast<float>(i), 1);
    doc.CheckInput(0);
  }
  ASSERT_EQ(obj.GetItemNo(), 8);
  doc.IsRecording = true;
  // Element numbers in the step count from here, so recalling element 7 is noted as 7 - 5 = 2.
  doc.PrgStartIndex = 5;
  QSignalSpy recalled(&doc, &TMapImgDocVCL::OnPastRead);
  doc.PastRead(7, 0);
  ASSERT_EQ(recalled.count(), 1);
  // Only the first step is examined; the recall may note more after it.
  ASSERT_GE(prg.GetItemNo(), 1);
  EXPECT_EQ(Step(0).Command(), 0x20006);
  EXPECT_EQ(Step(0).GetValue(1), 2);
  EXPECT_EQ(Step(0).GetValue(2), 0);
  // The recalled point became a new point element.
  EXPECT_EQ(obj.GetItemNo(), 9);
  // Empties the list, so that a step noted by either of the two refused calls would show.
  prg.Flush();
  // The document now holds elements 0 to 8, so 9 is the first number past the end.
  doc.PastRead(9, 0);   // no such element
  doc.DeleteSelect(-1);  // nothing selected
  EXPECT_EQ(prg.GetItemNo(), 0);
  EXPECT_EQ(obj.GetItemNo(), 9);
}

TEST_F(Controller, NothingIsNotedWhileAProgramReplays) {
  doc.IsRecording = true;
  // Index 0 means a program is running and -1 that none is. IsRecording stays true throughout, so
  // the replay alone must keep the list empty.
  prg.SetRunIndex(0);
  doc.SetInputData(5);
  Point(1, 1);
  doc.CancelInput();
  doc.ForceInput();
  doc.DeleteAll();
  EXPECT_EQ(prg.GetItemNo(), 0);
  prg.SetRunIndex(-1);
  // The step is noted although the queue is empty and nothing can be built; the list holds this
  // one only, so the calls made during the replay were not kept for later.
  doc.ForceInput();
  EXPECT_EQ(Commands(), (std::vector<int>{4}));
}

TEST_F(Controller, UnitButtonCyclesAndConvertsTheDocument) {
  // The cycle is entered at inch, so four presses lead through the other three units and back to
  // the start.
  doc.SetLengthUnit(unINCH);
  ASSERT_EQ(obj.GetLengthUnit(), unINCH);
  doc.SetInputData(1);
  Point(1, 2);
  doc.CheckInput(0);
  std::vector<tagUnit> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(doc.ChangeMMUnit());
  EXPECT_EQ(seen, (std::vector<tagUnit>{unMM, unMIL, unUM, unINCH}));
  // The element has been converted four times by now and must be back at x = 1; the tolerance
  // leaves room for rounding on the way.
  EXPECT_NEAR(obj.GetObj()->GetItems()[0]->GetValue(0), 1, 1e-4);
  QSignalSpy changed(&doc, &TMapImgDocVCL::DocumentChanged);
  doc.SetLengthUnit(unINCH);  // the same unit: nothing happens
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(Controller, SwitchesFireOnlyAfterLoading) {
  QSignalSpy mark(&doc, &TMapImgDocVCL::OnDrawMarkSwitch);
  // Between BeginLoad and Loaded the setter still writes the global flag but holds the event back.
  doc.BeginLoad();
  doc.SetIsDrawMark(false);
  EXPECT_EQ(DrawMarkFlag, 0);
  EXPECT_EQ(mark.count(), 0);
  doc.Loaded();
  // The flag is already off, yet the event fires: it reports each call after loading, not each
  // change.
  doc.SetIsDrawMark(false);
  ASSERT_EQ(mark.count(), 1);
  EXPECT_FALSE(mark[0][0].toBool());
  // DrawMarkFlag is global, so it is switched on again for the tests that follow.
  doc.SetIsDrawMark(true);
}

TEST_F(Controller, SettingsKeysRoundTripAndDefault) {
  TTempDir dir;
  // The values with a default tested further down all differ from it (threshold 100, sample 1,
  // erode 2, inverse and text on), so a key that is not saved or not read shows up.
  doc.SetThreshold(77);
  doc.SetImgSample(4);
  doc.SetImgDilateErode(5, 6);
  doc.SetImgInverse(false);
  doc.SetIsDrawText(false);
  ASSERT_TRUE(doc.SaveIniFile(dir.file("a.ini").c_str(), "Desktop"));
  TMapImgDocVCL fresh;
  fresh.LoadIniFile(dir.file("a.ini").c_str(), "Desktop");
  EXPECT_EQ(fresh.GetThreshold(), 77);
  EXPECT_EQ(fresh.GetImgSample(), 4);
  EXPECT_EQ(fresh.GetImgDilate(), 5);
  EXPECT_EQ(fresh.GetImgErode(), 6);
  EXPECT_FALSE(fresh.GetImgInverse());
  EXPECT_FALSE(fresh.GetIsDrawText());

  // Each file leaves out most keys, which then take their defaults. A value that is present may
  // still be refused: a sample of 0 or -3 becomes 1 and the threshold abc becomes 100, while 5 for
  // IsDrawMark counts as on.
  const struct {
    const char *text;
    int threshold, sample, mark;
  } rows[] = {
      {"[Desktop]\nThreshold=120\n", 120, 1, 1},
      {"[Desktop]\nIsDrawMark=0\n", 100, 1, 0},
      {"[Desktop]\nIsDrawMark=5\nImgSample=0\n", 100, 1, 1},
      {"[Desktop]\nImgSample=-3\nThreshold=abc\n", 100, 1, 1},
  };
  for (const auto &r : rows) {
    dir.write("b.ini", r.text);
    // A new controller for each row keeps one row's values out of the next; only DrawMarkFlag is
    // shared, and row two leaves it at 0 for row three to raise.
    TMapImgDocVCL c;
    c.LoadIniFile(dir.file("b.ini").c_str(), "Desktop");
    EXPECT_EQ(c.GetThreshold(), r.threshold) << r.text;
    EXPECT_EQ(c.GetImgSample(), r.sample) << r.text;
    EXPECT_EQ(c.GetImgErode(), 2) << r.text;
    EXPECT_TRUE(c.GetImgInverse()) << r.text;
    EXPECT_EQ(DrawMarkFlag, r.mark) << r.text;
    EXPECT_TRUE(c.GetIsDrawText() && c.GetIsSoundEcho() && c.GetIsAxisCursorDraw()) << r.text;
  }
  // Loading also changes global switches, so marks are put back on and sound off, as SetUp has it.
  DrawMarkFlag = 1;
  SetSoundEcho(0);
}

TEST_F(Controller, AMeasurementFileReplacesTheDocumentOnlyWhenReadWhole) {
  TTempDir dir;
  {
    TMeaFile f;
    for (int i = 0; i < 3; ++i) {
      // InputSolid builds an element of kind 1 from the point just added to the global
      // Points3DBuf, giving a file with three point elements.
      Points3DBuf.Add(TPoint3D(static_cast<float>(i), 2, 0));
      f.SolidObj.InputSolid(1, 0);
    }
    ASSERT_TRUE(f.Save(dir.file("three.mea").c_str()));
  }
  dir.write("bad.mea", "this is no measurement file at all, just words");
  doc.SetInputData(5);
  Point(0, 0);
  Point(1, 0);
  // Setting the kind that is already in force cancels as well, so the queue ends up with two
  // points, not four.
  doc.SetInputData(5);  // (the two were cancelled) queue two again
  Point(0, 0);
  Point(1, 0);
  doc.IsRecording = true;

  // A failed load must leave the document and the queued points as they were and tell the user
  // once, naming the file.
  EXPECT_FALSE(doc.LoadObjectFile(dir.file("bad.mea")));
  EXPECT_EQ(obj.GetItemNo(), 0);
  EXPECT_EQ(doc.BnkPointNo(), 2);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("bad.mea"), std::string::npos);

  // A successful load replaces the elements and also drops the two queued points, which belonged
  // to the old document.
  EXPECT_TRUE(doc.LoadObjectFile(dir.file("three.mea")));
  EXPECT_EQ(obj.GetItemNo(), 3);
  EXPECT_EQ(doc.BnkPointNo(), 0);
  EXPECT_EQ(prg.GetItemNo(), 0);  // loading records no steps
}

TEST_F(Controller, ARemovedDocumentLeavesNothingToBuildInto) {
  auto *other = new TSolidObjVcl;
  doc.SetObjVcl(other);
  // Deleted while still linked: the controller has to notice this and drop its pointer, or the
  // check below would use a dead object.
  delete other;
  EXPECT_EQ(doc.GetObjVcl(), nullptr);
  doc.SetInputData(1);
  Point(1, 1);
  // The spies come after the push, since queuing a point sends OnBnkPoint by itself.
  QSignalSpy bank(&doc, &TMapImgDocVCL::OnBnkPoint);
  QSignalSpy built(&doc, &TMapImgDocVCL::OnCheckInput);
  doc.CheckInput(1);
  EXPECT_EQ(doc.BnkPointNo(), 1);
  EXPECT_EQ(bank.count(), 0);  // without a document the check does nothing at all
  EXPECT_EQ(built.count(), 0);
}

TEST_F(Controller, TheThresholdIsTheCalibrationComponentsOnceLinked) {
  TImgTabVcl tab;
  doc.SetThreshold(120);  // before the link: the controller's own
  EXPECT_EQ(doc.GetThreshold(), 120);
  tab.SetThreshold(200);
  // Linking copies nothing into the component: its 200 wins over the controller's 120. From here
  // on reads and writes both go through to it.
  doc.SetImgTabVcl(&tab);
  EXPECT_EQ(doc.GetThreshold(), 200);
  doc.SetThreshold(90);
  EXPECT_EQ(tab.GetThreshold(), 90);
  tab.SetThreshold(150);  // a table file brings its own
  EXPECT_EQ(doc.GetThreshold(), 150);
  TTempDir dir;
  dir.write("t.ini", "[Desktop]\nThreshold=60\n");
  // The key in the settings file lands in the linked component too, not in a value of the
  // controller's own.
  doc.LoadIniFile(dir.file("t.ini").c_str(), "Desktop");
  EXPECT_EQ(tab.GetThreshold(), 60);
  // The component is a local and is destroyed before the controller, so the link is cut first.
  doc.SetImgTabVcl(nullptr);
}

// Runs f on the modal dialog once exec() shows it.
void OnModal(std::function<void(QWidget *)> f, int delay = 0) {
  // Must be armed before exec(), whose event loop then runs it. While no modal dialog is up it
  // arms itself again every 5 ms. The callers' lambdas refer to their locals, so exec() has to run
  // in the same scope.
  QTimer::singleShot(delay, [f] {
    if (QWidget *w = QApplication::activeModalWidget())
      f(w);
    else
      OnModal(f, 5);
  });
}

TEST_F(Controller, LengthCorrectionDialogTakesTheNewLengthOrRefusesIt) {
  // 10.1 over 10 gives 1.01 on the measured axis only, whereas 25.4 over 10 gives 2.54 on both.
  // Cancel is silent; a zero or a word brings one notice. The 7s are the values put in beforehand,
  // which a refusal must not touch.
  const struct {
    const char *typed;  // nullptr: cancel
    double measured;
    bool ok;
    double fx, fy;
    int notices;
  } rows[] = {
      {"10.1", 10.0, true, 1.01, 1.0, 0},
      {"25.4", 10.0, true, 2.54, 2.54, 0},
      {nullptr, 10.0, false, 7, 7, 0},
      {"0", 10.0, false, 7, 7, 1},
      {"abc", 10.0, false, 7, 7, 1},
  };
  for (const auto &r : rows) {
    host.boxes.clear();
    host.messages.clear();
    std::string shown;
    OnModal([&](QWidget *) {
      // Read while the dialog is up, before either button closes it.
      shown = CorrectSetHDlg->lblLen->text().toStdString();
      if (!r.typed) {
        CorrectSetHDlg->BitBtn2->click();
        return;
      }
      CorrectSetHDlg->edtNew->setText(QString::fromLatin1(r.typed));
      CorrectSetHDlg->BitBtn1->click();
    });
    double fx = 7, fy = 7;
    EXPECT_EQ(AskLengthCorrection(nullptr, r.measured, true, fx, fy), r.ok) << (r.typed ? r.typed : "cancel");
    EXPECT_NEAR(fx, r.fx, 1e-9);
    EXPECT_NEAR(fy, r.fy, 1e-9);
    EXPECT_EQ(host.Notices(), r.notices) << (r.typed ? r.typed : "cancel");
    EXPECT_EQ(shown, "10.00000");
  }
  // Nothing measured (a release at the press point): said so, no dialog.
  host.messages.clear();
  host.boxes.clear();
  double fx0 = 7, fy0 = 7;
  // No handler is armed here, so a dialog that opened would wait for input and never return.
  EXPECT_FALSE(AskLengthCorrection(nullptr, 0.0, true, fx0, fy0));
  EXPECT_EQ(host.Notices(), 1);
  EXPECT_EQ(fx0, 7);
  EXPECT_TRUE(!CorrectSetHDlg || CorrectSetHDlg->isHidden());
  // OK without editing: the ratio differs from 1 only by the rounding to 5 decimals.
  OnModal([](QWidget *) { CorrectSetHDlg->BitBtn1->click(); });
  double fx = 0, fy = 0;
  // The field offers 3.14159 for 3.1415926, a ratio about 8e-7 below 1. The direction is vertical,
  // so only fy takes it and fx is exactly 1.
  ASSERT_TRUE(AskLengthCorrection(nullptr, 3.1415926, false, fx, fy));
  EXPECT_NEAR(fy, 1.0, 1e-5);
  EXPECT_EQ(fx, 1.0);
  CorrectSetHDlg->show();
  // Lets the shown dialog lay itself out and paint before it is grabbed.
  QApplication::processEvents();
  // Saving an image does not create missing directories.
  QDir().mkpath(QStringLiteral(ORBISK_TEST_OUTPUT_DIR));
  EXPECT_TRUE(CorrectSetHDlg->grab().save(QStringLiteral(ORBISK_TEST_OUTPUT_DIR "/correct_set_h_dlg.png")));
  delete CorrectSetHDlg;
}

}  // namespace
