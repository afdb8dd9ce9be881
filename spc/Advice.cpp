/*
 * Grades a value by a table of ranges, each with a grade and an advice text. The constructors of
 * the concrete tables set a title and call Open, which parses the table's file with LoadText or,
 * when it cannot be read, adds the built-in rows with MakeDefault. Lookup then searches the rows
 * in order. THlpExpert owns one table of each kind, and its Load replaces all four, which ends the
 * life of references into the old ones.
 */
#include "spc/Advice.h"

#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/numtext.h"
#include "platform/strtable.h"
#include "platform/textcodec.h"

namespace {

constexpr std::size_t kTextChars = 255;  // longest title, grade or advice
constexpr std::size_t kCountChars = 19;  // longest count line

// The first n characters (code points) of a UTF-8 text.
std::string CutChars(std::string_view s, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; other bytes start one. The cut waits for
    // the start of character n + 1, so the last character kept has all its bytes.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return std::string(s.substr(0, i));
      ++chars;
    }
  }
  return std::string(s);
}

// The line at p (ended by LF or CR LF, its end dropped); p moves past it.
std::string_view NextLine(std::string_view text, std::size_t &p) {
  std::size_t end = text.find('\n', p);
  if (end == std::string_view::npos) end = text.size();
  std::size_t stop = end;
  // The test against p keeps an empty line from looking at the byte before its own start.
  if (stop > p && text[stop - 1] == '\r') --stop;
  const std::string_view line = text.substr(p, stop - p);
  // Without a final LF p stops at the end of the text, which is what ends the loops of the
  // callers.
  p = end < text.size() ? end + 1 : end;
  return line;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool IsBlankLine(std::string_view s) {
  for (char c : s)
    if (!IsBlank(c)) return false;
  return true;
}

void SkipBlanks(std::string_view s, std::size_t &p) {
  while (p < s.size() && IsBlank(s[p])) ++p;
}

// One separator character (a whole code point) after blanks.
bool ReadSeparator(std::string_view s, std::size_t &p) {
  // Which character stands here is not checked: "(0;1)A:x" reads the same as "[0,1]A:x".
  SkipBlanks(s, p);
  if (p >= s.size()) return false;
  ++p;
  while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  return true;
}

// A float after blanks, in the C locale's form.
bool ReadFloat(std::string_view s, std::size_t &p, float &v) {
  SkipBlanks(s, p);
  std::size_t q = p;
  // from_chars does not take a leading plus sign, so it is stepped over first.
  if (q < s.size() && s[q] == '+') ++q;
  const char *first = s.data() + q;
  const char *last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr == first) return false;
  // p moves only when a number was read.
  p = static_cast<std::size_t>(ptr - s.data());
  return true;
}

// "[" lo "," hi "]" grade ":" advice. False for a row that cannot be read or
// has an empty grade; texts only when row is given.
bool ParseRow(std::string_view line, TValMsg *row) {
  std::size_t p = 0;
  float lo = 0, hi = 0;
  if (!ReadSeparator(line, p) || !ReadFloat(line, p, lo) || !ReadSeparator(line, p) ||
      !ReadFloat(line, p, hi) || !ReadSeparator(line, p))
    return false;
  const std::size_t colon = line.find(':', p);
  // The first colon after the range ends the grade; later colons belong to the advice.
  if (colon == std::string_view::npos || colon == p) return false;
  if (row)
    *row = TValMsg(lo, hi, TIDMsg{CutChars(line.substr(p, colon - p), kTextChars),
                                  CutChars(line.substr(colon + 1), kTextChars)});
  return true;
}

// A text written on one line.
std::string OneLine(std::string s) {
  // A line end inside a text would split its row in two when the file is read back, and the row
  // count would no longer fit.
  for (char &c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

std::string AdviceFilePath(const std::string &fileName) {
  return fileName.find('/') == std::string::npos ? HomeFile(fileName) : fileName;
}

// Does not call Open: inside this constructor a virtual call would reach TValTab::MakeDefault,
// which adds no rows. Each derived constructor calls it once its own MakeDefault is in force.
TValTab::TValTab(const std::string &fileName) : TValMsgs(5, 0, 5, 0), FileName(fileName) {}

TValTab::~TValTab() = default;

int TValTab::MakeDefault() { return 0; }

TIDMsg TValTab::Lookup(float v) {
  for (int i = 0; i < GetCount(); ++i) {
    const TValMsg &row = *At(i);
    // Both ends belong to the range, so a value on a shared bound goes to the earlier row: in the
    // built-in Cp table 1.33 is graded A, not B. The order of the rows therefore matters. NaN
    // matches no row.
    if (row.Range.lo <= v && v <= row.Range.hi) return TIDMsg{row.Grade, row.Advice};
  }
  return TIDMsg{};
}

bool TValTab::Save(const char *fileName) {
  const std::string path = AdviceFilePath(fileName ? std::string(fileName) : FileName);
  // The count line must equal the number of rows written, as LoadText reads no further than it
  // says.
  std::string out = OneLine(Title) + "\r\n" + IntToStr(GetCount()) + "\r\n";
  for (int i = 0; i < GetCount(); ++i) {
    const TValMsg &row = *At(i);
    out += "[" + Format("%g", static_cast<double>(row.Range.lo)) + "," +
           Format("%g", static_cast<double>(row.Range.hi)) + "]" + OneLine(row.Grade) + ":" +
           OneLine(row.Advice) + "\r\n";
  }
  return SafeWriteFile(path, out);
}

bool TValTab::Load(std::istream &in) {
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadText(bytes);
}

bool TValTab::LoadText(const std::string &bytes) {
  std::string converted;
  if (!IsValidUtf8(bytes)) converted = Cp950ToUtf8(bytes);
  // Only a view: bytes and converted must stay unchanged until the last row is parsed.
  const std::string_view text = converted.empty() ? std::string_view(bytes) : converted;
  Clear();
  std::size_t p = 0;
  Title = p < text.size() ? CutChars(NextLine(text, p), kTextChars) : std::string();
  long count = 0;
  if (p < text.size()) {
    // A line that does not start with a number gives 0, and the table then has a title but no
    // rows.
    count = std::strtol(std::string(NextLine(text, p).substr(0, kCountChars)).c_str(), nullptr, 10);
    if (count < 0) count = 0;
  }
  // Exactly count rows, as far as the file holds them; blank lines between
  // rows do not count. A first pass counts the rows kept, so that the table
  // is sized once.
  auto rows = [&](auto each) {
    // Each pass starts again at p, the first line after the count, so both see the same lines. A
    // row that cannot be parsed still uses up one of the count: 3 announced rows with one
    // unreadable give a table of 2.
    std::size_t q = p;
    for (long k = 0; k < count; ++k) {
      bool found = false;
      std::string_view line;
      while (!found && q < text.size()) found = !IsBlankLine(line = NextLine(text, q));
      if (!found) break;
      each(line);
    }
  };
  int kept = 0;
  rows([&](std::string_view line) { kept += ParseRow(line, nullptr) ? 1 : 0; });
  Reserve(kept);
  rows([&](std::string_view line) {
    TValMsg row;
    if (ParseRow(line, &row)) AddMoved(std::move(row));
  });
  return true;
}

void TValTab::Open() {
  std::string bytes;
  // A file that can be read wins even when none of its rows parse; the table is then empty and
  // Lookup returns empty texts.
  if (ReadFileBytes(AdviceFilePath(FileName), bytes))
    LoadText(bytes);
  else
    MakeDefault();
}

void TValTab::AddRow(float lo, float hi, const char *grade, int adviceId) {
  // The advice is fetched in the language set now and stored in the row, so a language switch
  // shows only after the table is built again.
  Add(TValMsg(lo, hi, TIDMsg{grade, LoadStr(adviceId)}));
}

TCaHlp::TCaHlp(const std::string &fileName) : TValTab(fileName) {
  // Set before Open, because the first line of a file replaces it; it remains only with the
  // built-in rows.
  Title = LoadStr(9750);
  Open();
}

int TCaHlp::MakeDefault() {
  // 1e20 stands for an open end. GetCaGrade and GetCaAdvice look up the absolute value of Ca, so
  // from them this row catches just an exact 0, ahead of the A row that also starts at 0.
  AddRow(-1e20f, 0.0f, "A+", 9101);
  AddRow(0.0f, 0.125f, "A", 9100);
  AddRow(0.125f, 0.25f, "B", 9102);
  AddRow(0.25f, 0.5f, "C", 9103);
  AddRow(0.5f, 1e20f, "D", 9104);
  return 1;
}

TCpHlp::TCpHlp(const std::string &fileName) : TValTab(fileName) {
  Title = LoadStr(9751);
  Open();
}

int TCpHlp::MakeDefault() {
  AddRow(1.67f, 1e20f, "A+", 9201);
  AddRow(1.33f, 1.67f, "A", 9200);
  AddRow(1.0f, 1.33f, "B", 9202);
  AddRow(0.67f, 1.0f, "C", 9203);
  AddRow(-1e20f, 0.67f, "D", 9204);
  return 1;
}

// The base constructor has already run Open with the rows of TCpHlp, so setting the title here
// replaces the one from the file or from the base class.
TCpkHlp::TCpkHlp(const std::string &fileName) : TCpHlp(fileName) { Title = LoadStr(9753); }

TCpPHlp::TCpPHlp(const std::string &fileName) : TValTab(fileName) {
  Title = LoadStr(9752);
  Open();
}

int TCpPHlp::MakeDefault() {
  static const struct {
    float lo, hi;
  } kRanges[] = {{2.0f, 1e20f}, {1.76f, 2.0f}, {1.73f, 1.76f}, {1.7f, 1.73f}, {1.66f, 1.7f},
                 {1.63f, 1.66f}, {1.6f, 1.63f}, {1.58f, 1.6f}, {1.46f, 1.58f}, {1.33f, 1.46f},
                 {1.0f, 1.33f}, {0.67f, 1.0f}, {-1e20f, 0.67f}};
  // The grade is the position in kRanges and also selects the text, so moving or inserting a range
  // shifts both. A value of 1.5 lies in the ninth range and gets grade 9 with text 9309.
  int grade = 1;
  for (const auto &r : kRanges) {
    AddRow(r.lo, r.hi, IntToStr(grade).c_str(), 9300 + grade);
    ++grade;
  }
  return 1;
}

int THlpExpert::Load() {
  // All four old tables go before the first new one is built, so no reference to a table may be
  // held across this call.
  CaHlp.reset();
  CpHlp.reset();
  CpkHlp.reset();
  CpPHlp.reset();
  CaHlp = std::make_unique<TCaHlp>("Ca.txt");
  CpHlp = std::make_unique<TCpHlp>("Cp.txt");
  CpkHlp = std::make_unique<TCpkHlp>("Cpk.txt");
  CpPHlp = std::make_unique<TCpPHlp>("CpP.txt");
  return 1;
}

THlpExpert &HlpExpert() {
  // Made on the first call with four empty pointers; the tables themselves come with Load.
  static THlpExpert expert;
  return expert;
}
