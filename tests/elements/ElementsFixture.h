// Shared set-up of the element tests: a recorder host, an empty point queue,
// mm as the default unit, the Chinese texts and three decimals; helpers to
// queue points, read back what was queued and build records by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "elements/InputHooks.h"
#include "elements/Solid.h"
#include "machine/PointsBuf.h"
#include "platform/binstream.h"
#include "platform/strtable.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"

class ElementsTest : public ::testing::Test {
public:
  static void Queue(float x, float y, float z) { Points3DBuf.Add(TPoint3D(x, y, z)); }

protected:
  void SetUp() override {
    ResetPositionAndQueue();
    SetSoundEcho(0);
    SetDefaultUnit(unMM);
    SetLanguage(lgChinese);
    SetValueDecimals(3);
    TextInputHook = NoTextInput;
    ToleranceInputHook = NoToleranceInput;
    MinInputNoCircle = 3;
    MinInputNoArc = 3;
    MinInputNoLine = 3;
    MinInputNoSphere = 4;
  }
  void TearDown() override {
    ResetPositionAndQueue();
    SetDefaultUnit(unMM);
    TextInputHook = NoTextInput;
    ToleranceInputHook = NoToleranceInput;
  }

  // Everything queued, in order; the queue is empty afterwards.
  static std::vector<TPoint3D> TakeQueued() {
    std::vector<TPoint3D> out;
    TPoint3D p;
    while (Points3DBufPop(&p) == 1) out.push_back(p);
    return out;
  }
  int ErrorBoxes() const { return static_cast<int>(host.boxes.size()); }

  TRecorderHost host;
};

// The record an element writes.
inline std::string SaveBytes(TSolid &e) {
  std::ostringstream out(std::ios::binary);
  TBinWriter w(out);
  e.Save(w);
  return out.str();
}

// Loads an element from bytes; the result of Load.
inline int LoadBytes(TSolid &e, const std::string &bytes) {
  std::istringstream in(bytes, std::ios::binary);
  TBinReader r(in);
  return e.Load(r);
}

// Little-endian pieces of a record built by hand.
inline std::string I16(int v) {
  const std::uint16_t u = static_cast<std::uint16_t>(v);
  return std::string{char(u & 0xFF), char(u >> 8)};
}
inline std::string F32(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF),
                     char(u >> 24)};
}
// A point record: header, x, y, z.
inline std::string PointRecord(int unit, int flag, float x, float y, float z) {
  return I16(unit) + I16(flag) + F32(x) + F32(y) + F32(z);
}

#define EXPECT_POINT_NEAR(p, X, Y, Z, tol) \
  do {                                     \
    EXPECT_NEAR((p).x, (X), (tol));        \
    EXPECT_NEAR((p).y, (Y), (tol));        \
    EXPECT_NEAR((p).z, (Z), (tol));        \
  } while (0)
