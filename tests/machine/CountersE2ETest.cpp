// Every serial kind end to end: the family's box simulated on a
// pseudo-terminal, the real serial port over the other side, the reader
// component polling with its timer on a host with the real clock. Each kind
// reads the box's position, and a pedal press or the box's key takes one
// point.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "tests/machine/E2EFixture.h"
#include "tests/machine/LiveHost.h"

namespace {

// Some boxes send a point from their own key; for the others the pedal on the second serial line
// asks for it.
enum tagTake { tkPedal, tkKey };

// One kind and its simulated box. The box values are in the display's axis order and the expected
// ones in machine order, so a kind that swaps axes has the same numbers in different places.
struct TE2ERow {
  int kind;
  const char *family;
  double box[3];
  float expect[3];  // machine X, Y, Z
  tagTake take;     // how the point is taken
  std::function<void(TCounterState &)> setup = nullptr;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TE2ERow.
void PrintTo(const TE2ERow &r, std::ostream *os) { *os << GetMachineKindName(r.kind); }

// Makes the box a two-axis display, for kinds whose row expects Z to stay 0.
void Two(TCounterState &s) { s.axes = 2; }

// One row for each kind, 68 in all. Different values per axis show a mix-up: a YZ kind turns 1, 2,
// 3 into 2, 3, 1 and an XZ kind turns it into 1, 3, 2. MUTUOYO12 leaves out the box's 3 and
// expects Z to be 0.
std::vector<TE2ERow> Rows() {
  // Builds a setup step with a resolution for each axis. The values are captured by copy because
  // the returned function outlives this call. Box values in these rows are whole multiples of the
  // resolution, such as 0.4 with 0.0004, which is 1000 steps.
  const auto qd = [](double r1, double r2, double r3) {
    return [=](TCounterState &s) {
      s.resolution[0] = r1;
      s.resolution[1] = r2;
      s.resolution[2] = r3;
    };
  };
  // MUTUOYO34 takes machine X and Y from the box's z and w. With z at 4.5 from the row and w set
  // here, the result is 4.5, -2.5.
  const auto mux34 = [](TCounterState &s) { s.w = -2.5; };
  return {
      {MUTUOYO, "mux10", {1.5, -2.25, 3}, {1.5f, -2.25f, 3}, tkPedal},
      {MUTUOYO12, "mux10", {1.5, -2.25, 3}, {1.5f, -2.25f, 0}, tkPedal},
      {MUTUOYO34, "mux10", {0, 0, 4.5}, {4.5f, -2.5f, 0}, tkPedal, mux34},
      {SONY, "topcon", {12.345, -1, 0}, {12.345f, -1, 0}, tkKey},
      {ACURITE, "acurite", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {NIKON, "nikon", {12.345, -6.789, 0}, {12.345f, -6.789f, 0}, tkPedal},
      {RVCOUNTER, "rv7000", {-12.345, 8, 0}, {-12.345f, 8, 0}, tkPedal},
      {RVCOUNTER2, "rv7000", {-12.345, 8, 0}, {-12.345f, 8, 0}, tkPedal},
      {MICROTECNICA, "microtecnica", {12.345, -1.5, 0}, {12.345f, -1.5f, 0}, tkKey},
      {PLOVEN, "acurite", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {PLOVEN2, "acurite", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {DELTRONIC, "deltronic", {-7.25, 3, 0}, {-7.25f, 3, 0}, tkKey},
      {QC2000, "qc2000", {-12.345, 3, 0}, {-12.345f, 3, 0}, tkPedal},
      {QC20002, "qc2000", {-12.345, 3, 0}, {-12.345f, 3, 0}, tkPedal},
      {MPC5DELTRONIC, "mpc5", {1, -3.25, 0}, {1, -3.25f, 0}, tkKey},
      {NIKON2, "nikon", {1, 2, 0}, {1, 2, 0}, tkPedal},
      {QC2000NIKON, "qc2000nikon", {-12.345, 4, 0}, {-12.345f, 4, 0}, tkPedal},
      {QC2000NIKON2, "qc2000nikon", {6, -7.5, 0}, {6, -7.5f, 0}, tkPedal},
      {MUTUOYOKS, "mitutoyo", {12.5, -3.25, 1}, {12.5f, -3.25f, 1}, tkPedal},
      {MUTUOYOKS2, "mitutoyo", {12.5, -3.25, 1}, {12.5f, -3.25f, 1}, tkPedal},
      {MUTUOYOMF, "mitutoyo", {-0.5, 4, 0}, {-0.5f, 4, 0}, tkPedal, Two},
      {MUTUOYOMF2, "mitutoyo", {7, 8, 9}, {7, 8, 9}, tkKey},
      {ARPRECISION, "acprecision", {12.345, -1, 0.5}, {12.345f, -1, 0.5f}, tkKey},
      {MICROVUQ16, "microvu", {1, 2, 0.5}, {1, 2, 0.5f}, tkKey},
      {QD2100, "qd3000", {12.345, -5, 1.5}, {12.345f, -5, 1.5f}, tkPedal},
      {RV7000, "rv7000", {0.5, -5, 0}, {0.5f, -5, 0}, tkPedal},
      {RV70002, "rv7000", {3, 4, 0}, {3, 4, 0}, tkPedal},
      {OLYMPUS, "olympus", {12.3456, -7.89, 0}, {12.3456f, -7.89f, 0}, tkPedal},
      {KORVELXY, "korvel", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {KORVELYZ, "korvel", {1, 2, 3}, {2, 3, 1}, tkPedal},
      {KORVELXZ, "korvel", {1, 2, 3}, {1, 3, 2}, tkPedal},
      {HEIDENHAIN, "heidenhain", {12.3456, -0.004, 0}, {12.3456f, -0.004f, 0}, tkPedal, Two},
      {NIKONSC112NEW, "nikon-letter", {-1.5, 0.25, 0}, {-1.5f, 0.25f, 0}, tkPedal},
      {NIKONSC112NEW2, "nikon-letter", {4, -5, 0}, {4, -5, 0}, tkKey},
      {NIKONSC212NEW, "nikon", {7, 8, 0}, {7, 8, 0}, tkPedal},
      {NIKONSC213NEW2, "nikon", {7, 8, 9}, {7, 8, 9}, tkPedal},
      {QCII, "qcii", {1.234, -5.678, 0}, {1.234f, -5.678f, 0}, tkKey},
      {SONYTOPCON, "topcon", {-0.5, 250.25, 0}, {-0.5f, 250.25f, 0}, tkKey},
      {HEIDENHAIN2, "heidenhain", {-5, 6, 7}, {-5, 6, 7}, tkPedal},
      {MICROVUQ16NEW, "microvu-xmit", {12.5, -3.25, 4}, {12.5f, -3.25f, 4}, tkPedal},
      {MICROVUQ16NEW2, "microvu", {-1, 2, -3}, {-1, 2, -3}, tkPedal},
      {FAGUR, "fagor", {10, 20, 30}, {10, 20, 30}, tkKey},
      {QC2000NEWXY, "qc2000new", {1, 2, 0}, {1, 2, 0}, tkPedal, Two},
      {QC2000NEWXY2, "qc2000new", {-1, -2, 0}, {-1, -2, 0}, tkPedal, Two},
      {FIBERCOMPUTER, "fiber", {-12.345, 1, 0}, {-12.345f, 1, 0}, tkPedal},
      {ES_5, "easson", {1, 2, 0}, {1, 2, 0}, tkKey, Two},
      {FAGORXY, "fagor", {10, -20, 30}, {10, -20, 30}, tkKey},
      {FAGORYZ, "fagor", {1, 2, 3}, {2, 3, 1}, tkKey},
      {FAGORXZ, "fagor", {1, 2, 3}, {1, 3, 2}, tkKey},
      {ES_5_3AXIS, "easson", {1, -2, 3}, {1, -2, 3}, tkKey},
      {ES_5XY, "easson", {4, 5, 6}, {4, 5, 6}, tkKey},
      {ES_5YZ, "easson", {1, 2, 3}, {2, 3, 1}, tkKey},
      {ES_5XZ, "easson", {1, 2, 3}, {1, 3, 2}, tkKey},
      {QD2100XZ, "qd3000", {1, 2, 3}, {1, 3, 2}, tkPedal},
      {QD3000XZu05, "qd3000", {1.2345, 0.5, 0.4}, {1.2345f, 0.4f, 0.5f}, tkPedal,
       qd(0.0001, 0.0001, 0.0004)},
      {QD3000XZu01, "qd3000", {1, -2, 3}, {1, 3, -2}, tkPedal},
      {QD3000u05, "qd3000", {0.1234, 0.5, 2.345}, {0.1234f, 0.5f, 2.345f}, tkPedal,
       qd(0.0001, 0.0001, 0.001)},
      {QD3000u01, "qd3000", {1, 2, 0.4}, {1, 2, 0.4f}, tkPedal, qd(0.001, 0.001, 0.02)},
      {NIKONSC213NEW, "nikon", {-7, 8, -9}, {-7, 8, -9}, tkPedal},
      {QD3000STA, "qd3000", {4, 5, 6}, {4, 5, 6}, tkPedal},
      {QD3000STAu05, "qd3000", {0.1234, 5, 6}, {0.1234f, 5, 6}, tkPedal,
       qd(0.0001, 0.0001, 0.001)},
      {QD3000u02, "qd3000", {12.34, -1.5, 100}, {12.34f, -1.5f, 100}, tkPedal,
       qd(0.01, 0.01, 0.01)},
      {QD3000STAu02, "qd3000", {12.34, -1.5, 100}, {12.34f, -1.5f, 100}, tkPedal,
       qd(0.01, 0.01, 0.01)},
      {OLYMPUS3D, "olympus", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {MUTUOYOMF3D, "mitutoyo", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {MUTUOYOMF3D2, "mitutoyo", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {QC2000NEW3D, "qc2000new", {1, 2, 3}, {1, 2, 3}, tkPedal},
      {QC2000NEW3D2, "qc2000new", {4, -5, 6}, {4, -5, 6}, tkPedal},
  };
}

class CountersE2E : public TE2EFixture<TLiveHost, ::testing::TestWithParam<TE2ERow>> {
protected:
  // Replaces the fixture's 1500 ms limit, since polling, the simulated box and the timer all run
  // in real time here. PumpUntil returns as soon as its condition holds, so the larger limit costs
  // time only on failure.
  CountersE2E() { pumpMs = 6000; }
};

// The tolerance grows with the expected value: 0.0001 around 0, but about 0.025 around 250.25. The
// 1 keeps it above zero when the expected value is 0.
bool Near(float got, float want) { return std::fabs(got - want) <= 1e-4f * (1 + std::fabs(want)); }

// Compares the shared current position, not a taken point, and needs all three axes to match.
bool At(const float want[3]) {
  const TPoint3D p = PosBufGetMachinePosition();
  return Near(p.x, want[0]) && Near(p.y, want[1]) && Near(p.z, want[2]);
}

// Runs one row through the whole chain: box, serial line, reader, position and point queue. The
// box is set up first, then the component is wired, given its kind and enabled; after that one
// point is taken and compared with the position.
TEST_P(CountersE2E, ReadsThePositionAndTakesOnePoint) {
  const TE2ERow &r = GetParam();
  const bool isStatic = GetMachineKindInfo(r.kind).IsStatic == 1;
  TCounterSim sim(r.family, isStatic);
  TFootSwitchSim fs;
  ASSERT_TRUE(sim.Ok() && fs.Ok());
  // The row's own setup runs last, so it can add to or override the position just set.
  sim.Configure([&](TCounterState &s) {
    s.x = r.box[0];
    s.y = r.box[1];
    s.z = r.box[2];
    if (r.setup) r.setup(s);
  });
  Wire(sim, fs);
  if (GetMachineKindInfo(r.kind).DataBits == 7) {
    // A pseudo-terminal takes no 7-bit characters: these kinds keep the
    // line's settings, as when the kind comes from the settings file.
    MachineSetKind(r.kind, false);
  } else {
    m->SetKind(r.kind);
  }
  // Wire leaves the kind unselected, so both the counter kind and the pedal's kind are chosen
  // before the component is enabled.
  m->SetFSKind(fsRS232);
  m->SetEnabled(true);
  ASSERT_TRUE(m->Enabled()) << (host.boxes.empty() ? "" : host.boxes[0].text);
  EXPECT_TRUE(AxisPresent[0] && AxisPresent[1]);

  // A kind that is not static must follow the box without any press, and doing so must not take a
  // point. A static kind is not checked until its point has been asked for.
  if (!isStatic) {
    EXPECT_TRUE(PumpUntil([&] { return At(r.expect); }))
        << PosBufGetMachinePosition().x << " " << PosBufGetMachinePosition().y << " "
        << PosBufGetMachinePosition().z;
    EXPECT_EQ(Points3DBufCount(), 0);
  }
  if (r.take == tkPedal) {
    fs.Press();
  } else {
    sim.PressSendKey();
  }
  ASSERT_TRUE(PumpUntil([] { return Points3DBufCount() > 0; }));
  // The condition is never true, so this pumps for the full 300 ms and gives an unwanted second
  // point time to arrive before the count.
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(Points3DBufCount(), 1);
  // The fixture's hook counts these calls; one point must cause exactly one.
  EXPECT_EQ(g_forceInputCalls, 1);
  TPoint3D p;
  Points3DBufPop(&p);
  EXPECT_TRUE(Near(p.x, r.expect[0]) && Near(p.y, r.expect[1]) && Near(p.z, r.expect[2]))
      << p.x << " " << p.y << " " << p.z;
  EXPECT_TRUE(At(r.expect));
  // The simulators are locals and are gone before TearDown runs, so polling is stopped while the
  // far ends still exist. Notices raised by stopping are counted by the check below too.
  m->SetEnabled(false);
  EXPECT_EQ(host.Notices(), 0);
}

// Test names may hold only letters, digits and underscores and must be unique. The kind number
// keeps them apart even if two names become equal once other characters are dropped.
std::string RowName(const ::testing::TestParamInfo<TE2ERow> &info) {
  std::string n = "Kind" + std::to_string(info.param.kind) + "_";
  // The cast below is needed because isalnum is undefined for negative values, which a plain char
  // can have.
  for (const char *c = GetMachineKindName(info.param.kind); *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
  return n;
}

INSTANTIATE_TEST_SUITE_P(AllSerialKinds, CountersE2E, ::testing::ValuesIn(Rows()), RowName);

// Guards the table: a kind added below MAXRS232NO fails here until it gets a row. The three kinds
// excepted in the loop have none.
TEST(CountersE2ETable, EverySerialKindHasARow) {
  std::set<int> kinds;
  for (const TE2ERow &r : Rows()) kinds.insert(r.kind);
  for (int k = 1; k < MAXRS232NO; ++k) {
    if (k != VAQ12001 && k != VAQ12001STA && k != COUNTERCARD) {
      EXPECT_TRUE(kinds.count(k)) << GetMachineKindName(k);
    }
  }
  // The loop finds missing kinds, while the total also catches a row for an excepted kind or for
  // one outside the range. It has to be raised together with the table.
  EXPECT_EQ(kinds.size(), 68u);
}

}  // namespace
