/*
 * Looks up texts by id in one of two language tables and fills arguments into messages.
 * LoadMessage takes its text from LoadStr, which picks a table by the current language out of the
 * pair that Tables parses on the first lookup. The language is one atomic value shared by all
 * threads, so a switch acts from the next lookup on and leaves texts already returned as they are.
 */
#include "platform/strtable.h"

#include <atomic>
#include <cstring>

extern const char *const kStrings_zh_TW;
extern const char *const kStrings_en;

namespace {

std::string Unescape(const char *p, const char *end) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - p));
  for (; p < end; ++p) {
    // A backslash at the very end has nothing to escape and is copied like a plain character.
    if (*p != '\\' || p + 1 == end) {
      out += *p;
      continue;
    }
    switch (p[1]) {
      case 'n': out += '\n'; ++p; break;
      case 't': out += '\t'; ++p; break;
      case '\\': out += '\\'; ++p; break;
      default: out += '\\'; break;  // not an escape: kept as it stands
    }
  }
  return out;
}

struct TTables {
  std::map<int, std::string> zh, en;
};

const TTables &Tables() {
  static const TTables tables = [] {
    TTables t;
    t.zh = ParseStringTable(kStrings_zh_TW);
    t.en = ParseStringTable(kStrings_en);
    return t;
  }();  // built once, thread-safe
  return tables;
}

std::atomic<int> g_language{lgChinese};

}  // namespace

std::map<int, std::string> ParseStringTable(const char *text) {
  std::map<int, std::string> table;
  if (!text) return table;
  const char *p = text;
  while (*p) {
    const char *eol = std::strchr(p, '\n');
    const char *next = eol ? eol + 1 : p + std::strlen(p);
    const char *end = eol ? eol : next;
    if (end > p && end[-1] == '\r') --end;

    if (p < end && *p != '#') {
      const char *q = p;
      // The limit in the loop stops the id at nine digits, at most 999999999, so it fits an int.
      // With a longer run of digits q still stands on a digit, the tab test fails and the line is
      // skipped.
      long id = 0;
      while (q < end && *q >= '0' && *q <= '9' && id < 100000000) id = id * 10 + (*q++ - '0');
      if (q > p && q < end && *q == '\t')
        table.emplace(static_cast<int>(id), Unescape(q + 1, end));
    }
    p = next;
  }
  return table;
}

std::string LoadStr(int id) {
  const TTables &t = Tables();
  const auto &table = GetLanguage() == lgEnglish ? t.en : t.zh;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

tagLanguage GetLanguage() { return static_cast<tagLanguage>(g_language.load()); }

void SetLanguage(tagLanguage lang) { g_language.store(lang); }

std::string LoadMessage(int id, const std::vector<std::string> &args) {
  const std::string text = LoadStr(id);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
      // A mark with no argument left is dropped from the result. Inserted arguments are not
      // scanned again, so a "%s" inside one stays as text.
      if (next < args.size()) out += args[next++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
