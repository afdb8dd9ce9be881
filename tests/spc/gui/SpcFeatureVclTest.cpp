// The feature grid: head, feature rows and the counts of each feature's test.
#include "spc/gui/SpcFeatureVcl.h"
#include "tests/spc/gui/SpcGuiFixture.h"

namespace {

class SpcFeatureVclTest : public SpcGuiTest {
protected:
  void SetUp() override {
    SpcGuiTest::SetUp();
    grid = std::make_unique<TSpcFeatureVcl>();
  }
  void TearDown() override {
    grid.reset();
    SpcGuiTest::TearDown();
  }
  // A feature with its test holding the values.
  void AddFeature(const TFeature &f, std::initializer_list<float> values) {
    TSpcTest t(f.Name, f);
    for (float v : values) t.Add(TTest(v, TMyTime()));
    spc->GetSpcObj()->AddSpcTest(t);
  }
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> row;
    for (int c = 0; c < grid->ColCount(); ++c) row.push_back(grid->CellText(c, r));
    return row;
  }
  std::unique_ptr<TSpcFeatureVcl> grid;
};

}  // namespace

TEST_F(SpcFeatureVclTest, WithoutFeaturesOnlyTheHead) {
  grid->SetRowCount(7);
  grid->RefreshAll();  // no link: nothing
  EXPECT_EQ(grid->RowCount(), 7);
  grid->SetPrgSpcVcl(spc.get());
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "特性", "標準規格", "上限", "下限", "筆數", "不合格", "比率"}));
}

TEST_F(SpcFeatureVclTest, FeatureRowsWithCountsFailuresAndShare) {
  TFeature hole = Feature("孔徑", 12.5f, 13, 12);
  AddFeature(hole, {12, 13, 12.5f, 12.2f, 12.9f, 11.9f, 13.1f, 14, 12.4f, 12.6f});
  TFeature angle = Feature("角度", 30, 30.5f, 29.5f);
  angle.Decimals = 1;
  AddFeature(angle, {});
  grid->SetPrgSpcVcl(spc.get());
  ASSERT_EQ(grid->RowCount(), 3);
  // Values at a limit (12 and 13) pass; 11.9, 13.1 and 14 fail.
  EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "孔徑", "12.500", "13.000", "12.000", "10", "3", "30.00%"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "角度", "30.0", "30.5", "29.5", "0", "0", "0.00%"}));

  // New values reach the counts through CheckStatus alone.
  spc->GetSpcObj()->Tests.At(1)->Add(TTest(31, TMyTime()));
  grid->CheckStatus();
  EXPECT_EQ(Row(2)[5], "1");
  EXPECT_EQ(Row(2)[7], "100.00%");
}

TEST_F(SpcFeatureVclTest, CountsStayInTheFeatureRows) {
  // More tests than features, and tests in another order than the features:
  // every row shows its own feature's test and nothing is written below.
  TSpcObj &obj = *spc->GetSpcObj();
  const TFeature a = Feature("A", 0, 10, 0), b = Feature("B", 0, 10, 0);
  obj.Features.Add(a);
  obj.Features.Add(b);
  TSpcTest tb(b.Name, b), ta(a.Name, a), stray("stray", a);
  for (float v : {1.0f, 20.0f}) tb.Add(TTest(v, TMyTime()));
  ta.Add(TTest(5, TMyTime()));
  obj.Tests.Add(tb);
  obj.Tests.Add(ta);
  obj.Tests.Add(stray);
  grid->SetPrgSpcVcl(spc.get());
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(Row(1)[5], "1");
  EXPECT_EQ(Row(2)[5], "2");
  EXPECT_EQ(Row(2)[7], "50.00%");

  // A feature added after the last RefreshAll gets its row only from the next.
  AddFeature(Feature("C", 0, 1, 0), {7});
  grid->CheckStatus();
  EXPECT_EQ(grid->RowCount(), 3);
  grid->RefreshAll();
  EXPECT_EQ(Row(3)[1], "C");
  EXPECT_EQ(Row(3)[6], "1");
}

TEST_F(SpcFeatureVclTest, RemovedComponentUnlinksAndPicture) {
  AddFeature(Feature("1點X ", 5, 8, 2), {2, 3, 9});
  AddFeature(Feature("2圓直徑", 10, 10.05f, 9.95f), {10.01f, 9.99f, 10.2f, 10});
  grid->SetPrgSpcVcl(spc.get());
  const int widths[] = {32, 124, 64, 67, 64, 48, 64, 65};
  for (int c = 0; c < 8; ++c) grid->setColumnWidth(c, widths[c]);
  grid->resize(540, 90);
  EXPECT_FALSE(SavePicture(grid.get(), QStringLiteral("SpcFeatureVcl")).isEmpty());
  spc.reset();
  EXPECT_EQ(grid->GetPrgSpcVcl(), nullptr);
  grid->RefreshAll();  // nothing
  EXPECT_EQ(grid->RowCount(), 3);
}
