// SPC files: the line conventions, the record writers and readers, the .spc
// data document and the company name.
//
// One item a line ended by CR LF; a list is its count line and then its items;
// floats in the C locale's "%g"; texts in UTF-8 (CP950 accepted on reading).
// A reader takes at most n bytes of a line (n per field), cut before a
// character that does not fit, drops the rest of a longer line and drops CRs.
// Texts are written so that they read back as one field: line ends become
// blanks and a text longer than its field's limit is cut at a character.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "spc/SpcData.h"
#include "spc/SpcPrg.h"
#include "spc/SpcUser.h"

inline constexpr const char *kSpcSignature = "StaticProcessControl 5.0";
inline constexpr const char *kSprTitle = "Veltrix程式";
// Heads the feature index of every code after the codes of an .spr file,
// written only when codes share features.
inline constexpr const char *kSprCodeFeatures = "FeatureOfCode";

// Results of reading an SPC file.
enum tagSpcLoad {
  slCannotOpen = 0,  // the file cannot be opened
  slLoaded = 1,      // read whole
  slNotSpcFile = 2,  // the first line is not the signature
  slDamaged = 3,     // truncated, or counts beyond what the file holds
};

// Line writer.
class TSpcOut {
public:
  void Line(const std::string &s);               // as it is
  void Text(const std::string &s, std::size_t limit);  // made readable as one field
  void Int(long long v);
  void Float(double v);
  const std::string &str() const { return text_; }
  std::string &str() { return text_; }

private:
  std::string text_;
};

// Line reader over a whole file held in memory.
class TSpcIn {
public:
  explicit TSpcIn(std::string bytes);

  // The next line, at most limit bytes ending on a whole character (the rest
  // of a longer line is dropped). Past the end of the file: "" and Failed()
  // turns true.
  std::string Line(std::size_t limit);
  // A text line converted to UTF-8.
  std::string Text(std::size_t limit);
  // Leading decimal integer (none reads 0); float (none reads 0).
  int Int(std::size_t limit);
  float Float(std::size_t limit);
  // A list count: reads it and checks that the rest of the file has at least
  // count * linesPerItem lines; a count beyond that fails the reader and
  // answers 0. A negative count answers 0.
  int Count(std::size_t limit, int linesPerItem);

  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::size_t linesLeft_ = 0;  // lines after pos_, the last one without LF included
  bool failed_ = false;
  bool utf8_ = true;
};

// Record writers and readers. A reader sets the reader's failure flag when
// the file ends before the record does.
TSpcOut &Write(TSpcOut &out, const TMyTime &t);
TSpcIn &Read(TSpcIn &in, TMyTime &t);
TSpcOut &Write(TSpcOut &out, const TMyUser &u);
TSpcIn &Read(TSpcIn &in, TMyUser &u);
TSpcOut &Write(TSpcOut &out, const TFeature &f);
TSpcIn &Read(TSpcIn &in, TFeature &f);
TSpcOut &Write(TSpcOut &out, const TConData &c);
TSpcIn &Read(TSpcIn &in, TConData &c);
TSpcOut &Write(TSpcOut &out, const TTest &t);
TSpcIn &Read(TSpcIn &in, TTest &t);
TSpcOut &Write(TSpcOut &out, const TCount &c);
TSpcIn &Read(TSpcIn &in, TCount &c);
TSpcOut &Write(TSpcOut &out, const TSpcTest &t);
TSpcIn &Read(TSpcIn &in, TSpcTest &t);
TSpcOut &Write(TSpcOut &out, const TSpcObj &o);
TSpcIn &Read(TSpcIn &in, TSpcObj &o);

// Moves the features and tests of src to the end of dst's and its three
// texts into dst's; src is left without features and tests.
void AppendSpcObj(TSpcObj &dst, TSpcObj &&src);

// Shows the file-format error (9802 under 9800).
void ShowSpcFileError();

// The SPC data document.
class TBnkFile {
public:
  TBnkFile();
  virtual ~TBnkFile();
  TBnkFile(const TBnkFile &) = delete;
  TBnkFile &operator=(const TBnkFile &) = delete;

  virtual int Read(const std::string &) { return 0; }
  virtual int Save(const std::string &) { return 0; }
  virtual int GetFlag() const { return Loaded; }
  virtual int HasSpcObj() const { return SpcObj ? 1 : 0; }
  // Drops the data set (deleting an owned one), makes an empty owned one and,
  // with a file name, reads the file; true when it was read.
  virtual bool NewSpcObj(const std::string &name, const std::string &fileName);
  virtual TSpcTest *GetTest(int i);
  virtual TSpcObj *GetSpcObj();
  virtual TMyUser &GetUser();
  virtual TMyTime &GetFirstTime();
  virtual TMyTime &GetLastTime();
  virtual std::string GetCompany();
  // Attaches a borrowed data set.
  virtual void SetSpcObj(TSpcObj *obj);

  int Number = 0;
  TMyTime FirstTime, LastTime;
  TMyUser Creator;
  std::string DocName;
  TSpcObj *SpcObj = nullptr;
  int Loaded = 0;

protected:
  void EnsureSpcObj();
  bool owned_ = false;
};

// The .spc document.
class TSpcFile : public TBnkFile {
public:
  explicit TSpcFile(const std::string &fileName = std::string());

  // A tagSpcLoad result; the data set in use changes only on slLoaded.
  int Read(const std::string &fileName) override;
  // 1 written (through the safe writer), 0 not.
  int Save(const std::string &fileName) override;
  void Write(TSpcOut &out);
  // A tagSpcLoad result; shows the file-format error on a refused file.
  int Load(TSpcIn &in);
};

// The first line (at most 80 bytes) of company.txt in the home folder, ""
// without one.
std::string GetCompany(TBnkFile *doc = nullptr);
