// Tests' handle on a simulated board library: loads the same shared object
// the driver loads (so both see one library) and reaches its control
// entries. The folder is the build's tests/boards unless given.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/boards/SimControl.h"

#ifndef ORBISK_TEST_BOARD_DIR
#error "ORBISK_TEST_BOARD_DIR names the folder of the simulated libraries"
#endif

inline std::string BoardSimFolder() { return ORBISK_TEST_BOARD_DIR; }
inline std::string BrokenBoardSimFolder() { return ORBISK_TEST_BOARD_BROKEN_DIR; }

class TBoardSim {
public:
  explicit TBoardSim(const std::string &file, const std::string &folder = BoardSimFolder()) {
    handle_ = ::dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("cannot load ") + file);
    reset_ = reinterpret_cast<TSimReset>(::dlsym(handle_, "SimReset"));
    set_ = reinterpret_cast<TSimSet>(::dlsym(handle_, "SimSet"));
    get_ = reinterpret_cast<TSimGet>(::dlsym(handle_, "SimGet"));
    log_ = reinterpret_cast<TSimText>(::dlsym(handle_, "SimLog"));
    faults_ = reinterpret_cast<TSimText>(::dlsym(handle_, "SimFaults"));
    deliver_ = reinterpret_cast<TSimDeliver>(::dlsym(handle_, "SimDeliver"));
    picture_ = reinterpret_cast<TSimSetPicture>(::dlsym(handle_, "SimSetPicture"));
  }
  ~TBoardSim() {
    if (handle_) ::dlclose(handle_);
  }
  TBoardSim(const TBoardSim &) = delete;
  TBoardSim &operator=(const TBoardSim &) = delete;

  void Reset() { reset_(); }
  void Set(const std::string &key, long value) { set_(key.c_str(), value); }
  long Get(const std::string &key) { return get_(key.c_str()); }
  std::string Log() { return Text(log_); }
  std::string Faults() { return Text(faults_); }
  int Deliver(int frames, int timeoutMs = 3000) { return deliver_(frames, timeoutMs); }
  bool Picture(const std::string &file) { return picture_(file.c_str()) != 0; }
  // The log lines that begin with prefix, in order.
  std::vector<std::string> Calls(const std::string &prefix) {
    std::vector<std::string> out;
    const std::string log = Log();
    std::size_t at = 0;
    while (at < log.size()) {
      const std::size_t end = log.find('\n', at);
      const std::string line = log.substr(at, end - at);
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }
  void ClearLog() {
    // The log only grows; a reset keeps the values but empties it.
    mark_ = Log().size();
  }
  // The log since ClearLog.
  std::string Recent() { return Log().substr(mark_); }

private:
  static std::string Text(TSimText f) {
    const int n = f(nullptr, 0);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    f(s.data(), n + 1);
    s.resize(static_cast<std::size_t>(n));
    return s;
  }
  void *handle_ = nullptr;
  TSimReset reset_ = nullptr;
  TSimSet set_ = nullptr;
  TSimGet get_ = nullptr;
  TSimText log_ = nullptr, faults_ = nullptr;
  TSimDeliver deliver_ = nullptr;
  TSimSetPicture picture_ = nullptr;
  std::size_t mark_ = 0;
};
