// Files and paths: the home folder, file-name helpers and the safe-replace
// writer.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The folder that holds what the program keeps beside itself (ORBISK.INI, the
// current table, advice tables, company.txt, splash files): $ORBISK_HOME when
// set, else $XDG_CONFIG_HOME/orbisk, else ~/.config/orbisk. Created on first use.
std::string OrbiskHome();
// A file in the home folder.
std::string HomeFile(const std::string &name);
// The settings file, OrbiskHome()/ORBISK.INI.
std::string SettingsFileName();
// The board libraries' "system.ini", OrbiskHome()/system.ini (never a system file).
std::string SystemIniFileName();

// ChangeFileExt("a.b/c.txt", ".mea") is "a.b/c.mea"; ChangeFileExt("a.b/c",
// ".mea") is "a.b/c.mea". Only the file name is touched, never a dotted folder.
std::string ChangeFileExt(const std::string &path, const std::string &ext);
std::string ExtractFileExt(const std::string &path);   // ".txt" or ""
std::string ExtractFileName(const std::string &path);  // "c.txt"
std::string ExtractFilePath(const std::string &path);  // "a.b/" (with the slash)
bool FileExists(const std::string &path);

// Reads a whole file; false when it cannot be read.
bool ReadFileBytes(const std::string &path, std::string &bytes);

// Safe replace: writes into a temporary file in the same folder and renames it
// over the target only when everything was written and flushed. A failed write
// leaves the old file whole and removes the temporary file.
class TSafeFileWriter {
public:
  explicit TSafeFileWriter(const std::string &path, bool binary = true);
  ~TSafeFileWriter();  // discards what was not committed
  TSafeFileWriter(const TSafeFileWriter &) = delete;
  TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

  bool IsOpen() const;
  std::ostream &stream();
  // Flushes, syncs, closes and renames over the target; false on any failure.
  bool Commit();

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Writes a whole file through TSafeFileWriter.
bool SafeWriteFile(const std::string &path, const std::string &bytes);
bool SafeWriteFile(const std::string &path, const std::function<bool(std::ostream &)> &write);
