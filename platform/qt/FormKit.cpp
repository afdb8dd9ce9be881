#include "platform/qt/FormKit.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/host.h"
#include "platform/numtext.h"

std::function<bool(TFileDialog &)> TFileDialog::ExecuteHook;

void ShowApplicationError(const std::string &text) {
  QString caption = QGuiApplication::applicationDisplayName();
  if (caption.isEmpty()) caption = QStringLiteral("Error");
  MessageBox(text, StdStr(caption), mbOK, miStop);
}

std::string NotAFloatMessage(const std::string &text) {
  return "'" + text + "' is not a valid floating point value";
}

bool FieldToFloat(const QString &text, double &value) {
  double v = 0;
  if (TryStrToFloat(StdStr(text), v)) {
    value = v;
    return true;
  }
  ShowApplicationError(NotAFloatMessage(StdStr(text)));
  return false;
}

QWidget *OwnerWidget(QObject *component) {
  for (QObject *o = component ? component->parent() : nullptr; o; o = o->parent())
    if (auto *w = qobject_cast<QWidget *>(o)) return w;
  return nullptr;
}

void CenterOnScreen(QWidget *form) {
  QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r = form->frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  form->move(r.topLeft());
}

QString TFileDialog::QtFilter() const {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (") + patterns + QLatin1Char(')');
    out << text;
  }
  return out.join(QStringLiteral(";;"));
}

// A folder that is not there would be taken as a file name in its parent.
QString TFileDialog::StartFolder() const {
  if (InitialDir.isEmpty() || QFileInfo(InitialDir).isDir()) return InitialDir;
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

bool TFileDialog::Execute(QWidget *parent) {
  if (ExecuteHook) return ExecuteHook(*this);
  QFileDialog d(parent, Title, StartFolder(), QtFilter());
  d.setAcceptMode(Kind == fdSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(Kind == fdOpen && MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  d.setDefaultSuffix(DefaultExt);
  if (Kind == fdSave && !OverwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
  if (!FileName.isEmpty()) d.selectFile(FileName);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  FileName = d.selectedFiles().first();
  return true;
}

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget *parent)
    : QTableWidget(rowCount - 1, colCount - 1, parent) {
  for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem());
  for (int r = 0; r < this->rowCount(); ++r) setVerticalHeaderItem(r, new QTableWidgetItem());
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
}

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  if (row == 0 && col == 0) return {};
  if (row == 0) return horizontalHeaderItem(col - 1)->text();
  if (col == 0) return verticalHeaderItem(row - 1)->text();
  const QTableWidgetItem *it = item(row - 1, col - 1);
  return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString &text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  if (row == 0 && col == 0) return;
  if (row == 0) {
    horizontalHeaderItem(col - 1)->setText(text);
  } else if (col == 0) {
    verticalHeaderItem(row - 1)->setText(text);
  } else if (QTableWidgetItem *it = item(row - 1, col - 1)) {
    it->setText(text);
  } else if (!text.isEmpty()) {
    setItem(row - 1, col - 1, new QTableWidgetItem(text));
  }
}

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  group_->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto *b = new QRadioButton(items[i], this);
    b->setObjectName(QStringLiteral("radItem%1").arg(i));
    group_->addButton(b, i);
    layout_->addWidget(b);
  }
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) emit Click();
  });
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton *TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton *>(group_->button(index));
}

void TRadioGroup::SetItemIndex(int index) {
  if (index == ItemIndex()) return;
  if (QRadioButton *b = Button(index)) {
    b->setChecked(true);
    return;
  }
  // No item: every button off.
  group_->setExclusive(false);
  for (QAbstractButton *b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}
