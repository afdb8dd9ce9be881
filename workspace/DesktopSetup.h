// The main window's keys of the [Desktop] section and the rules around the
// settings file: where the calibration table, elements and part program named
// by the settings go (only plain file names, in the settings file's folder),
// which pages the stored page numbers select, how a damaged settings file is
// told from a good one, and the private temporary folder of the language
// switch. No window is needed for any of it.
#pragma once

#include <string>

class TIniFile;

struct TDesktopSetup {
  int MinInputNoCircle = 3;
  int MinInputNoArc = 3;
  int MinInputNoLine = 3;
  int MinInputNoSphere = 4;
  int MinInputNoPlane = 3;
  std::string TableName[5];
  std::string ProgramName = "Veltrix 2.5D";
  bool DrawBackImg = false;
  int ActivePageLeft = 0;   // as stored
  int ActivePageRight = 0;  // as stored
  bool IsUseSetupPasswd = true;
};

// Reads the keys; IsUseSetupPasswd keeps the value held in s when missing.
void ReadDesktopSetup(const TIniFile &ini, TDesktopSetup &s);
// Writes ActivePageLeft, ActivePageRight, DrawBackImg, the five least numbers
// and the five table names in the order of the program; ProgramName,
// IsUseSetupPasswd and the three file keys are never written. False when the
// file could not be written.
bool WriteDesktopSetup(TIniFile &ini, const TDesktopSetup &s);

// Page index of the left pages (0 measuring, 1 video) and of the right pages
// (0 result, 1 macro, 2 overview) for a stored value.
int LeftPageOfSetting(int value);
int RightPageOfSetting(int value);

// True for a plain file name: not empty, no folder separator, not "." or "..".
bool IsPlainFileName(const std::string &name);
// The file that [Desktop] key (Table, Object or AutoMea) names for the
// settings file: its folder followed by the key's value when that is a plain
// file name, else by the settings file's own name with ext (".scn", ".mea",
// ".aut"). An existing file whose name differs only in case is taken.
std::string DesktopFileOfKey(const TIniFile &ini, const std::string &settingsFile,
                             const char *key, const char *ext);
// An existing file in folder whose name equals name without regard to case
// (the exact name first); folder + name when there is none.
std::string FindFileNoCase(const std::string &folder, const std::string &name);

// The state of a settings file read whole.
enum tagSettingsState { ssGood, ssMissing, ssEmpty, ssDamaged, ssUnreadable };
// ssDamaged: the text holds control bytes (other than tab, CR, LF) or no
// section line at all. ssUnreadable: the file is there but its permissions
// keep it from being read.
tagSettingsState SettingsTextState(const std::string &bytes);
tagSettingsState SettingsFileState(const std::string &path);

// Whether settings can be written to path: it is a file or not there, and
// its folder takes a new file (saving writes one beside it and renames it
// over). False with the reason (the system's text) when not.
bool SettingsWritable(const std::string &path, std::string &reason);

// A new folder only the user can enter ("" when none could be made) and its
// removal with everything in it.
std::string MakePrivateTempDir();
void RemoveTempDir(const std::string &dir);
