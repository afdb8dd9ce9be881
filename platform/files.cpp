#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <streambuf>

namespace {

std::string EnvOr(const char *name) {
  const char *v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The process umask, read without changing it (umask() itself would race
// with other threads creating files).
mode_t CurrentUmask() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

// An output buffer that writes straight to a file descriptor and remembers
// any write error.
class TFdBuf final : public std::streambuf {
public:
  TFdBuf() { setp(buf_, buf_ + sizeof buf_); }
  void SetFd(int fd) { fd_ = fd; }
  bool failed() const { return failed_; }

protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

private:
  bool Drain() {
    if (failed_ || fd_ < 0) {
      failed_ = true;
      setp(buf_, buf_ + sizeof buf_);
      return false;
    }
    const char *p = pbase();
    while (p < pptr()) {
      const ssize_t w = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
      if (w < 0) {
        if (errno == EINTR) continue;
        failed_ = true;
        break;
      }
      p += w;
    }
    setp(buf_, buf_ + sizeof buf_);
    return !failed_;
  }

  int fd_ = -1;
  bool failed_ = false;
  char buf_[1 << 16];
};

}  // namespace

std::string OrbiskHome() {
  std::string home = EnvOr("ORBISK_HOME");
  if (home.empty()) {
    std::string xdg = EnvOr("XDG_CONFIG_HOME");
    if (!xdg.empty()) {
      home = StripTrailingSlashes(xdg) + "/orbisk";
    } else {
      std::string h = EnvOr("HOME");
      home = (h.empty() ? std::string(".") : StripTrailingSlashes(h)) + "/.config/orbisk";
    }
  }
  home = StripTrailingSlashes(home);
  std::error_code ec;
  std::filesystem::create_directories(home, ec);
  return home;
}

std::string HomeFile(const std::string &name) {
  const std::string home = OrbiskHome();
  return home == "/" ? "/" + name : home + "/" + name;
}

std::string SettingsFileName() { return HomeFile("ORBISK.INI"); }

namespace {

// Index of the extension's dot in path, or npos. The dot must lie in the file
// name, after the last '/'.
std::size_t ExtDot(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return dot;
  if (slash != std::string::npos && dot < slash) return std::string::npos;
  return dot;
}

}  // namespace

std::string ChangeFileExt(const std::string &path, const std::string &ext) {
  const std::size_t dot = ExtDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string ExtractFileExt(const std::string &path) {
  const std::size_t dot = ExtDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ExtractFileName(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string &path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFileBytes(const std::string &path, std::string &bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string out;
  if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    out.append(buf, static_cast<std::size_t>(r));
  }
  ::close(fd);
  bytes.swap(out);
  return true;
}

// ---------------------------------------------------------------------------

namespace {

// Temporary files of earlier saves of the same file that never reached their
// rename (the program was killed): ".NAME.tmp-" and six letters or digits,
// last written before this save began.
void RemoveLeftovers(const std::string &target, std::filesystem::file_time_type before) {
  const std::string dir = ExtractFilePath(target);
  const std::string prefix = "." + ExtractFileName(target) + ".tmp-";
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool pattern = true;
    for (std::size_t k = prefix.size(); k < name.size(); ++k)
      pattern = pattern && std::isalnum(static_cast<unsigned char>(name[k]));
    std::error_code fe;
    if (!pattern || !it->is_regular_file(fe) || it->is_symlink(fe)) continue;
    const auto written = it->last_write_time(fe);
    if (fe || written >= before) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace

struct TSafeFileWriter::Impl {
  std::string target;   // the file that is replaced
  std::string tmpPath;  // the temporary file beside it
  std::filesystem::file_time_type begun;  // when this save began
  int fd = -1;
  bool open = false;
  bool committed = false;
  TFdBuf buf;
  std::ostream os{nullptr};

  void Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (open && !committed) ::unlink(tmpPath.c_str());
    open = false;
    os.setstate(std::ios::badbit);
  }
};

// On Linux there is no text mode: what is written is what reaches the file, so
// callers that need CR LF write it themselves.
TSafeFileWriter::TSafeFileWriter(const std::string &path, bool /*binary*/) : d(new Impl) {
  d->target = path;
  // Replace the file a symbolic link points at, keeping the link.
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto real = std::filesystem::weakly_canonical(path, ec);
    if (!ec) d->target = real.string();
  }
  const std::string dir = ExtractFilePath(d->target);
  const std::string name = ExtractFileName(d->target);
  if (name.empty()) {
    d->os.setstate(std::ios::badbit);
    return;
  }
  d->tmpPath = dir + "." + name + ".tmp-XXXXXX";
  d->begun = std::filesystem::file_time_type::clock::now();
  d->fd = ::mkostemp(d->tmpPath.data(), O_CLOEXEC);
  if (d->fd < 0) {
    d->os.setstate(std::ios::badbit);
    return;
  }
  d->open = true;
  d->buf.SetFd(d->fd);
  d->os.rdbuf(&d->buf);
}

TSafeFileWriter::~TSafeFileWriter() { d->Discard(); }

bool TSafeFileWriter::IsOpen() const { return d->open; }

std::ostream &TSafeFileWriter::stream() { return d->os; }

bool TSafeFileWriter::Commit() {
  if (!d->open || d->committed) return false;
  d->os.flush();
  bool ok = d->os.good() && !d->buf.failed();

  // The new file gets the old one's permission bits, or the usual ones for a
  // new file (mkstemp makes it 0600).
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat st;
  if (::stat(d->target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  if (ok && ::fchmod(d->fd, mode) != 0) ok = false;
  if (ok && ::fsync(d->fd) != 0) ok = false;
  if (::close(d->fd) != 0) ok = false;
  d->fd = -1;
  d->buf.SetFd(-1);
  if (ok && ::rename(d->tmpPath.c_str(), d->target.c_str()) != 0) ok = false;
  if (!ok) {
    d->Discard();
    return false;
  }
  d->committed = true;
  d->os.setstate(std::ios::badbit);
  RemoveLeftovers(d->target, d->begun);

  // Make the rename itself durable; a failure here no longer loses anything.
  const std::string dir = ExtractFilePath(d->target);
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool SafeWriteFile(const std::string &path, const std::string &bytes) {
  TSafeFileWriter w(path);
  if (!w.IsOpen()) return false;
  w.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return w.Commit();
}

bool SafeWriteFile(const std::string &path, const std::function<bool(std::ostream &)> &write) {
  TSafeFileWriter w(path);
  if (!w.IsOpen()) return false;
  if (!write || !write(w.stream())) return false;
  return w.Commit();
}
