// The object tree: nodes, numbers and SPC marks, selection by row, and the
// definition of a value's SPC feature through its dialog.
#include <QTest>

#include "elements/Solid.h"
#include "platform/host.h"
#include "platform/qt/QtText.h"
#include "tests/spc/gui/SpcGuiFixture.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/ObjTreeSpcWin.h"

namespace {

// Checks a TObjTree against the document and the SPC component that the base fixture provides, by
// reading back node texts, image indexes and the selection. SetUp leaves the tree unlinked, so a
// test first adds its points, codes and cycle length, and Link() then fills the tree from them.
// SetSpcCode() may ask a question and then open a modal dialog, so host.Answer() and
// AnswerDialog() have to be set up before it is called.
class ObjTreeTest : public SpcGuiTest {
protected:
  void SetUp() override {
    SpcGuiTest::SetUp();
    tree = std::make_unique<TObjTree>();
    // Hands a change of the current row to NodeChange, so that Select() moves the element
    // selection by setting the current item alone.
    tree->OnChange = [this](QTreeWidgetItem *n) { tree->NodeChange(n); };
    spc->SetObjVcl(doc.get());
  }
  void TearDown() override {
    // The tree holds links to doc and spc, so it goes before the base fixture tears down.
    tree.reset();
    SpcGuiTest::TearDown();
  }
  void Link() {
    tree->SetObjVcl(doc.get());
    tree->SetSpcVcl(spc.get());
  }
  TSolid *Element(int i) { return doc->GetObj()->GetChild(i); }
  // Value j of element i (j -1: the element's node).
  QTreeWidgetItem *Node(int i, int j = -1) {
    QTreeWidgetItem *e = tree->topLevelItem(i);
    // Qt returns null for an index out of range, so a missing element or value gives null here.
    return j < 0 || !e ? e : e->child(j);
  }
  void Select(int i, int j = -1) { tree->setCurrentItem(Node(i, j)); }
  // Answers the SPC dialog: f on it, then OK (cancel: Cancel).
  void AnswerDialog(std::function<void(TObjTreeSpcDlg *)> f, bool cancel = false) {
    // The callback runs after AnswerDialog has returned, so f and cancel are captured by value.
    // Locals that f itself refers to must live until SetSpcCode() is back.
    OnModal([f, cancel](QWidget *w) {
      auto *d = qobject_cast<TObjTreeSpcDlg *>(w);
      ASSERT_NE(d, nullptr);
      if (f) f(d);
      QTest::mouseClick(cancel ? d->BitBtn2 : d->BitBtn1, Qt::LeftButton);
    });
  }
  void AddCode(int p, int v, const TFeature &f) {
    // The code packs the position in the cycle and the value index. Codes added with the same
    // feature name share one feature.
    spc->SpcPrg.AddSpcCode(TSpcCode(p, v).GetCode(), TSpcTest(f.Name, f));
  }
  // Reads element 0, so the document must hold at least one element.
  std::string Kind() { return Element(0)->GetKindName(); }

  std::unique_ptr<TObjTree> tree;
};

}  // namespace

// The two paths are the full rebuild (Link, RefreshTree) and the single append (AddTreeObj). Both
// must give a node the same number.
TEST_F(ObjTreeTest, ElementsAndValuesNumberedFromOneOnBothPaths) {
  AddPoints({1, 2, 3});
  Link();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(StdStr(Node(i)->text(0)), Kind() + "[" + std::to_string(i + 1) + "]");
    EXPECT_EQ(TObjTree::ImageIndex(Node(i)), Element(i)->GetType());
    ASSERT_EQ(Node(i)->childCount(), 3);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(StdStr(Node(i, j)->text(0)), std::string(Element(i)->GetValueText(j)));
      EXPECT_EQ(TObjTree::ImageIndex(Node(i, j)), 0);
    }
  }
  // A new element appended with -1 shows the number a rebuild gives it.
  AddPoints({4});
  // The new element has index 3, so -1 has to come out as the label [4]. The appended node also
  // becomes the current one.
  tree->AddTreeObj(Element(3), -1);
  EXPECT_EQ(StdStr(Node(3)->text(0)), Kind() + "[4]");
  EXPECT_EQ(tree->currentItem(), Node(3));
  tree->RefreshTree(nullptr);
  EXPECT_EQ(StdStr(Node(3)->text(0)), Kind() + "[4]");
  // A null element adds no node.
  tree->AddTreeObj(nullptr, -1);
  EXPECT_EQ(tree->topLevelItemCount(), 4);
}

TEST_F(ObjTreeTest, SpcMarksFollowTheCyclePosition) {
  AddPoints({1, 2, 3, 4, 5});
  AddCode(1, 0, Feature("F", 0, 10, 0));
  Link();  // cycle length 0: no marks
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(TObjTree::ImageIndex(Node(i, j)), 0);
  spc->SpcPrg.CycleLength = 3;
  tree->RefreshTree(nullptr);
  // With cycle length 3, element i stands at position i % 3. The code for position 1, value 0
  // therefore marks elements 1 and 4 (4 % 3 = 1), two of the 15 values, with image 24.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(TObjTree::ImageIndex(Node(i, j)), (i == 1 || i == 4) && j == 0 ? 24 : 0) << i << "," << j;
  // Starts at 7, which neither call gives, so the 0 and then the -1 are seen to be written by
  // GetMsg.
  int index = 7;
  tree->GetMsg(Element(4), 0, -1, &index);
  EXPECT_EQ(index, 0);
  tree->GetMsg(Element(4), 1, 4, &index);
  EXPECT_EQ(index, -1);
}

TEST_F(ObjTreeTest, AnyRowOfAnElementSelectsIt) {
  AddPoints({1, 2, 3});
  Link();
  Select(1, 2);
  // Rows count element nodes and value nodes together. Element 0 takes rows 0 to 3, element 1 has
  // its node in row 4 and its values in rows 5 to 7.
  EXPECT_EQ(tree->GetSelectedRow(), 7);
  EXPECT_EQ(tree->GetSelectedObj(), Element(1));
  EXPECT_EQ(Element(1)->Selected, 1);
  Select(2);
  EXPECT_EQ(Element(1)->Selected, 0);
  EXPECT_EQ(Element(2)->Selected, 1);
  // SearchNode takes an element index, not a row: row 2 would be the second value of element 0.
  // One past the end and -1 both give null.
  EXPECT_EQ(tree->SearchNode(2), Node(2));
  EXPECT_EQ(tree->SearchNode(3), nullptr);
  EXPECT_EQ(tree->SearchNode(-1), nullptr);

  // The selected element deleted behind the tree's back is not touched.
  doc->Detach(2);
  // Element 2 was the selected one, so after Detach the tree must not hand it out any more.
  EXPECT_EQ(tree->GetSelectedObj(), nullptr);
  Select(0);
  EXPECT_EQ(tree->GetSelectedObj(), Element(0));
  // No element has index 99, so nothing further is deleted, and the tree ends with the two
  // elements that Detach left.
  tree->DeleteSelect(99);
  EXPECT_EQ(tree->topLevelItemCount(), 2);

  // The argument is the element to select after the rebuild; null leaves none selected, and
  // SetSpcCode() then returns 0 without asking anything.
  tree->RefreshTree(Element(1));
  EXPECT_EQ(tree->currentItem(), Node(1));
  EXPECT_EQ(tree->GetSelectedObj(), Element(1));
  tree->RefreshTree(nullptr);
  EXPECT_EQ(tree->GetSelectedObj(), nullptr);
  EXPECT_EQ(tree->SetSpcCode(), 0);
  EXPECT_EQ(host.boxes.size(), 0u);
}

TEST_F(ObjTreeTest, SetSpcCodeAsksForTheCycleAndAttachesTheValue) {
  AddPoints({1, 2, 3});
  Element(1)->Nominal = 0.5f;
  Element(1)->UpperLimit = 1.0f;
  Element(1)->LowerLimit = 0.0f;
  Link();
  Select(1, 2);  // the last value of the second element
  host.Answer(mrYes);
  std::string name, nominal, upper, lower;
  int decimals = -1;
  AnswerDialog([&](TObjTreeSpcDlg *d) {
    name = StdStr(d->edtFeature->text());
    nominal = StdStr(d->edtVal->text());
    upper = StdStr(d->edtUp->text());
    lower = StdStr(d->edtLow->text());
    decimals = d->cmbFloatNo->currentIndex();
    SavePicture(d, QStringLiteral("ObjTreeSpcDlg"));
    // Changes two fields before OK, so the checks on the stored feature below show that it comes
    // from the dialog and not from the element's limits.
    d->edtUp->setText(QStringLiteral("0.8"));
    d->cmbFloatNo->setCurrentIndex(2);
  });
  EXPECT_EQ(tree->SetSpcCode(), 1);
  ASSERT_EQ(host.boxes.size(), 1u);
  // The question names the current cycle length, 0, and the number of elements in the document, 3,
  // which becomes the new length on Yes.
  EXPECT_EQ(host.boxes[0].text, "目前每 0  筆資料循環統計一次，要更改為每 3 筆循環統計一次嗎？");
  EXPECT_EQ(host.boxes[0].caption, "確認");
  EXPECT_EQ(host.boxes[0].buttons, mbYesNo);
  EXPECT_EQ(host.boxes[0].icon, miQuestion);
  // The suggested name starts with the element's number counted from one, so Element(1) gives "2".
  EXPECT_EQ(name, "2" + Kind() + Element(1)->GetValueName(2));
  EXPECT_EQ(nominal, "0.500");
  EXPECT_EQ(upper, "1.000");
  EXPECT_EQ(lower, "0.000");
  EXPECT_EQ(decimals, 3);

  EXPECT_EQ(spc->SpcPrg.CycleLength, 3);
  ASSERT_EQ(spc->SpcPrg.GetCount(), 1);
  EXPECT_EQ(spc->FindSpcCode(1, 2), 0);
  const TFeature &f = *spc->GetSpcObj()->Features.At(0);
  EXPECT_EQ(f.Name, name);
  EXPECT_FLOAT_EQ(f.Upper, 0.8f);
  EXPECT_EQ(f.Decimals, 2);
  // Node() looks the item up again, because the rebuild after attaching makes new nodes.
  EXPECT_EQ(TObjTree::ImageIndex(Node(1, 2)), 24);
  EXPECT_EQ(tree->GetSelectedObj(), nullptr);  // rebuilt without a selection
  // The value was collected: z of element 1.
  EXPECT_EQ(Values(*spc->GetSpcObj()->Tests.At(0)), std::vector<float>{0});
}

TEST_F(ObjTreeTest, SetSpcCodeRefusesWithoutValueOrCycle) {
  AddPoints({1, 2, 3});
  Link();
  Select(1);  // an element's own node
  // An element's own node stands for no single value, so the call ends before the cycle question.
  EXPECT_EQ(tree->SetSpcCode(), 0);
  EXPECT_EQ(host.boxes.size(), 0u);

  // No to the cycle question with cycle length 0: no dialog, a message.
  Select(0, 0);
  host.Answer(mrNo);
  bool shown = false;
  // Set up only to notice a dialog that should not come: it would set shown and close the dialog
  // so the test cannot hang.
  OnModal([&shown](QWidget *w) {
    shown = true;
    qobject_cast<QDialog *>(w)->reject();
  });
  EXPECT_EQ(tree->SetSpcCode(), 0);
  // Box 0 is the cycle question, box 1 the stop message that follows the No.
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].icon, miStop);
  EXPECT_EQ(spc->SpcPrg.CycleLength, 0);
  // The pending check finds no dialog.
  QTest::qWait(30);
  EXPECT_FALSE(shown);
  QApplication::processEvents();

  // Cancel in the dialog: shown (1), nothing attached.
  spc->SpcPrg.CycleLength = 3;
  AnswerDialog(nullptr, true);
  EXPECT_EQ(tree->SetSpcCode(), 1);
  EXPECT_EQ(spc->SpcPrg.GetCount(), 0);
}

TEST_F(ObjTreeTest, AnExistingCodeEditsItsOwnFeature) {
  // Codes 0 and 1 share feature F; code 2 has G, which is feature 1.
  AddPoints({1, 2, 3});
  spc->SpcPrg.CycleLength = 3;
  AddCode(0, 0, Feature("F", 0, 10, 0));
  AddCode(0, 1, Feature("F", 0, 10, 0));
  // This value has code index 2 but feature index 1, so using one index for the other would show
  // the wrong feature or none.
  AddCode(0, 2, Feature("G", 7, 9, 5));
  ASSERT_EQ(spc->GetSpcObj()->Features.GetCount(), 2);
  Link();
  Select(0, 2);
  std::string name, nominal;
  AnswerDialog([&](TObjTreeSpcDlg *d) {
    name = StdStr(d->edtFeature->text());
    nominal = StdStr(d->edtVal->text());
  });
  EXPECT_EQ(tree->SetSpcCode(), 1);
  EXPECT_EQ(host.boxes.size(), 0u);  // the cycle already fits
  EXPECT_EQ(name, "G");
  EXPECT_EQ(nominal, "7.000");
  // OK on a value that already has a code must not add a fourth one.
  EXPECT_EQ(spc->SpcPrg.GetCount(), 3);
}

TEST_F(ObjTreeTest, ANumberFieldThatIsNoNumberKeepsTheDialogOpen) {
  AddPoints({1});
  spc->SpcPrg.CycleLength = 1;
  Link();
  Select(0, 0);
  bool stayed = false;
  AnswerDialog([&](TObjTreeSpcDlg *d) {
    d->edtVal->setText(QStringLiteral("1,5x"));
    // This OK is refused. AnswerDialog clicks OK again after the callback, and by then the field
    // holds a number, with spaces around it that are accepted.
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    stayed = d->isVisible();
    d->edtVal->setText(QStringLiteral(" 1.5 "));
  });
  EXPECT_EQ(tree->SetSpcCode(), 1);
  EXPECT_TRUE(stayed);
  // The cycle length of 1 fits the single element, so the only box is the message about the bad
  // number.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "「1,5x」不是有效的數字");
  ASSERT_EQ(spc->GetSpcObj()->Features.GetCount(), 1);
  EXPECT_FLOAT_EQ(spc->GetSpcObj()->Features.At(0)->Nominal, 1.5f);
}

TEST_F(ObjTreeTest, RemovedComponentsUnlinkAndPicture) {
  AddPoints({1.5f, 2.25f});
  doc->GetObj()->Add(new TSPoint(3, 4, 5));
  spc->SpcPrg.CycleLength = 3;
  AddCode(0, 0, Feature("1X", 1, 2, 1));
  AddCode(2, 2, Feature("3Z", 5, 6, 4));
  tree->Images = {QIcon(), QIcon()};
  QPixmap mark(16, 16);
  mark.fill(Qt::red);
  // Marked values use image 24, so the list needs 25 entries for the red icon to appear in the
  // saved picture.
  tree->Images.resize(25);
  tree->Images[24] = QIcon(mark);
  Link();
  tree->expandAll();
  tree->resize(260, 260);
  EXPECT_FALSE(SavePicture(tree.get(), QStringLiteral("ObjTree")).isEmpty());
  // The tree is still linked here and has to drop its pointer by itself when the component is
  // destroyed. The same is checked for the document below.
  spc.reset();
  EXPECT_EQ(tree->GetSpcVcl(), nullptr);
  tree->RefreshTree(nullptr);  // without the SPC component: no marks
  EXPECT_EQ(TObjTree::ImageIndex(Node(0, 0)), 0);
  doc.reset();
  EXPECT_EQ(tree->GetObjVcl(), nullptr);
  tree->RefreshTree(nullptr);
  EXPECT_EQ(tree->SetSpcCode(), 0);
}
