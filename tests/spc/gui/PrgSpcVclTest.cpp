// The SPC program's collection by cycle position and the SPC component:
// codes, the document link, opening and saving, and the Excel output read
// back from the workbook (and once from the saved file by a real reader).
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <fstream>

#include "elements/MeaFile.h"
#include "platform/host.h"
#include "spc/SpcFile.h"
#include "tests/spc/gui/SpcGuiFixture.h"

namespace {

struct CollectCase {
  const char *what;
  int cycle;
  std::vector<std::pair<int, int>> codes;  // (position, value index)
  int elements;
  std::vector<std::vector<float>> values;  // of each code's feature
};

class PrgSpcVclTest : public SpcGuiTest {
protected:
  // A program of codes with one feature each ("F0", "F1", ...).
  static void AddCodes(TSpcPrg &prg, const std::vector<std::pair<int, int>> &codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const TFeature f = Feature("F" + std::to_string(i), 0, 1000, -1000);
      prg.AddSpcCode(TSpcCode(codes[i].first, codes[i].second).GetCode(), TSpcTest(f.Name, f));
    }
  }
  std::string Cell(const TOleVariant &cells, int r, int c) {
    return cells.OlePropertyGet("Item", r, c).OlePropertyGet("Text").AsString();
  }
  // Each (row, column, text) as it stands on the sheet.
  void ExpectCells(const TOleVariant &cells, std::initializer_list<std::tuple<int, int, const char *>> want) {
    for (const auto &[r, c, text] : want) EXPECT_EQ(Cell(cells, r, c), text) << r << "," << c;
  }
  static TOleVariant CellsOf(const TOleVariant &app, int book) {
    return app.OlePropertyGet("Workbooks").OlePropertyGet("Item", book).OlePropertyGet("Worksheets")
        .OlePropertyGet("Item", 1).OlePropertyGet("Cells");
  }
};

}  // namespace

TEST_F(PrgSpcVclTest, CollectsTheValuesOfEachCodeByCyclePosition) {
  const CollectCase cases[] = {
      {"every third element from position 1", 3, {{1, 0}}, 8, {{1, 4, 7}}},
      {"two codes of one element, each to its own feature", 2, {{0, 1}, {0, 0}}, 4, {{100, 102}, {0, 2}}},
      {"a value index beyond the element's values", 1, {{0, 5}}, 3, {{}}},
      {"a position beyond the cycle", 2, {{2, 0}}, 6, {{}}},
  };
  for (const CollectCase &c : cases) {
    SCOPED_TRACE(c.what);
    doc->Flush();
    AddPointRange(c.elements);
    TSpcPrg prg;
    prg.CycleLength = c.cycle;
    AddCodes(prg, c.codes);
    EXPECT_EQ(prg.Rebuild(*doc->GetObj()), 1);
    ASSERT_EQ(prg.SpcObj.Tests.GetCount(), static_cast<int>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(Values(*prg.SpcObj.Tests.At(static_cast<int>(i))), c.values[i]) << i;
  }
}

TEST_F(PrgSpcVclTest, NoCycleLengthCollectsNothing) {
  AddPointRange(4);
  TSpcPrg prg;
  AddCodes(prg, {{0, 0}});
  EXPECT_EQ(prg.AddSpcTest(*doc->GetObj(), 0), 0);
  prg.CycleLength = 1;
  EXPECT_EQ(prg.AddSpcTest(*doc->GetObj(), -1), 1);  // a negative index collects nothing
  EXPECT_EQ(prg.AddSpcTest(*doc->GetObj(), 9), 1);   // nor one beyond the list
  EXPECT_EQ(prg.SpcObj.Tests.At(0)->ValueCount(), 0);
  // Rebuild replaces what was collected.
  prg.AddSpcTest(*doc->GetObj(), 3);
  prg.Rebuild(*doc->GetObj());
  EXPECT_EQ(Values(*prg.SpcObj.Tests.At(0)), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(PrgSpcVclTest, AddSpcCodeFilesTheCodeUnderItsCyclePositionAndRebuilds) {
  AddPointRange(6);
  spc->SetObjVcl(doc.get());
  spc->SpcPrg.CycleLength = 4;
  TFeature f = Feature("X of 2nd", 1, 5, 0);
  spc->AddSpcCode(5, 0, f);
  ASSERT_EQ(spc->SpcPrg.GetCount(), 1);
  EXPECT_EQ(spc->SpcPrg.GetCode(0), 65536);
  EXPECT_EQ(spc->FindSpcCode(5, 0), 0x7fffffff);
  EXPECT_EQ(spc->FindSpcCode(1, 0), 0);
  EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), (std::vector<float>{1, 5}));

  // The code again: its feature is replaced, a change of unit scales it and
  // every stored value.
  TFeature inch = Feature("X of 2nd", 25.4f, 50.8f, 0);
  inch.Unit = "inch";
  spc->AddSpcCode(1, 0, inch);
  EXPECT_EQ(spc->SpcPrg.GetCount(), 1);
  EXPECT_NEAR(inch.Nominal, 1.0f, 1e-5);
  EXPECT_EQ(spc->GetSpcObj()->Features.At(0)->Unit, "inch");
  // The rebuild collects the document's values again, as they are.
  EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), (std::vector<float>{1, 5}));

  // New elements are collected one by one, the last by -1.
  AddPointRange(4);  // elements 6..9: positions 2, 3, 0, 1
  spc->AddSpcTest(-1);
  EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), (std::vector<float>{1, 5, 3}));
}

TEST_F(PrgSpcVclTest, AddSpcCodeChangesNothingItCannotPlace) {
  AddPointRange(3);
  TFeature f = Feature("F", 1, 2, 0);
  spc->SpcPrg.CycleLength = 3;
  spc->AddSpcCode(0, 0, f);  // no document linked
  spc->SetObjVcl(doc.get());
  spc->SpcPrg.CycleLength = 0;
  spc->AddSpcCode(0, 0, f);  // no cycle length: no division by it
  spc->SpcPrg.CycleLength = 3;
  spc->AddSpcCode(3, 0, f);   // beyond the document
  spc->AddSpcCode(-1, 0, f);
  spc->AddSpcCode(0, 3, f);   // a point has values 0..2
  spc->AddSpcCode(0, -1, f);
  EXPECT_EQ(spc->SpcPrg.GetCount(), 0);
  EXPECT_EQ(spc->GetSpcObj()->Features.GetCount(), 0);
}

TEST_F(PrgSpcVclTest, LinkingADocumentRebuildsAndItsRemovalUnlinks) {
  spc->SpcPrg.CycleLength = 2;
  const TFeature f = Feature("F", 0, 10, 0);
  spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(f.Name, f));
  AddPoints({7, 8, 9});
  spc->SetObjVcl(doc.get());
  EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), (std::vector<float>{7, 9}));
  doc.reset();
  EXPECT_EQ(spc->GetObjVcl(), nullptr);
  spc->AddSpcTest(-1);  // nothing without a document
  TFeature g = f;
  spc->AddSpcCode(0, 1, g);
  EXPECT_EQ(spc->SpcPrg.GetCount(), 1);
}

TEST_F(PrgSpcVclTest, OpenReplacesTheProgramAndAsksAboutItsValues) {
  // A program of cycle 2 with code (1, 0) and values 50, 60 saved.
  TSpcPrg saved;
  saved.CycleLength = 2;
  const TFeature f = Feature("F", 0, 100, 0);
  TSpcTest t(f.Name, f);
  t.Add(TTest(50, TMyTime()));
  t.Add(TTest(60, TMyTime()));
  saved.AddSpcCode(TSpcCode(1, 0).GetCode(), t);
  const std::string path = dir.file("p.spr");
  ASSERT_EQ(saved.SaveAs(path), 1);

  AddPoints({1, 2, 3, 4});
  spc->SetObjVcl(doc.get());
  struct { int answer; std::vector<float> values; } cases[] = {
      {mrYes, {2, 4}},          // the file's values go, the document's come
      {mrNo, {50, 60, 2, 4}},   // both stay
  };
  for (const auto &c : cases) {
    spc->SpcPrg.CycleLength = 5;  // replaced, not added to
    host.boxes.clear();
    host.Answer(c.answer);
    EXPECT_TRUE(spc->Open(path));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "清除所有統計資料(保留巨集)?");
    EXPECT_EQ(host.boxes[0].caption, "確認");
    EXPECT_EQ(host.boxes[0].buttons, mbYesNo);
    EXPECT_EQ(host.boxes[0].icon, miQuestion);
    EXPECT_EQ(spc->SpcPrg.CycleLength, 2);
    ASSERT_EQ(spc->SpcPrg.GetCount(), 1);
    EXPECT_EQ(spc->SpcPrg.GetCode(0), 65536);
    EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), c.values);
  }
}

TEST_F(PrgSpcVclTest, OpenThatFailsKeepsTheProgramAndSaysWhy) {
  spc->SpcPrg.CycleLength = 3;
  const TFeature f = Feature("Kept", 0, 100, 0);
  spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(f.Name, f));
  dir.write("foreign.spr", "not an spc file\r\n");
  dir.write("cut.spr", std::string(kSpcSignature) + "\r\nguest\r\n");
  struct { const char *file; const char *says; } cases[] = {
      {"missing.spr", "無法開啟檔案"},
      {"foreign.spr", "檔案格式錯誤!"},
      {"cut.spr", "檔案格式錯誤!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    host.boxes.clear();
    EXPECT_FALSE(spc->Open(dir.file(c.file)));
    ASSERT_EQ(host.boxes.size(), 1u);  // the reason, and no question
    EXPECT_NE(host.boxes[0].text.find(c.says), std::string::npos) << host.boxes[0].text;
    EXPECT_EQ(spc->SpcPrg.CycleLength, 3);
    ASSERT_EQ(spc->SpcPrg.GetCount(), 1);
    EXPECT_EQ(spc->GetSpcObj()->Features.At(0)->Name, "Kept");
  }
}

TEST_F(PrgSpcVclTest, SavesProgramAndDataAndTellsWhenItCannot) {
  const TFeature f = Feature("F", 0, 100, 0);
  spc->SpcPrg.CycleLength = 1;
  spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(f.Name, f));
  AddPoints({12.5f});
  spc->SetObjVcl(doc.get());

  EXPECT_TRUE(spc->SaveAs(dir.file("p.spr")));
  EXPECT_EQ(spc->SaveSpcObj(dir.file("d.SPC")), 1);
  TSpcFile read;
  EXPECT_EQ(read.Read(dir.file("d.SPC")), slLoaded);
  ASSERT_EQ(read.GetSpcObj()->Tests.GetCount(), 1);
  EXPECT_EQ(Values(*read.GetSpcObj()->Tests.At(0)), std::vector<float>{12.5f});
  EXPECT_EQ(host.boxes.size(), 0u);

  const std::string nowhere = dir.file("no/such/folder/x");
  EXPECT_FALSE(spc->SaveAs(nowhere + ".spr"));
  EXPECT_EQ(spc->SaveSpcObj(nowhere + ".spc"), 0);
  ASSERT_EQ(host.boxes.size(), 2u);
  for (const auto &b : host.boxes) {
    EXPECT_NE(b.text.find("無法寫入檔案"), std::string::npos);
    EXPECT_EQ(b.icon, miStop);
  }
  // The component's data are as they were.
  EXPECT_EQ(spc->GetSpcObj()->Tests.At(0)->ValueCount(), 1);
}

TEST_F(PrgSpcVclTest, ExcelOutWritesHeaderSummaryAndValueTable) {
  // One feature, ten values of which three fail; a value at a limit passes.
  spc->SpcPrg.CycleLength = 1;
  const TFeature f = Feature("1點X ", 5, 8, 2);
  spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(f.Name, f));
  AddPoints({2, 3, 4, 5, 5, 6, 8, 9, 1, 10});
  spc->SetObjVcl(doc.get());
  doc->GetFile()->FormData.SetField(0, "Orbisk Lab");

  const TOleVariant app = spc->ExcelOut(false);
  ASSERT_TRUE(app.IsObject());
  const TOleVariant cells = CellsOf(app, 1);
  EXPECT_EQ(Cell(cells, 1, 2), doc->GetFile()->GetCaption(0));
  EXPECT_EQ(Cell(cells, 1, 3), "Orbisk Lab");
  EXPECT_EQ(Cell(cells, 5, 6), doc->GetFile()->GetCaption(8));
  EXPECT_EQ(Cell(cells, 7, 2), "");  // rows R and r0 stay empty
  const char *heads[] = {"特性", "標準規格", "上限", "下限", "筆數", "最大值", "最小值", "平均值", "製程標準差", "不合格", "比率"};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(Cell(cells, 8, 2 + k), heads[k]) << k;
  const char *row[] = {"1", "1點X ", "5.0000", "8.0000", "2.0000", "10", "10.0000", "1.0000", "5.3000", "2.9833", "3", "30.00%"};
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(Cell(cells, 9, c), row[c - 1]) << c;
  // Value table from t = r0 + F + 3 = 11: name, values, running numbers.
  ExpectCells(cells, {{11, 2, "1點X "}, {12, 2, "2.000"}, {21, 2, "10.000"}, {12, 1, "1"},
                      {21, 1, "10"}, {22, 1, ""}});

  // The saved workbook, read by a real reader.
  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 1u);
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_OFFICE_SCRIPT), QString::fromStdString(paths[0])});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonObject sheet = read["sheets"].toArray()[0].toObject()["cells"].toObject();
  const QJsonObject formats = read["sheets"].toArray()[0].toObject()["formats"].toObject();
  // Texts stay texts; what Excel reads as a number is a number cell, shown
  // with the decimals it was written with.
  EXPECT_EQ(sheet["8,2"].toString(), QStringLiteral("特性"));
  EXPECT_EQ(sheet["9,2"].toString(), QStringLiteral("1點X "));
  struct Number { const char *cell; double value; const char *format; };
  for (const Number &n : {Number{"9,1", 1, "0"}, Number{"9,3", 5, "0.0000"}, Number{"9,10", 2.9833, "0.0000"},
                          Number{"9,12", 0.3, "0.00%"}, Number{"21,2", 10, "0.000"}, Number{"21,1", 10, "0"}}) {
    ASSERT_TRUE(sheet[n.cell].isDouble()) << n.cell;
    EXPECT_NEAR(sheet[n.cell].toDouble(), n.value, 1e-9) << n.cell;
    EXPECT_EQ(formats[n.cell].toString(), QString::fromLatin1(n.format)) << n.cell;
  }
  // A sum over the value column counts the values.
  double sum = 0;
  for (int r = 12; r <= 21; ++r) sum += sheet[QString("%1,2").arg(r)].toDouble();
  EXPECT_NEAR(sum, 53.0, 1e-9);
}

TEST_F(PrgSpcVclTest, ExcelOutHorizontalTurnsTheValueTable) {
  spc->SpcPrg.CycleLength = 2;
  const TFeature a = Feature("A", 0, 100, 0), b = Feature("B", 100, 200, 0);
  spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(a.Name, a));
  spc->SpcPrg.AddSpcCode(TSpcCode(1, 1).GetCode(), TSpcTest(b.Name, b));
  AddPoints({1, 2, 3, 4, 5, 6});
  spc->SetObjVcl(doc.get());
  const TOleVariant cells = CellsOf(spc->ExcelOut(true), 1);
  // r0 = 7, t = 7 + 2 + 3 = 12: numbers in row 12, test j in row 13 + j.
  ExpectCells(cells, {{12, 2, "1"}, {12, 4, "3"}, {13, 1, "A"}, {13, 2, "1.000"}, {13, 4, "5.000"},
                      {14, 1, "B"}, {14, 3, "104.000"}, {15, 1, ""}});
}

TEST_F(PrgSpcVclTest, ExcelOutPairsEachFeatureWithItsOwnTest) {
  // Tests listed in another order than the features, and a feature without
  // a test: each summary row shows the feature's own counts.
  TSpcObj &obj = *spc->GetSpcObj();
  const TFeature a = Feature("A", 0, 10, 0), b = Feature("B", 0, 10, 0), c = Feature("C", 0, 10, 0);
  obj.Features.Add(a);
  obj.Features.Add(b);
  obj.Features.Add(c);
  TSpcTest tb(b.Name, b), ta(a.Name, a);
  for (float v : {1.0f, 2.0f, 30.0f}) tb.Add(TTest(v, TMyTime()));
  ta.Add(TTest(4, TMyTime()));
  obj.Tests.Add(tb);
  obj.Tests.Add(ta);
  const TOleVariant cells = CellsOf(spc->ExcelOut(false), 1);
  // No document: the header's rows stay empty, features from row 9.
  ExpectCells(cells, {{1, 2, ""}, {9, 2, "A"}, {9, 6, "1"}, {10, 2, "B"}, {10, 6, "3"}, {10, 11, "1"},
                      {10, 12, "33.33%"}, {11, 2, "C"}, {11, 6, "0"}, {11, 12, "0.00%"}});
}

TEST_F(PrgSpcVclTest, ExcelOutWithoutFeaturesOrWithoutExcel) {
  spc->SetObjVcl(doc.get());
  const TOleVariant cells = CellsOf(spc->ExcelOut(false), 1);
  EXPECT_EQ(Cell(cells, 8, 2), "特性");
  EXPECT_EQ(Cell(cells, 9, 1), "");
  EXPECT_EQ(Cell(cells, 11, 1), "");

  OfficeAvailableHook = [](const std::string &) { return false; };
  const TOleVariant none = spc->ExcelOut(false);
  EXPECT_FALSE(none.IsObject());
  EXPECT_TRUE(spc->ExcelApp.IsEmpty());
}
