// The [Desktop] rules over a settings file: the state of any text is one of
// the four; the table, elements and program files that the keys name lie in
// the settings file's folder under a plain name; the stored pages select
// pages that exist; and the keys written read back as written (pages as
// selected), in a file that keeps its state.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "workspace/DesktopSetup.h"

namespace {
void CheckInFolder(const std::string &file, const std::string &settings) {
  const std::string folder = ExtractFilePath(settings);
  FUZZ_CHECK(file.compare(0, folder.size(), folder) == 0);
  FUZZ_CHECK(IsPlainFileName(file.substr(folder.size())));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  const tagSettingsState state = SettingsTextState(bytes);
  FUZZ_CHECK(state == ssGood || state == ssEmpty || state == ssDamaged);
  const std::string file = FuzzFile(bytes, ".ini");
  FUZZ_CHECK(SettingsFileState(file) == state);

  TDesktopSetup s;
  {
    TIniFile ini(file);
    ReadDesktopSetup(ini, s);
    CheckInFolder(DesktopFileOfKey(ini, file, "Table", ".scn"), file);
    CheckInFolder(DesktopFileOfKey(ini, file, "Object", ".mea"), file);
    CheckInFolder(DesktopFileOfKey(ini, file, "AutoMea", ".aut"), file);
  }
  FUZZ_CHECK(IsValidUtf8(s.ProgramName));
  for (const std::string &t : s.TableName) FUZZ_CHECK(IsValidUtf8(t));
  const int left = LeftPageOfSetting(s.ActivePageLeft), right = RightPageOfSetting(s.ActivePageRight);
  FUZZ_CHECK(left == 0 || left == 1);
  FUZZ_CHECK(right >= 0 && right <= 2);

  {
    TIniFile ini(file);
    FUZZ_CHECK(WriteDesktopSetup(ini, s));
  }
  TDesktopSetup back;
  back.IsUseSetupPasswd = s.IsUseSetupPasswd;
  TIniFile again(file);
  ReadDesktopSetup(again, back);
  FUZZ_CHECK(back.ActivePageLeft == left && back.ActivePageRight == right);
  FUZZ_CHECK(back.DrawBackImg == s.DrawBackImg);
  FUZZ_CHECK(back.MinInputNoCircle == s.MinInputNoCircle && back.MinInputNoArc == s.MinInputNoArc &&
             back.MinInputNoLine == s.MinInputNoLine && back.MinInputNoSphere == s.MinInputNoSphere &&
             back.MinInputNoPlane == s.MinInputNoPlane);
  for (int i = 0; i < 5; ++i) FUZZ_CHECK(back.TableName[i] == s.TableName[i]);
  FUZZ_CHECK(back.ProgramName == s.ProgramName);
  FUZZ_CHECK(back.IsUseSetupPasswd == s.IsUseSetupPasswd);
  return 0;
}
