// What the simulated board libraries share: the call log, the driver faults
// they detect, the values tests set, the frame source (a moving test pattern
// or a picture file), memory with a guard page behind it, and the thread that
// delivers frames with "deliver N and wait".
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace sim {

// The library's state lock (every entry takes it).
std::recursive_mutex &Lock();
void Log(const std::string &call);
std::string Args(std::initializer_list<long> args);
void Fault(const std::string &what);
// A value set by the test, else def.
long Get(const std::string &key, long def);
void Set(const std::string &key, long value);
void ResetCore();
int Text(const std::string &text, char *buf, int size);
std::string LogText();
std::string FaultText();

// Fills a frame: bytesPerPixel 1 (grey), 3 (blue, green, red) or 4 (blue,
// green, red, 0); frame number n moves the pattern.
void FillFrame(std::uint8_t *dst, int width, int height, int bytesPerPixel, int pitch, long n);
int SetPicture(const char *file);
// Writes blue, green, red rows (top to bottom) as a 24-bit bitmap file.
bool WriteBmp24(const char *file, const std::uint8_t *bgr, int width, int height);

// Memory whose last byte is followed by an unreadable page.
void *GuardedAlloc(std::size_t size);
void GuardedFree(void *p);

// Delivers frames on a thread of its own: free running (about 30 a second)
// or, once a test asks, exactly the frames asked for.
class TPump {
public:
  ~TPump();
  // frame() delivers one frame; it runs on the pump's thread.
  void Start(std::function<void()> frame);
  // Stops and joins (never from the pump's thread).
  void Stop();
  bool Running() const { return running_; }
  int Deliver(int frames, int timeoutMs);
  void SetManual(bool manual);

private:
  void Run();
  std::mutex m_;
  std::condition_variable cv_;
  std::thread thread_;
  std::function<void()> frame_;
  std::atomic<bool> running_{false};
  bool stop_ = false, manual_ = false;
  long pending_ = 0, delivered_ = 0;
};

}  // namespace sim

// Exports the control entries of SimControl.h for a library whose own reset
// is reset().
#define SIM_CONTROL_ENTRIES(reset, deliver)                                              \
  SIM_EXPORT void SimReset() {                                                          \
    std::lock_guard<std::recursive_mutex> lk(sim::Lock());                              \
    sim::ResetCore();                                                                    \
    reset();                                                                             \
  }                                                                                      \
  SIM_EXPORT void SimSet(const char *key, long value) { sim::Set(key ? key : "", value); } \
  SIM_EXPORT long SimGet(const char *key) { return sim::Get(key ? key : "", 0); }        \
  SIM_EXPORT int SimLog(char *buf, int size) { return sim::Text(sim::LogText(), buf, size); } \
  SIM_EXPORT int SimFaults(char *buf, int size) {                                        \
    return sim::Text(sim::FaultText(), buf, size);                                       \
  }                                                                                      \
  SIM_EXPORT int SimDeliver(int frames, int timeoutMs) { return deliver(frames, timeoutMs); } \
  SIM_EXPORT int SimSetPicture(const char *file) { return sim::SetPicture(file); }
