// The controller replaying part programs over a real element document: the
// waits for points (fed from the blocking wait, on the fake clock), recall
// relative to the replay's start, stop, demo clicks and pauses, steps too
// short or unknown, the input-data and least-number steps, and a program
// that changes while it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "elements/Axis.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("prg_replay_tests");
}

TPrgCode Step(std::initializer_list<TCode> items, int least = 0) {
  TPrgCode s;
  s.LeastNo = static_cast<std::int16_t>(least);
  for (const TCode &c : items) s.Add(c);
  return s;
}

// The recorder with the clock time of every beep.
class TBeepClock : public TRecorderHost {
public:
  void Beep(int kind) override {
    TRecorderHost::Beep(kind);
    at.emplace_back(kind, now);
  }
  std::vector<std::pair<int, std::uint64_t>> at;
};

class Replay : public ::testing::Test {
protected:
  static void SetUpTestSuite() { App(); }
  void SetUp() override {
    SetHost(&host);
    ResetPositionAndQueue();
    SetSoundEcho(0);
    MinInputNoCircle = MinInputNoArc = MinInputNoLine = MinInputNoPlane = 3;
    MinInputNoSphere = 4;
    AxisCountKind = 0;
    doc.SetObjVcl(&obj);
    doc.SetPrgVcl(&prg);
    doc.SetPrgListBox(&list);
    list.SetPrgVcl(&prg);
    doc.IsSoundEcho = false;
    // The blocking wait: the time asked passes on the fake clock (or less,
    // when an event comes every eventMs), and what the test lets happen
    // meanwhile happens.
    doc.WaitForEvents = [this](int ms) {
      ++waits;
      host.Advance(std::min(static_cast<std::uint64_t>(ms), eventMs));
      if (onWait) onWait();
    };
    // A click on the measuring view: its pixel noted, taken at world (x, y).
    doc.ScreenToWorldHook = [this](int x, int y) {
      clicks.emplace_back(x, y);
      return TPoint2D(static_cast<float>(x), static_cast<float>(y));
    };
  }
  void TearDown() override {
    ResetPositionAndQueue();
    AxisCountKind = 0;
    SetHost(nullptr);
  }
  void Program(std::initializer_list<TPrgCode> steps) {
    prg.Flush();
    for (const TPrgCode &s : steps) prg.Add(s);
    list.RefreshList();
  }
  // A point element at (x, y).
  void PointElement(float x, float y) {
    doc.SetInputData(1);
    doc.PushPoint2D(TPoint2D(x, y));
    doc.CheckInput(0);
  }
  TSolid *Item(int i) { return obj.GetObj()->GetItems()[i]; }

  TBeepClock host;
  TSolidObjVcl obj;
  TMapImgDocVCL doc;
  TPrgVcl prg;
  TPrgListBox list;
  int waits = 0;
  std::uint64_t eventMs = ~0ull;
  std::function<void()> onWait;
  std::vector<std::pair<int, int>> clicks;
};

TEST_F(Replay, AStepIsKeptOnlyWhileRecording) {
  TPrgCode s = Step({TCode(10)});
  EXPECT_FALSE(doc.AddPrgCode(s));
  EXPECT_EQ(prg.GetItemNo(), 0);
  EXPECT_EQ(list.count(), 0);
  doc.IsRecording = true;
  EXPECT_TRUE(doc.AddPrgCode(s));
  s.SetValue(0, TCode(0x10));  // the program keeps its own copy
  ASSERT_EQ(prg.GetItemNo(), 1);
  EXPECT_EQ(prg.GetPrg()->At(0)->Command(), 10);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(Replay, WaitsForEachPointAndRecallsRelativeToTheReplaysStart) {
  PointElement(-5, -5);
  PointElement(-6, -6);
  Program({Step({TCode(0x10007), TCode(1), TCode(0)}, 3), Step({TCode(4)}), Step({TCode(4)}),
           Step({TCode(4)}), Step({TCode(0x20006), TCode(2), TCode(0)})});
  doc.SetInputMethod(imPan);
  int fed = 0;
  onWait = [&] {
    ++fed;
    doc.PushPoint2D(TPoint2D(static_cast<float>(fed), 10.0f * fed));
  };
  QSignalSpy recalled(&doc, &TMapImgDocVCL::OnPastRead);
  doc.IsRecording = true;  // a replay notes nothing even so
  doc.IsUserBreak = false;
  EXPECT_TRUE(doc.RunPrg(0));

  EXPECT_EQ(fed, 3);
  EXPECT_EQ(doc.GetInputMethod(), imPoint);
  EXPECT_EQ(doc.PrgStartIndex, 2);
  ASSERT_EQ(recalled.count(), 1);
  EXPECT_EQ(recalled[0][1].toInt(), 4);  // 2 + the start
  // The third point of the replay, recalled as a new point element.
  ASSERT_EQ(obj.GetItemNo(), 6);
  EXPECT_FLOAT_EQ(Item(5)->GetValue(0), 3);
  EXPECT_FLOAT_EQ(Item(5)->GetValue(1), 30);
  EXPECT_EQ(prg.GetItemNo(), 5);
  EXPECT_EQ(list.count(), 5);
  EXPECT_EQ(list.currentRow(), 4);
  EXPECT_TRUE(doc.IsUserBreak);  // a single run ends so
  EXPECT_FALSE(prg.GetIsRun());
  EXPECT_LE(waits, 3);  // one blocking wait per point: no polling
}

TEST_F(Replay, StopDuringTheWaitEndsItChecksOnceAndEndsTheReplay) {
  PointElement(1, 1);
  Program({Step({TCode(4)}), Step({TCode(10)})});
  onWait = [&] {
    // A point queued without the new-point flag, then the stop command.
    Points3DBuf.Add(TPoint3D(7, 8, 0));
    doc.IsUserBreak = true;
    prg.SetRunIndex(-1);
  };
  doc.IsUserBreak = false;
  doc.RunPrg(0);
  EXPECT_EQ(waits, 1);
  // The input check after the wait built the queued point; the delete-all
  // step after the stop never ran.
  ASSERT_EQ(obj.GetItemNo(), 2);
  EXPECT_FLOAT_EQ(Item(1)->GetValue(0), 7);
  EXPECT_FALSE(prg.GetIsRun());
}

TEST_F(Replay, DemoModeClicksNearTheRecordedPixelAndPausesAfterEachStep) {
  const struct {
    int rnd;
    std::pair<int, int> click;
  } rows[] = {{10, {103, 209}}, {0, {100, 200}}};
  for (const auto &r : rows) {
    clicks.clear();
    Program({Step({TCode(-1), TCode(100), TCode(200)}), Step({TCode(-1)})});
    doc.IsDemo = true;
    doc.SpcDemoRnd = r.rnd;
    doc.DemoDelay = 250;
    doc.DemoRandom.Seed(1);
    // A point step without its pixel waits for the point (taken 10 ms on).
    eventMs = 10;
    onWait = [] {
      if (!GetNewPointFlag() && Points3DBufCount() == 0) SetNewPointFlag(1);
    };
    doc.IsUserBreak = false;
    const std::uint64_t start = host.now;
    doc.RunPrg(0);
    ASSERT_EQ(clicks.size(), 1u) << r.rnd;
    EXPECT_EQ(clicks[0], r.click) << r.rnd;
    ASSERT_GE(obj.GetItemNo(), 1) << r.rnd;  // the click became a point
    EXPECT_FLOAT_EQ(Item(obj.GetItemNo() - 1)->GetValue(1), static_cast<float>(r.click.second)) << r.rnd;
    EXPECT_GE(host.now - start, 500u) << r.rnd;  // two pauses of 250 ms
    EXPECT_LT(host.now - start, 600u) << r.rnd;
  }
}

TEST_F(Replay, APixelPointStepClicksItsPixelAndNotesNothing) {
  doc.IsRecording = true;
  Program({Step({TCode(0x2000b), TCode(5), TCode(6)})});
  doc.IsUserBreak = false;
  doc.RunPrg(0);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(5, 6));
  ASSERT_EQ(obj.GetItemNo(), 1);
  EXPECT_FLOAT_EQ(Item(0)->GetValue(0), 5);
  EXPECT_EQ(prg.GetItemNo(), 1);
}

TEST_F(Replay, AWorldWindowStepKeepsTheCornersAsTheWindowSetThem) {
  // Corners given the wrong way round are swapped by SetWorld, and the
  // program's step holds them so afterwards.
  Program({Step({TCode(0x50011), TCode(5.0f), TCode(0.0f), TCode(1.0f), TCode(2.0f), TCode(640), TCode(480)}),
           Step({TCode(0x50011), TCode(9.0f), TCode(0.0f), TCode(1.0f), TCode(2.0f), TCode(640)})});
  doc.IsUserBreak = false;
  doc.RunPrg(0);
  for (int i = 0; i < 2; ++i) {
    const TPrgCode &s = *prg.GetPrg()->At(i);
    EXPECT_FLOAT_EQ(s.GetFloat(1), 1.0f) << i;
    EXPECT_FLOAT_EQ(s.GetFloat(3), i == 0 ? 5.0f : 9.0f) << i;
    EXPECT_EQ(s.GetCount(), 7 - i) << i;
  }
}

TEST_F(Replay, ARepeatedSeriesInDemoModeCountsItsRunsAndStopEndsThePause) {
  Program({Step({TCode(0x10)})});
  doc.IsDemo = true;
  doc.DemoDelay = 60000;
  QSignalSpy counted(&doc, &TMapImgDocVCL::OnDemoIndex);
  doc.SetDemoIndex(0);
  doc.IsUserBreak = false;
  onWait = [] {};
  for (int run = 0; run < 2; ++run) doc.RunPrg(1);
  EXPECT_EQ(doc.DemoIndex, 2);
  ASSERT_EQ(counted.count(), 3);
  EXPECT_EQ(counted[2][1].toInt(), 2);
  EXPECT_FALSE(doc.IsUserBreak);  // a series goes on until stopped

  // Stop in the pause ends the pause and the run.
  const std::uint64_t start = host.now;
  onWait = [&] { doc.IsUserBreak = true; };
  doc.RunPrg(1);
  EXPECT_LT(host.now - start, 60000u + 100u);
  EXPECT_EQ(doc.DemoIndex, 3);
}

TEST_F(Replay, StepsTooShortForTheirCommandOrUnknownDoNothing) {
  PointElement(1, 1);
  PointElement(2, 2);
  doc.SelectIndex(0);  // a negative index must not mean the selected element
  doc.PrgStartIndex = 2;
  doc.SetInputMethod(imPan);
  QSignalSpy recalled(&doc, &TMapImgDocVCL::OnPastRead);
  for (const TPrgCode &s : {Step({TCode(0x10005)}), Step({TCode(0x20006), TCode(0)}), Step({TCode(0x10008)}),
                            Step({TCode(0x10007)}), Step({TCode(0x10009)}), Step({TCode(0x50011), TCode(1.0f)}),
                            Step({TCode(0x77777), TCode(0), TCode(0)}), Step({TCode(0x20014), TCode(0)}),
                            Step({TCode(0x20001), TCode(3), TCode(4)}), Step({TCode(0x4000d), TCode(0.0f),
                                 TCode(0.0f), TCode(1.0f), TCode(1.0f)}), TPrgCode(),
                            Step({TCode(0x10005), TCode(-1)}), Step({TCode(0x20006), TCode(-3), TCode(0)}),
                            Step({TCode(0x20006), TCode(0x7fffffff), TCode(0)})}) {
    TPrgCode step(s);
    EXPECT_TRUE(doc.RunPrgCode(step)) << std::hex << s.Command();
    EXPECT_EQ(obj.GetItemNo(), 2) << std::hex << s.Command();
  }
  EXPECT_EQ(recalled.count(), 0);
  EXPECT_EQ(doc.GetInputMethod(), imPan);
  EXPECT_EQ(doc.GetInputData(), 1);
  EXPECT_EQ(doc.BnkPointNo(), 0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Replay, InputDataStepsSetTheAxisKindOnlyWhenTheyCarryIt) {
  const struct {
    std::vector<int> items;
    int kindBefore, kindAfter;
  } rows[] = {{{0x10007, 5}, 1, 1}, {{0x10007, 5, 1}, 0, 1}, {{0x10007, 5, 0}, 1, 0}, {{0x10007, 5, 7}, 1, 0}};
  for (const auto &r : rows) {
    AxisCountKind = r.kindBefore;
    TPrgCode step;
    step.LeastNo = 4;
    for (int v : r.items) step.Add(TCode(v));
    doc.RunPrgCode(step);
    EXPECT_EQ(AxisCountKind, r.kindAfter) << r.items.size();
    EXPECT_EQ(doc.GetInputData(), 5);
    EXPECT_EQ(MinInputNoCircle, 4);
  }
}

TEST_F(Replay, ALeastNumberStepKeepsTheQueuedPointsOfTheSameKind) {
  doc.SetInputData(5);
  doc.PushPoint2D(TPoint2D(0, 0));
  doc.PushPoint2D(TPoint2D(1, 0));
  TPrgCode same = Step({TCode(0x10009), TCode(4), TCode(5)});
  doc.RunPrgCode(same);
  EXPECT_EQ(doc.BnkPointNo(), 2);
  EXPECT_EQ(MinInputNoCircle, 4);
  // Another kind is chosen first, which empties the queue.
  TPrgCode other = Step({TCode(0x10009), TCode(6), TCode(1)});
  doc.RunPrgCode(other);
  EXPECT_EQ(doc.GetInputData(), 1);
  EXPECT_EQ(doc.BnkPointNo(), 0);
  EXPECT_EQ(MinInputNoLine, 6);
  // Without the kind only the number is set.
  TPrgCode bare = Step({TCode(0x10009), TCode(5)});
  doc.RunPrgCode(bare);
  EXPECT_EQ(MinInputNoLine, 5);
}

TEST_F(Replay, AProgramChangedDuringTheReplayIsReadAsItIsNow) {
  const struct {
    const char *change;
    std::function<void(TPrgVcl &)> edit;
    int items, method;
  } rows[] = {
      {"cleared", [](TPrgVcl &p) { p.Flush(); }, 2, imPoint},
      {"last step deleted", [](TPrgVcl &p) { p.Detach(p.GetItemNo() - 1); }, 2, imPan},
      {"step added", [](TPrgVcl &p) { p.Add(Step({TCode(0x10008), TCode(imZoomIn)})); }, 0, imZoomIn},
  };
  for (const auto &r : rows) {
    doc.DeleteAll();
    PointElement(1, 1);
    PointElement(2, 2);
    Program({Step({TCode(4)}), Step({TCode(0x10008), TCode(imPan)}), Step({TCode(10)})});
    bool edited = false;
    onWait = [&] {
      if (!edited) r.edit(prg);
      edited = true;
      SetNewPointFlag(1);
    };
    doc.IsUserBreak = false;
    doc.RunPrg(0);
    EXPECT_EQ(obj.GetItemNo(), r.items) << r.change;
    EXPECT_EQ(doc.GetInputMethod(), r.method) << r.change;
    EXPECT_FALSE(prg.GetIsRun()) << r.change;
  }
}

TEST_F(Replay, WaitingBeepsAtOnceAfter21SecondsAndEvery10WhenTheSoundIsOn) {
  for (bool sound : {true, false}) {
    host.at.clear();
    doc.SetIsSoundEcho(sound);
    Program({Step({TCode(4)})});
    const std::uint64_t start = host.now;
    onWait = [&] {
      if (host.now - start >= 45000) SetNewPointFlag(1);
    };
    doc.IsUserBreak = false;
    doc.RunPrg(0);
    std::vector<std::uint64_t> waitBeeps;
    int stopBeeps = 0;
    for (const auto &[kind, t] : host.at) {
      if (kind == 0x40) waitBeeps.push_back(t - start);
      if (kind == 0x10) ++stopBeeps;
    }
    if (!sound) {
      EXPECT_TRUE(host.at.empty());
      continue;
    }
    ASSERT_EQ(waitBeeps.size(), 4u);
    const std::uint64_t want[] = {0, 21000, 31000, 41000};
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(waitBeeps[i], want[i]) << i;
      EXPECT_LE(waitBeeps[i], want[i] + 10) << i;
    }
    EXPECT_EQ(stopBeeps, 1);  // the end of the replay
    EXPECT_EQ(host.at.back().first, 0x10);
  }
  SetSoundEcho(0);
}

}  // namespace
