/*
 * Drives a capture board through the TEK library: it loads the library, chooses the source, copies
 * frames from the board's grab buffer into the frame buffer and paints or saves them. Open sets
 * Opened, which the grabbing, colour and mask methods check before they call the board; Close
 * stops the grab, shuts the board down and unloads the library. The overlay setters pass a change
 * to the base class and then go through SetOverlayPattern, which draws a 1-bit mask, hands it to
 * the board and waits for the picture to refresh. The table of library functions is one static
 * object shared by all cards.
 */
#include "video/boards/PV100Card.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/boardlib.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "video/FrameFile.h"
#include "video/Videoproc.h"
#include "video/boards/BoardApi.h"
#include "video/boards/BoardBinding.h"

namespace {
// The pointers stay null until LoadDll fills them and may be called only while lib is loaded.
struct TTekBinding {
  TBoardLibrary lib;
  TTekDetectHW DetectHW = nullptr;
  TTekInit Init = nullptr;
  TTekDeInit DeInit = nullptr;
  TTekGetVideoColor GetVideoColor = nullptr;
  TTekSetVideoColor SetVideoColor = nullptr;
  TTekSetActiveSource SetActiveSource = nullptr;
  TTekSetOutputWindow SetOutputWindow = nullptr;
  TTekFreeze Freeze = nullptr;
  TTekUnFreeze UnFreeze = nullptr;
  TTekFreezeAndGrabFrame FreezeAndGrabFrame = nullptr;
  TTekSetPreviewMode SetPreviewMode = nullptr;
  TTekSetCaptureImgType SetCaptureImgType = nullptr;
  TTekStartGrabWithoutStopping StartGrabWithoutStopping = nullptr;
  TTekGetGrabBufPointer GetGrabBufPointer = nullptr;
  TTekStopGrab StopGrab = nullptr;
  TTekGrabFrameToFile GrabFrameToFile = nullptr;
  TTekSetUserMask SetUserMask = nullptr;  // only its presence counts
  std::vector<void *> others;
  // Up while a mask is built or removed, so that a nested SetOverlayPattern stops once the base
  // class has taken the pattern.
  bool maskBusy = false;
};

TTekBinding &Tek() {
  static TTekBinding b;
  return b;
}

// LoadDll takes these by position, s[0] for the first name and s[15] for the last, so a name added
// or moved here needs the same change in the TakeEntry calls.
const char *const kCalled[] = {
    "TEK_DetectHW_32",      "TEK_Init_32",          "TEK_DeInit_32",
    "TEK_GetVideoColor_32", "TEK_SetVideoColor_32", "TEK_SetActiveSource_32",
    "TEK_SetOutputWindow_32", "TEK_Freeze_32",      "TEK_UnFreeze_32",
    "TEK_FreezeAndGrabFrame_32", "TEK_SetPreviewMode_32", "TEK_SetCaptureImgType_32",
    "TEK_StartGrabWithoutStopping_32", "TEK_GetGrabBufPointer_32", "TEK_StopGrab_32",
    "TEK_GrabFrameToFile_32"};
constexpr int kCalledCount = static_cast<int>(sizeof kCalled / sizeof kCalled[0]);
const char *const kOthers[] = {
    "TEK_GetIniFile_32",     "TEK_SaveIniFile_32",     "TEK_GetTotalVideoSource_32",
    "TEK_GetActiveSource_32", "TEK_GetSourceInfo_32",  "TEK_GetSourceSystem_32",
    "TEK_SetSourceSystem_32", "TEK_GetOutputWindow_32", "TEK_GrabFrameToBuffer_32",
    "TEK_CaptureStart_32",   "TEK_CaptureFrame_32",    "TEK_CaptureFinish_32",
    "TEK_GetOutputViewPort_32", "TEK_SetOutputViewPort_32", "TEK_GetCurInputViewport_32",
    "TEK_SetCurInputViewport_32"};

// The cast to unsigned char matters: toupper is undefined for a negative char, which a byte above
// 127 can be. SaveToFile relies on this to treat .jpg and .JPG alike.
std::string Upper(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

PV100Card::PV100Card(TVideoWindow *window) : TBmpVideo(window, "") {
  Videoproc::SetPattern(opNO);
}

// Close still needs the library and the board; the mask memory, whose address the board was given,
// is freed only after that.
PV100Card::~PV100Card() {
  Close();
  Mask.Free();
}

bool PV100Card::LibraryLoaded() { return Tek().lib.Loaded(); }

// A second call while the library is loaded is refused, because two cards would share one function
// table.
int PV100Card::LoadDll() {
  TTekBinding &b = Tek();
  if (b.lib.Loaded()) {
    MessageBox("Image Card Already has been Used.", "Error", mbOK, miWarning);
    return 0;
  }
  {
    // The board's setting, in our own system.ini (never a system file).
    TIniFile ini(SystemIniFileName());
    // Written only when missing or empty, so a page count already set is kept.
    if (ini.ReadString("VDMAMemD", "NumberOfPages", "").empty())
      ini.WriteString("VDMAMemD", "NumberOfPages", "256");
  }
  void *s[kCalledCount];
  if (!BindBoardLibrary(b.lib, GetDllName(), kCalled, s, kCalledCount,
                        "MainWndProc(): LoadLibrary ('tekdci.DLL') failed", "Err! - TV"))
    return 0;
  TakeEntry(b.DetectHW, s[0]);
  TakeEntry(b.Init, s[1]);
  TakeEntry(b.DeInit, s[2]);
  TakeEntry(b.GetVideoColor, s[3]);
  TakeEntry(b.SetVideoColor, s[4]);
  TakeEntry(b.SetActiveSource, s[5]);
  TakeEntry(b.SetOutputWindow, s[6]);
  TakeEntry(b.Freeze, s[7]);
  TakeEntry(b.UnFreeze, s[8]);
  TakeEntry(b.FreezeAndGrabFrame, s[9]);
  TakeEntry(b.SetPreviewMode, s[10]);
  TakeEntry(b.SetCaptureImgType, s[11]);
  TakeEntry(b.StartGrabWithoutStopping, s[12]);
  TakeEntry(b.GetGrabBufPointer, s[13]);
  TakeEntry(b.StopGrab, s[14]);
  TakeEntry(b.GrabFrameToFile, s[15]);
  // Resolved apart from the required names. When it is null, SetOverlayPattern builds no mask and
  // ShowPreview draws the pattern through VideoprocDraw instead.
  TakeEntry(b.SetUserMask, b.lib.Resolve("TEK_SetUserMask"));
  b.others = ResolveOthers(b.lib, kOthers);
  return 1;
}

int PV100Card::Open() {
  if (!LoadDll()) return 0;
  TTekBinding &b = Tek();
  if (b.DetectHW() == 0) {
    MessageBox("Image Card Not Found.", "Err! - TV", mbOK, miWarning);
    return 0;
  }
  const int board = b.Init();
  if (board < 0) {
    MessageBox("Image Card Not Found.", "Err! - TV", mbOK, miWarning);
    return 0;
  }
  Board = board;
  // SetColor clamps to the ranges read here and RefreshPicture restores the values, so both depend
  // on these calls having run.
  b.GetVideoColor(Board, 0, &Color0.Value, &Color0.Upper, &Color0.Lower);
  b.GetVideoColor(Board, 4, &Color4.Value, &Color4.Upper, &Color4.Lower);
  b.GetVideoColor(Board, 1, &Color1.Value, &Color1.Upper, &Color1.Lower);
  b.GetVideoColor(Board, 2, &Color2.Value, &Color2.Upper, &Color2.Lower);
  // Opened goes up before SetChannel, because SelectSource ignores a closed card and the chosen
  // channel would not reach the board.
  Opened = 1;
  Live = true;
  SetChannel(Channel);
  VideoprocDrawHook = &Videoproc::DrawEditHints;
  return 1;
}

int PV100Card::Close() {
  TTekBinding &b = Tek();
  if (b.lib.Loaded() && Opened) {
    // Must run while Opened is still set; GrabOne returns at once on a closed card and the grab
    // would go on into DeInit.
    GrabOne();
    b.DeInit(Board);
    Opened = 0;
    Board = -1;
  }
  if (b.lib.Loaded()) b.lib.Unload();
  return 1;
}

int PV100Card::Scan() {
  if (!Opened) return 0;
  Tek().UnFreeze(Board);
  Tek().StartGrabWithoutStopping(Board);
  Live = true;
  return 1;
}

int PV100Card::GrabOne() {
  if (!Opened) return 0;
  Tek().Freeze(Board);
  Tek().StopGrab(Board);
  Live = false;
  return 1;
}

// Copies 3 bytes per pixel, 921600 bytes for 640 x 480. The board is not asked for its pointer
// when there is no frame buffer to copy into.
bool PV100Card::CopyGrabBuffer() {
  if (!FrameBuffer) return false;
  const std::uint8_t *p = Tek().GetGrabBufPointer(Board);
  if (!p) return false;
  // The grab buffer is the output window's size, which the frame buffer has.
  std::memcpy(FrameBuffer, p, static_cast<std::size_t>(BufferWidth) * BufferHeight * 3);
  return true;
}

// Leaves the board frozen on the grabbed frame until Scan or another unfreeze, unlike
// GrabToMemory, which unfreezes before it returns.
int PV100Card::Grab() {
  if (!Opened) return 0;
  if (Tek().FreezeAndGrabFrame(Board, 2) == 0) {
    MessageBox("GrabFrame Error", "", mbOK, miNone);
    return 0;
  }
  if (!FrameBuffer) return 0;
  if (!CopyGrabBuffer()) MessageBox("Error", "GetGrabBufPointer", mbOK, miNone);
  return 1;
}

bool PV100Card::SetPreview(bool on) {
  if (!Opened) return false;
  Tek().SetCaptureImgType(Board, 2);
  // The library's mode runs the other way round: 0 is sent for preview on and 1 for off. Switching
  // it off ends in Scan, so the board is grabbing again afterwards.
  Tek().SetPreviewMode(Board, on ? 0 : 1);
  Preview = on;
  if (!on) Scan();
  return true;
}

void PV100Card::CheckVideo() {
  if (Preview)
    ShowPreview();
  else
    Paint();
}

void PV100Card::Paint() {
  if (Opened && FrameBuffer) TBmpVideo::Paint();
}

void PV100Card::ShowPreview() {
  // The copy is the last test, so nothing is copied for a missing or minimized window.
  if (!Opened || !Window || Window->IsMinimized() || !CopyGrabBuffer()) return;
  TCanvas *dc = Window->BeginPaint();
  if (!dc) return;
  const TBitmapView frame = FrameView();
  dc->DrawBitmap(0, 0, frame);
  // The board lays its user mask over the picture in the pen colour; the
  // pattern it shows is not drawn a second time, only the focus assist is.
  if (Mask.Size() && MaskBitmap.bmBits && MaskBitmap.bmWidth == frame.width &&
      MaskBitmap.bmHeight == frame.height) {
    const TColor pen = Videoproc::GetState().PenColor;
    for (int y = 0; y < MaskBitmap.bmHeight; ++y) {
      // The leftmost pixel of a byte is its highest bit, as MaskPixel writes it: x = 10 tests byte
      // 1 against 0x80 >> 2 = 0x20.
      const std::uint8_t *row = MaskBitmap.bmBits + static_cast<std::size_t>(y) * MaskBitmap.bmWidthBytes;
      for (int x = 0; x < MaskBitmap.bmWidth; ++x)
        if (row[x / 8] & (0x80 >> (x % 8))) dc->SetPixel(x, y, pen);
    }
    Videoproc::DrawFocusAssist(*dc, &frame);
  } else {
    // Also reached when the mask and the frame differ in size, since the mask's points would then
    // fall in the wrong places.
    VideoprocDraw(*dc, &frame, frame.width, frame.height);
  }
  Window->EndPaint();
}

// Anything but 0 or 1 becomes 0. On a closed card the channel is only remembered, and Open sends
// it.
int PV100Card::SetChannel(int channel) {
  if (channel < 0 || channel > 1) channel = 0;
  Channel = channel;
  SelectSource(&Channel);
  return Channel;
}

// The argument is ignored and Channel is used, so SetChannel has to store the channel before it
// calls this.
int PV100Card::SelectSource(const int *) {
  if (!Opened) return 0;
  Tek().SetActiveSource(Board, Channel);
  return 1;
}

// With a range of 0 to 255, a v of 300 is stored and sent as 255. The stored value is the one
// RefreshPicture later puts back for components 4 and 0.
void PV100Card::SetColor(TVideoColor &c, int component, int v) {
  if (!Opened) return;
  if (v < c.Lower)
    v = c.Lower;
  else if (v > c.Upper)
    v = c.Upper;
  c.Value = v;
  Tek().SetVideoColor(Board, component, v);
}

void PV100Card::SetVideoColor4(int v) { SetColor(Color4, 4, v); }
void PV100Card::SetVideoColor0(int v) { SetColor(Color0, 0, v); }
void PV100Card::SetVideoColor1(int v) { SetColor(Color1, 1, v); }
void PV100Card::SetVideoColor2(int v) { SetColor(Color2, 2, v); }

// width and height go in as the size wanted and come back as the size granted. UpdateWindowSize
// passes Width and Height themselves, so the members change with them.
int PV100Card::SetOutputWindow(int x, int y, int &width, int &height) {
  // Rounds up to a multiple of 4: 637 becomes 640, and 640 stays as it is.
  width = (width + 3) / 4 * 4;
  const int askedW = width, askedH = height;
  Tek().SetOutputWindow(Board, Window, &x, &y, &width, &height);
  // The library may make the window smaller, never larger or empty.
  if (width < 1 || height < 1 || width > askedW || height > askedH) {
    ShowMessage("Wrong frame size " + std::to_string(width) + " x " + std::to_string(height));
    // After a refused size the wanted one is restored and the frame buffer given up, so no frame
    // is copied at a size the board did not agree to.
    width = askedW;
    height = askedH;
    FreeFrameBuffer();
    return 1;
  }
  AllocFrameBuffer();
  return 1;
}

void PV100Card::UpdateWindowSize() {
  if (!Opened) return;
  // A copy, because the next call changes the pattern. With the pattern at opNO and the mask gone,
  // the centre and circle setters below find nothing to remove and skip the slow refresh; the old
  // pattern is set last, so its mask is drawn once at the new size.
  const Videoproc::TState before = Videoproc::GetState();
  SetOverlayPattern(opNO);
  TVideo::UpdateWindowSize();
  SetOutputWindow(ScreenX, ScreenY, Width, Height);
  SetOverlayCenter(Width / 2, Height / 2);
  // The radius is half the shorter side, 240 for 640 x 480, so the outer circle fits the picture.
  SetOverlayCircle(std::min(Width / 2, Height / 2), Videoproc::GetState().nCir);
  SetOverlayPattern(before.Pattern);
}

void PV100Card::SetOverlayPen(int width, int style, TColor colour) {
  TVideo::SetOverlayPen(width, style, colour);
  SetOverlayPattern(Videoproc::GetState().Pattern);
}

// A mask already built still shows the old centre, so the current pattern is set again to redraw
// it. The sensity and circle setters do the same for their values.
void PV100Card::SetOverlayCenter(int x, int y) {
  TVideo::SetOverlayCenter(x, y);
  SetOverlayPattern(Videoproc::GetState().Pattern);
}

void PV100Card::SetOverlaySensity(int grey, int length) {
  TVideo::SetOverlaySensity(grey, length);
  SetOverlayPattern(Videoproc::GetState().Pattern);
}

void PV100Card::SetOverlayCircle(int radius, int count) {
  TVideo::SetOverlayCircle(radius, count);
  SetOverlayPattern(Videoproc::GetState().Pattern);
}

// The base class takes the pattern in every case; only the mask work depends on the board. A
// pattern that is neither opNO nor between opTEN and opCIRCLE leaves the present mask alone.
void PV100Card::SetOverlayPattern(int pattern) {
  TVideo::SetOverlayPattern(pattern);
  TTekBinding &b = Tek();
  if (!b.SetUserMask || b.maskBusy) return;
  b.maskBusy = true;
  if (pattern == opNO)
    RemoveMask();
  else if (pattern >= opTEN && pattern <= opCIRCLE)
    BuildMask(pattern);
  b.maskBusy = false;
}

void PV100Card::RemoveMask() {
  // The overlay takes opNO before the driver hears of it: a mask still on the
  // board is removed all the same.
  if (!Opened || (Videoproc::GetState().Pattern == opNO && !MaskBitmap.bmBits)) return;
  // bmBits points into Mask, so the two are cleared together. RefreshPicture then finds null bits
  // and gives the board an empty mask.
  Mask.Free();
  MaskBitmap = TMaskBitmap{};
  RefreshPicture();
  Videoproc::SetPattern(opNO);
}

void PV100Card::BuildMask(int pattern) {
  if (!Opened) return;
  // RemoveMask ends with the pattern at opNO, so the new one has to be set after it. Removal and
  // build each refresh the picture, so a change of pattern can hold the caller for over two
  // seconds.
  if (Videoproc::GetState().Pattern != opNO) RemoveMask();
  Videoproc::SetPattern(pattern);
  if (!AllocMask()) return;
  DrawMask(pattern);
  RefreshPicture();
}

bool PV100Card::AllocMask() {
  if (!Opened) return false;
  Mask.Free();
  MaskBitmap = TMaskBitmap{};
  // Whole bytes for every row (a width of 4 mod 8 needs the half byte).
  const int stride = (Width + 7) / 8;
  // 636 x 480 gives 80 bytes a row and 38400 in all. A negative height is raised to 0, as it would
  // otherwise turn into a huge unsigned size.
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(Height, 0));
  if (bytes == 0 || !Mask.Alloc(bytes)) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld Byte", static_cast<long>(Width / 8) * Height);
    MessageBox(text, "MemAloc Error!", mbOK, miNone);
    return false;
  }
  MaskBitmap.bmWidth = Width;
  MaskBitmap.bmHeight = Height;
  MaskBitmap.bmWidthBytes = stride;
  // The block stays locked as long as bmBits points into it.
  MaskBitmap.bmBits = static_cast<std::uint8_t *>(Mask.Lock());
  std::memset(MaskBitmap.bmBits, 0, bytes);
  return true;
}

// Points outside the bitmap are dropped, so DrawMask can compute its shapes without clipping them.
void PV100Card::MaskPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= MaskBitmap.bmWidth || y >= MaskBitmap.bmHeight) return;
  MaskBitmap.bmBits[static_cast<std::size_t>(y) * MaskBitmap.bmWidthBytes + x / 8] |=
      static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void PV100Card::DrawMask(int pattern) {
  Videoproc::TState s = Videoproc::GetState();
  const int w = Width, h = Height, g = s.SensityLen;
  // Each arm is an outer line, a gap of g and a solid inner piece. With cx = 320, g = 10 and w =
  // 640 the row is drawn at 0 to 299, 310 to 329 and 340 to 639. Only the outer lines are dashed.
  auto cross = [&](int cx, int cy, bool dotted) {
    auto hrun = [&](int from, int to, int start, bool dash) {
      // Dashes are counted from start: offsets 0 to 7 are drawn, 8 to 15 left out.
      for (int x = from; x < to; ++x)
        if (!dash || ((x - start) / 8) % 2 == 0) MaskPixel(x, cy);
    };
    auto vrun = [&](int from, int to, int start, bool dash) {
      for (int y = from; y < to; ++y)
        if (!dash || ((y - start) / 8) % 2 == 0) MaskPixel(cx, y);
    };
    hrun(0, cx - 2 * g, 0, dotted);
    hrun(cx - g, cx + g, 0, false);
    hrun(cx + 2 * g, w, cx + 2 * g, dotted);
    vrun(0, cy - 2 * g, 0, dotted);
    vrun(cy - g, cy + g, 0, false);
    vrun(cy + 2 * g, h, cy + 2 * g, dotted);
  };
  cross(s.CentX, s.CentY, pattern == opTENDOT);
  if (pattern == opTENMIX) {
    Videoproc::SetCenter(w / 2, h / 2, w, h);
    // s is a copy taken before the centre moved, so it is read again.
    s = Videoproc::GetState();
    const int n = std::max(w, h);
    // One step per pixel of the longer side keeps the diagonals free of holes. For 640 x 480, sx
    // is 1 and sy 0.75, so i = 0 to 639 covers x 0 to 639 and, on the falling line, y 0 to 479.
    const double sx = static_cast<double>(w) / n, sy = static_cast<double>(h) / n;
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
      // Draws 8 steps of every 16, and the 17 steps around half without a break, so the crossing
      // is solid.
      if (!(i % 16 < 8 || std::abs(i - half) <= 8)) continue;
      MaskPixel(static_cast<int>(s.CentX - half * sx + i * sx), static_cast<int>(s.CentY - half * sy + i * sy));
      MaskPixel(static_cast<int>(s.CentX - half * sx + i * sx), static_cast<int>(s.CentY + half * sy - i * sy));
    }
  } else if (pattern == opCIRCLE) {
    int count = s.nCir < 0 ? 1 : s.nCir;
    double step = 0.01;
    if (count > 0) {
      // RectX is the radius of the outermost ring. With RectX = 100 and 3 rings, d is 33.3 and the
      // radii are 33, 66 and 99, as each sum is cut to a whole number.
      const double d = static_cast<double>(s.RectX) / count;
      int rho = static_cast<int>(d);
      for (int c = 0; c < count; ++c) {
        if (rho > 0)
          for (double a = 0; a <= 1.0; a += step)
            MaskPixel(static_cast<int>(std::cos(2 * M_PI * a) * rho) + s.CentX,
                      static_cast<int>(std::sin(2 * M_PI * a) * rho) + s.CentY);
        rho = static_cast<int>(rho + d);
        // Outer rings are longer, so the angle step shrinks, 0.01, 0.008, 0.0064, to put more
        // points on them.
        step *= 0.8;
      }
    }
  } else if (pattern == opRECTANGLE) {
    // RectX and RectY are half sides. A rectangle larger than the picture is replaced by one of
    // about half its size: 310 x 230 for 640 x 480.
    int rw = 2 * s.RectX, rh = 2 * s.RectY;
    if (w < rw || h < rh) {
      rw = w / 2 - 10;
      rh = h / 2 - 10;
    }
    const int x1 = s.CentX - rw / 2, x2 = s.CentX + rw / 2, y1 = s.CentY - rh / 2, y2 = s.CentY + rh / 2;
    for (int x = x1; x <= x2; ++x) {
      MaskPixel(x, y1);
      MaskPixel(x, y2);
    }
    for (int y = y1; y <= y2; ++y) {
      MaskPixel(x1, y);
      MaskPixel(x2, y);
    }
  }
}

void PV100Card::RefreshPicture() {
  if (!Opened) return;
  TTekBinding &b = Tek();
  // Components 4 and 0 are held at 0 while the mask changes and get their stored values back at
  // the end. The caller is blocked for the whole wait.
  b.SetVideoColor(Board, 4, 0);
  b.SetVideoColor(Board, 0, 0);
  // The board shows the mask it was last given; none clears it.
  if (b.SetUserMask) {
    if (MaskBitmap.bmBits)
      b.SetUserMask(Board, MaskBitmap.bmBits, MaskBitmap.bmWidth, MaskBitmap.bmHeight,
                    MaskBitmap.bmWidthBytes);
    else
      b.SetUserMask(Board, nullptr, 0, 0, 0);
  }
  b.Freeze(Board);
  b.UnFreeze(Board);
  // The board needs a little over a second to take the new picture.
  const std::uint64_t start = TickMs();
  while (TickMs() - start <= 1000) SleepMs(20);
  b.SetVideoColor(Board, 4, Color4.Value);
  b.SetVideoColor(Board, 0, Color0.Value);
}

bool PV100Card::GrabToMemory(TRgbPixels &out) {
  if (!Opened) return false;
  TTekBinding &b = Tek();
  bool ok = false;
  if (b.FreezeAndGrabFrame(Board, 2) != 0 && CopyGrabBuffer()) ok = CopyFrame(out);
  // Runs after a failed grab too, so the board is not left frozen.
  b.UnFreeze(Board);
  return ok;
}

// The library writes the file itself from the frozen frame; any non-zero result is turned into 1.
int PV100Card::GrabToFile(const char *file) {
  if (!Opened || !file) return 0;
  TTekBinding &b = Tek();
  b.FreezeAndGrabFrame(Board, 2);
  const int r = b.GrabFrameToFile(Board, file);
  b.UnFreeze(Board);
  return r ? 1 : 0;
}

int PV100Card::SaveToFile(const char *file) {
  if (!file) return 0;
  const std::string ext = Upper(ExtractFileExt(file));
  if (ext == ".BMP") {
    if (GrabToFile(file)) return 1;
  } else if (ext == ".JPG" || ext == ".JPEG") {
    // Through memory: no temporary file anywhere.
    TRgbPixels still;
    if (GrabToMemory(still) && SaveFrameJpeg(file, still)) return 1;
  } else {
    ShowErrorBox(std::string("Pictures are saved as .bmp or .jpg: ") + file, "Error");
    return 0;
  }
  // A closed card fails without a message.
  if (Opened) ShowErrorBox(std::string("Cannot write ") + file, "Error");
  return 0;
}

void PV100Card::GrabImage(TRgbPixels *image) {
  if (!Opened || !image) return;
  // A failed grab empties the image, so the caller does not take an older picture for the new one.
  // On a closed card the image is left as it was.
  if (!GrabToMemory(*image)) *image = TRgbPixels{};
}

std::unique_ptr<TGlobalMem> PV100Card::AllocGreyBuffer() {
  if (!Opened || !FrameBuffer) return nullptr;
  auto block = std::make_unique<TGlobalMem>();
  const std::size_t bytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  if (!block->Alloc(bytes)) {
    char text[96];
    std::snprintf(text, sizeof text, "Memory Free %ldKBs\nCan't alloc %ldKBs", 1024L,
                  static_cast<long>(bytes / 1024));
    MessageBox(text, "Memory Error", mbOK, miWarning);
    return nullptr;
  }
  TBmpVideo::Freeze();
  TBmpVideo::UnFreeze();
  auto *dst = static_cast<std::uint8_t *>(block->Lock());
  // The frame buffer may differ in size from Width x Height, so only the part common to both is
  // read and written.
  const int w = std::min(Width, BufferWidth), h = std::min(Height, BufferHeight);
  for (int y = 0; y < h; ++y) {
    // The first row written comes from the last row read: y = 0 takes row h - 1.
    const std::uint8_t *src = FrameBuffer + static_cast<std::size_t>(h - 1 - y) * BufferWidth * 3;
    // The pixel bytes are blue, green, red, and the weights add up to 100, so the result stays
    // within a byte. Bytes 50, 100, 200 give (6000 + 5900 + 550) / 100 = 124.
    for (int x = 0; x < w; ++x, src += 3)
      dst[static_cast<std::size_t>(y) * Width + x] =
          static_cast<std::uint8_t>((30 * src[2] + 59 * src[1] + 11 * src[0]) / 100);
  }
  block->Unlock();
  return block;
}

// The copy is released at once; the result only tells whether it could be made.
int PV100Card::AllocBuffer() { return AllocGreyBuffer() ? 1 : 0; }
