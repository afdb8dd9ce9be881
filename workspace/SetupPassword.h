// The store of the setup password: key Password of [Desktop] in the settings
// file of the home folder. It holds a salted one-way digest (Argon2id); a
// value in any other form, written by an older program, is the plain
// password and is replaced by its digest at the next write.
#pragma once

#include <string>

// True when the stored value is a digest (and so never digested again).
bool IsPasswordDigest(const std::string &stored);
// A new salted digest of the password; "" when it cannot be made.
std::string PasswordDigest(const std::string &password);
// Whether a typed text is the stored password: exact and case-sensitive,
// through the digest or against a plain value.
bool PasswordMatches(const std::string &typed, const std::string &stored);

// Whether a digest asks no more work than the digests this program makes
// (Argon2id, 64 MiB, 2 passes, 1 lane) and is of the digest's form; every
// check against it costs that work.
bool DigestWithinCost(const std::string &stored);

// The stored password of the settings file, or the default when the key is
// missing or the file cannot be read. A digest that is not of the form or
// asks more work than this program's is damaged: the default applies, and
// damaged (when given) is set.
std::string ReadStoredPassword(const std::string &iniFile, const std::string &defaultPassword,
                               bool *damaged = nullptr);
// Writes the password back as a digest (a digest as it is); false when the
// file cannot be written.
bool WriteStoredPassword(const std::string &iniFile, const std::string &stored);
// Whether the setup commands ask for the password: [Desktop] IsUseSetupPasswd
// of the settings file, true when missing.
bool IsUseSetupPasswd(const std::string &iniFile);
