// Board libraries: the grabber boards' libraries are shared objects loaded at
// run time by the file name their driver knows ("BL32.DLL" is libBL32.so),
// only from one folder: $ORBISK_BOARD_LIBS when set, else the program's
// lib/orbisk/boards. Never from the system search path.
#pragma once

#include <string>

class TBoardLibrary {
public:
  TBoardLibrary() = default;
  ~TBoardLibrary();
  TBoardLibrary(const TBoardLibrary &) = delete;
  TBoardLibrary &operator=(const TBoardLibrary &) = delete;

  // Loads the library of a driver's file name; false when it is missing or
  // does not load (Error says why). Loading a loaded library does nothing.
  bool Load(const std::string &dllName);
  // Frees the library; its entry points must not be called any more.
  void Unload();
  bool Loaded() const { return handle_ != nullptr; }
  // The address of an entry point (decorated or plain name), null when the
  // library does not offer it.
  void *Resolve(const std::string &entry) const;
  // Resolves names[0..count) into slots; false at the first one missing,
  // whose name is put into missing (slots resolved so far stay set).
  bool ResolveAll(const char *const *names, void **slots, int count, std::string &missing) const;
  const std::string &Error() const { return error_; }
  const std::string &Path() const { return path_; }

private:
  void *handle_ = nullptr;
  std::string error_, path_;
};

// "BL32.DLL" -> "libBL32.so"; "" for a name holding a folder.
std::string BoardLibraryFile(const std::string &dllName);
// "_Name@12" -> "Name"; other names unchanged.
std::string BoardEntryName(const std::string &entry);
// The folder the libraries are loaded from.
std::string BoardLibraryFolder();

// The platform identifier the system reports (2 for the NT line, as the
// board drivers and the setup dialog ask it). Tests may set another one;
// returns the previous.
int PlatformId();
int SetPlatformId(int id);
