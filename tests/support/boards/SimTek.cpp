// The simulated TEK library "tekdci32.DLL": a board that grabs into a buffer
// the size of its output window (blue, green, red, rows top to bottom), with
// four colour controls and grabs written as bitmap files.
//
// Keys (SimSet): "detect" (the result of TEK_DetectHW_32, 1 a board),
// "init" (the board handle of TEK_Init_32, negative a failure; default 0),
// "grab" (the result of TEK_FreezeAndGrabFrame_32, 1 success), "nullbuf"
// (the grab buffer pointer is null), "outwidth"/"outheight" (the size the
// output window gets instead of the one asked), "lower<n>"/"upper<n>"/
// "value<n>" (control n's limits and value: 0 .. 255, 128). SimGet
// ("usermask") is 1 while the board holds a user mask.
#include <vector>

#include "tests/support/boards/SimCore.h"
#include "video/boards/BoardApi.h"

namespace {
// -1 stands for no board, since 0 is a valid handle and the default answer of TEK_Init_32.
int g_board = -1;
// While set, each request for the grab pointer paints a new frame; when clear, the buffer keeps
// its picture.
bool g_live = false;
int g_w = 0, g_h = 0;
// Owned here and backed by a guard page, so reading past the last row crashes at once. It lives
// until the next output window or Reset; TEK_DeInit_32 leaves it mapped.
std::uint8_t *g_buf = nullptr;
long g_frameNo = 0;

#define LOCKED std::lock_guard<std::recursive_mutex> lk(sim::Lock())

bool Board(int b, const char *call) {
  if (g_board < 0 || b != g_board) {
    sim::Fault(std::string(call) + " on a board not open: " + std::to_string(b));
    return false;
  }
  return true;
}

// Without a buffer the frame number stands still, so the first frame painted after a Reset is
// number 0.
void Fill() {
  if (g_buf) sim::FillFrame(g_buf, g_w, g_h, 3, g_w * 3, g_frameNo++);
}

void Reset() {
  g_board = -1;
  g_live = false;
  // The guard table outlives ResetCore, which SimReset calls first, so the memory can still be
  // found and unmapped here.
  sim::GuardedFree(g_buf);
  g_buf = nullptr;
  g_w = g_h = 0;
  g_frameNo = 0;
}

// Paints in the caller's thread with no waiting. Each frame overwrites the one before, so after 3
// frames only the third can be seen.
int Deliver(int frames, int) {
  LOCKED;
  for (int i = 0; i < frames; ++i) Fill();
  return frames;
}
}  // namespace

SIM_CONTROL_ENTRIES(Reset, Deliver)

SIM_EXPORT int TEK_DetectHW_32() {
  sim::Log("TEK_DetectHW_32()");
  return static_cast<int>(sim::Get("detect", 1));
}

SIM_EXPORT int TEK_Init_32() {
  LOCKED;
  sim::Log("TEK_Init_32()");
  if (g_board >= 0) sim::Fault("TEK_Init_32 a second time");
  const int r = static_cast<int>(sim::Get("init", 0));
  // Zero counts as success. A negative answer is returned as it is, and no board is opened.
  if (r >= 0) {
    g_board = r;
    g_live = true;
  }
  return r;
}

SIM_EXPORT int TEK_DeInit_32(int b) {
  LOCKED;
  sim::Log("TEK_DeInit_32" + sim::Args({b}));
  if (!Board(b, "TEK_DeInit_32")) return 0;
  g_board = -1;
  g_live = false;
  return 1;
}

SIM_EXPORT int TEK_GetVideoColor_32(int b, int c, int *v, int *up, int *lo) {
  LOCKED;
  sim::Log("TEK_GetVideoColor_32" + sim::Args({b, c}));
  if (!Board(b, "TEK_GetVideoColor_32")) return 0;
  // The control number is part of the key: control 2 reads "value2", "upper2" and "lower2". Each
  // output pointer may be null.
  const std::string n = std::to_string(c);
  if (v) *v = static_cast<int>(sim::Get("value" + n, 128));
  if (up) *up = static_cast<int>(sim::Get("upper" + n, 255));
  if (lo) *lo = static_cast<int>(sim::Get("lower" + n, 0));
  return 1;
}

// The new value goes into the log alone; TEK_GetVideoColor_32 keeps answering from the keys.
SIM_EXPORT int TEK_SetVideoColor_32(int b, int c, int v) {
  LOCKED;
  sim::Log("TEK_SetVideoColor_32" + sim::Args({b, c, v}));
  Board(b, "TEK_SetVideoColor_32");
  return 1;
}

SIM_EXPORT int TEK_SetActiveSource_32(int b, int s) {
  LOCKED;
  sim::Log("TEK_SetActiveSource_32" + sim::Args({b, s}));
  Board(b, "TEK_SetActiveSource_32");
  return 1;
}

SIM_EXPORT int TEK_SetOutputWindow_32(int b, void *, int *x, int *y, int *w, int *h) {
  LOCKED;
  // Checked before logging because the log line reads through these pointers, so a call with a
  // null one leaves no entry.
  if (!x || !y || !w || !h) return 0;
  sim::Log("TEK_SetOutputWindow_32" + sim::Args({b, *x, *y, *w, *h}));
  if (!Board(b, "TEK_SetOutputWindow_32")) return 0;
  *w = static_cast<int>(sim::Get("outwidth", *w));
  *h = static_cast<int>(sim::Get("outheight", *h));
  // Pointers handed out earlier by TEK_GetGrabBufPointer_32 end here. The size may have been
  // replaced by the keys just above, so a caller must work with the w and h it gets back.
  sim::GuardedFree(g_buf);
  g_buf = nullptr;
  g_w = *w;
  g_h = *h;
  // A size outside 1 to 4096 still answers 1 but leaves no buffer, and later pointer requests
  // return null.
  if (g_w > 0 && g_h > 0 && g_w <= 4096 && g_h <= 4096) {
    g_buf = static_cast<std::uint8_t *>(sim::GuardedAlloc(static_cast<std::size_t>(g_w) * g_h * 3));
    Fill();
  }
  return 1;
}

SIM_EXPORT int TEK_Freeze_32(int b) {
  LOCKED;
  sim::Log("TEK_Freeze_32" + sim::Args({b}));
  Board(b, "TEK_Freeze_32");
  g_live = false;
  return 1;
}

SIM_EXPORT int TEK_UnFreeze_32(int b) {
  LOCKED;
  sim::Log("TEK_UnFreeze_32" + sim::Args({b}));
  Board(b, "TEK_UnFreeze_32");
  g_live = true;
  return 1;
}

SIM_EXPORT int TEK_FreezeAndGrabFrame_32(int b, int mode) {
  LOCKED;
  sim::Log("TEK_FreezeAndGrabFrame_32" + sim::Args({b, mode}));
  if (!Board(b, "TEK_FreezeAndGrabFrame_32")) return 0;
  const int r = static_cast<int>(sim::Get("grab", 1));
  // A grab told to fail leaves the old picture in place. The board is frozen either way, so the
  // pointer request that follows shows this same frame.
  if (r) Fill();
  g_live = false;
  return r;
}

SIM_EXPORT int TEK_SetPreviewMode_32(int b, int mode) {
  LOCKED;
  sim::Log("TEK_SetPreviewMode_32" + sim::Args({b, mode}));
  Board(b, "TEK_SetPreviewMode_32");
  return 1;
}

SIM_EXPORT int TEK_SetCaptureImgType_32(int b, int t) {
  LOCKED;
  sim::Log("TEK_SetCaptureImgType_32" + sim::Args({b, t}));
  Board(b, "TEK_SetCaptureImgType_32");
  return 1;
}

SIM_EXPORT int TEK_StartGrabWithoutStopping_32(int b) {
  LOCKED;
  sim::Log("TEK_StartGrabWithoutStopping_32" + sim::Args({b}));
  Board(b, "TEK_StartGrabWithoutStopping_32");
  g_live = true;
  return 1;
}

SIM_EXPORT std::uint8_t *TEK_GetGrabBufPointer_32(int b) {
  LOCKED;
  sim::Log("TEK_GetGrabBufPointer_32" + sim::Args({b}));
  if (!Board(b, "TEK_GetGrabBufPointer_32") || sim::Get("nullbuf", 0)) return nullptr;
  // Reading twice while live gives two frames, with the test pattern's bar 8 pixels further on.
  if (g_live) Fill();
  return g_buf;
}

SIM_EXPORT int TEK_StopGrab_32(int b) {
  LOCKED;
  sim::Log("TEK_StopGrab_32" + sim::Args({b}));
  Board(b, "TEK_StopGrab_32");
  g_live = false;
  return 1;
}

#ifndef SIM_BROKEN
// Writes the buffer as it stands, without a new frame, so the file matches what the pointer shows.
// A build with SIM_BROKEN lacks this entry.
SIM_EXPORT int TEK_GrabFrameToFile_32(int b, const char *file) {
  LOCKED;
  sim::Log(std::string("TEK_GrabFrameToFile_32(") + std::to_string(b) + "," + (file ? file : "null") + ")");
  if (!Board(b, "TEK_GrabFrameToFile_32") || !g_buf) return 0;
  return sim::WriteBmp24(file, g_buf, g_w, g_h) ? 1 : 0;
}
#endif

SIM_EXPORT int TEK_SetUserMask(int b, const void *mask, int w, int h, int stride) {
  LOCKED;
  sim::Log("TEK_SetUserMask" + sim::Args({b, w, h, stride}));
  // A wrong handle leaves the "usermask" value as it was.
  if (!Board(b, "TEK_SetUserMask")) return 0;
  // What the board shows over its picture now (a null mask clears it).
  sim::Set("usermask", mask && w > 0 && h > 0 ? 1 : 0);
  return 1;
}

#define SIM_STUB(name, ...)          \
  SIM_EXPORT int name(__VA_ARGS__) { \
    sim::Log(#name "()");            \
    return 0;                        \
  }
// The 0 these return is what entries such as TEK_FreezeAndGrabFrame_32 answer on failure, and
// buffers passed in stay unwritten.
SIM_STUB(TEK_GetIniFile_32, int, char *)
SIM_STUB(TEK_SaveIniFile_32, int, const char *)
SIM_STUB(TEK_GetTotalVideoSource_32, int)
SIM_STUB(TEK_GetActiveSource_32, int)
SIM_STUB(TEK_GetSourceInfo_32, int, int, void *)
SIM_STUB(TEK_GetSourceSystem_32, int, int)
SIM_STUB(TEK_SetSourceSystem_32, int, int, int)
SIM_STUB(TEK_GetOutputWindow_32, int, void *, void *, void *, void *)
SIM_STUB(TEK_GrabFrameToBuffer_32, int, void *)
SIM_STUB(TEK_CaptureStart_32, int, const char *)
SIM_STUB(TEK_CaptureFrame_32, int)
SIM_STUB(TEK_CaptureFinish_32, int)
SIM_STUB(TEK_GetOutputViewPort_32, int, void *)
SIM_STUB(TEK_SetOutputViewPort_32, int, void *)
SIM_STUB(TEK_GetCurInputViewport_32, int, void *)
SIM_STUB(TEK_SetCurInputViewport_32, int, void *)
