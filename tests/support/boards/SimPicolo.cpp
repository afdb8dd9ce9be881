// The simulated Picolo library "picolo32.DLL": one board writing each frame
// into the one buffer the driver lends it, calling the acquisition callback on
// the library's own thread after each frame.
//
// Keys (SimSet): "start" (the result of PicoloStart: the board handle, or -2
// already started, -3 no board; default 1); "width"/"height" (override the
// size of the standard), "width.PAL"/"height.PAL" (768 x 576),
// "width.NTSC"/"height.NTSC" (640 x 480); "buffersize" (override what
// PicoloGetImageBufferSize answers, e.g. a wrong size); "refuse" (refuse the
// buffer); "manual".
#include <cstring>

#include "tests/support/boards/SimCore.h"
#include "video/boards/BoardApi.h"

namespace {
// Spare bytes added to the size answer. Moving the start up to a 32-byte boundary costs at most
// 31, so the frame still fits.
constexpr int kAlign = 32;
// 0 means not started, which is why Board rejects every handle then.
int g_board = 0;
int g_format = 1, g_standard = 2, g_channel = 0;
int g_buffer = 0, g_nextBuffer = 1;
// g_memory is the caller's pointer and g_pixels the aligned start inside it. Both are borrowed, so
// nothing here frees them.
std::uint8_t *g_memory = nullptr, *g_pixels = nullptr;
int g_size = 0;
// g_stopping asks for one last frame; g_live stays true until Frame has written it or
// PicoloWaitAcquisitionEnd gives up.
bool g_live = false, g_stopping = false;
long g_frameNo = 0;
TPicoloFrameHandler g_fn = nullptr;
void *g_ctx = nullptr;
// Held while the callback runs. Frame takes it before the state lock, and any code needing both
// must keep that order or it can deadlock.
std::mutex g_cbLock;
// The plain condition_variable waits only on a std::mutex, and the state lock is a recursive one.
std::condition_variable_any g_frameEnd;
sim::TPump &Pump() {
  static sim::TPump p;
  return p;
}

#define LOCKED std::lock_guard<std::recursive_mutex> lk(sim::Lock())

bool Board(int b, const char *call) {
  if (!g_board || b != g_board) {
    sim::Fault(std::string(call) + " on a board not started: " + std::to_string(b));
    return false;
  }
  return true;
}

int Bpp() { return g_format == 7 ? 1 : g_format == 2 ? 3 : 4; }

void Size(int &w, int &h) {
  const bool pal = g_standard == 1;
  // The standard picks the first value and the general key overrides it: "width.PAL" 720 with
  // "width" 100 gives 100. Any standard other than 1 gets the NTSC size.
  w = static_cast<int>(sim::Get(pal ? "width.PAL" : "width.NTSC", pal ? 768 : 640));
  h = static_cast<int>(sim::Get(pal ? "height.PAL" : "height.NTSC", pal ? 576 : 480));
  w = static_cast<int>(sim::Get("width", w));
  h = static_cast<int>(sim::Get("height", h));
}

// Runs on the pump's thread. It writes the frame under the state lock and calls the handler
// without it, so other threads can use the library while a handler is busy.
void Frame() {
  TPicoloFrameHandler fn;
  void *ctx;
  {
    LOCKED;
    if (!g_live || !g_pixels) return;
    int w, h;
    Size(w, h);
    const long need = static_cast<long>(w) * h * Bpp();
    // Size and format can change after the buffer was lent, so the fit is checked again for each
    // frame. One that does not fit is not painted, yet the handler is still called.
    if (w > 0 && h > 0 && (g_pixels - g_memory) + need <= g_size)
      sim::FillFrame(g_pixels, w, h, Bpp(), w * Bpp(), g_frameNo++);
    // The frame just handled is the last one; waiters are woken, and its callback still follows.
    if (g_stopping) {
      g_live = g_stopping = false;
      g_frameEnd.notify_all();
    }
    fn = g_fn;
    ctx = g_ctx;
    if (!fn) return;
  }
  std::lock_guard<std::mutex> cb(g_cbLock);
  {
    LOCKED;
    // The handler may have been removed or replaced before g_cbLock was taken. Dropping the call
    // then keeps an old context from being used after its owner let it go.
    if (g_fn != fn || g_ctx != ctx) return;
  }
  fn(ctx);
}

void Reset() {
  Pump().Stop();
  g_board = g_buffer = 0;
  g_nextBuffer = 1;
  g_memory = g_pixels = nullptr;
  g_size = 0;
  g_live = g_stopping = false;
  g_fn = nullptr;
  g_ctx = nullptr;
  // Same as the initial values: four bytes a pixel and, with no keys set, 640 x 480.
  g_format = 1;
  g_standard = 2;
  g_frameNo = 0;
}

// Must not hold the state lock: Frame needs it on the pump's thread, and the wait would just run
// into its timeout.
int Deliver(int frames, int timeoutMs) { return Pump().Deliver(frames, timeoutMs); }
}  // namespace

SIM_CONTROL_ENTRIES(Reset, Deliver)

SIM_EXPORT int PicoloStart(int n) {
  {
    LOCKED;
    sim::Log("PicoloStart" + sim::Args({n}));
    if (g_board) {
      sim::Fault("PicoloStart a second time");
      return kPicoloAlreadyStarted;
    }
    const int r = static_cast<int>(sim::Get("start", 1));
    // A negative answer leaves the library without a board, and the pump is not started.
    if (r < 0) return r;
    g_board = r;
  }
  // Called with the state lock released, because Start first joins an earlier thread whose frame
  // may be waiting for that lock.
  Pump().Start(Frame);
  return g_board;
}

SIM_EXPORT int PicoloStop(int b) {
  {
    LOCKED;
    sim::Log("PicoloStop" + sim::Args({b}));
    if (!Board(b, "PicoloStop")) return -1;
    if (g_buffer > 0) sim::Fault("PicoloStop with a buffer still lent");
    g_board = 0;
  }
  // Also outside the lock, as a frame under way may need it to finish. Once the join returns, no
  // more callbacks come from this run.
  Pump().Stop();
  return 0;
}

SIM_EXPORT int PicoloSelectVideoInput(int b, int channel, int standard) {
  LOCKED;
  sim::Log("PicoloSelectVideoInput" + sim::Args({b, channel, standard}));
  if (!Board(b, "PicoloSelectVideoInput")) return -1;
  g_channel = channel;
  g_standard = standard;
  return 0;
}

SIM_EXPORT int PicoloSelectImageFormat(int b, int format) {
  LOCKED;
  sim::Log("PicoloSelectImageFormat" + sim::Args({b, format}));
  if (!Board(b, "PicoloSelectImageFormat")) return -1;
  // The pixel size can change with the format while frames go into a buffer measured for the old
  // one. The fault is recorded and the format still changes.
  if (g_live) sim::Fault("PicoloSelectImageFormat while acquiring");
  g_format = format;
  return 0;
}

SIM_EXPORT int PicoloGetImageSize(int b, int *w, int *h) {
  LOCKED;
  sim::Log("PicoloGetImageSize" + sim::Args({b}));
  if (!Board(b, "PicoloGetImageSize") || !w || !h) return -1;
  Size(*w, *h);
  return 0;
}

SIM_EXPORT int PicoloGetImageBufferSize(int b, int *size) {
  LOCKED;
  sim::Log("PicoloGetImageBufferSize" + sim::Args({b}));
  if (!Board(b, "PicoloGetImageBufferSize") || !size) return -1;
  int w, h;
  // Without keys this answers 640 * 480 * 4 + 32 = 1228832.
  Size(w, h);
  *size = static_cast<int>(sim::Get("buffersize", static_cast<long>(w) * h * Bpp() + kAlign));
  return 0;
}

SIM_EXPORT int PicoloSetImageBuffer(int b, void *memory, int size, int align, void **address) {
  LOCKED;
  sim::Log("PicoloSetImageBuffer" + sim::Args({b, memory ? 1 : 0, size, align}));
  if (!Board(b, "PicoloSetImageBuffer")) return -1;
  if (g_buffer > 0) sim::Fault("PicoloSetImageBuffer with a buffer still lent");
  if (!memory || size <= 0 || align <= 0 || sim::Get("refuse", 0)) return -1;
  auto *m = static_cast<std::uint8_t *>(memory);
  const auto at = reinterpret_cast<std::uintptr_t>(m);
  // Moves up to the next multiple of align. Address 1000 with 32 leaves 8, so 24 is added to reach
  // 1024; the outer remainder turns 32 into 0 when the address already fits.
  auto *px = m + (align - at % static_cast<std::uintptr_t>(align)) % static_cast<std::uintptr_t>(align);
  int w, h;
  Size(w, h);
  // The shift counts against the size: 24 + 1228800 fits into 1228832, but a buffer of exactly
  // 1228800 bytes would be refused.
  if (w <= 0 || h <= 0 || (px - m) + static_cast<long>(w) * h * Bpp() > size) return -1;
  g_memory = m;
  g_pixels = px;
  g_size = size;
  // Numbers are not reused until Reset, so releasing an old one is noticed.
  g_buffer = g_nextBuffer++;
  if (address) *address = px;
  return g_buffer;
}

SIM_EXPORT int PicoloReleaseImageBuffer(int b, int id) {
  LOCKED;
  sim::Log("PicoloReleaseImageBuffer" + sim::Args({b, id}));
  if (!Board(b, "PicoloReleaseImageBuffer")) return -1;
  if (id <= 0 || id != g_buffer) {
    sim::Fault("PicoloReleaseImageBuffer of a buffer not lent: " + std::to_string(id));
    return -1;
  }
  if (g_live) sim::Fault("PicoloReleaseImageBuffer while acquiring into it");
  g_buffer = 0;
  // With the pointers gone, Frame returns early even if acquisition is still on, so the caller's
  // memory is no longer written.
  g_memory = g_pixels = nullptr;
  g_size = 0;
  return 0;
}

SIM_EXPORT int PicoloAcquire(int b, int mode, int count) {
  LOCKED;
  sim::Log("PicoloAcquire" + sim::Args({b, mode, count}));
  if (!Board(b, "PicoloAcquire")) return -1;
  // Mode 2 starts and mode 4 asks for a stop; other modes and the count are merely logged.
  if (mode == 2) {
    if (g_live) sim::Fault("PicoloAcquire started a second time");
    // Acquisition turns on regardless, but Frame does nothing until a buffer is set.
    if (!g_pixels) sim::Fault("PicoloAcquire without a buffer");
    g_live = true;
    g_stopping = false;
  } else if (mode == 4) {
    if (g_live) g_stopping = true;
  }
  return 0;
}

SIM_EXPORT int PicoloWaitAcquisitionEnd(int b) {
  // A unique_lock, so that the wait below can release it; Frame needs the state lock to write the
  // last frame and clear g_stopping.
  std::unique_lock<std::recursive_mutex> lk(sim::Lock());
  sim::Log("PicoloWaitAcquisitionEnd" + sim::Args({b}));
  if (!Board(b, "PicoloWaitAcquisitionEnd")) return -1;
  // The current frame ends within a frame time (at once in manual mode).
  if (g_stopping && !g_frameEnd.wait_for(lk, std::chrono::milliseconds(
                                                 sim::Get("manual", 0) ? 0 : 200),
                                         [] { return !g_stopping; })) {
    // No frame came in time, so the stop is forced. Releasing the buffer after this call then
    // raises no fault for live acquisition.
    g_live = g_stopping = false;
  }
  return 0;
}

SIM_EXPORT int PicoloRegisterAcquisitionCallback(int b, TPicoloFrameHandler fn, void *ctx) {
  LOCKED;
  sim::Log("PicoloRegisterAcquisitionCallback" + sim::Args({b}));
  if (!Board(b, "PicoloRegisterAcquisitionCallback")) return -1;
  g_fn = fn;
  g_ctx = ctx;
  return 0;
}

#ifndef SIM_BROKEN
// After this returns no callback is running and none will start with the old context, so the
// caller may free it.
SIM_EXPORT int PicoloUnregisterAcquisitionCallback(int b) {
  {
    LOCKED;
    sim::Log("PicoloUnregisterAcquisitionCallback" + sim::Args({b}));
    Board(b, "PicoloUnregisterAcquisitionCallback");
  }
  // Waits for a running callback, which is why the callback itself must not call this. The state
  // lock was released above to keep the order used in Frame.
  std::lock_guard<std::mutex> cb(g_cbLock);
  LOCKED;
  g_fn = nullptr;
  g_ctx = nullptr;
  return 0;
}
#endif

// The rest of the library: logged, no effect.
#define SIM_STUB(name, ...)                   \
  SIM_EXPORT int name(__VA_ARGS__) {          \
    sim::Log(#name "()");                     \
    return 0;                                 \
  }
// Output arguments are not written, and the handle is not checked.
SIM_STUB(PicoloGetVersion, void *, void *, void *, void *)
SIM_STUB(PicoloGetVideoInput, int, int *, int *)
SIM_STUB(PicoloGetImageFormat, int, int *)
SIM_STUB(PicoloSetBufferList, int, void *, int)
SIM_STUB(PicoloSelectBuffer, int, int)
SIM_STUB(PicoloGetCurrentBuffer, int, int *)
SIM_STUB(PicoloRegisterEventCallback, int, int, void *, void *)
SIM_STUB(PicoloUnregisterEventCallback, int, int)
SIM_STUB(PicoloWaitEvent, int, int)
SIM_STUB(PicoloSetWaitTimeout, int, int)
SIM_STUB(PicoloEnableIO, int, int)
SIM_STUB(PicoloWriteIO, int, int)
SIM_STUB(PicoloReadIO, int, int *)
SIM_STUB(PicoloWriteGain, int, int)
SIM_STUB(PicoloReadGain, int, int *)
SIM_STUB(PicoloWriteOffset, int, int)
SIM_STUB(PicoloReadOffset, int, int *)
SIM_STUB(PicoloWriteUGain, int, int)
SIM_STUB(PicoloReadUGain, int, int *)
SIM_STUB(PicoloWriteVGain, int, int)
SIM_STUB(PicoloReadVGain, int, int *)
SIM_STUB(PicoloWriteHue, int, int)
SIM_STUB(PicoloReadHue, int, int *)
SIM_STUB(PicoloCheckStatus, int, int *)
SIM_STUB(PicoloCheckAcquisitionStatus, int)
SIM_STUB(PicoloSetGammaCorrection, int, int)
SIM_STUB(PicoloGetGammaCorrection, int, int *)
SIM_STUB(PicoloGetCropping, int, void *)
SIM_STUB(PicoloSetCropping, int, void *)
SIM_STUB(PicoloSourceSwitch, int, int, int)
SIM_STUB(PicoloTriggerEvent, int, int)
SIM_STUB(PicoloSetFilter, int, int)
SIM_STUB(PicoloGetFilter, int, int *)
SIM_STUB(PicoloGetControlValue, int, int, int *)
SIM_STUB(PicoloGetControlFloat, int, int, double *)
SIM_STUB(PicoloSetControlValue, int, int, int)
SIM_STUB(PicoloSetControlFloat, int, int, double)
SIM_STUB(PicoloSetJpegQuality, int, int)
SIM_STUB(PicoloSaveImage, int, const char *, int, int, int, int)
SIM_STUB(PicoloImageToMemory, int, void *, int, int, int, int, int, int)
SIM_STUB(PicoloImageFromMemory, int, void *, int, int, int, int, int, int)
