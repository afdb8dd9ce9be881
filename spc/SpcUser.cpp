/*
 * Builds user records and replaces the user list from a users file in the data folder. A new
 * record starts with one right per object kind, its bits 0. Load reads into a local list and hands
 * it over only after the whole file was read, so a refused file leaves the system as it was.
 */
#include "spc/SpcUser.h"

#include <utility>

#include "platform/files.h"
#include "spc/SpcFile.h"

namespace {
const char *const kKinds[kSpcObjectKinds] = {
    "成員資料　", "計量特性　", "計量資料　", "計數特性　", "計數資料　", "柏拉圖　　",
};
}

const char *SpcObjectKindName(int i) {
  return i >= 0 && i < kSpcObjectKinds ? kKinds[i] : "";
}

TMyUser::TMyUser() : TMyUser("guest", "", "") {}

TMyUser::TMyUser(const std::string &userName, const std::string &detail1,
                 const std::string &detail2)
    : UserName(userName), Detail1(detail1), Detail2(detail2), Rights(4, 0, 4, 0) {
  for (int i = 0; i < kSpcObjectKinds; ++i) Rights.Add(TRight(kKinds[i], 0));
}

TGroup::TGroup() : Members(2, 0, 2, 0), Rights(2, 0, 2, 0) {}

TMySystem::TMySystem(const std::string &systemName, const std::string &fileName,
                     const std::string &builtInDetail)
    : SystemName(systemName), Groups(1, 0, 1, 0), Users(5, 0, 5, 0), Texts(5, 0, 5, 0),
      DataDir(OrbiskHome()) {
  // The built-in user holds no rights: rights are never checked, and no
  // account with full rights is built into the program.
  Users.Add(TMyUser("wardenboss", builtInDetail, ""));
  if (!fileName.empty()) Load(fileName);
}

int TMySystem::Load(const std::string &fileName) {
  std::string bytes;
  if (!ReadFileBytes(DataDir + "/" + fileName, bytes)) return ulCannotOpen;
  TSpcIn in(std::move(bytes));
  const std::string name = in.Text(256);
  TUsers users(5, 0, 5, 0);
  // Each user takes at least 6 lines: a count of 10 with fewer than 60 lines left fails the reader
  // and answers 0, and the check after the loop then returns ulDamaged.
  const int n = in.Count(20, 6);
  if (!users.Reserve(n)) return ulDamaged;
  for (int i = 0; i < n && !in.Failed(); ++i) {
    TMyUser u;
    Read(in, u);
    users.AddMoved(std::move(u));
  }
  if (in.Failed()) return ulDamaged;
  SystemName = name;
  Users = std::move(users);
  return ulLoaded;
}

TMySystem &SpcUserSystem() {
  // Built on the first call; later calls get the same object.
  static TMySystem system("", "");
  return system;
}

const TMyUser &GuestUser() {
  static const TMyUser guest;
  return guest;
}
