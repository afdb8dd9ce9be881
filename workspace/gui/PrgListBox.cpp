#include "workspace/gui/PrgListBox.h"

#include "platform/qt/QtText.h"
#include "workspace/PrgCode.h"
#include "workspace/gui/PrgVcl.h"

TPrgListBox::TPrgListBox(QWidget *parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void TPrgListBox::SetPrgVcl(TPrgVcl *prg) { prgVcl_ = prg; }

void TPrgListBox::RefreshList() {
  clear();
  if (!prgVcl_) return;
  TProgram &p = *prgVcl_->GetPrg();
  for (int i = 0; i < p.GetCount(); ++i) addItem(QStr(PrgCodeText(*p.At(p.GetBase() + i))));
  if (count() > 0) setCurrentRow(count() - 1);
}

void TPrgListBox::AddLine(const TPrgCode &step) {
  addItem(QStr(PrgCodeText(step)));
  setCurrentRow(count() - 1);
}
