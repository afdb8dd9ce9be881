/*
 * Shows the linked program as text, one row per step. RefreshList rebuilds all rows from the
 * program, while AddLine adds a single row and leaves the program alone, so the caller keeps the
 * two in step.
 */
#include "workspace/gui/PrgListBox.h"

#include <QFont>
#include <QStyledItemDelegate>

#include "platform/qt/QtText.h"
#include "workspace/PrgCode.h"
#include "workspace/gui/PrgVcl.h"

namespace {

// Lines of one fixed height, whatever the font would ask for.
class TFixedHeightDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), TPrgListBox::ItemHeight};
  }
};

}  // namespace

TPrgListBox::TPrgListBox(QWidget *parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets the view measure one item for all; the delegate's fixed height makes that hold.
  setUniformItemSizes(true);
  setItemDelegate(new TFixedHeightDelegate(this));
  QFont f = font();
  f.setPixelSize(11);  // the text fits its line
  setFont(f);
}

void TPrgListBox::SetPrgVcl(TPrgVcl *prg) { prgVcl_ = prg; }

void TPrgListBox::RefreshList() {
  clear();
  if (!prgVcl_) return;
  TProgram &p = *prgVcl_->GetPrg();
  // Steps count from GetBase, rows from 0: with base 1 and 3 steps, rows 0 to 2 show steps 1 to 3.
  for (int i = 0; i < p.GetCount(); ++i) addItem(QStr(PrgCodeText(*p.At(p.GetBase() + i))));
  if (count() > 0) setCurrentRow(count() - 1);
}

void TPrgListBox::AddLine(const TPrgCode &step) {
  addItem(QStr(PrgCodeText(step)));
  setCurrentRow(count() - 1);
}
