// The SPC program: its codes, the cycle length and the collected data.
#pragma once

#include <string>

#include "spc/SpcData.h"

class TSpcIn;
class TSpcOut;

class TSpcPrg : public TSpcCodes {
public:
  explicit TSpcPrg(const std::string &name = "PrgSpcVcl");

  // Empties codes and data, cycle length 0.
  void New();
  // Empties the values and count rows; codes, features and tests stay.
  void ClearData();
  // Appends the code and files a copy of its test in the data set (the
  // test's feature name is attached to the new code).
  void AddSpcCode(int packed, const TSpcTest &test);
  // Files the values that the codes name from element k of the list: the
  // codes of position k mod CycleLength, each value under its own code
  // index. 0 when CycleLength < 1, else 1 (a negative k collects nothing).
  int AddSpcTest(PTSolids &elements, int k);
  // Empties the values and collects them again from every element. 1.
  int Rebuild(PTSolids &elements);

  virtual int GetHigh(int i) { return At(i)->GetHigh(); }
  virtual void SetHigh(int i, int v) { At(i)->SetHigh(v); }
  virtual int GetLow(int i) { return At(i)->GetLow(); }
  virtual void SetLow(int i, int v) { At(i)->SetLow(v); }
  virtual int GetCode(int i) { return At(i)->GetCode(); }
  virtual void SetCode(int i, int v) { At(i)->SetCode(v); }

  // .spr file: 1 written, 0 when it cannot be written (the old file stays).
  int SaveAs(const std::string &fileName) const;
  // .spr file, appended to what the program holds (positions shifted by the
  // old cycle length): a tagSpcLoad result (SpcFile.h). Only a whole file
  // changes the program; a refused one shows the file-format error.
  int Open(const std::string &fileName);
  // Items 5 to 7 of the .spr file: data set, cycle length, codes.
  void WriteCodes(TSpcOut &out) const;
  // Reads items 5 to 7 into this program; false when the file is damaged
  // (the program may then hold part of it: read into a scratch program).
  bool ReadCodes(TSpcIn &in);

  int CycleLength = 0;
  TSpcObj SpcObj;
};
