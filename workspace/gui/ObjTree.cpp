/*
 * Mirrors the document's element group as a two-level tree, with a top-level node for each element
 * and a child for each of its values. Rows count nodes from the top, an element before its values;
 * RowOf and NodeAt translate between rows and nodes, while the group translates between rows and
 * elements. The tree's selection signal only calls OnChange. NodeChange records the selected row
 * and element, and SetSpcCode relies on that record to link a value to an SPC feature, after which
 * RefreshTree rebuilds all nodes.
 */
#include "workspace/gui/ObjTree.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "elements/SolidObj.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/qt/FormKit.h"
#include "platform/strtable.h"
#include "spc/gui/PrgSpcVcl.h"
#include "workspace/gui/ObjTreeSpcWin.h"
#include "workspace/document/SolidObjVcl.h"

namespace {
constexpr int kConfirmCaption = 9790;
constexpr int kCycleNow = 9791, kCycleChange = 9792, kCycleAsk = 9793;
constexpr int kErrorCaption = 9800;
constexpr int kNoCycle = 9848;
// Holds the image number even when Images has no icon for it, so ImageIndex can still return it.
constexpr int kImageRole = Qt::UserRole + 1;
}  // namespace

TObjTree::TObjTree(QWidget *owner) : QTreeWidget(owner) {
  setObjectName(QStringLiteral("ObjTree1"));
  setHeaderHidden(true);
  setColumnCount(1);
  setUniformRowHeights(true);  // every node one line: appending lays out fast
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
    if (OnChange) OnChange(current);
  });
}

void TObjTree::SetObjVcl(TSolidObjVcl *vcl) {
  ObjVcl = vcl;
  if (ObjVcl) RefreshTree(nullptr);
}

void TObjTree::SetSpcVcl(TPrgSpcVcl *vcl) {
  SpcVcl = vcl;
  if (SpcVcl) RefreshTree(nullptr);
}

int TObjTree::ImageIndex(const QTreeWidgetItem *node) { return node ? node->data(0, kImageRole).toInt() : -1; }

QTreeWidgetItem *TObjTree::AddNode(QTreeWidgetItem *parent, const std::string &text, int image) {
  auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  node->setText(0, QStr(text));
  node->setData(0, kImageRole, image);
  if (image >= 0 && image < static_cast<int>(Images.size())) node->setIcon(0, Images[image]);
  // RowOf counts back from this total, so nodes have to be added through here and the total reset
  // whenever the tree is cleared.
  ++rows_;
  return node;
}

bool TObjTree::InDocument(const TSolid *e) { return e && ObjVcl && Holds(*ObjVcl->GetObj(), e); }

bool TObjTree::Holds(TSolidObj &g, const TSolid *e) {
  if (!e) return false;
  // The elements themselves first, newest first (the usual selection), then
  // their parts.
  for (int i = g.GetCount() - 1; i >= 0; --i)
    if (g.GetItems()[i] == e) return true;
  return g.Find(e) != -1;
}

// p is the element's index in the group; a negative p makes the method look it up. spcIndex
// receives the code's index, or -1 when the value has none.
std::string TObjTree::GetMsg(TSolid *e, int j, int p, int *spcIndex) {
  if (spcIndex) *spcIndex = -1;
  const char *t = e ? e->GetValueText(j) : nullptr;
  if (!t) return std::string();
  std::string text = t;
  if (SpcVcl && SpcVcl->GetSpcPrg()->CycleLength > 0) {
    if (p < 0 && ObjVcl) {
      const int found = ObjVcl->GetObj()->Find(e);
      // The low 16 bits of the result hold the element's index.
      p = found == -1 ? -1 : found & 0xFFFF;
    }
    if (p >= 0) {
      // Codes repeat with the cycle: at a cycle length of 5, element 7 uses the codes of element
      // 2. 0x7fffffff stands for no code.
      const int i = SpcVcl->FindSpcCode(p % SpcVcl->GetSpcPrg()->CycleLength, j);
      if (spcIndex) *spcIndex = i == 0x7fffffff ? -1 : i;
    }
  }
  return text;
}

void TObjTree::AddTreeObj(TSolid *e, long index) {
  if (!e) return;
  // Numbered from 1, as the report lines.
  const long number = index >= 0 ? index + 1 : (ObjVcl ? ObjVcl->GetItemNo() : 0);
  QTreeWidgetItem *node =
      AddNode(nullptr, e->GetKindName() + "[" + IntToStr(number) + "]", e->GetType());
  for (int j = 0; j < e->GetValueCount(); ++j) {
    int spc = -1;
    const std::string t = GetMsg(e, j, static_cast<int>(index), &spc);
    AddNode(node, t, spc >= 0 ? SpcImageIndex : 0);
  }
  // During a rebuild RefreshTree picks the node at the end, so selecting each one here would be
  // wasted work.
  if (!rebuilding_) setCurrentItem(node);
}

void TObjTree::RefreshTree(TSolid *s) {
  if (!ObjVcl) return;
  TSolidObj *g = ObjVcl->GetObj();
  {
    // The nodes come back without selecting each in turn; the change event
    // fires once, for the node selected in the end (none without s).
    const QSignalBlocker quiet(this);
    rebuilding_ = true;
    setUpdatesEnabled(false);
    clear();
    rows_ = 0;
    for (int i = 0; i < g->GetCount(); ++i) AddTreeObj(g->GetChild(i), i);
    setUpdatesEnabled(true);
    rebuilding_ = false;
    setCurrentItem(nullptr);
    // If s is not in the group, no node becomes current and selectedObj_ keeps its old pointer;
    // GetSelectedObj checks that pointer against the document before handing it out.
    if (!s) {
      selectedObj_ = nullptr;
    } else if (const int found = g->Find(s); found != -1) {
      if (QTreeWidgetItem *node = SearchNode(found & 0xFFFF)) setCurrentItem(node);
      selectedObj_ = s;
    }
  }
  // Called by hand because the blocker held back the tree's own signal; the argument is null when
  // nothing is selected.
  if (OnChange) OnChange(currentItem());
}

void TObjTree::DeleteSelect(int) { RefreshTree(nullptr); }

// With two elements of 3 and 2 values, the rows are 0, 1 to 3, 4, and 5 to 6. Row 5 skips the
// first element, leaving k at 4, and then gives child 0 of the second.
QTreeWidgetItem *TObjTree::NodeAt(int row) const {
  if (row < 0) return nullptr;
  int k = 0;
  for (int t = 0; t < topLevelItemCount(); ++t) {
    QTreeWidgetItem *top = topLevelItem(t);
    if (k == row) return top;
    ++k;
    if (row < k + top->childCount()) return top->child(row - k);
    k += top->childCount();
  }
  return nullptr;
}

int TObjTree::RowOf(const QTreeWidgetItem *node) const {
  // The newest element's nodes, the usual case, without a walk: they are
  // the last rows.
  const int n = topLevelItemCount();
  if (const QTreeWidgetItem *last = n > 0 ? topLevelItem(n - 1) : nullptr) {
    // For 7 rows whose last element has 2 values, its own row is 7 - 1 - 2 = 4.
    const int first = rows_ - 1 - last->childCount();
    if (node == last) return first;
    if (node && node->parent() == last) return first + 1 + last->indexOfChild(const_cast<QTreeWidgetItem *>(node));
  }
  int k = 0;
  for (int t = 0; t < topLevelItemCount(); ++t) {
    const QTreeWidgetItem *top = topLevelItem(t);
    if (top == node) return k;
    ++k;
    for (int c = 0; c < top->childCount(); ++c, ++k)
      if (top->child(c) == node) return k;
  }
  return -1;
}

QTreeWidgetItem *TObjTree::SearchNode(int i) {
  if (!ObjVcl) return nullptr;
  const int row = ObjVcl->GetObj()->ItemToRow(TCode(static_cast<short>(0), static_cast<short>(i)));
  return NodeAt(row);
}

void TObjTree::NodeChange(QTreeWidgetItem *node) {
  if (!node || !ObjVcl) return;
  const int row = RowOf(node);
  if (row < 0) return;
  selectedRow_ = row;
  TSolidObj *g = ObjVcl->GetObj();
  // The element of the row: the node's own top-level node, found without a
  // walk for the newest element.
  const QTreeWidgetItem *top = node->parent() ? node->parent() : node;
  const int n = topLevelItemCount();
  const int index = n > 0 && topLevelItem(n - 1) == top ? n - 1 : g->RowToItem(row)[0];
  if (index < 0 || index >= g->GetCount()) return;
  // The earlier element may have left the group since it was selected, so it is looked up before
  // its mark is cleared.
  if (InDocument(selectedObj_)) selectedObj_->Selected = 0;
  selectedObj_ = g->GetChild(index);
  if (selectedObj_) selectedObj_->Selected = 1;
}

TSolid *TObjTree::GetSelectedObj() { return InDocument(selectedObj_) ? selectedObj_ : nullptr; }

// Returns 1 once the feature dialog has been shown, even if it was cancelled, and 0 when no value
// row is selected or there is no usable cycle length.
int TObjTree::SetSpcCode() {
  if (!ObjVcl || !SpcVcl || selectedRow_ < 0 || !GetSelectedObj()) return 0;
  TSolidObj *g = ObjVcl->GetObj();
  const TCode code = g->RowToItem(selectedRow_);
  const int i = code[0], offset = code[1];
  if (code.GetCode() == -1 || i < 0 || i >= g->GetCount() || offset <= 0) return 0;
  TSolid *e = g->GetChild(i);
  // Offset 0 is the element's own row, refused above, so offset 1 is value 0.
  const int j = offset - 1;
  if (!e || j >= e->GetValueCount()) return 0;

  if (!ObjTreeSpcDlg) ObjTreeSpcDlg = new TObjTreeSpcDlg(this);

  TSpcPrg &prg = *SpcVcl->GetSpcPrg();
  const int n = g->GetCount();
  // The cycle is expected to match the number of elements; on a no, the old length stays in use.
  if (prg.CycleLength != n) {
    const std::string text = LoadStr(kCycleNow) + IntToStr(prg.CycleLength) + LoadStr(kCycleChange) +
                             IntToStr(n) + LoadStr(kCycleAsk);
    if (AskYesNo(text, LoadStr(kConfirmCaption))) prg.CycleLength = n;
  }
  // Reached with a length of 0 when the change was declined; the remainder below would then divide
  // by zero.
  if (prg.CycleLength < 1) {
    ShowErrorBox(LoadStr(kNoCycle), LoadStr(kErrorCaption));
    return 0;
  }
  const int k = i % prg.CycleLength;

  TFeature feature;
  const int c = SpcVcl->FindSpcCode(k, j);
  const int fi = c == 0x7fffffff ? 0x7fffffff : prg.SpcObj.FeatureOfCode(c);
  if (fi != 0x7fffffff) {
    // Works on a copy, so cancelling the dialog leaves the stored feature as it was.
    feature = *prg.SpcObj.Features.At(fi);
  } else {
    // Element 9 in a cycle of 4 has k = 1, so its suggested name starts with 2.
    feature.Name = Format("%d%s%s", k + 1, e->GetKindName().c_str(), e->GetValueName(j).c_str());
    feature.Nominal = e->Nominal;
    feature.Upper = e->UpperLimit;
    feature.Lower = e->LowerLimit;
  }
  ObjTreeSpcDlg->SetFeature(feature);
  if (ObjTreeSpcDlg->exec() == QDialog::Accepted) {
    ObjTreeSpcDlg->GetFeature(feature);
    SpcVcl->AddSpcCode(k, j, feature);
    // Rebuilt so that the value's node shows the SPC image; this also drops the selection.
    RefreshTree(nullptr);
  }
  return 1;
}
