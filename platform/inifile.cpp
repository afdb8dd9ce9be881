#include "platform/inifile.h"

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/numtext.h"
#include "platform/textcodec.h"

namespace {

enum tagLineKind { lkOther, lkSection, lkKey };

struct TLine {
  std::string raw;   // the line as it stands in the file, without its end
  tagLineKind kind = lkOther;
  std::string name;  // section or key name, trimmed
  std::string lower; // name in lower case, for lookups
  std::string value; // value of a key, trimmed, quotes removed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string &s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Case folding as the profile functions do for the names in these files
// (ASCII letters; other bytes compare as they are).
std::string Lower(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A line break inside a name or value would make a new line of the file.
std::string OneLine(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

// Names are looked up by this form of them: a line break in a name counts as
// a blank, as it is written, whether the name comes from the file or a caller.
std::string NameKey(const std::string &s) { return Lower(Trim(OneLine(s))); }

void Classify(TLine &l, bool inSection) {
  l.kind = lkOther;
  const std::string t = Trim(l.raw);
  if (t.empty() || t[0] == ';') return;
  if (t[0] == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string::npos) return;
    l.kind = lkSection;
    l.name = Trim(OneLine(t.substr(1, close - 1)));
    l.lower = NameKey(l.name);
    return;
  }
  if (!inSection) return;
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return;
  l.kind = lkKey;
  l.name = Trim(OneLine(t.substr(0, eq)));
  l.lower = NameKey(l.name);
  // A line break in a value counts as a blank too, as it is written.
  l.value = Trim(OneLine(t.substr(eq + 1)));
  // As the profile functions read it: one pair of quotes around the value
  // is taken away.
  if (l.value.size() >= 2 && (l.value.front() == '"' || l.value.front() == '\'') &&
      l.value.back() == l.value.front())
    l.value = l.value.substr(1, l.value.size() - 2);
}

constexpr const char *kBom = "\xEF\xBB\xBF";

struct TStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const TStamp &o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
  }
};

TStamp StampOf(const std::string &path) {
  TStamp s;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace

// The file is read again whenever it changed on disk since it was read or
// written here, so two TIniFile objects on one file see each other's writes,
// as with the profile functions.
struct TIniFile::Impl {
  std::string fileName;
  std::vector<TLine> lines;
  TStamp stamp;
  bool loaded = false;
  int updateDepth = 0;
  bool dirty = false;
  bool bom = false;  // the file begins with one, written back with it

  void Load() {
    lines.clear();
    stamp = StampOf(fileName);
    loaded = true;
    bom = false;
    std::string bytes;
    if (!stamp.exists || !ReadFileBytes(fileName, bytes)) return;
    bom = bytes.compare(0, 3, kBom) == 0;
    if (bom) bytes.erase(0, 3);
    const std::string text = FileTextToUtf8(bytes);
    std::size_t p = 0;
    bool inSection = false;
    while (p < text.size()) {
      std::size_t eol = text.find('\n', p);
      if (eol == std::string::npos) eol = text.size();
      TLine l;
      l.raw = text.substr(p, eol - p);
      if (!l.raw.empty() && l.raw.back() == '\r') l.raw.pop_back();
      Classify(l, inSection);
      if (l.kind == lkSection) inSection = true;
      lines.push_back(std::move(l));
      p = eol + 1;
    }
  }

  void Sync() {
    if (updateDepth > 0 && loaded) return;
    if (!loaded || !(StampOf(fileName) == stamp)) Load();
  }

  bool Save() {
    if (updateDepth > 0) {
      dirty = true;
      return true;
    }
    std::string out = bom ? kBom : "";
    for (const TLine &l : lines) {
      out += l.raw;
      out += "\r\n";
    }
    const bool ok = SafeWriteFile(fileName, out);
    if (ok) {
      stamp = StampOf(fileName);
      dirty = false;
    } else {
      dirty = true;
    }
    return ok;
  }

  // Lines [begin, end) of every occurrence of a section, header included.
  template <class F>
  void ForEachSection(const std::string &lsec, F f) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind != lkSection || lines[i].lower != lsec) continue;
      std::size_t j = i + 1;
      while (j < lines.size() && lines[j].kind != lkSection) ++j;
      f(i, j);
      i = j - 1;
    }
  }

  // Index of the first key line of a section, or npos.
  std::size_t FindKey(const std::string &section, const std::string &key) const {
    const std::string lsec = NameKey(section), lkey = NameKey(key);
    std::size_t found = std::string::npos;
    ForEachSection(lsec, [&](std::size_t b, std::size_t e) {
      for (std::size_t k = b + 1; k < e && found == std::string::npos; ++k)
        if (lines[k].kind == lkKey && lines[k].lower == lkey) found = k;
    });
    return found;
  }

  const std::string *Value(const std::string &section, const std::string &key) {
    Sync();
    const std::size_t k = FindKey(section, key);
    return k == std::string::npos ? nullptr : &lines[k].value;
  }
};

TIniFile::TIniFile(const std::string &fileName) : d(new Impl) { d->fileName = fileName; }

TIniFile::~TIniFile() {
  if (d->updateDepth > 0 && d->dirty) {
    d->updateDepth = 0;
    d->Save();
  }
}

const std::string &TIniFile::FileName() const { return d->fileName; }

std::string TIniFile::ReadString(const std::string &section, const std::string &key,
                                 const std::string &def) const {
  const std::string *v = d->Value(section, key);
  return v ? *v : def;
}

int TIniFile::ReadInteger(const std::string &section, const std::string &key, int def) const {
  const std::string *v = d->Value(section, key);
  return v ? StrToIntDef(*v, def) : def;
}

bool TIniFile::ReadBool(const std::string &section, const std::string &key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string &section, const std::string &key, double def) const {
  const std::string *v = d->Value(section, key);
  return v ? StrToFloatDef(*v, def) : def;
}

namespace {
// A value that reading would change (blanks at an end, or a pair of quotes
// around it) is written inside one more pair of quotes.
std::string StoredValue(const std::string &v) {
  const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  return quoted || Trim(v) != v ? "\"" + v + "\"" : v;
}
}  // namespace

bool TIniFile::WriteString(const std::string &section, const std::string &key, const std::string &value) {
  d->Sync();
  const std::string sec = Trim(OneLine(section));
  const std::string name = Trim(OneLine(key));
  const std::string val = StoredValue(OneLine(value));
  auto &lines = d->lines;
  const std::size_t k = d->FindKey(sec, name);
  if (k != std::string::npos) {
    // Keep the spelling of the key as the file has it.
    lines[k].raw = lines[k].name + "=" + val;
    Classify(lines[k], true);
    return d->Save();
  }
  TLine l;
  l.raw = name + "=" + val;
  Classify(l, true);
  // New keys go after the last line of the section's first occurrence that is
  // not blank.
  std::size_t at = std::string::npos;
  bool done = false;
  d->ForEachSection(Lower(sec), [&](std::size_t b, std::size_t e) {
    if (done) return;
    done = true;
    at = b + 1;
    for (std::size_t j = b + 1; j < e; ++j)
      if (!Trim(lines[j].raw).empty()) at = j + 1;
  });
  if (at != std::string::npos) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
  } else {
    if (!lines.empty() && !Trim(lines.back().raw).empty()) lines.push_back(TLine{});
    TLine h;
    h.raw = "[" + sec + "]";
    Classify(h, false);
    lines.push_back(std::move(h));
    lines.push_back(std::move(l));
  }
  return d->Save();
}

bool TIniFile::WriteInteger(const std::string &section, const std::string &key, int value) {
  return WriteString(section, key, IntToStr(value));
}

bool TIniFile::WriteBool(const std::string &section, const std::string &key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::WriteFloat(const std::string &section, const std::string &key, double value) {
  return WriteString(section, key, FloatToStr(value));
}

// As the class library has it, a section exists when it holds a key.
bool TIniFile::SectionExists(const std::string &section) const {
  return !ReadSection(section).empty();
}

bool TIniFile::ValueExists(const std::string &section, const std::string &key) const {
  return d->Value(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  d->Sync();
  std::vector<std::string> names;
  std::vector<std::string> seen;
  for (const TLine &l : d->lines) {
    if (l.kind != lkSection) continue;
    bool dup = false;
    for (const auto &s : seen) dup = dup || s == l.lower;
    if (dup) continue;
    seen.push_back(l.lower);
    names.push_back(l.name);
  }
  return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string &section) const {
  d->Sync();
  std::vector<std::string> keys;
  std::map<std::string, bool> seen;
  d->ForEachSection(NameKey(section), [&](std::size_t b, std::size_t e) {
    for (std::size_t k = b + 1; k < e; ++k) {
      const TLine &l = d->lines[k];
      if (l.kind == lkKey && seen.emplace(l.lower, true).second) keys.push_back(l.name);
    }
  });
  return keys;
}

bool TIniFile::EraseSection(const std::string &section) {
  d->Sync();
  auto &lines = d->lines;
  const std::string lsec = NameKey(section);
  bool any = false;
  for (std::size_t i = 0; i < lines.size();) {
    if (lines[i].kind != lkSection || lines[i].lower != lsec) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < lines.size() && lines[j].kind != lkSection) ++j;
    // Blank lines before the next section stay as separators.
    std::size_t stop = j;
    while (stop > i + 1 && Trim(lines[stop - 1].raw).empty()) --stop;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(stop));
    any = true;
  }
  return any ? d->Save() : true;
}

bool TIniFile::DeleteKey(const std::string &section, const std::string &key) {
  d->Sync();
  auto &lines = d->lines;
  const std::string lkey = NameKey(key);
  std::vector<std::size_t> doomed;
  d->ForEachSection(NameKey(section), [&](std::size_t b, std::size_t e) {
    for (std::size_t k = b + 1; k < e; ++k)
      if (lines[k].kind == lkKey && lines[k].lower == lkey) doomed.push_back(k);
  });
  if (doomed.empty()) return true;
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*it));
  return d->Save();
}

void TIniFile::BeginUpdate() {
  d->Sync();
  ++d->updateDepth;
}

bool TIniFile::EndUpdate() {
  if (d->updateDepth == 0) return true;
  if (--d->updateDepth > 0) return true;
  if (!d->dirty) return true;
  return d->Save();
}
