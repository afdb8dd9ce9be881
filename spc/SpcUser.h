// SPC users: access rights, user records, groups and the user system. Only
// the creator record of the SPC files uses them; no right is ever checked.
#pragma once

#include <string>

#include "foundation/MapArr.h"

class TSpcIn;
class TSpcOut;

// One access right: an object name and its access bits.
class TRight {
public:
  TRight() = default;
  TRight(const std::string &name, int bits) : Name(name), Bits(bits) {}
  bool operator==(const TRight &o) const { return Name == o.Name; }

  std::string Name = "Test";
  int Bits = 0;
};

using TRights = TMapArr<TRight>;

// The six SPC object kinds, in the order of every user record (padded with
// ideographic spaces to five characters).
inline constexpr int kSpcObjectKinds = 6;
const char *SpcObjectKindName(int i);

// One user record.
class TMyUser {
public:
  TMyUser();  // ("guest", "", "")
  TMyUser(const std::string &userName, const std::string &detail1, const std::string &detail2);
  bool operator==(const TMyUser &o) const { return UserName == o.UserName; }
  // File record (SpcFile.h); reading replaces the texts and the rights.
  static TSpcOut &Write(TSpcOut &out, const TMyUser &u);
  static TSpcIn &Read(TSpcIn &in, TMyUser &u);

  std::string UserName;
  std::string Detail1, Detail2, Detail3, Detail4;
  TRights Rights;
};

using TUsers = TMapArr<TMyUser>;
using TTexts = TMapArr<std::string>;

// A user group; nothing fills, reads or stores groups.
class TGroup {
public:
  TGroup();
  bool operator==(const TGroup &o) const { return GroupName == o.GroupName; }

  std::string GroupName;
  TTexts Members;
  TRights Rights;
};

using TGroups = TMapArr<TGroup>;

enum tagUserLoad { ulLoaded = 1, ulCannotOpen = 2, ulDamaged = 3 };

// The user system: the users, loaded from a file in the data folder (the
// home folder). Holds one built-in user "wardenboss" with no rights until a
// users file replaces the list.
class TMySystem {
public:
  TMySystem(const std::string &systemName, const std::string &fileName,
            const std::string &builtInDetail = std::string());
  // 1 loaded, 2 cannot be opened (nothing changes), 3 not a whole users file
  // (nothing changes).
  int Load(const std::string &fileName);

  std::string SystemName;
  TGroups Groups;
  TUsers Users;
  TTexts Texts;
  std::string DataDir;
};

// The objects built at start: the user system (no name, no file) and the
// guest user.
TMySystem &SpcUserSystem();
const TMyUser &GuestUser();
