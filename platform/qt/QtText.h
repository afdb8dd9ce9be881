// Engine texts are UTF-8 std::string; Qt code converts through these two.
#pragma once

#include <QString>
#include <string>

inline QString QStr(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString QStr(const char *s, qsizetype n) { return QString::fromUtf8(s, n); }
inline std::string StdStr(const QString &s) { return s.toUtf8().toStdString(); }
