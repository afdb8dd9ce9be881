/*
 * Edits the nine header fields of a form record. SetFormData remembers the record and copies its
 * fields into the edits, and OK copies the edits back. Closing the window any other way leaves the
 * record as it was.
 */
#include "workspace/document/FormDataWin.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "elements/MyFile.h"
#include "platform/qt/QtText.h"

QPointer<TFmtDataDlg> FmtDataDlg;

namespace {
struct FieldRow {
  const char *name;
  const char *caption;
};
// The order is the record's field order: a row's index is also the index passed to Field, SetField
// and Edit, so the arrays of edits below have to match it.
const FieldRow kRows[9] = {
    {"edtCompany", "公司名稱"}, {"edtDay", "檢查日期"},   {"edtTime", "檢查時間"},
    {"edtDevice", "量測儀器"},  {"edtUser", "檢驗者"},    {"edtPartNo", "工件編號"},
    {"edtPartName", "工件名稱"}, {"edtUnit", "單位"},     {"edtConfirm", "確認者"},
};

// A field up to its NUL, never past its size.
std::string FieldText(const TFormData &d, int i) {
  const char *f = d.Field(i);
  const std::size_t size = TFormData::FieldSize(i);
  // A field that fills its whole size has no NUL, so the size is tested before the byte is read.
  std::size_t n = 0;
  while (n < size && f[n]) ++n;
  return std::string(f, n);
}
}  // namespace

TFmtDataDlg::TFmtDataDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("FmtDataDlg");
  setWindowTitle(QStringLiteral("抬頭資料"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  auto *g = new QGridLayout(this);
  // Addresses of the members, so that the loop can create each edit and store it in its named
  // pointer.
  QLineEdit **edits[9] = {&edtCompany, &edtDay,      &edtTime, &edtDevice, &edtUser,
                          &edtPartNo,  &edtPartName, &edtUnit, &edtConfirm};
  for (int i = 0; i < 9; ++i) {
    Label[i] = new QLabel(QString::fromUtf8(kRows[i].caption), this);
    Label[i]->setObjectName(QString("Label%1").arg(i + 1));
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(kRows[i].name);
    (*edits[i])->setMinimumWidth(i == 0 ? 320 : 200);
    Label[i]->setBuddy(*edits[i]);
    g->addWidget(Label[i], i, 0);
    g->addWidget(*edits[i], i, 1);
  }
  BitBtnID1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtnID1->setObjectName("BitBtnID1");
  BitBtnID1->setDefault(true);
  g->addWidget(BitBtnID1, 9, 1, Qt::AlignRight);
  connect(BitBtnID1, &QPushButton::clicked, this, &TFmtDataDlg::BitBtnID1Click);
}

QLineEdit *TFmtDataDlg::Edit(int field) const {
  // Built from the members at each call, so it is valid once the constructor has filled them. An
  // index outside 0 to 8 gives null.
  QLineEdit *const edits[9] = {edtCompany, edtDay,      edtTime, edtDevice, edtUser,
                               edtPartNo,  edtPartName, edtUnit, edtConfirm};
  return field >= 0 && field < 9 ? edits[field] : nullptr;
}

void TFmtDataDlg::SetFormData(TFormData *data) {
  // Only the pointer is kept, so the record must stay alive until OK has been handled. With null
  // the edits keep their text and OK writes nothing.
  data_ = data;
  if (!data_) return;
  for (int i = 0; i < 9; ++i) Edit(i)->setText(QStr(FieldText(*data_, i)));
  // Read once, so that a date and a time filled in together belong to the same moment. They go
  // into the edits alone and reach the record with OK.
  const QDateTime now = QDateTime::currentDateTime();
  if (!data_->Date[0]) edtDay->setText(QStringLiteral("20") + now.date().toString(QStringLiteral("yy-MM-dd")));
  if (!data_->Time[0]) edtTime->setText(now.time().toString(QStringLiteral("hh:mm:ss")));
}

void TFmtDataDlg::BitBtnID1Click() {
  if (data_)
    for (int i = 0; i < 9; ++i) data_->SetField(i, StdStr(Edit(i)->text()));
  accept();
}
