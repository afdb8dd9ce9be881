// INI files with the Windows profile semantics: sections and keys compare
// without regard to case, keys may hold spaces ("CirRate 0", "NewM(0,12)"),
// values are the text after the first '=' with blanks trimmed, a missing key or
// a bad number reads as the default, Bool is written as 1 and 0 and read as
// "not 0", every write reaches the file at once (through the safe-replace
// writer). CR LF and LF files read alike; a file that is not UTF-8 is read as
// CP950. Keys and sections keep the order of the file; new ones go at the end.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class TIniFile {
public:
  explicit TIniFile(const std::string &fileName);
  ~TIniFile();
  TIniFile(const TIniFile &) = delete;
  TIniFile &operator=(const TIniFile &) = delete;

  const std::string &FileName() const;

  std::string ReadString(const std::string &section, const std::string &key,
                         const std::string &def) const;
  int ReadInteger(const std::string &section, const std::string &key, int def) const;
  bool ReadBool(const std::string &section, const std::string &key, bool def) const;
  double ReadFloat(const std::string &section, const std::string &key, double def) const;

  // Each write returns false when the file could not be written (the value is
  // kept in memory all the same).
  bool WriteString(const std::string &section, const std::string &key, const std::string &value);
  bool WriteInteger(const std::string &section, const std::string &key, int value);
  bool WriteBool(const std::string &section, const std::string &key, bool value);
  // Written with 15 significant digits, '.' as the decimal point.
  bool WriteFloat(const std::string &section, const std::string &key, double value);

  // True when the section holds a key (a bare "[name]" line does not count).
  bool SectionExists(const std::string &section) const;
  bool ValueExists(const std::string &section, const std::string &key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(const std::string &section) const;  // key names
  bool EraseSection(const std::string &section);
  bool DeleteKey(const std::string &section, const std::string &key);

  // Holds writes in memory until the matching EndUpdate, which writes once
  // (for saving many keys). Nests.
  void BeginUpdate();
  bool EndUpdate();

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
