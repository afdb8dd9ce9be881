// End to end: a simulated counter box and a serial foot switch on
// pseudo-terminals, the real serial ports over them, the reader component
// polling with its timer (or its thread).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/Transform.h"
#include "tests/machine/E2EFixture.h"

namespace {

class MachineE2E : public TE2EFixture<TRecorderHost> {
protected:
  void SetUp() override {
    TE2EFixture::SetUp();
    // The engine's pumps serve the Qt events too (its clock stays fake).
    host.onPump = [] { QCoreApplication::processEvents(); };
  }
  void Step() override { host.Advance(3); }  // the host clock follows roughly
  void Start(TCounterSim &sim, TFootSwitchSim &fs, int kind, bool thread = false) {
    ASSERT_TRUE(sim.Ok());
    ASSERT_TRUE(fs.Ok());
    Wire(sim, fs);
    m->SetUseThread(thread);
    m->SetKind(kind);
    m->SetFSKind(fsRS232);
    m->SetEnabled(true);
    ASSERT_TRUE(m->Enabled()) << (host.boxes.empty() ? "" : host.boxes[0].text);
  }
};

TEST_F(MachineE2E, TypedPositionArrivesCompensatedSignedAndTransformed) {
  const int signs[3] = {-1, 1, 1};
  PosBufSetAxisSign(signs);
  TMatrix o(1, 3), n(1, 3);
  const double om[3] = {0, 10, 20}, nm[3] = {0, 10.01, 20.03};
  for (int c = 0; c < 3; ++c) {
    o(0, c) = om[c];
    n(0, c) = nm[c];
  }
  PosBufSetLookupTable(o, n);
  PosBufSetMatrix(TranslateMatrix(10, 0, 0));

  TCounterSim sim("acurite");
  TFootSwitchSim fs;
  Start(sim, fs, ACURITE);
  int positionEvents = 0;
  QObject::connect(m.get(), &TMachineXYZ::OnPositionSet,
                   [&](QObject *, float, float, float, float, float, const std::string &) {
                     ++positionEvents;
                   });
  sim.SetPosition(15, 2, 3);
  ASSERT_TRUE(PumpUntil([] { return PosBufGetPosition().z == 3.0f; }));
  const TPoint3D u = PosBufGetPosition();
  EXPECT_NEAR(u.x, 10 - 15.02, 1e-4);  // compensated, signed, transformed
  EXPECT_FLOAT_EQ(u.y, 2);
  EXPECT_NEAR(m->GetX(), u.x, 1e-4);
  EXPECT_GT(positionEvents, 0);
  EXPECT_EQ(Points3DBufCount(), 0);
  EXPECT_NE(sim.Received().find('O'), std::string::npos);

  // The foot switch takes exactly one point.
  fs.Press();
  ASSERT_TRUE(PumpUntil([] { return Points3DBufCount() > 0; }));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(g_forceInputCalls, 1);

  // So does the box's own send key.
  sim.SetPosition(5, 6, 7);
  sim.PressSendKey();
  ASSERT_TRUE(PumpUntil([] { return Points3DBufCount() > 1; }));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_EQ(g_forceInputCalls, 2);
  TPoint3D p;
  Points3DBufPop(&p);
  Points3DBufPop(&p);
  EXPECT_NEAR(p.x, 10 - 5.005, 1e-4);
  EXPECT_FLOAT_EQ(p.z, 7);
}

TEST_F(MachineE2E, StaticBoxAnswersThePedalWithThePoint) {
  TCounterSim sim("acurite", true);
  TFootSwitchSim fs;
  Start(sim, fs, PLOVEN2);
  sim.SetPosition(1.5, 2.5, 3.5);
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(sim.Received(), "");  // a static box is not asked on its own
  fs.Press();
  ASSERT_TRUE(PumpUntil([] { return Points3DBufCount() > 0; }));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(g_forceInputCalls, 1);
  TPoint3D p;
  Points3DBufPop(&p);
  EXPECT_FLOAT_EQ(p.y, 2.5f);
}

TEST_F(MachineE2E, LineNoiseIsDroppedAndReadingGoesOn) {
  TCounterSim sim("acurite");
  TFootSwitchSim fs;
  sim.SetSilent(true);
  Start(sim, fs, ACURITE);
  sim.SendRaw(std::string("\xff\x00\x13X 99 Y\r", 10) + std::string(400, 'Z') + "\rX 1 T\x80\r");
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(PosBufGetMachinePosition().x, 0.0f);
  EXPECT_EQ(Points3DBufCount(), 0);
  sim.SetSilent(false);
  sim.SetPosition(4, 0, 1);
  EXPECT_TRUE(PumpUntil([] { return PosBufGetMachinePosition().x == 4.0f; }));
}

TEST_F(MachineE2E, PollingThreadReadsLikeTheTimer) {
  TCounterSim sim("acurite");
  TFootSwitchSim fs;
  Start(sim, fs, ACURITE, true);
  EXPECT_EQ(m->PollTimer(), nullptr);
  sim.SetPosition(7, 8, 9);
  EXPECT_TRUE(PumpUntil([] { return PosBufGetPosition().z == 9.0f; }));
  m->SetEnabled(false);
}

TEST_F(MachineE2E, MissingDeviceGivesOneMessageAndTheInputStaysOff) {
  SetSerialDevicePaths({"/dev/orbisk-no-such-tty"});
  com = std::make_unique<TSerialPortQt>();
  m = std::make_unique<TMachineXYZ>();
  m->BeginLoad();
  m->SetComm(com.get());
  m->Loaded();
  m->SetKind(ACURITE);
  m->SetEnabled(true);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("/dev/orbisk-no-such-tty"), std::string::npos);
  EXPECT_FALSE(m->Enabled());
  EXPECT_FALSE(com->Connected());
  // A port number without a device is refused the same way.
  host.ClearRecord();
  com->Settings().Port = 5;
  m->SetEnabled(true);
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_FALSE(m->Enabled());
}

}  // namespace
