// The simulated IV-4XX library ("IV4DLL95.DLL" and "IV4DLLNT.DLL" are built
// from this file): a board that grabs the picture of its grab window, reads
// it back as Y, U, V pixels and saves it as a bitmap file. Its overlay
// through the colour key is composed by the display layer.
//
// Keys (SimSet): "open" (the result of IV4Open, 0 the board is open),
// "channel" (the result of IV4SetChannel, 0 success).
#include <vector>

#include "tests/support/boards/SimCore.h"
#include "video/boards/BoardApi.h"

namespace {
bool g_open = false;
int g_channel = 0, g_grab = 0;  // 0 stopped, 1 live, 2 one frame taken
int g_w = 640, g_h = 480;
// Picks the picture FillFrame paints. Deliver, a grab in mode 2 and each read in mode 1 raise it;
// with the grab stopped, repeated reads give the same picture.
long g_frameNo = 0;
std::uint32_t g_overlay = 0;

// The guard lives to the end of the enclosing block, so an entry's log line and its state change
// happen as one step for other threads.
#define LOCKED std::lock_guard<std::recursive_mutex> lk(sim::Lock())

// Records the fault and leaves the consequence to the caller: entries such as IV4SetChannel answer
// -1, while IV4Init and others ignore the result and still answer 0.
bool Open(const char *call) {
  if (!g_open) sim::Fault(std::string(call) + " on a board not open");
  return g_open;
}

// The colour sums can leave the byte range, and a plain cast would wrap them round to a wrong
// shade.
int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// SimReset runs this after ResetCore, under the lock. A board left open by one test would
// otherwise turn the next test's IV4Open into a fault.
void Reset() {
  g_open = false;
  g_channel = g_grab = 0;
  g_w = 640;
  g_h = 480;
  g_frameNo = 0;
  g_overlay = 0;
}

// No thread is involved: the counter jumps at once, so the timeout has no use and the full count
// is returned.
int Deliver(int frames, int) {
  LOCKED;
  g_frameNo += frames;
  return frames;
}
}  // namespace

SIM_CONTROL_ENTRIES(Reset, Deliver)

SIM_EXPORT int IV4Open(int config) {
  LOCKED;
  sim::Log("IV4Open" + sim::Args({config}));
  if (g_open) sim::Fault("IV4Open a second time");
  // Only 0 opens the board. With "open" set to 5 the call returns 5, and a following IV4SetChannel
  // records a fault and answers -1.
  const int r = static_cast<int>(sim::Get("open", 0));
  if (r == 0) g_open = true;
  return r;
}

SIM_EXPORT int IV4Init(void *config) {
  LOCKED;
  // The pointer is logged as 1 or 0, because an address would differ from run to run and spoil
  // comparisons of the log.
  sim::Log("IV4Init" + sim::Args({config ? 1 : 0}));
  Open("IV4Init");
  return 0;
}

SIM_EXPORT int IV4Close() {
  LOCKED;
  sim::Log("IV4Close()");
  Open("IV4Close");
  g_open = false;
  // A board opened again starts with its grab stopped; the frame number and window size carry over
  // until Reset.
  g_grab = 0;
  return 0;
}

SIM_EXPORT int IV4SetTVStandard(int s) {
  LOCKED;
  sim::Log("IV4SetTVStandard" + sim::Args({s}));
  Open("IV4SetTVStandard");
  return 0;
}

SIM_EXPORT int IV4SetChannel(std::uint8_t c) {
  LOCKED;
  sim::Log("IV4SetChannel" + sim::Args({c}));
  if (!Open("IV4SetChannel")) return -1;
  g_channel = c;
  // The key is read only when the board is open; a closed board has already answered -1 above.
  return static_cast<int>(sim::Get("channel", 0));
}

SIM_EXPORT int IV4StartGrab(int mode) {
  LOCKED;
  sim::Log("IV4StartGrab" + sim::Args({mode}));
  if (!Open("IV4StartGrab")) return -1;
  // Takes one new frame. Later reads repeat it, since IV4RdPixelRect moves on only in mode 1.
  if (mode == 2) ++g_frameNo;
  g_grab = mode;
  return 0;
}

SIM_EXPORT int IV4StopGrab() {
  LOCKED;
  sim::Log("IV4StopGrab()");
  Open("IV4StopGrab");
  g_grab = 0;
  return 0;
}

SIM_EXPORT int IV4SetOverlayMode(std::uint32_t mode) {
  LOCKED;
  sim::Log("IV4SetOverlayMode" + sim::Args({static_cast<long>(mode)}));
  Open("IV4SetOverlayMode");
  g_overlay = mode;
  return 0;
}

SIM_EXPORT int IV4SetVideoFrame(int a, int b, int c, int d) {
  LOCKED;
  sim::Log("IV4SetVideoFrame" + sim::Args({a, b, c, d}));
  Open("IV4SetVideoFrame");
  return 0;
}

SIM_EXPORT int IV4SetImageFrameOnVideoFrame(std::int16_t x, std::int16_t y, std::int16_t w,
                                            std::int16_t h) {
  LOCKED;
  sim::Log("IV4SetImageFrameOnVideoFrame" + sim::Args({x, y, w, h}));
  Open("IV4SetImageFrameOnVideoFrame");
  return 0;
}

SIM_EXPORT int IV4SetImageWndOnScreen(std::int16_t x, std::int16_t y) {
  LOCKED;
  sim::Log("IV4SetImageWndOnScreen" + sim::Args({x, y}));
  Open("IV4SetImageWndOnScreen");
  return 0;
}

SIM_EXPORT int IV4SetGrabWindow(int flags, std::int16_t x, std::int16_t y, std::int16_t w,
                                std::int16_t h) {
  LOCKED;
  sim::Log("IV4SetGrabWindow" + sim::Args({flags, x, y, w, h}));
  if (!Open("IV4SetGrabWindow")) return -1;
  // A zero or negative size keeps the earlier window, though the call still answers 0.
  if (w > 0 && h > 0) {
    g_w = w;
    g_h = h;
  }
  return 0;
}

SIM_EXPORT int IV4SetRGBColorKey(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  LOCKED;
  sim::Log("IV4SetRGBColorKey" + sim::Args({r, g, b}));
  Open("IV4SetRGBColorKey");
  return 0;
}

// The frame is painted at w x h rather than cut from a larger one; x and y go only into the log.
// The buffer must hold w * h * 4 bytes.
SIM_EXPORT int IV4RdPixelRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                              void *buffer, int mode) {
  LOCKED;
  // Logged before the checks, so refused reads show up in the log too.
  sim::Log("IV4RdPixelRect" + sim::Args({x, y, w, h, mode}));
  if (!Open("IV4RdPixelRect") || !buffer || w <= 0 || h <= 0) return -1;
  if (g_grab == 1) ++g_frameNo;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w) * h * 3);
  sim::FillFrame(bgr.data(), w, h, 3, w * 3, g_frameNo);
  auto *out = static_cast<std::uint8_t *>(buffer);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const int b = bgr[i * 3], g = bgr[i * 3 + 1], r = bgr[i * 3 + 2];
    // Luma is a weighted mean and the two colour bytes are halved differences around 128. Blue 192
    // alone gives 2112 / 100 = 21, then 171 / 2 + 128 = 213 and -21 / 2 + 128 = 118. Grey gives
    // 128 for both.
    const int yy = (30 * r + 59 * g + 11 * b) / 100;
    out[i * 4] = static_cast<std::uint8_t>(yy);
    out[i * 4 + 1] = static_cast<std::uint8_t>(Clamp((b - yy) / 2 + 128));
    out[i * 4 + 2] = static_cast<std::uint8_t>(Clamp((r - yy) / 2 + 128));
    out[i * 4 + 3] = 0;
  }
  return 0;
}

// Works on the caller's memory alone, so it needs neither an open board nor the lock. Only 24 bits
// are accepted, and the mode is just logged.
SIM_EXPORT int IV4Yuv2Rgb(const void *yuv, void *rgb, long count, int bits, int mode) {
  sim::Log("IV4Yuv2Rgb" + sim::Args({count, bits, mode}));
  if (!yuv || !rgb || count <= 0 || bits != 24) return -1;
  const auto *in = static_cast<const std::uint8_t *>(yuv);
  auto *out = static_cast<std::uint8_t *>(rgb);
  for (long i = 0; i < count; ++i) {
    // Undoes the conversion in IV4RdPixelRect, less the rounding: 21, 213, 118 gives blue 21 + 2 *
    // 85 = 191 instead of 192, and red 1.
    const int yy = in[i * 4], b = Clamp(yy + 2 * (in[i * 4 + 1] - 128)),
              r = Clamp(yy + 2 * (in[i * 4 + 2] - 128));
    out[i * 3] = static_cast<std::uint8_t>(b);
    // Green is not stored, so it is solved from the luma weights: (2100 - 30 - 2101) / 59 = 0 for
    // the same pixel.
    out[i * 3 + 1] = static_cast<std::uint8_t>(Clamp((100 * yy - 30 * r - 11 * b) / 59));
    out[i * 3 + 2] = static_cast<std::uint8_t>(r);
  }
  return 0;
}

#ifndef SIM_BROKEN
// Left out of the library when SIM_BROKEN is defined, so a lookup of this name finds nothing.
SIM_EXPORT int IV4BMPSave(const char *file, std::int16_t x, std::int16_t y, std::int16_t w,
                          std::int16_t h, int mode) {
  LOCKED;
  // Args begins with a bracket; turning it into a comma joins the file name to the numbers, as in
  // "IV4BMPSave(a.bmp,0,0,640,480,0)".
  sim::Log(std::string("IV4BMPSave(") + (file ? file : "null") + sim::Args({x, y, w, h, mode}).replace(0, 1, ","));
  if (!Open("IV4BMPSave") || w <= 0 || h <= 0) return -1;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w) * h * 3);
  // The frame number is not raised, so the file shows the same frame as the last read of that
  // size, unless a frame was delivered or grabbed in between.
  sim::FillFrame(bgr.data(), w, h, 3, w * 3, g_frameNo);
  return sim::WriteBmp24(file, bgr.data(), w, h) ? 0 : -1;
}
#endif

// Logs the name with empty brackets: arguments are not recorded, and no fault is raised on a
// closed board.
#define SIM_STUB(name, ...)          \
  SIM_EXPORT int name(__VA_ARGS__) { \
    sim::Log(#name "()");            \
    return 0;                        \
  }
// These leave output arguments untouched, so after the 0 a caller finds whatever it had put there.
SIM_STUB(IV4InquireSDKVersion, void *)
SIM_STUB(IV4InquireBoardInfo, void *)
SIM_STUB(IV4InquireConfig, void *)
SIM_STUB(IV4WaitForFrameEnd)
SIM_STUB(IV4WaitForVSync)
SIM_STUB(IV4WaitForVGAVRetrace)
SIM_STUB(IV4GetOverlayMode, void *)
SIM_STUB(IV4GetRGBColorKey, void *, void *, void *)
SIM_STUB(IV4SetYUVChromaKey, int, int, int)
SIM_STUB(IV4GetYUVChromaKey, void *, void *, void *)
SIM_STUB(IV4GetGrabWindow, void *, void *, void *, void *, void *)
SIM_STUB(IV4SetScaleFactors, int, int)
SIM_STUB(IV4GetScaleFactors, void *, void *)
SIM_STUB(IV4GetVideoFrame, void *, void *, void *, void *)
SIM_STUB(IV4GetImageFrameOnVideoFrame, void *, void *, void *, void *)
SIM_STUB(IV4SetZoomFactors, int, int)
SIM_STUB(IV4GetZoomFactors, void *, void *)
SIM_STUB(IV4GetImageWndOnScreen, void *, void *)
SIM_STUB(IV4GetTVStandard, void *)
SIM_STUB(IV4GetChannel, void *)
SIM_STUB(IV4SetPixelMode, int)
SIM_STUB(IV4GetPixelMode, void *)
SIM_STUB(IV4SetHue, int)
SIM_STUB(IV4GetHue, void *)
SIM_STUB(IV4SetSaturation, int)
SIM_STUB(IV4GetSaturation, void *)
SIM_STUB(IV4SetVCRMode, int)
SIM_STUB(IV4GetVCRMode, void *)
SIM_STUB(IV4SetAGC, int)
SIM_STUB(IV4GetAGC, void *)
SIM_STUB(IV4SetGain, int)
SIM_STUB(IV4GetGain, void *)
SIM_STUB(IV4SetContrast, int)
SIM_STUB(IV4GetContrast, void *)
SIM_STUB(IV4SetBrightness, int)
SIM_STUB(IV4GetBrightness, void *)
SIM_STUB(IV4RdPixelLine, int, int, int, void *)
SIM_STUB(IV4WtPixelLine, int, int, int, void *)
SIM_STUB(IV4SetArea2Value, int, int, int, int, int)
SIM_STUB(IV4WtPixelRect, int, int, int, int, void *, int)
SIM_STUB(IV4LUTEnable)
SIM_STUB(IV4LUTDisable)
SIM_STUB(IV4LUTLoad, void *)
SIM_STUB(IV4SelectLUTBank, int)
SIM_STUB(IV4InquireBMPVals, const char *, void *)
SIM_STUB(IV4InquireTGAVals, const char *, void *)
SIM_STUB(IV4InquireTIFFVals, const char *, void *)
SIM_STUB(IV4BMPLoad, const char *, int, int, int, int, int)
SIM_STUB(IV4TGALoad, const char *, int, int, int, int, int)
SIM_STUB(IV4TGASave, const char *, int, int, int, int, int)
SIM_STUB(IV4TIFFLoad, const char *, int, int, int, int, int)
SIM_STUB(IV4TIFFSave, const char *, int, int, int, int, int)
SIM_STUB(IV4Rgb2Yuv, void *, void *, long, int, int)
SIM_STUB(IV4Rgb2YuvCCIR601_422, void *, void *, long)
SIM_STUB(IV4Yuv2Rgb24bitDIBCCIR601_422, void *, void *, long)
SIM_STUB(IV4Yuv2Rgb24bitCCIR601_422, void *, void *, long)
SIM_STUB(IV4Rgb2YCCIR601, void *, void *, long)
SIM_STUB(IV4Yuv2Rgb32bitCCIR601_422, void *, void *, long)
SIM_STUB(IV4Yuv2Rgb32bitCCIR601_YYUV, void *, void *, long)
