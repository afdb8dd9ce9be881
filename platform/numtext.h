// Number texts as the class library writes and reads them. Every routine works
// in the C locale whatever the desktop's locale is.
#pragma once

#include <cstdarg>
#include <string>

// FormatFloat with a picture: '0' digit always shown, '#' digit shown when
// significant, '.' decimal point, ',' thousands separator, 'E+'/'E-'/'e+'/'e-'
// scientific, ';' separates the positive, negative and zero sections, quoted
// text copied. Rounds half away from zero. FormatFloat("##0.0000", 1.5) is
// "1.5000", FormatFloat("##0.", 0.4) is "0."; a value that rounds to zero is
// written without its sign (-0.00004 with "##0.0000" gives "0.0000").
std::string FormatFloat(const std::string &picture, double value);

// FloatToStr: general format with 15 significant digits ("1.5", "0.1",
// "1E15", "1.23456789012346E-5").
std::string FloatToStr(double value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// FloatToStrF(value, format, precision, digits) as the class library.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// StrToFloat: leading and trailing blanks allowed, '.' decimal point, optional
// exponent. Returns false (and leaves value unchanged) when the text is not a
// number; never throws.
bool TryStrToFloat(const std::string &text, double &value);
// As TryStrToFloat, answering def when the text is not a number.
double StrToFloatDef(const std::string &text, double def);
bool TryStrToInt(const std::string &text, int &value);
int StrToIntDef(const std::string &text, int def);
std::string IntToStr(long long value);

// printf-style formatting into a std::string, in the C locale.
std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// sscanf in the C locale; returns what sscanf returns.
int Scan(const char *text, const char *fmt, ...) __attribute__((format(scanf, 2, 3)));
// The same with the arguments as a va_list (for callers with their own
// printf/scanf-style entry points).
std::string VFormat(const char *fmt, va_list args) __attribute__((format(printf, 1, 0)));
int VScan(const char *text, const char *fmt, va_list args) __attribute__((format(scanf, 2, 0)));
