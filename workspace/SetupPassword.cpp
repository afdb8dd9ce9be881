#include "workspace/SetupPassword.h"

#include <sodium.h>

#include "platform/files.h"
#include "platform/inifile.h"

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

constexpr const char *kSection = "Desktop";
constexpr const char *kKey = "Password";

}  // namespace

bool IsPasswordDigest(const std::string &stored) {
  return stored.rfind(crypto_pwhash_STRPREFIX, 0) == 0 && stored.size() < crypto_pwhash_STRBYTES;
}

std::string PasswordDigest(const std::string &password) {
  if (!SodiumReady()) return "";
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return "";
  return out;
}

bool PasswordMatches(const std::string &typed, const std::string &stored) {
  if (!IsPasswordDigest(stored)) return typed == stored;
  if (!SodiumReady()) return false;
  return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}

std::string ReadStoredPassword(const std::string &iniFile, const std::string &defaultPassword) {
  std::string bytes;
  if (!ReadFileBytes(iniFile, bytes)) return defaultPassword;
  TIniFile ini(iniFile);
  if (!ini.ValueExists(kSection, kKey)) return defaultPassword;
  return ini.ReadString(kSection, kKey, defaultPassword);
}

bool WriteStoredPassword(const std::string &iniFile, const std::string &stored) {
  const std::string value = IsPasswordDigest(stored) ? stored : PasswordDigest(stored);
  if (value.empty()) return false;
  TIniFile ini(iniFile);
  return ini.WriteString(kSection, kKey, value);
}

bool IsUseSetupPasswd(const std::string &iniFile) {
  TIniFile ini(iniFile);
  return ini.ReadBool(kSection, "IsUseSetupPasswd", true);
}
