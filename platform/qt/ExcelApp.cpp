// "Excel.Application": workbooks of worksheets of cells, saved with
// libxlsxwriter. Cells hold texts and numbers; a pasted picture goes below the
// last row written.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

#include "platform/qt/OfficeDocs.h"

namespace {

// How a text that Excel reads as a number is shown: its decimals, and whether
// it was a percentage; none for an exponent form (Excel's General).
struct TNumberShape {
  int decimals = 0;
  bool percent = false;
  bool general = false;
  // Orders by all three fields, so a shape can be a map key and TWorksheet::Write can make one
  // cell format per distinct shape.
  bool operator<(const TNumberShape &o) const {
    return std::tie(decimals, percent, general) < std::tie(o.decimals, o.percent, o.general);
  }
};

// A text that Excel, when it is assigned to a cell, takes as a number: spaces
// around, an optional sign, digits with at most one decimal point, an
// optional exponent and an optional percent sign.
bool ExcelNumberText(const std::string &text, double &value, TNumberShape &shape) {
  // Example: " -12.50% " is trimmed to "-12.50%", the percent sign is taken off and noted, and
  // "-12.50" is scanned with 4 digits, 2 of them decimals. The result is -0.125 with the shape of
  // 2 decimals and percent.
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string t = text.substr(b, e - b);
  shape = TNumberShape();
  if (!t.empty() && t.back() == '%') {
    shape.percent = true;
    t.pop_back();
    while (!t.empty() && t.back() == ' ') t.pop_back();
  }
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::isdigit(c)) {
      ++digits;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Refuses an empty text, a lone sign and a lone point. It also makes sure that t has a first
  // character for the sign test further down.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
    // An exponent needs at least one digit, so "1e" and "1e+" stay texts.
    if (j == first) return false;
    i = j;
    shape.general = true;
  }
  // Anything left over makes it a text, as in "1,234", "1.2.3" or "12 kg".
  if (i != t.size()) return false;
  // Read whatever the desktop's locale (from_chars knows none).
  const char *first = t.c_str() + (t[0] == '+' ? 1 : 0), *last = t.c_str() + t.size();
  // from_chars takes a leading minus but no plus, which is why a plus was stepped over. A number
  // outside the range of double, such as "1e999", reports an error and stays a text.
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return false;
  if (shape.percent) value /= 100.0;
  // Negative zero compares equal to 0, so "-0" is replaced by plain zero here.
  if (value == 0) value = 0;  // Excel keeps no negative zero
  // Set only on success. After a false return the shape may already carry a percent or exponent
  // mark, so callers use value and shape only when the result is true.
  shape.decimals = decimals;
  return true;
}

class TExcelApp;
class TWorkbook;

struct TPicture {
  std::string png;
  int row = 0;
};

// A sheet keeps its cells in a sparse map and touches no file until Write. Each change goes
// through the workbook's MarkChanged, and each save writes the whole sheet anew from these maps.
class TWorksheet : public TAutoObject {
public:
  TWorksheet(TWorkbook *book, std::string name) : book_(book), name_(std::move(name)) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override;
  void SetCell(int row, int col, const TOleVariant &v);
  TOleVariant Cell(int row, int col) const {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? TOleVariant() : it->second;
  }
  std::string CellText(int row, int col) const {
    const TOleVariant v = Cell(row, col);
    const auto it = shapes_.find({row, col});
    // Numbers set as numbers have no shape and exponent forms have a general one; both show the
    // plain text of the value. Otherwise the written form is rebuilt: "12.5%" is stored as 0.125
    // with 1 decimal and shows 0.125 * 100 as "12.5%".
    if (it == shapes_.end() || it->second.general) return v.AsString();
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", it->second.decimals, v.AsDouble() * (it->second.percent ? 100.0 : 1.0),
                  it->second.percent ? "%" : "");
    return text;
  }
  bool Write(lxw_workbook *wb, std::string &error) const;
  const std::string &Name() const { return name_; }

private:
  TWorkbook *book_;
  std::string name_;
  std::map<std::pair<int, int>, TOleVariant> cells_;  // (row, column) from 1
  // An entry exists only while the cell holds a number that came from a text; SetCell removes the
  // old one at each write.
  std::map<std::pair<int, int>, TNumberShape> shapes_;  // of numbers given as texts
  std::vector<TPicture> pictures_;
  // The last row in use, counted from 1. Cell writes raise it to their row, and pasted pictures
  // move it on by their height.
  int lastRow_ = 0;
};

// The cell range of a sheet ("Cells"), or one cell of it.
class TRange : public TAutoObject {
public:
  // Row 0 stands for the whole range and a row above 0 for one cell; Invoke tells the two apart by
  // this. The shared pointer keeps the sheet alive while a caller holds the range.
  TRange(std::shared_ptr<TWorksheet> sheet, int row = 0, int col = 0) : sheet_(std::move(sheet)), row_(row), col_(col) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    const bool item = Is(name, "_Default") || Is(name, "Item");
    // An indexed write such as Item(2, 3) = v arrives as one call with the arguments row, column
    // and value, and goes to the sheet without making a range for the cell.
    if (item && row_ == 0 && kind == TOleVariant::kPropertySet) {
      sheet_->SetCell(Index(Arg(args, 0, name)), Index(Arg(args, 1, name)), Arg(args, 2, name));
      return TOleVariant();
    }
    if (item && row_ == 0 && kind != TOleVariant::kPropertySet)
      return TOleVariant(std::make_shared<TRange>(sheet_, Index(Arg(args, 0, name)), Index(Arg(args, 1, name))));
    if (row_ > 0 && (Is(name, "Value") || Is(name, "_Default"))) {
      if (kind == TOleVariant::kPropertySet) {
        sheet_->SetCell(row_, col_, Arg(args, 0, name));
        return TOleVariant();
      }
      return sheet_->Cell(row_, col_);
    }
    // What the cell shows: a number in the shape it was written in.
    if (row_ > 0 && Is(name, "Text") && kind == TOleVariant::kPropertyGet) return TOleVariant(sheet_->CellText(row_, col_));
    Unknown(name);
  }

private:
  static int Index(const TOleVariant &v) {
    const int i = v.AsInt();
    // Indices count from 1. Refusing 0 also keeps a cell's range from being taken for the whole
    // range.
    if (i < 1 || i > 1048576) throw EOleError("Index out of range");
    return i;
  }
  std::shared_ptr<TWorksheet> sheet_;
  int row_, col_;
};

template <class T> class TCollection : public TAutoObject {
public:
  std::vector<std::shared_ptr<T>> Items;
  TOleVariant ItemAt(const std::vector<TOleVariant> &args, const std::string &name) {
    const int n = Arg(args, 0, name).AsInt();
    // Automation counts from 1, so Item(1) is Items[0]. The check comes before the subtraction, so
    // 0 and numbers past the end raise.
    if (n < 1 || n > static_cast<int>(Items.size())) throw EOleError("Index out of range");
    return TOleVariant(std::static_pointer_cast<TAutoObject>(Items[n - 1]));
  }
};

class TWorksheets : public TCollection<TWorksheet> {
public:
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    if (Is(name, "Item") && kind != TOleVariant::kPropertySet) return ItemAt(args, name);
    if (Is(name, "Count") && kind == TOleVariant::kPropertyGet) return TOleVariant(static_cast<int>(Items.size()));
    Unknown(name);
  }
};

class TWorkbook : public TOfficeDocument {
public:
  explicit TWorkbook(TOfficeApplication *app) : TOfficeDocument(app), sheets_(std::make_shared<TWorksheets>()) {}
  void AddSheet() {
    // The name comes from the count of sheets: the first is "Sheet1", the next "Sheet2".
    sheets_->Items.push_back(std::make_shared<TWorksheet>(this, "Sheet" + std::to_string(sheets_->Items.size() + 1)));
    MarkChanged();
  }
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &) override {
    if ((Is(name, "Worksheets") || Is(name, "Sheets")) && kind != TOleVariant::kPropertySet)
      return TOleVariant(std::static_pointer_cast<TAutoObject>(sheets_));
    Unknown(name);
  }
  std::string Stem() const override { return "Book"; }
  std::string Extension() const override { return ".xlsx"; }
  bool Save(std::string &error) override {
    // The file is built at the path that ReplaceWith hands in, not at Path() directly, and the
    // result tells it whether the build worked.
    const bool ok = ReplaceWith(Path(), [&](const std::string &tmp) {
      lxw_workbook *wb = workbook_new(tmp.c_str());
      if (!wb) return false;
      bool good = true;
      // After the first sheet that fails, the others are skipped, but the workbook is still closed
      // below, because workbook_close also frees it.
      for (const auto &s : sheets_->Items) good = good && s->Write(wb, error);
      const lxw_error e = workbook_close(wb);
      // A message left by a sheet is kept, since it names the earlier cause.
      if (e != LXW_NO_ERROR && error.empty()) error = lxw_strerror(e);
      return good && e == LXW_NO_ERROR;
    }, error);
    // A failed save leaves the workbook marked as changed, so the next OfficeFlush tries it again.
    if (ok) dirty_ = false;
    return ok;
  }
  // Letter case is ignored, so "sheet1" clashes with "Sheet1". The sheet being renamed is passed
  // as the exception, which lets it keep its name or change only the case.
  bool NameTaken(const std::string &name, const TWorksheet *except) const {
    for (const auto &s : sheets_->Items)
      if (s.get() != except && lxw_strcasecmp(s->Name().c_str(), name.c_str()) == 0) return true;
    return false;
  }
  void MarkChanged() { Changed(); }

private:
  std::shared_ptr<TWorksheets> sheets_;
};

class TWorkbooks : public TCollection<TWorkbook> {
public:
  explicit TWorkbooks(TOfficeApplication *app) : app_(app) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    if (Is(name, "Add") && kind == TOleVariant::kMethod) {
      // -4167 (xlWBATWorksheet) and no template both give one worksheet.
      auto book = std::make_shared<TWorkbook>(app_);
      // A new workbook starts with one sheet, so a caller can take Worksheets.Item(1) at once.
      book->AddSheet();
      Items.push_back(book);
      // Items owns the workbook; the registration holds it weakly and is what lets OfficeFlush
      // find it.
      RegisterOfficeDocument(book);
      return TOleVariant(std::static_pointer_cast<TAutoObject>(book));
    }
    if (Is(name, "Item") && kind != TOleVariant::kPropertySet) return ItemAt(args, name);
    if (Is(name, "Count") && kind == TOleVariant::kPropertyGet) return TOleVariant(static_cast<int>(Items.size()));
    Unknown(name);
  }

private:
  TOfficeApplication *app_;
};

class TExcelApp : public TOfficeApplication {
public:
  TExcelApp() : books_(std::make_shared<TWorkbooks>(this)) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    // InvokeVisible gets the first look at each call. When it returns true, v holds the answer and
    // the names below are not tried.
    if (TOleVariant v; InvokeVisible(kind, name, args, v)) return v;
    if (Is(name, "Workbooks") && kind != TOleVariant::kPropertySet)
      return TOleVariant(std::static_pointer_cast<TAutoObject>(books_));
    Unknown(name);
  }

private:
  std::shared_ptr<TWorkbooks> books_;
};

TOleVariant TWorksheet::Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) {
  if (Is(name, "Name")) {
    if (kind != TOleVariant::kPropertySet) return TOleVariant(name_);
    const std::string n = Arg(args, 0, name).AsString();
    // Checked at the assignment, so a bad or duplicate name raises to the caller who gave it and
    // the old name stays, rather than the save failing later.
    if (n.empty() || n.size() > 31 || n.find_first_of("[]:*?/\\") != std::string::npos || book_->NameTaken(n, this))
      throw EOleError("Unable to set the Name property of the Worksheet class");
    name_ = n;
    book_->MarkChanged();
    return TOleVariant();
  }
  if (Is(name, "Cells") && kind != TOleVariant::kPropertySet)
    return TOleVariant(std::make_shared<TRange>(std::static_pointer_cast<TWorksheet>(shared_from_this())));
  if (Is(name, "Paste") && kind == TOleVariant::kMethod) {
    TPicture p;
    int w = 0, h = 0;
    // Raises before the sheet is touched, so a failed paste moves no rows and marks no change.
    if (!ClipboardPicture(p.png, w, h)) throw EOleError("Paste method of Worksheet class failed");
    // This row is used counting from 0 in Write, which leaves one blank row above the picture.
    // With lastRow_ = 5 and a height of 200 pixels, p.row is 6, which is sheet row 7. Then
    // lastRow_ becomes 5 + 1 + 10 = 16, the last of the picture's ten rows, 7 to 16.
    p.row = lastRow_ + 1;
    lastRow_ += 1 + h / 20;  // rows of about 20 pixels
    pictures_.push_back(std::move(p));
    book_->MarkChanged();
    return TOleVariant();
  }
  Unknown(name);
}

void TWorksheet::SetCell(int row, int col, const TOleVariant &v) {
  // Refused before anything changes, so the cell keeps its old value and shape.
  if (v.IsObject()) throw EOleError("Type mismatch");
  // Any old shape goes first. Otherwise a cell set to "0.50" and later to the number 3 would still
  // show two decimals.
  shapes_.erase({row, col});
  double number = 0;
  TNumberShape shape;
  if (v.IsEmpty()) {
    // An empty value removes the cell, so Write puts nothing there, though the row still counts
    // for lastRow_ below.
    cells_.erase({row, col});
  } else if (v.Type() == TOleVariant::vtString && ExcelNumberText(v.AsString(), number, shape)) {
    // As Excel does: a text that reads as a number becomes a number, shown
    // with the decimals it was written with.
    cells_[{row, col}] = TOleVariant(number);
    // "0.50" is stored as the number 0.5 with 2 decimals, so that CellText and the saved file both
    // show 0.50.
    shapes_[{row, col}] = shape;
  } else {
    // Other texts, booleans and numbers keep their type, which decides the kind of cell that Write
    // makes.
    cells_[{row, col}] = v;
  }
  if (row > lastRow_) lastRow_ = row;
  book_->MarkChanged();
}

bool TWorksheet::Write(lxw_workbook *wb, std::string &error) const {
  lxw_worksheet *ws = workbook_add_worksheet(wb, name_.c_str());
  if (!ws) {
    error = "bad worksheet name " + name_;
    return false;
  }
  // One format of the workbook per number shape ("0.000", "0.0%").
  std::map<TNumberShape, lxw_format *> formats;
  // Gives null for cells with no shape or a general one, and libxlsxwriter then uses Excel's
  // General format.
  auto formatOf = [&](const std::pair<int, int> &rc) -> lxw_format * {
    const auto it = shapes_.find(rc);
    if (it == shapes_.end() || it->second.general) return nullptr;
    // The reference points into the map, so a format made below is kept for the next cell of the
    // same shape. The formats belong to the workbook, and closing it frees them.
    lxw_format *&f = formats[it->second];
    if (!f) {
      // Three decimals give "0.000", one decimal with percent gives "0.0%", and none gives "0".
      // The percent code makes Excel multiply by 100 for display, which fits the stored 0.125 for
      // "12.5%".
      std::string code = "0";
      if (it->second.decimals > 0) code += "." + std::string(static_cast<std::size_t>(it->second.decimals), '0');
      if (it->second.percent) code += "%";
      f = workbook_add_format(wb);
      if (f) format_set_num_format(f, code.c_str());
    }
    return f;
  };
  for (const auto &[rc, v] : cells_) {
    // Cells are kept counting from 1 and libxlsxwriter counts from 0: (1, 1) becomes (0, 0), the
    // cell A1.
    const lxw_row_t r = static_cast<lxw_row_t>(rc.first - 1);
    const lxw_col_t c = static_cast<lxw_col_t>(rc.second - 1);
    lxw_error e = LXW_NO_ERROR;
    switch (v.Type()) {
      case TOleVariant::vtString: e = worksheet_write_string(ws, r, c, v.AsString().c_str(), nullptr); break;
      case TOleVariant::vtBool: e = worksheet_write_boolean(ws, r, c, v.AsBool(), nullptr); break;
      // Integers and both float types end here. Empty values and objects do not occur, because
      // SetCell stores neither.
      default: e = worksheet_write_number(ws, r, c, v.AsDouble(), formatOf(rc)); break;
    }
    if (e != LXW_NO_ERROR) {
      error = lxw_strerror(e);
      return false;
    }
  }
  for (const auto &p : pictures_) {
    // The picture's row is used as it is, with no 1 taken off as for cells, and column 0 puts it
    // at the left edge.
    const lxw_error e = worksheet_insert_image_buffer(ws, static_cast<lxw_row_t>(p.row), 0,
        reinterpret_cast<const unsigned char *>(p.png.data()), p.png.size());
    if (e != LXW_NO_ERROR) {
      error = lxw_strerror(e);
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<TAutoObject> NewExcelApplication() { return std::make_shared<TExcelApp>(); }
