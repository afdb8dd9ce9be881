// Part-program data: one step (TPrgCode: a command word and its arguments,
// with four header words), the program (TProgram: the steps and the replay
// index), the command words, and the caption line of a step.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Code.h"
#include "foundation/MapArr.h"

// Command words (item 0 of a step). The low half selects the caption (string
// 9640 + low half), the high half the group: 0 no arguments, 1 integer
// arguments, 2 pixel points and recall, 4 image windows, 5 view rectangles.
enum tagPrgCommand : int {
  pcPoint = -1,           // x, y pixels, or none: wait for a point
  pcForcePoint = 4,       // machine point: wait for a point
  pcDeleteAll = 10,
  pcCancel = 0x10,
  pcDeleteSelect = 0x10005,  // element index
  pcInputData = 0x10007,     // type code, axis kind (LeastNo word: least number)
  pcInputMethod = 0x10008,   // input method
  pcLeastNo = 0x10009,       // least number, type code
  pcZoomAll = 0x1000f,
  pcMouseDown = 0x20001,     // x, y pixels
  pcMouseMove = 0x20002,
  pcMouseUp = 0x20003,
  pcPastRead = 0x20006,      // element index from the start of recording, value index
  pcIPoint = 0x2000b,        // x, y pixels
  pcUnused14 = 0x20014,
  pcUnused15 = 0x20015,
  pcRectangle = 0x4000c,     // x0, y0, x1, y1 world floats
  pcCircle = 0x4000d,
  pcRectangle1 = 0x40012,
  pcCircle1 = 0x40013,
  pcBSpline = 0x40016,
  pcLeastLine = 0x40017,
  pcSetView = 0x5000e,       // x0, y0, x1, y1 pixels, w[, h]
  pcSetWorld = 0x50011,      // x0, y0, x1, y1 world floats, w, h pixels
};

// String ids of the captions.
enum tagPrgStr { sidPrgCodeName = 9640, sidPointUnit = 9551 };

class TPrgCode : public TMapArr<TCode> {
public:
  explicit TPrgCode(int word0 = 0);
  TPrgCode(const TPrgCode &) = default;
  TPrgCode &operator=(const TPrgCode &) = default;
  ~TPrgCode() override = default;

  // Item i's halves as int16 (sign-extended), the item as an int, the item
  // replaced. Reading outside the items gives 0; writing outside does nothing.
  virtual int GetLow(int i) const;
  virtual void SetLow(int i, int v);
  virtual int GetHigh(int i) const;
  virtual void SetHigh(int i, int v);
  virtual int GetValue(int i) const;
  virtual void SetValue(int i, const TCode &code);

  // The command word (item 0), 0 for a step without items.
  int Command() const { return GetValue(0); }
  // The argument as a float (its bits), 0 outside the items.
  float GetFloat(int i) const;

  // Items and header words alike.
  bool operator==(const TPrgCode &other) const;

  std::int16_t Word0;
  std::int16_t LeastNo = 0;
  std::int16_t Word2 = 4;
  std::int16_t Word3 = 10;
};

class TPrgCodes : public TMapArr<TPrgCode> {
public:
  TPrgCodes() : TMapArr<TPrgCode>(5, 0, 5, 0) {}
};

class TProgram : public TPrgCodes {
public:
  // Appends copies of the steps; false (nothing appended) when the list
  // cannot grow by all of them.
  bool AppendAll(const TPrgCodes &steps);

  int RunIndex = -1;  // -1 while no replay runs
};

// The name string of the step's command: 9640 + its low half when that is
// above 0, else 9640.
std::string PrgCodeName(const TPrgCode &step);
// The caption line: the name, then every argument's text followed by a blank.
std::string PrgCodeText(const TPrgCode &step);
