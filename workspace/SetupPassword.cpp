/*
 * Keeps the setup password in an ini file as an Argon2id digest made by libsodium, and checks
 * typed text against it. ReadStoredPassword yields the stored value or the default,
 * PasswordMatches compares a typed text with that value, and WriteStoredPassword turns a plain
 * value into a digest on its way to the file. IsPasswordDigest decides between the two forms
 * throughout.
 */
#include "workspace/SetupPassword.h"

#include <sodium.h>

#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "platform/inifile.h"

namespace {

bool SodiumReady() {
  // The static runs sodium_init once, at first use; a result of 1 means it was already
  // initialised, so only a negative one is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

constexpr const char *kSection = "Desktop";
constexpr const char *kKey = "Password";

}  // namespace

bool IsPasswordDigest(const std::string &stored) {
  // crypto_pwhash_STRBYTES includes the closing NUL, so a digest's text has to be shorter than
  // that.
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
  // Verification takes its memory and passes from the stored text itself, so the limits are tested
  // before the work starts.
  if (!SodiumReady() || !DigestWithinCost(stored)) return false;
  return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}

namespace {

// Reads the decimal number after the name ("m=") at p and moves p past it;
// false when it is not there or passes limit.
bool CostField(const std::string &s, std::size_t &p, const char *name, unsigned long long limit,
               unsigned long long &value) {
  const std::size_t n = std::strlen(name);
  if (s.compare(p, n, name) != 0) return false;
  p += n;
  const std::size_t start = p;
  value = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    value = value * 10 + static_cast<unsigned>(s[p] - '0');
    // Tested after each digit, so a long run of digits stops at the limit before value can
    // overflow.
    if (value > limit) return false;
    ++p;
  }
  return p > start;
}

}  // namespace

bool DigestWithinCost(const std::string &stored) {
  if (!IsPasswordDigest(stored)) return false;
  // $argon2id$v=19$m=65536,t=2,p=1$salt$hash
  std::size_t p = std::strlen(crypto_pwhash_STRPREFIX);
  unsigned long long version = 0, m = 0, t = 0, lanes = 0;
  // The fields must come in this order, as each call moves p on to the next. m counts KiB, hence
  // the division: 64 MiB gives 65536, so m=65536 passes and m=65537 does not.
  if (!CostField(stored, p, "v=", 0xFF, version) ||
      !CostField(stored, p, "$m=", crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024, m) ||
      !CostField(stored, p, ",t=", crypto_pwhash_OPSLIMIT_INTERACTIVE, t) || !CostField(stored, p, ",p=", 1, lanes))
    return false;
  if (t < 1 || lanes != 1 || p >= stored.size() || stored[p] != '$') return false;
  // Salt and hash, two fields of the base-64 alphabet.
  const std::size_t split = stored.find('$', p + 1);
  // Neither salt nor hash may be empty. A further '$' fails in the loop below, being outside the
  // alphabet.
  if (split == std::string::npos || split == p + 1 || split + 1 >= stored.size()) return false;
  for (std::size_t i = p + 1; i < stored.size(); ++i) {
    const char c = stored[i];
    if (i == split) continue;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return false;
  }
  return true;
}

std::string ReadStoredPassword(const std::string &iniFile, const std::string &defaultPassword, bool *damaged) {
  if (damaged) *damaged = false;
  std::string bytes;
  if (!ReadFileBytes(iniFile, bytes)) return defaultPassword;
  TIniFile ini(iniFile);
  if (!ini.ValueExists(kSection, kKey)) return defaultPassword;
  const std::string stored = ini.ReadString(kSection, kKey, defaultPassword);
  if (IsPasswordDigest(stored) && !DigestWithinCost(stored)) {
    if (damaged) *damaged = true;
    return defaultPassword;
  }
  return stored;
}

bool WriteStoredPassword(const std::string &iniFile, const std::string &stored) {
  // A digest is written unchanged, because digesting it again would make the typed password stop
  // matching. If no digest can be made, the file keeps its old value.
  const std::string value = IsPasswordDigest(stored) ? stored : PasswordDigest(stored);
  if (value.empty()) return false;
  TIniFile ini(iniFile);
  return ini.WriteString(kSection, kKey, value);
}

bool IsUseSetupPasswd(const std::string &iniFile) {
  TIniFile ini(iniFile);
  return ini.ReadBool(kSection, "IsUseSetupPasswd", true);
}
