/*
 * Turns a board driver's Windows library name into the path of a shared object and loads it with
 * dlopen. Load joins the results of BoardLibraryFolder and BoardLibraryFile and keeps the handle;
 * Resolve then looks up entry points through it, after BoardEntryName has stripped their
 * decoration. The object owns the handle, which Unload or the destructor closes.
 */
#include "platform/boardlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "platform/files.h"

namespace {
std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
int g_platformId = 2;
}  // namespace

std::string BoardLibraryFile(const std::string &dllName) {
  if (dllName.empty() || dllName.find('/') != std::string::npos ||
      dllName.find('\\') != std::string::npos)
    return {};
  std::string base = dllName;
  if (base.size() >= 4 && Lower(base.substr(base.size() - 4)) == ".dll")
    base.resize(base.size() - 4);
  if (base.empty() || base == "." || base == "..") return {};
  return "lib" + base + ".so";
}

std::string BoardEntryName(const std::string &entry) {
  if (entry.size() < 3 || entry[0] != '_') return entry;
  const std::size_t at = entry.rfind('@');
  // "_Name@12" has its @ at index 5, so the 4 characters from index 1 remain; "_@12" and "_Name@"
  // stay as they are.
  if (at == std::string::npos || at < 2 || at + 1 == entry.size()) return entry;
  for (std::size_t i = at + 1; i < entry.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return entry;
  return entry.substr(1, at - 1);
}

std::string BoardLibraryFolder() {
  if (const char *env = std::getenv("ORBISK_BOARD_LIBS"); env && *env) return env;
  char exe[PATH_MAX];
  // readlink adds no terminating zero, so one byte of exe is kept free for it.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = 0;
  return ExtractFilePath(exe) + "../lib/orbisk/boards";
}

TBoardLibrary::~TBoardLibrary() { Unload(); }

bool TBoardLibrary::Load(const std::string &dllName) {
  if (handle_) return true;
  error_.clear();
  const std::string file = BoardLibraryFile(dllName);
  const std::string folder = BoardLibraryFolder();
  if (file.empty() || folder.empty()) {
    error_ = "no library file for " + dllName;
    return false;
  }
  // Always a path with a folder, so the dynamic linker never searches.
  path_ = folder + (folder.back() == '/' ? "" : "/") + file;
  if (path_[0] != '/' && path_.compare(0, 2, "./") != 0) path_ = "./" + path_;
  if (!FileExists(path_)) {
    error_ = path_ + ": no such file";
    return false;
  }
  // RTLD_NOW makes unresolved functions fail here and not at the first call into the board;
  // RTLD_LOCAL keeps its names out of other libraries' lookups.
  handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char *e = ::dlerror();
    error_ = e ? e : path_ + ": cannot be loaded";
    return false;
  }
  return true;
}

void TBoardLibrary::Unload() {
  if (handle_) ::dlclose(handle_);
  // The null handle lets a second Unload, such as the destructor's, do nothing, and lets Load work
  // again.
  handle_ = nullptr;
}

void *TBoardLibrary::Resolve(const std::string &entry) const {
  if (!handle_) return nullptr;
  return ::dlsym(handle_, BoardEntryName(entry).c_str());
}

bool TBoardLibrary::ResolveAll(const char *const *names, void **slots, int count,
                               std::string &missing) const {
  for (int i = 0; i < count; ++i) {
    // The missing entry's own slot becomes null; the slots behind it are not written.
    slots[i] = Resolve(names[i]);
    if (!slots[i]) {
      missing = names[i];
      return false;
    }
  }
  return true;
}

int PlatformId() { return g_platformId; }

int SetPlatformId(int id) {
  const int old = g_platformId;
  g_platformId = id;
  return old;
}
