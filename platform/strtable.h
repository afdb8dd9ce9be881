// String table: the system's texts by id (9100-9899), one table per language,
// built into the program from resources/strings. A missing id gives "".
#pragma once

#include <string>

enum tagLanguage { lgChinese, lgEnglish };

std::string LoadStr(int id);
tagLanguage GetLanguage();
void SetLanguage(tagLanguage lang);
