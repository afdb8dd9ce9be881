/*
 * Gives the fuzz targets one shared host, scratch files and a common way to stop on a fault.
 * FuzzFile records each path it writes so that an exit handler can remove it. A read or write that
 * fails ends in FuzzFault, which does not return.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/files.h"

TQuietHost &FuzzHost() {
  static TQuietHost *host = [] {
    auto *h = new TQuietHost;
    SetHost(h);
    return h;
  }();
  return *host;
}

namespace {

std::string ScratchFolder() {
  if (const char *dir = std::getenv("ORBISK_FUZZ_TMP"); dir && *dir) return dir;
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return "/tmp";
}

// The scratch files made, removed at exit.
std::set<std::string> &Made() {
  static std::set<std::string> *made = [] {
    // Never deleted, so the exit handler can still walk the set.
    auto *m = new std::set<std::string>;
    std::atexit([] {
      for (const std::string &p : Made()) std::remove(p.c_str());
    });
    return m;
  }();
  return *made;
}

}  // namespace

std::string FuzzFile(const std::uint8_t *data, std::size_t size, const std::string &ext) {
  // Fixed at the first call. Two calls with the same extension therefore share one path, and the
  // second replaces the first one's bytes.
  static const std::string base =
      ScratchFolder() + "/orbisk-fuzz-" + std::to_string(static_cast<long>(getpid()));
  const std::string path = base + ext;
  Made().insert(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  out.close();
  // Tested after close, so a failure while flushing is noticed too.
  if (!out) FuzzFault("cannot write the scratch file " + path);
  return path;
}

std::string FuzzFile(const std::string &bytes, const std::string &ext) {
  return FuzzFile(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), ext);
}

std::string FuzzReadFile(const std::string &path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) FuzzFault("cannot read " + path);
  return bytes;
}

void FuzzFault(const std::string &what) {
  std::fprintf(stderr, "FUZZ FAULT: %s\n", what.c_str());
  std::fflush(stderr);
  // abort skips the exit handlers, so the scratch files stay on disk.
  std::abort();
}
