// The program holder and its step list.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtApp.h"
#include "tests/workspace/program/ProgramFixture.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"

namespace {
// Checks the object that holds a program and the list widget that shows it, one caption per step.
// The list is linked to a holder with SetPrgVcl and rebuilt by RefreshList; adding steps to the
// holder is followed by a refresh before the rows are read. Members are destroyed in reverse
// order, so the list goes before the holder it may be linked to.
class PrgListBoxTest : public ::testing::Test {
protected:
  QApplication &app = TestApp();  // before any widget
  TPrgVcl prg;
  TPrgListBox list;
  TTempDir dir;
};
}  // namespace

TEST_F(PrgListBoxTest, RunningIsAnyRunIndexButMinusOne) {
  // -2 is included to show that only -1 means idle, not every negative index.
  for (int i : {-1, 0, 5, -2}) {
    prg.SetRunIndex(i);
    EXPECT_EQ(prg.GetIsRun(), i != -1) << i;
    EXPECT_EQ(prg.GetRunIndex(), i);
  }
}

TEST_F(PrgListBoxTest, HolderAddsDetachesFlushesAndOpensByAppending) {
  TPrgCode s = Step({pcPoint, 1, 2});
  EXPECT_TRUE(prg.Add(s));
  EXPECT_TRUE(prg.Add(Step({pcZoomAll})));
  // Indexes outside the program are ignored, so both steps are still there.
  prg.Detach(5);
  prg.Detach(-1);
  EXPECT_EQ(prg.GetItemNo(), 2);
  prg.Detach(0);
  ASSERT_EQ(prg.GetItemNo(), 1);
  EXPECT_EQ(prg.GetPrg()->At(0)->Command(), pcZoomAll);

  ASSERT_EQ(prg.SaveAs(dir.file("p").c_str()), 1);
  // Opening appends the one saved step to the one still held, giving 2.
  ASSERT_EQ(prg.Open(dir.file("p.aut").c_str()), 1);
  EXPECT_EQ(prg.GetItemNo(), 2);
  prg.Flush();
  EXPECT_EQ(prg.GetItemNo(), 0);
  EXPECT_EQ(prg.Open(dir.file("none").c_str()), 0);
  EXPECT_FALSE(prg.GetFile()->LastError.empty());
}

TEST_F(PrgListBoxTest, RefreshListShowsOneCaptionPerStepAndSelectsTheLast) {
  // Without a link, a refresh must leave an empty list rather than fail.
  list.RefreshList();  // no program linked
  EXPECT_EQ(list.count(), 0);
  list.SetPrgVcl(&prg);
  list.RefreshList();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.currentRow(), -1);

  prg.Add(Step({pcInputData, 5, 0}, 3));
  prg.Add(Step({pcPoint, 120, 245}));
  prg.Add(Step({pcCircle, 1.5f, 2.0f, 3.25f, 4.0f}));
  list.RefreshList();
  ASSERT_EQ(list.count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StdStr(list.item(i)->text()), PrgCodeText(*prg.GetPrg()->At(i)));
  EXPECT_EQ(list.currentRow(), 2);
  list.AddLine(Step({pcCancel}));
  EXPECT_EQ(list.currentRow(), 3);
  EXPECT_EQ(StdStr(list.item(3)->text()), "取消輸入");

  list.resize(260, 110);
  list.show();
  QApplication::processEvents();
  // The result of saving is not checked, so the picture is for looking at and cannot fail the
  // test.
  list.grab().save(QStringLiteral(ORBISK_TEST_OUTPUT_DIR) + "/PrgListBox.png");
}

TEST_F(PrgListBoxTest, TheLinkGoesWithTheProgram) {
  auto other = std::make_unique<TPrgVcl>();
  other->Add(Step({pcZoomAll}));
  list.SetPrgVcl(other.get());
  list.RefreshList();
  EXPECT_EQ(list.count(), 1);
  // Destroying the holder must clear the list's pointer to it, or the next refresh would read a
  // dead object.
  other.reset();
  EXPECT_EQ(list.GetPrgVcl(), nullptr);
  list.RefreshList();
  EXPECT_EQ(list.count(), 0);
}
