// The SPC component: owns the SPC program (codes, cycle length, collected
// data), collects the values of the linked element document, opens and saves
// programs and data, and writes the SPC data to an Excel workbook.
#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "platform/qt/Automation.h"
#include "spc/SpcPrg.h"
#include "spc/gui/CounterChartVCL.h"
#include "workspace/document/SolidObjVcl.h"

class TPrgSpcVcl : public QObject, public TSpcChartSource {
  Q_OBJECT
public:
  explicit TPrgSpcVcl(QObject *owner = nullptr);
  ~TPrgSpcVcl() override;

  TSpcObj *GetSpcObj() override { return &SpcPrg.SpcObj; }
  // The linked document's file object (its report header), or null.
  TMyFile *GetReportFile() override;
  TSpcPrg *GetSpcPrg() { return &SpcPrg; }

  // Property ObjVcl: the element document (not owned; cleared when it is
  // destroyed). Linking a document to a program with codes rebuilds the data
  // from all its elements.
  TSolidObjVcl *GetObjVcl() const { return ObjVcl; }
  void SetObjVcl(TSolidObjVcl *vcl);

  void New() { SpcPrg.New(); }
  void ClearData() { SpcPrg.ClearData(); }
  // Reads the .spr file into a new program; only a file read whole replaces
  // the program in use (a failure says why and keeps it). Then asks whether
  // the values read are to be cleared, and collects those of the document.
  // True when the file was read.
  bool Open(const std::string &fileName);
  // The program as .spr; false (after a message, the old file whole) when it
  // cannot be written.
  bool SaveAs(const std::string &fileName);
  // The data as .spc; 1 written, 0 (after a message) not.
  int SaveSpcObj(const std::string &fileName);
  // The values of element index (negative: the last element).
  void AddSpcTest(int index);
  // Index of the code (position, value index), 0x7fffffff when none.
  int FindSpcCode(int position, int valueIndex) const;
  // Attaches value v of the element at cycle position p with feature f (a
  // new code, or the code's feature replaced; a unit change scales f), then
  // collects the data again. Nothing without a document, with a cycle length
  // below 1, or for a position or value outside the document.
  void AddSpcCode(int p, int v, TFeature &f);

  // Value tables on a worksheet's cells (rows and columns from 1).
  void PrintTestOne(const TOleVariant &cells, const TSpcTest *test, int r, int c, int extra);
  void PrintTestOneHor(const TOleVariant &cells, const TSpcTest *test, int r, int c, int extra);
  void PrintTestAll(const TOleVariant &cells, const TSpcTests *tests, int r, int c, int extra);
  void PrintTestAllHor(const TOleVariant &cells, const TSpcTests *tests, int r, int c, int extra);
  // A new workbook with the report header, one summary row per feature and
  // the value table (one row per test when horizontal). Returns ExcelApp,
  // empty when Excel cannot be started. Automation failures raise EOleError.
  TOleVariant ExcelOut(bool horizontal);

  TSpcPrg SpcPrg;
  TOleVariant ExcelApp;

private:
  QPointer<TSolidObjVcl> ObjVcl;
};
