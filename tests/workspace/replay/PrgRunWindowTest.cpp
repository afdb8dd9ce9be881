// The main window records a short program (a circle by three points, a line,
// the line-circle distance of the two recalled), saves it, clears, opens
// and replays it to the same elements; a program of machine points replays
// with the counter simulator supplying them. The replay runs in the real
// event loop; the editing commands are off meanwhile.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "tests/workspace/MainWindowFixture.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"

namespace {

struct TElementCopy {
  int type;
  std::vector<double> values;
};

class PrgWindow : public TMainWindowFixture {
protected:
  std::vector<TElementCopy> Elements() {
    std::vector<TElementCopy> out;
    TSolidObjVcl *obj = w->SolidObjVcl1;
    for (int i = 0; i < obj->GetItemNo(); ++i) {
      TSolid *s = obj->GetObj()->GetItems()[i];
      TElementCopy c{s->GetType(), {}};
      for (int v = 0; v < s->GetValueCount(); ++v) c.values.push_back(s->GetValue(v));
      out.push_back(c);
    }
    return out;
  }
  int StepCommand(int i) { return w->PrgVcl->GetPrg()->At(i)->Command(); }
  // While the replay runs: whenever it waits for a point at a point step,
  // feed(k) takes the k-th point; every 10 ms on the real clock.
  void FeedWaits(const std::function<void(int k)> &feed) {
    fed = 0;
    feeder.setInterval(10);
    QObject::disconnect(&feeder, nullptr, nullptr, nullptr);
    QObject::connect(&feeder, &QTimer::timeout, [this, feed] {
      if (!w->PrgVcl->GetIsRun() || GetNewPointFlag() != 0) return;
      const int row = w->ListBox1->currentRow();
      if (row < 0 || row >= w->PrgVcl->GetItemNo()) return;
      const int c = StepCommand(row);
      if ((c == -1 || c == 4) && row != fedRow) {
        fedRow = row;
        feed(fed++);
      }
    });
    fedRow = -1;
    feeder.start();
  }

  // A program of one step without arguments, listed.
  void OneStepProgram(int command) {
    TPrgCode s;
    s.Add(TCode(command));
    w->PrgVcl->Add(s);
    w->RefreshProgramList();
  }
  // A point element at (x, y), noted nowhere.
  void PointElement(float x, float y) {
    Click("spdPoint");
    w->Doc->PushPoint2D(TPoint2D(x, y));
    w->Doc->CheckInput(0);
  }

  QTimer feeder;
  int fed = 0, fedRow = -1;
};

void ExpectSame(const std::vector<TElementCopy> &got, const std::vector<TElementCopy> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << i;
    ASSERT_EQ(got[i].values.size(), want[i].values.size()) << i;
    for (std::size_t v = 0; v < want[i].values.size(); ++v)
      EXPECT_NEAR(got[i].values[v], want[i].values[v], 1e-4) << i << " value " << v;
  }
}

TEST_F(PrgWindow, ARecordedProgramSavedAndOpenedReplaysToTheSameElements) {
  Start();
  const TPoint2D points[] = {{14, -3},  {6, -3},   {10, 1},  // circle about (10, -3), r 4
                             {0, 0},    {20, 5}};             // line
  int next = 0;
  auto take = [&] {
    w->Doc->PushPoint2D(points[next++]);
    w->Doc->ForceReadNum();
  };
  Click("spdRecording");
  Click("spdLeastCircle");
  for (int i = 0; i < 3; ++i) take();
  Click("spdLine");
  for (int i = 0; i < 2; ++i) take();
  w->actLinCir1Execute();
  w->Doc->PastRead(1, 0);  // the line
  w->Doc->PastRead(0, 0);  // the circle
  Click("spdStop");

  const std::vector<TElementCopy> measured = Elements();
  ASSERT_EQ(measured.size(), 3u);
  EXPECT_EQ(measured[1].type, 7);
  EXPECT_EQ(measured[2].type, 21);  // the line-circle distance of the two recalls
  EXPECT_EQ(measured[0].type, 5);
  EXPECT_NEAR(measured[0].values[0], 10, 1e-4);
  EXPECT_NEAR(measured[0].values[1], -3, 1e-4);
  const int steps = w->PrgVcl->GetItemNo();
  ASSERT_EQ(steps, 10);  // kind, 3 points, kind, 2 points, kind, two recalls
  EXPECT_EQ(StepCommand(8), 0x20006);
  EXPECT_EQ(StepCommand(9), 0x20006);
  w->PageControlRight->setCurrentWidget(w->tabMacro);
  PumpUntil([] { return false; }, 50);
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QDir::tempPath();
  QDir().mkpath(dir);
  w->grab().save(dir + QStringLiteral("/replay_steps.png"));

  ChooseFile(home.file("short.aut"));
  w->AutSaveExecute();
  host.Answer(mrYes);
  w->ObjClearExecute();
  host.Answer(mrYes);
  w->AutClearExecute();
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 0);
  ASSERT_EQ(w->PrgVcl->GetItemNo(), 0);
  EXPECT_EQ(w->ListBox1->count(), 0);
  ChooseFile(home.file("short.aut"));
  w->AutOpenExecute();
  ASSERT_EQ(w->PrgVcl->GetItemNo(), steps);

  // An element in front: the recalls address the elements this replay makes.
  PointElement(50, 50);
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 1);

  // The replay waits at every point step; the operator takes the points again.
  bool editingOff = false;
  FeedWaits([&](int k) {
    editingOff = !w->Button("spdClear")->isEnabled() && !w->Button("spdLoadPrg")->isEnabled() &&
                 !w->Button("spdRewind")->isEnabled() && !w->Button("spdPlay")->isEnabled() &&
                 !w->Action("AutOpen")->isEnabled() && !w->Action("AutClear")->isEnabled() &&
                 !w->Action("AutDelete")->isEnabled() && w->Action("AutStop")->isEnabled();
    w->Doc->PushPoint2D(points[k]);
  });
  const int before = host.pumps;
  Click("spdPlay");
  feeder.stop();
  EXPECT_EQ(fed, 5);
  EXPECT_TRUE(editingOff);
  EXPECT_TRUE(w->Button("spdClear")->isEnabled());
  EXPECT_TRUE(w->Action("AutOpen")->isEnabled());
  EXPECT_TRUE(w->Button("spdStop")->isChecked());
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
  EXPECT_TRUE(w->Doc->IsUserBreak);
  EXPECT_GT(host.pumps, before);
  std::vector<TElementCopy> replayed = Elements();
  ASSERT_FALSE(replayed.empty());
  EXPECT_EQ(replayed[0].type, 1);
  replayed.erase(replayed.begin());
  ExpectSame(replayed, measured);
  EXPECT_EQ(w->Doc->PrgStartIndex, 1);
  EXPECT_EQ(w->PrgVcl->GetItemNo(), steps);  // the replay noted nothing
}

TEST_F(PrgWindow, ClicksOnTheMeasuringViewReplayInDemoModeAtTheirPixels) {
  Start();
  auto clickAt = [this](int x, int y) {
    QTest::mouseClick(w->ImageMea, Qt::LeftButton, {}, QPoint(x, y));
  };
  Click("spdRecording");
  Click("spdLeastCircle");
  clickAt(400, 150);
  clickAt(500, 250);
  clickAt(400, 350);
  Click("spdLine");
  clickAt(100, 400);
  clickAt(600, 420);
  Click("spdStop");
  const std::vector<TElementCopy> measured = Elements();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].type, 5);
  ASSERT_EQ(w->PrgVcl->GetItemNo(), 7);
  EXPECT_EQ(StepCommand(1), -1);
  EXPECT_EQ(w->PrgVcl->GetPrg()->At(1)->GetValue(1), 400);
  ChooseFile(home.file("clicks.aut"));
  w->AutSaveExecute();
  host.Answer(mrYes);
  w->ObjClearExecute();
  host.Answer(mrYes);
  w->AutClearExecute();
  ChooseFile(home.file("clicks.aut"));
  w->AutOpenExecute();

  // Demo mode without jitter clicks exactly the recorded pixels by itself.
  w->Doc->SpcDemoRnd = 0;
  Click("spdDemo");
  w->trkDemoDelay->setValue(20);
  Click("spdPlay");
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
  ExpectSame(Elements(), measured);
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 7);
}

TEST_F(PrgWindow, AProgramOfMachinePointsReplaysWithTheCounterSupplyingThem) {
  TCounterSim sim("fagor", false);
  TFootSwitchSim fs;
  StartOnCounter(sim, fs, FAGORXY);
  w->MachineXYZ1->SetInterval(20);
  auto at = [](int i) {
    const double a = i * 2.0943951023931953;
    return TPoint2D(static_cast<float>(10 + 4 * std::cos(a)), static_cast<float>(-5 + 4 * std::sin(a)));
  };
  Click("spdRecording");
  Click("spdLeastCircle");
  for (int i = 0; i < 3; ++i) {
    sim.SetPosition(at(i).x, at(i).y, 0);
    sim.PressSendKey();
    ASSERT_TRUE(PumpUntil([&] { return w->PrgVcl->GetItemNo() == 2 + i; })) << i;
  }
  Click("spdStop");
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 1);
  EXPECT_EQ(StepCommand(1), 4);
  const std::vector<TElementCopy> measured = Elements();
  host.Answer(mrYes);
  w->ObjClearExecute();

  // Replayed: each wait takes the box's next point, sent from the box.
  FeedWaits([&](int k) {
    sim.SetPosition(at(k).x, at(k).y, 0);
    sim.PressSendKey();
  });
  QTimer guard;  // a replay that never ends is stopped
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [this] { w->AutStopExecute(); });
  guard.start(8000);
  Click("spdPlay");
  guard.stop();
  feeder.stop();
  EXPECT_EQ(fed, 3);
  ExpectSame(Elements(), measured);
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
}

TEST_F(PrgWindow, StopDuringAWaitEndsTheReplayAndTheLastStepCanBeDeleted) {
  Start();
  Click("spdRecording");
  Click("spdLeastCircle");
  w->Doc->ForceReadNum();
  w->Doc->DeleteAll();
  Click("spdStop");
  ASSERT_EQ(w->PrgVcl->GetItemNo(), 3);
  PointElement(1, 1);
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 1);
  QTimer::singleShot(100, w.data(), [this] { QTest::mouseClick(w->Button("spdStop"), Qt::LeftButton); });
  Click("spdPlay");
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
  EXPECT_TRUE(w->Button("spdStop")->isChecked());
  EXPECT_EQ(w->SolidObjVcl1->GetItemNo(), 1);  // the delete-all step after the wait never ran
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 3);

  Click("spdRewind");
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 2);
  EXPECT_EQ(w->ListBox1->count(), 2);
  EXPECT_EQ(w->ListBox1->currentRow(), 1);
  Click("spdRewind");
  Click("spdRewind");
  EXPECT_EQ(w->ListBox1->count(), 0);
  Click("spdRewind");  // on an empty program: nothing
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 0);
}

TEST_F(PrgWindow, TheWaitForAPointSleepsUntilAnEventComes) {
  Start();
  OneStepProgram(4);
  QTimer::singleShot(600, w.data(), [this] { w->Doc->PushPoint2D(TPoint2D(3, 4)); });
  const int before = host.pumps;
  QElapsedTimer t;
  t.start();
  Click("spdPlay");
  EXPECT_GE(t.elapsed(), 550);
  EXPECT_EQ(Items(), 1);
  // A polling wait would handle the events thousands of times in 0.6 s.
  EXPECT_LT(host.pumps - before, 200);
}

TEST_F(PrgWindow, RecordingChosenDuringAReplayStopsItAndRecordsFromThere) {
  Start();
  OneStepProgram(4);
  PointElement(1, 1);
  QTimer::singleShot(100, w.data(), [this] { QTest::mouseClick(w->Button("spdRecording"), Qt::LeftButton); });
  Click("spdPlay");
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
  EXPECT_TRUE(w->Doc->IsRecording);
  EXPECT_TRUE(w->Button("spdRecording")->isChecked());
  EXPECT_FALSE(w->Button("spdStop")->isChecked());
  EXPECT_EQ(w->Doc->PrgStartIndex, 1);
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 1);
  w->Doc->ForceReadNum();  // recorded again
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 2);
}

TEST_F(PrgWindow, DemoModeShowsItsDelayControlAndCountsTheRunsOfASeries) {
  Start();
  OneStepProgram(0x10);
  Click("spdDemo");
  EXPECT_TRUE(w->Doc->IsDemo);
  EXPECT_FALSE(w->trkDemoDelay->isHidden());
  w->trkDemoDelay->setValue(30);
  EXPECT_EQ(w->Doc->DemoDelay, 30);
  // The series runs until stop, one count a run.
  QTimer::singleShot(300, w.data(), [this] { QTest::mouseClick(w->Button("spdStop"), Qt::LeftButton); });
  Click("spdContinuous");
  EXPECT_FALSE(w->PrgVcl->GetIsRun());
  EXPECT_GE(w->Doc->DemoIndex, 2);
  EXPECT_LE(w->Doc->DemoIndex, 20);  // each run paused its 30 ms
  EXPECT_EQ(w->Button("spdDemo")->text(), QString::number(w->Doc->DemoIndex));
  Click("spdDemo");
  EXPECT_FALSE(w->Doc->IsDemo);
  EXPECT_TRUE(w->trkDemoDelay->isHidden());
}

}  // namespace
