// SPC users files: a file that loads replaces the users, whose texts are
// UTF-8, and written back as a users file loads again and from then on
// writes the same bytes; one that does not load leaves the built-in user.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/textcodec.h"
#include "spc/SpcFile.h"
#include "spc/SpcUser.h"

namespace {
std::string Home() {
  static const std::string dir = [] {
    std::string d = FuzzFile(std::string(), ".users");
    std::remove(d.c_str());
    ::mkdir(d.c_str(), 0700);
    setenv("ORBISK_HOME", d.c_str(), 1);
    return d;
  }();
  return dir;
}

// The users file of a user system, as the reader takes it.
std::string UsersFile(const TMySystem &sys) {
  TSpcOut out;
  out.Text(sys.SystemName, 256);
  out.Int(sys.Users.GetCount());
  for (int i = 0; i < sys.Users.GetCount(); ++i) Write(out, *sys.Users.At(i));
  return out.str();
}

bool TextsAreUtf8(const TMySystem &sys) {
  if (!IsValidUtf8(sys.SystemName)) return false;
  for (int i = 0; i < sys.Users.GetCount(); ++i) {
    const TMyUser &u = *sys.Users.At(i);
    for (const std::string *s : {&u.UserName, &u.Detail1, &u.Detail2, &u.Detail3, &u.Detail4})
      if (!IsValidUtf8(*s)) return false;
    for (int k = 0; k < u.Rights.GetCount(); ++k)
      if (!IsValidUtf8(u.Rights.At(k)->Name)) return false;
  }
  return true;
}

void Put(const std::string &bytes) { FuzzFile(bytes, ".users/users.txt"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  Home();
  Put(std::string(reinterpret_cast<const char *>(data), size));
  TMySystem sys("", "", "detail");
  const std::string before = UsersFile(sys);
  if (sys.Load("users.txt") != ulLoaded) {
    FUZZ_CHECK(UsersFile(sys) == before);
    return 0;
  }
  FUZZ_CHECK(TextsAreUtf8(sys));
  std::string saved = UsersFile(sys);
  for (int round = 0; round < 2; ++round) {
    Put(saved);
    TMySystem back("", "");
    FUZZ_CHECK(back.Load("users.txt") == ulLoaded);
    FUZZ_CHECK(back.Users.GetCount() == sys.Users.GetCount());
    const std::string again = UsersFile(back);
    if (round == 1) FUZZ_CHECK(again == saved);
    saved = again;
  }
  return 0;
}
