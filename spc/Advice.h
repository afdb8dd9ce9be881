// Capability advice tables: value ranges with a grade and an advice text,
// read from "Ca.txt", "Cp.txt", "Cpk.txt" and "CpP.txt" in the home folder,
// or built in (texts from the string table of the current language) when a
// file is missing.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "foundation/MapArr.h"

// A closed range lo .. hi.
struct TValRange {
  TValRange() = default;
  // Swaps the two values when the first is larger.
  TValRange(float a, float b) : lo(a < b ? a : b), hi(a < b ? b : a) {}
  bool Holds(float v) const { return lo <= v && v <= hi; }

  float lo = 0.0f;
  float hi = 0.0f;
};

// Grade text and advice text.
struct TIDMsg {
  std::string Grade;
  std::string Advice;
};

// One table row: grade, advice and range.
struct TValMsg {
  TValMsg() = default;
  // Keeps lo and hi in the order given (a row with lo above hi never matches).
  TValMsg(float lo, float hi, const TIDMsg &msg) : Grade(msg.Grade), Advice(msg.Advice) {
    Range.lo = lo;
    Range.hi = hi;
  }

  std::string Grade;
  std::string Advice;
  TValRange Range;
};

// Rows compare by identity only.
template <>
struct TMapArrEquality<TValMsg> {
  static bool Equal(const TValMsg &a, const TValMsg &b) { return &a == &b; }
};

using TValMsgs = TMapArr<TValMsg>;

class TValTab : public TValMsgs {
public:
  explicit TValTab(const std::string &fileName);
  ~TValTab() override;

  // Appends the built-in rows; 0 and nothing added here.
  virtual int MakeDefault();
  // Grade and advice of the first row whose range holds v; two empty texts
  // when none does.
  virtual TIDMsg Lookup(float v);
  // Writes the table file (nullptr: the table's own file) through the safe
  // writer; false when it could not be written.
  virtual bool Save(const char *fileName = nullptr);
  // Reads title, count and rows. Rows that cannot be read are dropped and the
  // reading goes on with the next line; rows with an empty grade are dropped.
  bool Load(std::istream &in);
  // Reads the whole text of a table file (UTF-8, CP950 accepted).
  bool LoadText(const std::string &bytes);

  std::string FileName;
  std::string Title;

protected:
  // The file when it exists and can be read, else the built-in rows.
  void Open();
  void AddRow(float lo, float hi, const char *grade, int adviceId);
};

// A table file name without a folder lives in the home folder.
std::string AdviceFilePath(const std::string &fileName);

class TCaHlp : public TValTab {
public:
  explicit TCaHlp(const std::string &fileName = "Ca.txt");
  int MakeDefault() override;
};

class TCpHlp : public TValTab {
public:
  explicit TCpHlp(const std::string &fileName = "Cp.txt");
  int MakeDefault() override;
};

// The Cp rows under the title of the capability index, whatever title its
// file has.
class TCpkHlp : public TCpHlp {
public:
  explicit TCpkHlp(const std::string &fileName = "Cpk.txt");
};

// Combined analysis: how many standard deviations the tolerance holds.
class TCpPHlp : public TValTab {
public:
  explicit TCpPHlp(const std::string &fileName = "CpP.txt");
  int MakeDefault() override;
};

// Owner of the four tables, loaded on first use and after a language switch.
class THlpExpert {
public:
  THlpExpert() = default;
  virtual ~THlpExpert() = default;
  THlpExpert(const THlpExpert &) = delete;
  THlpExpert &operator=(const THlpExpert &) = delete;

  // Drops the tables and builds them anew from "Ca.txt", "Cp.txt", "Cpk.txt"
  // and "CpP.txt" in that order; returns 1.
  virtual int Load();

  std::unique_ptr<TCaHlp> CaHlp;
  std::unique_ptr<TCpHlp> CpHlp;
  std::unique_ptr<TCpkHlp> CpkHlp;
  std::unique_ptr<TCpPHlp> CpPHlp;
};

// The one holder of the program.
THlpExpert &HlpExpert();
