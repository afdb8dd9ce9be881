// The demo click's jitter from a seeded generator, and the beep schedule of
// the wait for a point on a stepped clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "workspace/PrgRun.h"

TEST(DemoClick, SeededDrawsGiveKnownClicksInsideTheJitter) {
  // The first draws after seed 1 are 41 and 18467: y moves by 10 - 41 % 20,
  // then x by 10 - 18467 % 20.
  TDemoRandom rnd(1);
  const TDemoPoint p = DemoClick(100, 200, 10, rnd);
  EXPECT_EQ(p.x, 103);
  EXPECT_EQ(p.y, 209);
  EXPECT_EQ(rnd.Next(), 6334);  // exactly two draws taken

  rnd.Seed(7);
  bool lowX = false, highX = false;
  for (int i = 0; i < 2000; ++i) {
    const TDemoPoint q = DemoClick(100, 200, 10, rnd);
    ASSERT_GE(q.x, 91);
    ASSERT_LE(q.x, 110);
    ASSERT_GE(q.y, 191);
    ASSERT_LE(q.y, 210);
    lowX |= q.x == 91;
    highX |= q.x == 110;
  }
  EXPECT_TRUE(lowX && highX);
}

TEST(DemoClick, NoJitterClicksTheRecordedPixelAndDrawsNothing) {
  for (int r : {0, -3}) {
    TDemoRandom rnd(1);
    const TDemoPoint p = DemoClick(100, 200, r, rnd);
    EXPECT_EQ(p.x, 100) << r;
    EXPECT_EQ(p.y, 200) << r;
    EXPECT_EQ(rnd.Next(), 41) << r;
  }
}

// The rounds of a wait whose blocking ends after min(ms asked, step) on the
// clock, with 1 ms for handling the events; the times of the beeps from the
// start.
std::vector<std::uint64_t> BeepTimes(std::uint64_t step, std::uint64_t until, int *rounds) {
  std::uint64_t now = 5000;
  const std::uint64_t start = now;
  TWaitBeeps beeps(now);
  std::vector<std::uint64_t> at;
  *rounds = 0;
  while (now - start < until) {
    if (beeps.Due()) at.push_back(now - start);
    now += 1;  // the events
    const auto ms = static_cast<std::uint64_t>(beeps.MsToNext(now));
    now += ms < step ? ms : step;
    beeps.Probe(now);
    ++*rounds;
  }
  return at;
}

TEST(WaitBeeps, AtOnceThenAbout21SecondsThenEvery10) {
  const struct {
    std::uint64_t step;  // the longest a round blocks (events arriving)
    int maxRounds;
  } rows[] = {{1000000, 6}, {300, 200}, {7, 7000}};
  for (const auto &r : rows) {
    int rounds = 0;
    const std::vector<std::uint64_t> at = BeepTimes(r.step, 45000, &rounds);
    ASSERT_EQ(at.size(), 4u) << r.step;
    EXPECT_EQ(at[0], 0u);
    const std::uint64_t want[] = {0, 21000, 31000, 41000};
    // Each beep comes at the first round past its time, at most one round late.
    const std::uint64_t late = r.step < 1000 ? r.step + 2 : 2;
    for (int i = 1; i < 4; ++i) {
      EXPECT_GE(at[i], want[i]) << r.step << " beep " << i;
      EXPECT_LE(at[i], want[i] + i * late) << r.step << " beep " << i;
    }
    // A wait that only blocks wakes a few times, not once a millisecond.
    EXPECT_LE(rounds, r.maxRounds) << r.step;
  }
}
