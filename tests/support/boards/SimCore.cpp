/*
 * Holds the state the simulated boards share and gives them pixels, bitmap files, guarded memory
 * and a frame thread. The log, faults, values, picture and guard table sit behind one recursive
 * lock, so a board entry already holding it can call in here without deadlock. Tests store values
 * with Set, board code reads them through Get, and FillFrame paints the loaded picture or a
 * pattern driven by the frame number. TPump keeps its own mutex and releases it while the frame
 * function runs.
 */
#include "tests/support/boards/SimCore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

namespace sim {
namespace {
std::vector<std::string> g_log, g_faults;
std::map<std::string, long> g_values;
// The key is the pointer handed out, which is rarely page aligned; munmap needs the base and the
// full length. ResetCore leaves this table alone, so lent memory stays mapped until GuardedFree.
std::map<void *, std::pair<void *, std::size_t>> g_guarded;  // bits -> (base, mapped)
struct TPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bgr;  // top-down
} g_picture;

// The top byte is widened before its shift because 0x80 << 24 does not fit a signed int. Reading
// byte by byte also works at unaligned header offsets such as 10.
std::uint32_t Le32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

std::recursive_mutex &Lock() {
  static std::recursive_mutex m;
  return m;
}

void Log(const std::string &call) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  // Past 200000 entries new calls are dropped and the earliest ones stay, which bounds the memory
  // of a long run.
  if (g_log.size() < 200000) g_log.push_back(call);
}

std::string Args(std::initializer_list<long> args) {
  std::string s = "(";
  bool first = true;
  for (long a : args) {
    if (!first) s += ",";
    s += std::to_string(a);
    first = false;
  }
  return s + ")";
}

void Fault(const std::string &what) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  g_faults.push_back(what);
}

long Get(const std::string &key, long def) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  const auto it = g_values.find(key);
  return it == g_values.end() ? def : it->second;
}

void Set(const std::string &key, long value) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  g_values[key] = value;
}

void ResetCore() {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  g_log.clear();
  g_faults.clear();
  g_values.clear();
  g_picture = TPicture{};
}

// Returns the full length even when the copy is cut, so a caller can pass a null buffer first and
// then allocate length + 1. "hello" with size 4 stores "hel" and returns 5.
int Text(const std::string &text, char *buf, int size) {
  if (buf && size > 0) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
  }
  return static_cast<int>(text.size());
}

static std::string Join(const std::vector<std::string> &v) {
  std::string s;
  for (const auto &l : v) s += l + "\n";
  return s;
}

std::string LogText() {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  return Join(g_log);
}

std::string FaultText() {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  return Join(g_faults);
}

void FillFrame(std::uint8_t *dst, int width, int height, int bpp, int pitch, long n) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  // The bar moves 8 pixels a frame and wraps: at width 640, frame 81 gives 648 % 640 = 8.
  const int bar = width > 0 ? static_cast<int>((n * 8) % width) : 0;
  for (int y = 0; y < height; ++y) {
    std::uint8_t *row = dst + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      int b, g, r;
      if (!g_picture.bgr.empty()) {
        // Nearest pixel scaling. A picture 320 wide in a frame 640 wide maps x = 639 to 319, so
        // the index stays inside the picture.
        const int px = x * g_picture.width / width, py = y * g_picture.height / height;
        const std::uint8_t *s = &g_picture.bgr[(static_cast<std::size_t>(py) * g_picture.width + px) * 3];
        b = s[0], g = s[1], r = s[2];
      } else if (y < height / 3) {
        // Seven colour bars.
        static const int bars[7][3] = {{192, 192, 192}, {0, 192, 192}, {192, 192, 0}, {0, 192, 0},
                                       {192, 0, 192},   {0, 0, 192},   {192, 0, 0}};
        const int *c = bars[x * 7 / (width > 0 ? width : 1)];
        b = c[0], g = c[1], r = c[2];
      } else {
        // A grey ramp with a dark ring target in the middle.
        const int dx = x - width / 2, dy = y - height * 2 / 3;
        // Squared distances avoid a root; the ring lies between radius 60 and 70.
        const int d2 = dx * dx + dy * dy;
        b = g = r = 40 + x * 160 / (width > 0 ? width : 1);
        if (d2 > 60 * 60 && d2 < 70 * 70) b = g = r = 20;
      }
      if (g_picture.bgr.empty() && x >= bar && x < bar + 6) b = g = r = 255;  // the moving bar
      std::uint8_t *p = row + static_cast<std::size_t>(x) * bpp;
      if (bpp == 1) {
        // The weights add up to 100, so white stays 255.
        p[0] = static_cast<std::uint8_t>((b * 11 + g * 59 + r * 30) / 100);
      } else {
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
        if (bpp == 4) p[3] = 0;
      }
    }
  }
}

int SetPicture(const char *file) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  // The old picture goes first, so a file that fails to load brings the test pattern back with
  // result 0, while a null or empty name does so with result 1.
  g_picture = TPicture{};
  if (!file || !*file) return 1;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return 0;
  const std::uint32_t off = Le32(&d[10]);
  const int w = static_cast<int>(Le32(&d[18]));
  int h = static_cast<int>(Le32(&d[22]));
  const int bits = d[28] | (d[29] << 8);
  // A negative height marks rows stored top down; otherwise the copy below turns them over.
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (bits != 24 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return 0;
  // Bitmap rows are padded to 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  if (off + stride * h > d.size()) return 0;
  g_picture.width = w;
  g_picture.height = h;
  g_picture.bgr.resize(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    std::memcpy(&g_picture.bgr[static_cast<std::size_t>(y) * w * 3],
                &d[off + stride * (topDown ? y : h - 1 - y)], static_cast<std::size_t>(w) * 3);
  return 1;
}

bool WriteBmp24(const char *file, const std::uint8_t *bgr, int w, int h) {
  if (!file || !bgr || w <= 0 || h <= 0) return false;
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t image = stride * static_cast<std::uint32_t>(h);
  unsigned char head[54] = {'B', 'M'};
  auto put = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(2, 54 + image);
  put(10, 54);
  put(14, 40);
  put(18, static_cast<std::uint32_t>(w));
  put(22, static_cast<std::uint32_t>(h));
  head[26] = 1;
  head[28] = 24;
  put(34, image);
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  out.write(reinterpret_cast<const char *>(head), 54);
  std::vector<char> row(stride, 0);
  // The height in the header is positive, so the bottom row must be written first. The padding at
  // the end of row stays zero.
  for (int y = h - 1; y >= 0; --y) {
    std::memcpy(row.data(), bgr + static_cast<std::size_t>(y) * w * 3, static_cast<std::size_t>(w) * 3);
    out.write(row.data(), stride);
  }
  return static_cast<bool>(out);
}

void *GuardedAlloc(std::size_t size) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Whole pages for the data plus one guard page. With 4096-byte pages, 5000 bytes map 12288 and
  // start at offset 3192, so they end exactly where the guard begins.
  const std::size_t mapped = (size + page - 1) / page * page + page;
  void *m = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  auto *base = static_cast<std::uint8_t *>(m);
  ::mprotect(base + mapped - page, page, PROT_NONE);
  void *bits = base + (mapped - page - size);
  std::lock_guard<std::recursive_mutex> lk(Lock());
  g_guarded[bits] = {m, mapped};
  return bits;
}

void GuardedFree(void *p) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  const auto it = g_guarded.find(p);
  // Null and unknown pointers are ignored, so callers may free without a check.
  if (it == g_guarded.end()) return;
  ::munmap(it->second.first, it->second.second);
  g_guarded.erase(it);
}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined first.
TPump::~TPump() { Stop(); }

void TPump::Start(std::function<void()> frame) {
  Stop();
  {
    std::lock_guard<std::mutex> lk(m_);
    frame_ = std::move(frame);
    stop_ = false;
    pending_ = delivered_ = 0;
    // Read once here: a later Set of "manual" does not change a running pump, but SetManual and
    // Deliver do.
    manual_ = Get("manual", 0) != 0;
  }
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void TPump::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lk(m_);
    // Set under m_ so that Run cannot test the flag, miss the notify and then sleep.
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
  running_ = false;
}

void TPump::SetManual(bool manual) {
  std::lock_guard<std::mutex> lk(m_);
  manual_ = manual;
  cv_.notify_all();
}

// Switches to manual mode and leaves it on. With 10 frames delivered, asking for 3 waits for 13;
// on a timeout the result is smaller and the remaining pending frames still run later.
int TPump::Deliver(int frames, int timeoutMs) {
  std::unique_lock<std::mutex> lk(m_);
  if (!thread_.joinable()) return 0;
  manual_ = true;
  const long target = delivered_ + frames;
  pending_ += frames;
  const long start = delivered_;
  cv_.notify_all();
  cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return delivered_ >= target || stop_; });
  return static_cast<int>(delivered_ - start);
}

void TPump::Run() {
  std::unique_lock<std::mutex> lk(m_);
  while (!stop_) {
    if (manual_) {
      cv_.wait(lk, [&] { return stop_ || pending_ > 0 || !manual_; });
      if (stop_) break;
      // Manual mode may have ended during the wait; then the frame counts as free running and
      // takes nothing from pending_.
      if (manual_ && pending_ > 0) --pending_;
    } else {
      cv_.wait_for(lk, std::chrono::milliseconds(33), [&] { return stop_ || manual_; });
      if (stop_) break;
      // Going round again keeps a frame nobody asked for from slipping out after the switch to
      // manual.
      if (manual_) continue;
    }
    // The copy is called with m_ released, so a slow frame does not block Deliver or Stop. The
    // count rises afterwards, so a waiter in Deliver sees finished work.
    auto frame = frame_;
    lk.unlock();
    if (frame) frame();
    lk.lock();
    ++delivered_;
    cv_.notify_all();
  }
}

}  // namespace sim
