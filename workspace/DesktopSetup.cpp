/*
 * Reads and writes the [Desktop] keys of an ini file, finds the files those keys name, and grades
 * a settings file by its bytes. DesktopFileOfKey passes a key's value through IsPlainFileName and
 * then FindFileNoCase, so the result stays in the settings file's folder. SettingsFileState looks
 * at existence and permission before SettingsTextState judges the bytes. Page numbers are read as
 * stored and mapped to a valid page only when written.
 */
#include "workspace/DesktopSetup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <sstream>
#include <strings.h>

#include "platform/files.h"
#include "platform/inifile.h"

namespace {
const char kDesktop[] = "Desktop";
}

void ReadDesktopSetup(const TIniFile &ini, TDesktopSetup &s) {
  s.MinInputNoCircle = ini.ReadInteger(kDesktop, "MinInputNoCircle", 3);
  s.MinInputNoArc = ini.ReadInteger(kDesktop, "MinInputNoArc", 3);
  s.MinInputNoLine = ini.ReadInteger(kDesktop, "MinInputNoLine", 3);
  s.MinInputNoSphere = ini.ReadInteger(kDesktop, "MinInputNoSphere", 4);
  s.MinInputNoPlane = ini.ReadInteger(kDesktop, "MinInputNoPlane", 3);
  for (int i = 0; i < 5; ++i)
    s.TableName[i] = ini.ReadString(kDesktop, "TableName" + std::to_string(i + 1), "");
  s.ProgramName = ini.ReadString(kDesktop, "ProgramName", "Veltrix 2.5D");
  s.DrawBackImg = ini.ReadBool(kDesktop, "DrawBackImg", false);
  s.ActivePageLeft = ini.ReadInteger(kDesktop, "ActivePageLeft", 0);
  s.ActivePageRight = ini.ReadInteger(kDesktop, "ActivePageRight", 0);
  s.IsUseSetupPasswd = ini.ReadBool(kDesktop, "IsUseSetupPasswd", s.IsUseSetupPasswd);
}

bool WriteDesktopSetup(TIniFile &ini, const TDesktopSetup &s) {
  // The single writes report nothing here; EndUpdate gives the one result the caller gets.
  ini.BeginUpdate();
  ini.WriteInteger(kDesktop, "ActivePageLeft", LeftPageOfSetting(s.ActivePageLeft));
  ini.WriteInteger(kDesktop, "ActivePageRight", RightPageOfSetting(s.ActivePageRight));
  ini.WriteBool(kDesktop, "DrawBackImg", s.DrawBackImg);
  ini.WriteInteger(kDesktop, "MinInputNoCircle", s.MinInputNoCircle);
  ini.WriteInteger(kDesktop, "MinInputNoArc", s.MinInputNoArc);
  ini.WriteInteger(kDesktop, "MinInputNoLine", s.MinInputNoLine);
  ini.WriteInteger(kDesktop, "MinInputNoSphere", s.MinInputNoSphere);
  for (int i = 0; i < 5; ++i)
    ini.WriteString(kDesktop, "TableName" + std::to_string(i + 1), s.TableName[i]);
  ini.WriteInteger(kDesktop, "MinInputNoPlane", s.MinInputNoPlane);
  return ini.EndUpdate();
}

int LeftPageOfSetting(int value) { return value == 1 ? 1 : 0; }

// Negative numbers go to the last page too: -1 and 9 both give 2, while LeftPageOfSetting sends
// both to 0.
int RightPageOfSetting(int value) { return value == 0 || value == 1 ? value : 2; }

bool IsPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both separators are refused on every platform. A NUL is refused because c_str() would end the
  // name there and another file would be opened.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string FindFileNoCase(const std::string &folder, const std::string &name) {
  const std::string exact = folder + name;
  if (FileExists(exact)) return exact;
  if (DIR *d = opendir(folder.empty() ? "." : folder.c_str())) {
    std::string found;
    while (dirent *e = readdir(d)) {
      // The first match in directory order wins, and readdir promises no order, so which of two
      // names differing only in case is taken is open unless one is exact.
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        found = folder + e->d_name;
        break;
      }
    }
    closedir(d);
    if (!found.empty()) return found;
  }
  return exact;
}

std::string DesktopFileOfKey(const TIniFile &ini, const std::string &settingsFile,
                             const char *key, const char *ext) {
  const std::string folder = ExtractFilePath(settingsFile);
  const std::string def = ChangeFileExt(ExtractFileName(settingsFile), ext);
  // With settings file main.ini and ext ".scn", a missing key, an empty value or "../x.scn" all
  // end at main.scn.
  std::string value = ini.ReadString(kDesktop, key, def);
  if (!IsPlainFileName(value)) value = def;
  return FindFileNoCase(folder, value);
}

tagSettingsState SettingsTextState(const std::string &bytes) {
  bool blank = true, section = false, lineStart = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up (UTF-8 or code page text) do not turn negative and
    // count as control bytes below 0x20.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return ssDamaged;
    if (c == '\n') {
      lineStart = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    // A byte order mark counts only at offset 0. Two bytes are skipped here and the third by the
    // loop; lineStart stays true, so a '[' right after it still opens a section.
    if (i == 0 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      i += 2;
      continue;
    }
    blank = false;
    // Blanks do not clear lineStart: "  [Desktop]" is a section line, "a=[x]" is not.
    if (lineStart && c == '[') section = true;
    lineStart = false;
  }
  if (blank) return ssEmpty;
  return section ? ssGood : ssDamaged;
}

tagSettingsState SettingsFileState(const std::string &path) {
  if (!FileExists(path)) return ssMissing;
  // Only a refused permission gives ssUnreadable; any other read failure ends as ssDamaged below.
  if (access(path.c_str(), R_OK) != 0 && errno == EACCES) return ssUnreadable;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return ssDamaged;
  return SettingsTextState(bytes);
}

bool SettingsWritable(const std::string &path, std::string &reason) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    reason = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  const std::string folder = ExtractFilePath(path);
  std::string pattern = (folder.empty() ? std::string("./") : folder) + ".orbisk-probe-XXXXXX";
  // mkstemp writes the real name over the X's, so it needs a writable, NUL-terminated buffer,
  // which then holds the name to unlink.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(buf.data());
  return true;
}

std::string MakePrivateTempDir() {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbisk-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return std::string(buf.data()) + "/";
}

void RemoveTempDir(const std::string &dir) {
  if (dir.empty()) return;
  // With an error_code remove_all does not throw; the code is dropped, so a folder that cannot be
  // removed goes unreported.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
