/*
 * Supplies the behaviour a grabber driver falls back on: device operations do nothing and return
 * fixed values, while settings are simply stored in the fields. A driver overrides what its device
 * can do, and base methods such as Grab reach those overrides through virtual calls. TBmpVideo
 * adds a frame buffer of its own, which Paint freezes, draws with the overlay and releases again.
 * FrameView describes that buffer without copying it, and CopyFrameView turns such a view into a
 * still picture.
 */
#include "video/Video.h"

#include <algorithm>
#include <cstring>

#include "video/Videoproc.h"

TVideoWindow::~TVideoWindow() = default;
void TVideoWindow::MoveResize(int, int, int, int) {}
bool TVideoWindow::IsMinimized() { return false; }
void TVideoWindow::UpdateNow() {}
void TVideoWindow::SetKeyVideo(TColor, const TBitmapView *) {}
std::unique_ptr<TCanvas> TVideoWindow::MemoryCanvas(int, int) { return nullptr; }

TVideo::TVideo(TVideoWindow *window, const char *name) : Window(window) {
  if (name) {
    Name = name;
    HasName = true;
  }
}

// Close is named with its class because the derived part is already gone here and no override
// could be reached. The base Close releases nothing, so a driver that holds a device must close it
// in its own destructor.
TVideo::~TVideo() {
  TVideo::Close();
  Name.clear();
  HasName = false;
}

std::string TVideo::GetDllName() { return {}; }
std::string TVideo::GetCardName() { return {}; }
int TVideo::Open() { return 1; }
int TVideo::Close() { return 1; }
void TVideo::CheckVideo() {}
void TVideo::Paint() {}
int TVideo::Scan() { return 0; }
// A virtual call: a driver that replaces only GrabOne gets a matching Grab with it.
int TVideo::Grab() { return GrabOne(); }
int TVideo::GrabOne() { return 0; }

void VideoDisplaySize(int clientWidth, int clientHeight, int &width, int &height) {
  // The width is rounded up to a multiple of 4, then limited to 160 to 640: 501 gives 504 / 4 * 4
  // = 504, 1000 ends at 640. The height is only limited, so an empty client area still yields 160
  // x 120.
  width = std::max(std::min((clientWidth + 3) / 4 * 4, 640), 160);
  height = std::max(std::min(clientHeight, 480), 120);
}

void TVideo::UpdateWindowSize() {
  // While the driver is closed or has no window, size and screen position keep their last values.
  if (!Opened || !Window) return;
  const TRect r = Window->ClientRect();
  VideoDisplaySize(r.Width(), r.Height(), Width, Height);
  const mTPoint p = Window->ClientToScreen(mTPoint(r.Left, r.Top));
  ScreenX = p.x;
  ScreenY = p.y;
}

int TVideo::GetWidth() { return Width; }
int TVideo::GetHeight() { return Height; }

void TVideo::SetName(const char *name) {
  HasName = name != nullptr;
  Name = name ? name : "";
}

int TVideo::Reserved14() { return 8; }

void TVideo::SetColorFormat(tagColorFormat format) {
  ColorFormat = format;
  // Has to follow ColorFormat: 1 byte for grey, 4 for cfRGB32, 3 for every other format.
  BytePerPixel = format == cfGray ? 1 : format == cfRGB32 ? 4 : 3;
}

tagColorFormat TVideo::GetColorFormat() { return ColorFormat; }
int TVideo::Reserved17() { return 1; }
int TVideo::Reserved18() { return 0x300; }
int TVideo::Reserved19(int v) { return v; }
int TVideo::Reserved20() { return 0; }
void TVideo::Reserved21() {}
void TVideo::Reserved22() {}
int TVideo::Reserved23() { return 0; }
void TVideo::Reserved24() {}
void TVideo::Reserved25() {}
void TVideo::Reserved26() {}
void TVideo::Reserved27() {}
int TVideo::AllocBuffer() { return 0; }
void TVideo::Reserved29() {}
int TVideo::Reserved30() { return 0; }
void TVideo::SetVideoColor4(int v) { Color4.Value = v; }
int TVideo::GetVideoColor4() { return Color4.Value; }
void TVideo::SetVideoColor0(int v) { Color0.Value = v; }
int TVideo::GetVideoColor0() { return Color0.Value; }
void TVideo::SetVideoColor1(int v) { Color1.Value = v; }
int TVideo::GetVideoColor1() { return Color1.Value; }
void TVideo::SetVideoColor2(int v) { Color2.Value = v; }
int TVideo::GetVideoColor2() { return Color2.Value; }
bool TVideo::IsReady() { return Opened != 0 && Live; }

int TVideo::SelectSource(const int *source) {
  // Null leaves the channel as it is. SetChannel writes the same field.
  if (source) Channel = *source;
  return 0;
}

int TVideo::GetSource() { return Channel; }
int TVideo::SetupSource() { return 0; }
int TVideo::SetupDisplay() { return 0; }
int TVideo::SetupFormat() { return 0; }
int TVideo::SetupCompression() { return 0; }
bool TVideo::HasSetup(int) { return false; }
void TVideo::SetInputSource(tagInputSource source) { InputSource = source; }
tagInputSource TVideo::GetInputSource() { return InputSource; }

bool TVideo::SetPreview(bool on) {
  const bool old = Preview;
  Preview = on;
  return old;
}

bool TVideo::SetOverlay(bool on) {
  const bool old = Overlay;
  Overlay = on;
  return old;
}

bool TVideo::SetScaled(bool on) {
  const bool old = Scaled;
  Scaled = on;
  return old;
}

int TVideo::SetRate(int rate) {
  const int old = Rate;
  Rate = rate;
  return old;
}

void TVideo::GrabImage(TRgbPixels *) {}
int TVideo::SaveToFile(const char *) { return 0; }

void TVideo::SetOverlayPen(int width, int style, TColor colour) {
  Videoproc::SetPen(width, style, colour);
}
void TVideo::SetOverlayPattern(int pattern) { Videoproc::SetPattern(pattern); }
void TVideo::SetOverlayCenter(int x, int y) { Videoproc::SetCenter(x, y, Width, Height); }
void TVideo::SetOverlaySensity(int grey, int length) { Videoproc::SetSensity(grey, length); }
void TVideo::SetOverlayCircle(int radius, int count) { Videoproc::SetCircle(radius, count); }
int TVideo::SaveSensity(const char *file) {
  return file ? Videoproc::SaveSensityFile(file) : 0;
}
int TVideo::LoadSensity(const char *file) {
  return file ? Videoproc::LoadSensityFile(file) : 0;
}

int TVideo::SetChannel(int channel) {
  const int old = Channel;
  Channel = channel;
  return old;
}

int TVideo::GetChannel() { return Channel; }

// --- TBmpVideo

TBmpVideo::TBmpVideo(TVideoWindow *window, const char *name) : TVideo(window, name) {}

TBmpVideo::~TBmpVideo() { FreeFrameBuffer(); }

void TBmpVideo::CheckVideo() { Paint(); }

// Without a usable buffer the view goes back as constructed, which CopyFrameView turns down.
// Otherwise it borrows the buffer and holds only until the next AllocFrameBuffer or
// FreeFrameBuffer.
TBitmapView TBmpVideo::FrameView() const {
  TBitmapView v;
  if (!FrameBuffer || BufferWidth <= 0 || BufferHeight <= 0) return v;
  v.width = BufferWidth;
  v.height = BufferHeight;
  v.stride = BufferWidth * 3;
  v.bytesPerPixel = 3;
  v.bits = FrameBuffer;
  return v;
}

void TBmpVideo::Paint() {
  if (!Opened || !FrameBuffer || !Window) return;
  // Takes a frame through Grab before drawing; UnFreeze restarts acquisition through Scan
  // afterwards, also when BeginPaint gave no canvas.
  Freeze();
  if (TCanvas *dc = Window->BeginPaint()) {
    const TBitmapView frame = FrameView();
    // The frame less its last row and column, copied one to one.
    TBitmapView shown = frame;
    // Only the view shrinks. Its stride stays that of the full frame, so the rows still line up: a
    // 640 wide frame in a 640 wide display is drawn 639 wide.
    shown.width = std::min(Width, frame.width) - 1;
    shown.height = std::min(Height, frame.height) - 1;
    if (shown.width > 0 && shown.height > 0) dc->DrawBitmap(0, 0, shown);
    VideoprocDraw(*dc, &frame, frame.width, frame.height);
    Window->EndPaint();
  }
  UnFreeze();
}

void TBmpVideo::UpdateWindowSize() { TVideo::UpdateWindowSize(); }

bool TBmpVideo::SetPreview(bool) { return false; }

bool TBmpVideo::GetBitmap(TRgbPixels &out) { return CopyFrame(out); }

int TBmpVideo::Freeze() {
  // A second call changes nothing and returns 0, so only the call that really stopped the picture
  // grabs a frame.
  if (Frozen) return 0;
  SetPreview(false);
  Grab();
  Frozen = true;
  return 1;
}

int TBmpVideo::UnFreeze() {
  if (!Frozen) return 0;
  Scan();
  Frozen = false;
  return 1;
}

std::uint8_t *TBmpVideo::GetBuffer() { return FrameBuffer; }

int TBmpVideo::GetBufferSize() { return Width * Height * 3; }

bool TBmpVideo::AllocFrameBuffer() {
  FreeFrameBuffer();
  // The upper limits bound the allocation: 16384 x 16384 x 3 is 805306368 bytes.
  if (Width < 1 || Height < 1 || Width > 16384 || Height > 16384) return false;
  own_.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 3, 0);
  // FrameBuffer points into own_, so own_ must not be resized without setting it again.
  FrameBuffer = own_.data();
  // The size is recorded apart from Width and Height because UpdateWindowSize can change those
  // while the buffer stays as it is.
  BufferWidth = Width;
  BufferHeight = Height;
  return true;
}

void TBmpVideo::FreeFrameBuffer() {
  own_.clear();
  // clear alone would keep the memory reserved.
  own_.shrink_to_fit();
  FrameBuffer = nullptr;
  BufferWidth = BufferHeight = 0;
}

bool CopyFrameView(const TBitmapView &f, TRgbPixels &out) {
  // All checks come before Resize, so out stays untouched when false is returned.
  if (!f.bits || f.width <= 0 || f.height <= 0) return false;
  const int bpp = f.bytesPerPixel;
  if (bpp != 1 && bpp != 3 && bpp != 4) return false;
  out.Resize(f.width, f.height);
  for (int y = 0; y < f.height; ++y) {
    const std::uint8_t *src = f.bits + static_cast<std::size_t>(y) * f.stride;
    std::uint8_t *dst = out.bits.data() + static_cast<std::size_t>(y) * out.stride;
    if (bpp == 3) {
      std::memcpy(dst, src, static_cast<std::size_t>(f.width) * 3);
      continue;
    }
    for (int x = 0; x < f.width; ++x, dst += 3) {
      if (bpp == 4) {
        // The first three bytes are already in the order of the target; the fourth is dropped.
        std::memcpy(dst, src + static_cast<std::size_t>(x) * 4, 3);
      } else if (f.palette) {
        // The pixel is an index here, so the palette needs an entry for every value that occurs in
        // the frame, up to 255.
        const TColor c = f.palette[src[x]];
        dst[0] = static_cast<std::uint8_t>(ColorBlue(c));
        dst[1] = static_cast<std::uint8_t>(ColorGreen(c));
        dst[2] = static_cast<std::uint8_t>(ColorRed(c));
      } else {
        dst[0] = dst[1] = dst[2] = src[x];
      }
    }
  }
  return true;
}
