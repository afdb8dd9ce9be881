// String table: the system's texts by id (9100-9899), one table per language,
// built into the program from resources/strings. A missing id gives "".
#pragma once

#include <map>
#include <string>
#include <vector>

enum tagLanguage { lgChinese, lgEnglish };

std::string LoadStr(int id);
// The text of an id with its "%s" and "%d" marks replaced by the arguments in
// order; the text is never used as a printf format.
std::string LoadMessage(int id, const std::vector<std::string> &args);
tagLanguage GetLanguage();
void SetLanguage(tagLanguage lang);

// Parses one table: lines "id<TAB>text", lines starting with '#' are
// comments, \n \t \\ are escapes in the text. Lines that do not have this
// form are skipped; the first line of an id counts.
std::map<int, std::string> ParseStringTable(const char *text);
