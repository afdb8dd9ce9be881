/*
 * Runs the board through one process-wide table of library entries: opening binds the library,
 * selects the channel and starts grabbing, and closing stops the board and unloads the library.
 * Live records whether continuous grabbing runs, and Scan, Grab and GrabOne decide by it. Painting
 * reads the picture back into YuvBuffer, converts it into FrameBuffer, hands it to the window for
 * the colour key and draws the overlay on top. A size change goes through UpdateWindowSize, which
 * brings the board geometry and both buffers to one size before the next paint.
 */
#include "video/boards/IV400.h"

#include <cstdio>
#include <new>

#include "platform/boardlib.h"
#include "video/boards/BoardBinding.h"
#include "platform/host.h"
#include "video/Videoproc.h"
#include "video/boards/BoardApi.h"
#include "video/boards/BoardDialogs.h"

namespace {
// The process-wide binding (at most one driver exists at a time).
struct TIV4Binding {
  // The pointers below lead into this library and are not cleared by an unload, so calls through
  // them stay behind a test of Opened or Loaded().
  TBoardLibrary lib;
  TIV4Open Open = nullptr;
  TIV4Init Init = nullptr;
  TIV4Close Close = nullptr;
  TIV4SetTVStandard SetTVStandard = nullptr;
  TIV4SetChannel SetChannel = nullptr;
  TIV4StartGrab StartGrab = nullptr;
  TIV4StopGrab StopGrab = nullptr;
  TIV4SetOverlayMode SetOverlayMode = nullptr;
  TIV4SetVideoFrame SetVideoFrame = nullptr;
  TIV4SetImageFrameOnVideoFrame SetImageFrameOnVideoFrame = nullptr;
  TIV4SetImageWndOnScreen SetImageWndOnScreen = nullptr;
  TIV4SetGrabWindow SetGrabWindow = nullptr;
  TIV4SetRGBColorKey SetRGBColorKey = nullptr;
  TIV4RdPixelRect RdPixelRect = nullptr;
  TIV4Yuv2Rgb Yuv2Rgb = nullptr;
  TIV4BMPSave BMPSave = nullptr;
  // Addresses in the order of kOthers, null where the library lacks the entry.
  std::vector<void *> others;
};

TIV4Binding &IV4() {
  static TIV4Binding b;
  return b;
}

// The position of a name is its slot number in LoadDll: "IV4Open" is slot 0, "IV4BMPSave" slot 15.
// Adding or moving a name means changing the TakeEntry lines with it.
const char *const kCalled[] = {
    "IV4Open",        "IV4Init",           "IV4Close",         "IV4SetTVStandard",
    "IV4SetChannel",  "IV4StartGrab",      "IV4StopGrab",      "IV4SetOverlayMode",
    "IV4SetVideoFrame", "IV4SetImageFrameOnVideoFrame", "IV4SetImageWndOnScreen",
    "IV4SetGrabWindow", "IV4SetRGBColorKey", "IV4RdPixelRect", "IV4Yuv2Rgb", "IV4BMPSave"};
constexpr int kCalledCount = static_cast<int>(sizeof kCalled / sizeof kCalled[0]);

const char *const kOthers[] = {
    "IV4InquireSDKVersion", "IV4InquireBoardInfo", "IV4InquireConfig", "IV4WaitForFrameEnd",
    "IV4WaitForVSync", "IV4WaitForVGAVRetrace", "IV4GetOverlayMode", "IV4GetRGBColorKey",
    "IV4SetYUVChromaKey", "IV4GetYUVChromaKey", "IV4GetGrabWindow", "IV4SetScaleFactors",
    "IV4GetScaleFactors", "IV4GetVideoFrame", "IV4GetImageFrameOnVideoFrame", "IV4SetZoomFactors",
    "IV4GetZoomFactors", "IV4GetImageWndOnScreen", "IV4GetTVStandard", "IV4GetChannel",
    "IV4SetPixelMode", "IV4GetPixelMode", "IV4SetHue", "IV4GetHue", "IV4SetSaturation",
    "IV4GetSaturation", "IV4SetVCRMode", "IV4GetVCRMode", "IV4SetAGC", "IV4GetAGC", "IV4SetGain",
    "IV4GetGain", "IV4SetContrast", "IV4GetContrast", "IV4SetBrightness", "IV4GetBrightness",
    "IV4RdPixelLine", "IV4WtPixelLine", "IV4SetArea2Value", "IV4WtPixelRect", "IV4LUTEnable",
    "IV4LUTDisable", "IV4LUTLoad", "IV4SelectLUTBank", "IV4InquireBMPVals", "IV4InquireTGAVals",
    "IV4InquireTIFFVals", "IV4BMPLoad", "IV4TGALoad", "IV4TGASave", "IV4TIFFLoad", "IV4TIFFSave",
    "IV4Rgb2Yuv", "IV4Rgb2YuvCCIR601_422", "IV4Yuv2Rgb24bitDIBCCIR601_422",
    "IV4Yuv2Rgb24bitCCIR601_422", "IV4Rgb2YCCIR601", "IV4Yuv2Rgb32bitCCIR601_422",
    "IV4Yuv2Rgb32bitCCIR601_YYUV"};

void AllocMessage(int w, int h, long bytes) {
  char caption[96];
  std::snprintf(caption, sizeof caption, " GlobalAlloc Resize %d %d %ld", w, h, bytes);
  MessageBox("Error", caption, mbOK, miNone);
}
}  // namespace

TIV400::TIV400(TVideoWindow *window, const char *name) : TBmpVideo(window, name) {}

// Close reaches the window as well as the board, so the window must outlive the driver.
TIV400::~TIV400() { Close(); }

std::string TIV400::GetDllName() { return PlatformId() == 2 ? "IV4DLLNT.DLL" : "IV4DLL95.DLL"; }

bool TIV400::LibraryLoaded() { return IV4().lib.Loaded(); }

// On failure it returns before any TakeEntry, with the library let go and the table unchanged.
int TIV400::LoadDll() {
  TIV4Binding &b = IV4();
  void *s[kCalledCount];
  if (!BindBoardLibrary(b.lib, GetDllName(), kCalled, s, kCalledCount,
                        "MainWndProc(): LoadLibrary ('iv4dll95.DLL') failed", "Err! - TV"))
    return 0;
  TakeEntry(b.Open, s[0]);
  TakeEntry(b.Init, s[1]);
  TakeEntry(b.Close, s[2]);
  TakeEntry(b.SetTVStandard, s[3]);
  TakeEntry(b.SetChannel, s[4]);
  TakeEntry(b.StartGrab, s[5]);
  TakeEntry(b.StopGrab, s[6]);
  TakeEntry(b.SetOverlayMode, s[7]);
  TakeEntry(b.SetVideoFrame, s[8]);
  TakeEntry(b.SetImageFrameOnVideoFrame, s[9]);
  TakeEntry(b.SetImageWndOnScreen, s[10]);
  TakeEntry(b.SetGrabWindow, s[11]);
  TakeEntry(b.SetRGBColorKey, s[12]);
  TakeEntry(b.RdPixelRect, s[13]);
  TakeEntry(b.Yuv2Rgb, s[14]);
  TakeEntry(b.BMPSave, s[15]);
  b.others = ResolveOthers(b.lib, kOthers);
  return 1;
}

int TIV400::Open() {
  // Close also unloads the library, so reopening binds it afresh.
  if (Opened) Close();
  TIV4Binding &b = IV4();
  if (!b.lib.Loaded()) LoadDll();
  if (!b.lib.Loaded()) return 0;
  // Nonzero means the board did not open. The library stays loaded then: the next Open skips the
  // binding, and Close still unloads it.
  if (b.Open(338) != 0) {
    MessageBox("Can not open board, program terminiated!", "message", mbOK, miNone);
    return 0;
  }
  b.Init(nullptr);
  b.SetTVStandard(0);
  // Set before SetChannel below, which would otherwise store the number and return without
  // reaching the board. That call also starts grabbing, so a successful Open ends with Live true.
  Opened = 1;
  Live = false;
  // The frame read back is 24-bit.
  Videoproc::SetBytePerPixel(3);
  SetChannel(Channel);
  return 1;
}

int TIV400::Close() {
  TIV4Binding &b = IV4();
  if (b.lib.Loaded() && Opened) {
    // Grabbing stops and the overlay goes off while the board is still open; Opened falls last.
    GrabOne();
    b.SetOverlayMode(kIV4OverlayOff);
    b.Close();
    Opened = 0;
  }
  // Outside the test above, so that a library left loaded by a failed Open is released too.
  if (b.lib.Loaded()) b.lib.Unload();
  if (Window) Window->SetKeyVideo(kColorKey, nullptr);
  return 1;
}

int TIV400::Scan() {
  if (!Opened) return 0;
  if (!Live) IV4().StartGrab(1);
  Live = true;
  return 1;
}

// A live board is simply stopped and keeps its last picture; a stopped one is started in mode 2.
// Either way Live ends false, so a following Scan starts continuous grabbing again.
int TIV400::Grab() {
  if (!Opened) return 0;
  if (Live)
    GrabOne();
  else
    IV4().StartGrab(2);
  Live = false;
  return 1;
}

// Despite its result of 1 it may have done nothing: StopGrab is called just when Live is set and
// the library is loaded.
int TIV400::GrabOne() {
  if (Live && IV4().lib.Loaded()) IV4().StopGrab();
  Live = false;
  return 1;
}

int TIV400::SetChannel(int channel) {
  // Kept even while closed, so that the next Open applies it.
  Channel = channel;
  if (!Opened) return 0;
  const int r = IV4().SetChannel(static_cast<std::uint8_t>(channel));
  IV4().StartGrab(1);
  Live = true;
  return r;
}

// Returns the former setting, which lets UpdateWindowSize switch the overlay off and put it back
// afterwards. While closed it changes nothing and returns false.
bool TIV400::SetPreview(bool on) {
  if (!Opened) return false;
  const bool old = Preview;
  IV4().SetOverlayMode(on ? kIV4OverlayKey : kIV4OverlayOff);
  Preview = on;
  return old;
}

void TIV400::UpdateWindowSize() {
  if (!Opened) return;
  TIV4Binding &b = IV4();
  // Grabbing and overlay are off while the geometry changes. Scan below starts grabbing again even
  // if the picture was frozen before the call.
  GrabOne();
  const bool preview = SetPreview(false);
  TVideo::UpdateWindowSize();
  // A failed allocation is reported and the rest goes on; Paint returns early while FrameBuffer is
  // null.
  if (!AllocFrameBuffer()) AllocMessage(Width, Height, static_cast<long>(GetBufferSize()));
  b.SetVideoFrame(2, 0, 0, 0);
  b.SetImageFrameOnVideoFrame(0, 0, static_cast<std::int16_t>(Width), static_cast<std::int16_t>(Height));
  b.SetImageWndOnScreen(static_cast<std::int16_t>(ScreenX), static_cast<std::int16_t>(ScreenY));
  b.SetGrabWindow(0x44, 51, 10, static_cast<std::int16_t>(Width), static_cast<std::int16_t>(Height));
  // Must be the same colour as kColorKey, with which FillColorKey fills the window, or the board
  // would not find its key.
  b.SetRGBColorKey(255, 0, 255);
  SetPreview(preview);
  FillColorKey();
  Scan();
  // Has to come before Paint, which refuses a YuvBuffer smaller than the new size.
  ResizeBuffer();
  Paint();
}

int TIV400::ResizeBuffer() {
  if (!Opened) return 0;
  // Four bytes per pixel read back: 640 x 480 needs 1228800 bytes.
  const std::size_t bytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4;
  // The old memory is given up first, so that the old and new buffers need not fit side by side.
  YuvBuffer.clear();
  YuvBuffer.shrink_to_fit();
  try {
    YuvBuffer.assign(bytes, 0);
  } catch (const std::bad_alloc &) {
    AllocMessage(Width, Height, static_cast<long>(bytes));
  }
  // Empty after a failed allocation, and also when a side is 0; both give 0.
  return YuvBuffer.empty() ? 0 : 1;
}

void TIV400::FillColorKey() {
  if (!Window) return;
  if (TCanvas *dc = Window->BeginPaint()) {
    dc->Brush.Color = kColorKey;
    dc->Brush.Style = bsSolid;
    dc->FillRect(TRect{0, 0, Width - 1, Height - 1});
    Window->EndPaint();
  }
}

void TIV400::Paint() {
  if (!Window || Window->IsMinimized() || !Opened || !FrameBuffer || YuvBuffer.empty()) return;
  const int w = Width, h = Height;
  // Both buffers must be of the size read back.
  if (BufferWidth != w || BufferHeight != h ||
      YuvBuffer.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    return;
  TIV4Binding &b = IV4();
  // The size test above matters here: the library writes w x h x 4 bytes with no knowledge of the
  // buffer's length.
  b.RdPixelRect(0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), YuvBuffer.data(), 2);
  // The count is in pixels, not bytes: 307200 for 640 x 480, turning 4 bytes each into 3.
  b.Yuv2Rgb(YuvBuffer.data(), FrameBuffer, static_cast<long>(w) * h, 24, 0);
  const TBitmapView frame = FrameView();
  // Where the window shows the key, the board's video shows.
  Window->SetKeyVideo(kColorKey, &frame);
  // Without a canvas just the overlay is left out; the new frame has already been handed over.
  if (TCanvas *dc = Window->BeginPaint()) {
    VideoprocDraw(*dc, &frame, w, h);
    Window->EndPaint();
  }
  Window->UpdateNow();
}

void TIV400::SetOverlayPattern(int pattern) {
  TVideo::SetOverlayPattern(pattern);
  // The figures are drawn on the window itself, so refilling it with the key wipes the old pattern
  // before Paint draws the new one.
  FillColorKey();
  Paint();
}

void TIV400::SetOverlayPen(int width, int style, TColor colour) {
  TVideo::SetOverlayPen(width, style, colour);
  // Wipes the figures drawn with the old pen, as for a new pattern.
  FillColorKey();
  Paint();
}

// Wipes the old figures but does not paint; the moved cross appears with the next Paint.
void TIV400::SetOverlayCenter(int x, int y) {
  Videoproc::SetCenter(x, y, 640, 480);
  FillColorKey();
}

int TIV400::SaveToFile(const char *file) {
  if (!Opened || !file) return 0;
  // The library writes the file itself, without FrameBuffer, and reports failure by a nonzero
  // result.
  if (IV4().BMPSave(file, 0, 0, 640, 480, 4) != 0) {
    ShowErrorBox(std::string("Cannot write ") + file, "Error");
    return 0;
  }
  return 1;
}

int TIV400::SetupSource() { return ShowBoardDialog(*this, bdIV400Source); }
