// Lowers the file size limit of the process for one scope, so that writing a
// larger file fails halfway (also for root); SIGXFSZ is ignored meanwhile.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

class TFileSizeLimit {
public:
  explicit TFileSizeLimit(std::uint64_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  TFileSizeLimit(const TFileSizeLimit &) = delete;
  TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
  bool ok() const { return ok_; }

private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
  bool ok_ = false;
};
