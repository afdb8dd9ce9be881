// Text encoding: strings are UTF-8; texts read from files of the earlier
// Windows program may be CP950 (Big5).
#pragma once

#include <cstddef>
#include <string>

bool IsValidUtf8(const std::string &s);
// CP950 bytes to UTF-8 (undecodable bytes become U+FFFD).
std::string Cp950ToUtf8(const std::string &s);
// UTF-8 to CP950 (characters CP950 lacks become '?').
std::string Utf8ToCp950(const std::string &s);
// A text read from a file: kept when it is valid UTF-8, else taken as CP950.
std::string FileTextToUtf8(const std::string &s);
// The longest prefix of a UTF-8 text that fits in n bytes without cutting a
// character.
std::string CutUtf8(const std::string &s, std::size_t n);
