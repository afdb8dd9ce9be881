/*
 * Plays the part of a capture device in memory, together with a window that counts its paint
 * calls. Open allocates the frame buffer and draws a first picture, GrabOne moves the bar and
 * redraws, and Close frees the buffer; Scan and GrabOne return 0 while the device is closed. The
 * setters note their name in calls and then hand over to TBmpVideo, so a test can check both the
 * order of operations and their effect. The counters of living and created drivers are shared by
 * all instances and atomic.
 */
#include "tests/video/SimVideo.h"

#include <cstring>

#include "video/FrameFile.h"

TRecordWindow::TRecordWindow(int width, int height)
    : client{0, 0, width, height}, canvas(width, height) {}

TCanvas *TRecordWindow::BeginPaint() {
  ++begins;
  return &canvas;
}

void TRecordWindow::EndPaint() { ++ends; }

std::atomic<int> TSimVideo::alive{0};
std::atomic<int> TSimVideo::created{0};

// The counter is raised before it is read, so the first driver in the process has serial 1.
TSimVideo::TSimVideo(TVideoWindow *window, const char *name)
    : TBmpVideo(window, name), serial(++created) {
  ++alive;
}

TSimVideo::~TSimVideo() {
  TSimVideo::Close();
  destroyed = true;
  --alive;
}

void TSimVideo::Draw() {
  if (!FrameBuffer) return;
  for (int y = 0; y < BufferHeight; ++y) {
    // Rows lie end to end with three bytes per pixel and no padding. The cast makes the product a
    // size_t before it can overflow an int.
    std::uint8_t *row = FrameBuffer + static_cast<std::size_t>(y) * BufferWidth * 3;
    for (int x = 0; x < BufferWidth; ++x) {
      // The bar is eight columns wide and is cut off at the right edge, not wrapped: at width 640
      // and barX 636 only columns 636 to 639 are bright.
      const std::uint8_t v = (x >= barX && x < barX + 8) ? 230 : 20;
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
    }
  }
}

int TSimVideo::Open() {
  calls.push_back("Open");
  // A test sets openResult to 0 to play a device that fails to open. The attempt is still noted in
  // calls.
  if (!openResult) return 0;
  Opened = 1;
  // The buffer has to exist first, since Draw returns at once without one.
  AllocFrameBuffer();
  Draw();
  return 1;
}

int TSimVideo::Close() {
  calls.push_back("Close");
  // A second Close is noted in calls but returns 0 and leaves the buffer alone.
  if (!Opened) return 0;
  Opened = 0;
  Live = false;
  FreeFrameBuffer();
  return 1;
}

void TSimVideo::CheckVideo() {
  ++checks;
  // The hook runs before the base class refreshes, so whatever it changes or waits for takes
  // effect ahead of that refresh.
  if (onCheck) onCheck();
  TBmpVideo::CheckVideo();
}

int TSimVideo::Scan() {
  if (!Opened) return 0;
  Live = true;
  return 1;
}

int TSimVideo::GrabOne() {
  if (!Opened) return 0;
  // From the last column the bar starts again at 0. A width of 0 is replaced by 1 because a
  // remainder by zero is undefined.
  barX = (barX + 1) % (BufferWidth > 0 ? BufferWidth : 1);
  Draw();
  Live = false;
  return 0;
}

int TSimVideo::SetupDisplay() {
  calls.push_back("SetupDisplay");
  return 1;
}
int TSimVideo::SetupFormat() {
  calls.push_back("SetupFormat");
  return 1;
}
int TSimVideo::SetupCompression() {
  calls.push_back("SetupCompression");
  return 1;
}

int TSimVideo::SetupSource() {
  // Acts as if the user had picked new settings in the dialog. The fields are set directly, so no
  // SetChannel or SetColorFormat shows up in calls.
  calls.push_back("SetupSource");
  Channel = 3;
  InputSource = isPAL;
  ColorFormat = cfGray;
  return 1;
}

void TSimVideo::GrabImage(TRgbPixels *image) {
  calls.push_back("GrabImage");
  if (image) CopyFrame(*image);
}

int TSimVideo::SaveToFile(const char *file) {
  TRgbPixels still;
  // Saving works on a copy of the frame. A null name, a frame that can't be copied and a failed
  // write all give 0.
  if (!file || !CopyFrame(still)) return 0;
  return SaveFrameFile(file, still) ? 1 : 0;
}

int TSimVideo::SetChannel(int channel) {
  calls.push_back("SetChannel");
  return TBmpVideo::SetChannel(channel);
}
void TSimVideo::SetInputSource(tagInputSource source) {
  calls.push_back("SetInputSource");
  TBmpVideo::SetInputSource(source);
}
void TSimVideo::SetColorFormat(tagColorFormat format) {
  calls.push_back("SetColorFormat");
  TBmpVideo::SetColorFormat(format);
}
bool TSimVideo::SetOverlay(bool on) {
  calls.push_back("SetOverlay");
  return TBmpVideo::SetOverlay(on);
}
bool TSimVideo::SetScaled(bool on) {
  calls.push_back("SetScaled");
  return TBmpVideo::SetScaled(on);
}
int TSimVideo::SetRate(int rate) {
  calls.push_back("SetRate");
  return TBmpVideo::SetRate(rate);
}
void TSimVideo::UpdateWindowSize() {
  calls.push_back("UpdateWindowSize");
  TBmpVideo::UpdateWindowSize();
}
bool TSimVideo::SetPreview(bool on) {
  calls.push_back("SetPreview");
  return TBmpVideo::SetPreview(on);
}
void TSimVideo::SetOverlayPen(int width, int style, TColor colour) {
  calls.push_back("SetOverlayPen");
  TBmpVideo::SetOverlayPen(width, style, colour);
}
void TSimVideo::SetOverlayPattern(int pattern) {
  calls.push_back("SetOverlayPattern");
  TBmpVideo::SetOverlayPattern(pattern);
}
void TSimVideo::SetOverlayCircle(int radius, int count) {
  calls.push_back("SetOverlayCircle");
  TBmpVideo::SetOverlayCircle(radius, count);
}
void TSimVideo::SetOverlayCenter(int x, int y) {
  calls.push_back("SetOverlayCenter");
  TBmpVideo::SetOverlayCenter(x, y);
}
