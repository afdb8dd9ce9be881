/*
 * Puts forms, grids, radio groups and file dialogs on Qt widgets while callers keep class-library
 * numbering for cells and items. The grid stores its titles in Qt's header items and the corner
 * text in a string of its own, so reading and writing a cell first work out which store (col, row)
 * falls in. Resizing must create header items before a title is touched. The file dialog is a set
 * of properties handed to Qt or to the hook, and the chosen name comes back in FileName.
 */
#include "platform/qt/FormKit.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/host.h"
#include "platform/numtext.h"

// Shared by all dialogs and empty at start; once set, it answers each Execute until it is cleared.
std::function<bool(TFileDialog &)> TFileDialog::ExecuteHook;

void ShowApplicationError(const std::string &text) {
  QString caption = QGuiApplication::applicationDisplayName();
  if (caption.isEmpty()) caption = QStringLiteral("Error");
  MessageBox(text, StdStr(caption), mbOK, miStop);
}

std::string NotAFloatMessage(const std::string &text) {
  return "'" + text + "' is not a valid floating point value";
}

// value is written only on success, so a rejected text leaves the caller's number as it was.
bool FieldToFloat(const QString &text, double &value) {
  double v = 0;
  if (TryStrToFloat(StdStr(text), v)) {
    value = v;
    return true;
  }
  ShowApplicationError(NotAFloatMessage(StdStr(text)));
  return false;
}

// The search starts at the parent, so a widget passed in does not find itself; parents that are no
// widgets are passed over.
QWidget *OwnerWidget(QObject *component) {
  for (QObject *o = component ? component->parent() : nullptr; o; o = o->parent())
    if (auto *w = qobject_cast<QWidget *>(o)) return w;
  return nullptr;
}

void CenterOnScreen(QWidget *form) {
  QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame is measured with its title bar, and move() places the frame too. A frame 400 wide on
  // an available area of 0 to 1919 gets its left edge at 760.
  QRect r = form->frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  form->move(r.topLeft());
}

QString TFileDialog::QtFilter() const {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList out;
  // Takes the parts in pairs; a last text without a pattern is dropped. "Tables|*.lut;*.txt"
  // becomes "Tables (*.lut *.txt)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the parentheses, so a text that already has some is kept as
    // written.
    if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (") + patterns + QLatin1Char(')');
    out << text;
  }
  return out.join(QStringLiteral(";;"));
}

// A folder that is not there would be taken as a file name in its parent.
QString TFileDialog::StartFolder() const {
  if (InitialDir.isEmpty() || QFileInfo(InitialDir).isDir()) return InitialDir;
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The documents path may name a folder that does not exist, so it is tested as well; home is the
  // last resort.
  return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

bool TFileDialog::Execute(QWidget *parent) {
  if (ExecuteHook) return ExecuteHook(*this);
  QFileDialog d(parent, Title, StartFolder(), QtFilter());
  d.setAcceptMode(Kind == fdSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(Kind == fdOpen && MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  d.setDefaultSuffix(DefaultExt);
  // Qt asks before replacing by default, so the question has to be switched off.
  if (Kind == fdSave && !OverwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
  if (!FileName.isEmpty()) d.selectFile(FileName);
  // Cancelling leaves FileName as it was.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  FileName = d.selectedFiles().first();
  return true;
}

namespace {

// Paints the corner cell's text on the grid's corner button, as a header
// section of its own.
class TCornerText : public QObject {
public:
  // The button owns this filter. text_ points into the grid, so a new corner text needs only a
  // repaint.
  TCornerText(QAbstractButton *button, const QString *text) : QObject(button), text_(text) {
    button->installEventFilter(this);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Paint) return false;
    auto *button = static_cast<QAbstractButton *>(watched);
    QStyleOptionHeader option;
    option.initFrom(button);
    option.state |= QStyle::State_Raised;
    option.rect = button->rect();
    option.text = *text_;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(button);
    button->style()->drawControl(QStyle::CE_Header, &option, &painter, button);
    // True stops the event here; otherwise the button would paint itself over the text.
    return true;
  }

private:
  const QString *text_;
};

}  // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget *parent, int fixedCols, int fixedRows)
    : QTableWidget(parent), fixedCols_(std::clamp(fixedCols, 0, 1)), fixedRows_(std::clamp(fixedRows, 0, 1)) {
  // Qt counts only the body cells: a 5 by 10 grid with one fixed column and row has 4 Qt columns
  // and 9 Qt rows.
  setColumnCount(std::max(0, colCount - fixedCols_));
  setRowCount(std::max(0, rowCount - fixedRows_));
  AddHeaderItems();
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  // QTableView has no accessor for its corner button, so it is looked up among the children.
  if (auto *corner = findChild<QAbstractButton *>()) new TCornerText(corner, &corner_);
}

// Qt leaves the header item of a new section null, while Cells and SetCells use it untested.
// Existing items are skipped and keep their titles.
void TStringGrid::AddHeaderItems() {
  if (fixedRows_)
    for (int c = 0; c < columnCount(); ++c)
      if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem());
  if (fixedCols_)
    for (int r = 0; r < rowCount(); ++r)
      if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem());
}

void TStringGrid::SetColCount(int n) {
  setColumnCount(std::max(0, n - fixedCols_));
  AddHeaderItems();
}

void TStringGrid::SetRowCount(int n) {
  setRowCount(std::max(0, n - fixedRows_));
  AddHeaderItems();
}

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  // The corner is tested first because it lies in both the title row and the title column. With
  // one of each, (3, 0) is column header 2 and (3, 2) is item(1, 2), as Qt takes the row first.
  if (row < fixedRows_ && col < fixedCols_) return corner_;
  if (row < fixedRows_) return horizontalHeaderItem(col - fixedCols_)->text();
  if (col < fixedCols_) return verticalHeaderItem(row - fixedRows_)->text();
  const QTableWidgetItem *it = item(row - fixedRows_, col - fixedCols_);
  // A body cell has no item until a text is written to it.
  return it ? it->text() : QString();
}

std::string TStringGrid::CellText(int col, int row) const { return StdStr(Cells(col, row)); }

void TStringGrid::SetCells(int col, int row, const QString &text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  if (row < fixedRows_ && col < fixedCols_) {
    corner_ = text;
    // The title column is at least as wide as the corner's title.
    const QFontMetrics fm(verticalHeader()->font());
    verticalHeader()->setMinimumWidth(text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 12);
    if (auto *corner = findChild<QAbstractButton *>()) corner->update();
  } else if (row < fixedRows_) {
    horizontalHeaderItem(col - fixedCols_)->setText(text);
  } else if (col < fixedCols_) {
    verticalHeaderItem(row - fixedRows_)->setText(text);
  } else if (QTableWidgetItem *it = item(row - fixedRows_, col - fixedCols_)) {
    it->setText(text);
  } else if (!text.isEmpty()) {
    // Only a non-empty text creates an item, which the table then owns.
    setItem(row - fixedRows_, col - fixedCols_, new QTableWidgetItem(text));
  }
}

void TStringGrid::SetCells(int col, int row, const std::string &text) { SetCells(col, row, QStr(text)); }

// Goes cell by cell because QTableWidget::clear() would also delete the header items that Cells
// relies on.
void TStringGrid::ClearCells() {
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      if (!Cells(c, r).isEmpty()) SetCells(c, r, QString());
}

void TStringGrid::FitColumnsToTexts(const std::vector<int> &least) {
  const QFontMetrics fm(font());
  // Room for the cell's margins and its grid line.
  const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
  for (int c = fixedCols_; c < ColCount(); ++c) {
    // least is indexed by grid column, so with a fixed column least[0] is not used.
    int width = c < static_cast<int>(least.size()) ? least[static_cast<std::size_t>(c)] : columnWidth(c - fixedCols_);
    for (int r = fixedRows_; r < RowCount(); ++r) {
      const QString text = Cells(c, r);
      // With a margin of 14, a text 70 wide asks for 84; a smaller width grows to that, a larger
      // one stays.
      if (!text.isEmpty()) width = std::max(width, fm.horizontalAdvance(text) + margin);
    }
    setColumnWidth(c - fixedCols_, width);
  }
}

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  group_->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto *b = new QRadioButton(items[i], this);
    b->setObjectName(QStringLiteral("radItem%1").arg(i));
    // The button id is the item's index, so checkedId() serves as ItemIndex, with -1 for none.
    group_->addButton(b, i);
    layout_->addWidget(b);
  }
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // Moving the choice toggles two buttons; only the one switched on raises Click.
    if (checked) emit Click();
  });
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton *TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton *>(group_->button(index));
}

void TRadioGroup::SetItemIndex(int index) {
  // Setting the current index again raises no Click.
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
