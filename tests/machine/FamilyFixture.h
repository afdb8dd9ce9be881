// A counter family's box wired to the counter line on the fake clock, and one
// driver for the table rows of the family tests: select the kind, connect
// (its connect handlers talk to the box), set the box, act (poll, pedal or
// the box's key), then look at what was sent, stored and taken.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "tests/machine/MachineFixture.h"
#include "tests/support/machine/CounterLink.h"

// What a row does after connecting.
enum tagRowAction {
  raPoll,     // the timer only: a move kind reads on its own
  raTrigger,  // a pedal press (MachineTrigger), then the timer
  raKey,      // the box's own send key, then the timer
};

struct TKindRow {
  int kind;
  const char *family;
  double box[3];         // the box's x, y, z
  tagRowAction action;
  float expect[3];       // machine X, Y, Z afterwards
  int points;            // points taken
  const char *request;   // what the kind sent first ("" nothing at all)
  std::function<void(TCounterState &)> setup = nullptr;  // more box settings
};

class FamilyFixture : public MachineFixture {
protected:
  void TearDown() override {
    host.onPump = nullptr;
    link.reset();
    MachineFixture::TearDown();
  }

  // Position, queue and module state back to the start (between rows).
  void Fresh() {
    host.onPump = nullptr;
    link.reset();
    ResetPositionAndQueue();
    MachineResetState();
    SetSoundEcho(0);
    g_forceInputCalls = 0;
    ForceInputHook = CountForceInput;
    ASSERT_TRUE(MachineCom.Open());
    port.TakeWritten();
  }

  // Wires the family's box at the kind's bit rate, selects the kind and
  // connects the input; the traffic of the connect is put aside.
  void Use(int kind, const std::string &family,
           const std::function<void(TCounterState &)> &setup = nullptr) {
    Fresh();
    link = std::make_unique<TCounterLink>(port, family, GetMachineKindInfo(kind).BaudRate);
    ASSERT_TRUE(link->Ok()) << family;
    if (setup) setup(link->State());
    host.onPump = [this] { link->Pump(); };
    Select(kind);
    MachineConnectAxes();
    connectTraffic = link->TakeReceived();
    port.TakeWritten();
  }

  // One timer tick: 200 ms pass, what arrived is delivered, one poll.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      host.Advance(200);
      link->Pump();
      MachinePoll();
    }
  }

  // The box's bytes on their way arrive in the ring (the clock moves on
  // until the last is through).
  void Deliver() {
    for (int i = 0; i < 5000 && link->Busy(); ++i) {
      host.Advance(1);
      link->Pump();
    }
  }

  // The box stops answering, and what it sent so far is gone.
  void Quiet() {
    link->SetSilent(true);
    Deliver();
    FlushLine(MachineCom);
  }

  // The box sends bytes; they are in the ring when this returns.
  void Feed(const std::string &bytes) {
    link->Send(bytes);
    Deliver();
  }

  static void ExpectNear(float got, float want, const std::string &what) {
    EXPECT_NEAR(got, want, 1e-4 * (1 + std::fabs(want))) << what;
  }

  void RunRow(const TKindRow &r) {
    const std::string name = std::string(GetMachineKindName(r.kind)) + " (" +
                             std::to_string(r.kind) + ")";
    SCOPED_TRACE(name);
    Use(r.kind, r.family, [&](TCounterState &s) {
      s.x = r.box[0];
      s.y = r.box[1];
      s.z = r.box[2];
      s.isStatic = GetMachineKindInfo(r.kind).IsStatic == 1;
      if (r.setup) r.setup(s);
    });
    // A move kind is first given time to make its position current.
    Tick(GetMachineKindInfo(r.kind).IsStatic ? 1 : 6);
    if (r.action == raTrigger) MachineTrigger();
    if (r.action == raKey) link->PressSendKey();
    Tick(8);
    const std::string sent = link->TakeReceived();
    EXPECT_EQ(sent.substr(0, std::string(r.request).size()), r.request);
    if (!*r.request) {
      EXPECT_EQ(sent, "");
    }
    const TPoint3D m = PosBufGetMachinePosition();
    ExpectNear(m.x, r.expect[0], "X");
    ExpectNear(m.y, r.expect[1], "Y");
    ExpectNear(m.z, r.expect[2], "Z");
    ASSERT_EQ(Points3DBufCount(), r.points);
    EXPECT_EQ(g_forceInputCalls, r.points);
    TPoint3D p;
    while (Points3DBufPop(&p) == 1) {
      ExpectNear(p.x, r.expect[0], "point X");
      ExpectNear(p.y, r.expect[1], "point Y");
      ExpectNear(p.z, r.expect[2], "point Z");
    }
  }

  std::unique_ptr<TCounterLink> link;
  std::string connectTraffic;
};
