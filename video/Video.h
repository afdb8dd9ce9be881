// The grabber driver interface: the live video panel owns one driver while it
// is connected and reaches the device only through these operations. TBmpVideo
// is a driver that keeps the current frame as a 24-bit top-down buffer in
// memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "video/VideoTypes.h"

// The window a driver shows its picture in. Drawing goes through a locked
// surface: BeginPaint gives the canvas of the window's back buffer (null when
// there is none), EndPaint unlocks it and has the window show it. Any thread
// may paint.
class TVideoWindow {
public:
  virtual ~TVideoWindow();
  virtual TRect ClientRect() = 0;
  virtual mTPoint ClientToScreen(mTPoint p) = 0;
  virtual TCanvas *BeginPaint() = 0;
  virtual void EndPaint() = 0;
  // Moves the window to (x, y) of its parent with a client area of width x
  // height, without repainting.
  virtual void MoveResize(int x, int y, int width, int height);
  virtual bool IsMinimized();
  // Shows at once what was painted (the platform's UpdateWindow).
  virtual void UpdateNow();
  // Shows frame wherever the picture painted shows the colour key (a board
  // overlaying its video through the key); null: the picture as painted.
  virtual void SetKeyVideo(TColor key, const TBitmapView *frame);
  // An off-screen canvas of width x height with pixels (the memory context),
  // null when the window offers none.
  virtual std::unique_ptr<TCanvas> MemoryCanvas(int width, int height);
};

// One of the four picture controls (value, upper and lower limit).
struct TVideoColor {
  int Value = 0, Upper = 0, Lower = 0;
};

class TVideo {
public:
  TVideo(TVideoWindow *window, const char *name);
  virtual ~TVideo();
  TVideo(const TVideo &) = delete;
  TVideo &operator=(const TVideo &) = delete;

  virtual std::string GetDllName();
  virtual std::string GetCardName();
  virtual int Open();
  virtual int Close();
  // Periodic refresh entry.
  virtual void CheckVideo();
  virtual void Paint();
  // Start continuous acquisition.
  virtual int Scan();
  // Stop on the current frame.
  virtual int Grab();
  // Take one frame.
  virtual int GrabOne();
  virtual void UpdateWindowSize();
  virtual int GetWidth();
  virtual int GetHeight();
  virtual void SetName(const char *name);
  virtual int Reserved14();
  virtual void SetColorFormat(tagColorFormat format);
  virtual tagColorFormat GetColorFormat();
  virtual int Reserved17();
  virtual int Reserved18();
  virtual int Reserved19(int v);
  virtual int Reserved20();
  virtual void Reserved21();
  virtual void Reserved22();
  virtual int Reserved23();
  virtual void Reserved24();
  virtual void Reserved25();
  virtual void Reserved26();
  virtual void Reserved27();
  virtual int AllocBuffer();
  virtual void Reserved29();
  virtual int Reserved30();
  virtual void SetVideoColor4(int v);
  virtual int GetVideoColor4();
  virtual void SetVideoColor0(int v);
  virtual int GetVideoColor0();
  virtual void SetVideoColor1(int v);
  virtual int GetVideoColor1();
  virtual void SetVideoColor2(int v);
  virtual int GetVideoColor2();
  virtual bool IsReady();
  virtual int SelectSource(const int *source);
  virtual int GetSource();
  // The device's own dialogs; 0 when not available.
  virtual int SetupSource();
  virtual int SetupDisplay();
  virtual int SetupFormat();
  virtual int SetupCompression();
  virtual void SetInputSource(tagInputSource source);
  virtual tagInputSource GetInputSource();
  // Each setter stores the flag and returns the old one.
  virtual bool SetPreview(bool on);
  virtual bool SetOverlay(bool on);
  virtual bool SetScaled(bool on);
  virtual int SetRate(int rate);
  // Copies the current frame into a still picture kept in memory.
  virtual void GrabImage(TRgbPixels *image);
  // Writes the current frame to a picture file; 0 when nothing was written.
  virtual int SaveToFile(const char *file);
  virtual void SetOverlayPen(int width, int style, TColor colour);
  virtual void SetOverlayPattern(int pattern);
  virtual void SetOverlayCenter(int x, int y);
  virtual void SetOverlaySensity(int grey, int length);
  virtual void SetOverlayCircle(int radius, int count);
  virtual int SaveSensity(const char *file);
  virtual int LoadSensity(const char *file);
  virtual int SetChannel(int channel);
  virtual int GetChannel();
  // Whether setup dialog kind (0 source, 1 display, 2 format, 3 compression)
  // has something to set on this device now; none by default.
  virtual bool HasSetup(int kind);

  // The name, null when none was given.
  const char *GetName() const { return HasName ? Name.c_str() : nullptr; }

  // --- fields, in the order of the interface
  int Channel = 0;
  tagInputSource InputSource = isNTSC;
  tagColorFormat ColorFormat = cfRGB32;
  std::string Name;
  bool HasName = false;
  int ScreenX = 0, ScreenY = 0;
  int Width = 640, Height = 480;
  int BytePerPixel = 4;
  bool Live = false;
  TVideoWindow *Window = nullptr;
  int Opened = 0;
  TVideoColor Color2, Color0, Color4, Color1;
  bool Preview = true;
  bool Overlay = true;
  bool Scaled = false;
  int Rate = 30;
  // Set by drivers whose library delivers frames on its own thread: the panel
  // then paces them with neither thread nor timer.
  bool RefreshItself = false;
};

// Copies a frame of 1 (grey or palette), 3 or 4 bytes per pixel into a 24-bit
// still picture; false without a frame (bits null).
bool CopyFrameView(const TBitmapView &frame, TRgbPixels &out);

class TBmpVideo : public TVideo {
public:
  TBmpVideo(TVideoWindow *window, const char *name);
  ~TBmpVideo() override;

  void CheckVideo() override;
  void Paint() override;
  void UpdateWindowSize() override;
  bool SetPreview(bool on) override;

  // A copy of the frame (24-bit, top-down); false without a frame.
  virtual bool GetBitmap(TRgbPixels &out);
  virtual int Freeze();
  virtual int UnFreeze();
  virtual std::uint8_t *GetBuffer();
  virtual int GetBufferSize();

  bool Frozen = false;
  // The frame: blue, green, red, rows top to bottom back to back.
  std::uint8_t *FrameBuffer = nullptr;
  // The size the frame buffer was made for.
  int BufferWidth = 0, BufferHeight = 0;

protected:
  // Makes an owned frame buffer of width x height (zeroed); false when the
  // size is not sane.
  bool AllocFrameBuffer();
  void FreeFrameBuffer();
  // The frame as a bitmap view (bits null without a frame).
  TBitmapView FrameView() const;
  // Copies the frame into a still picture; false without a frame.
  bool CopyFrame(TRgbPixels &out) const { return CopyFrameView(FrameView(), out); }

private:
  std::vector<std::uint8_t> own_;
};

// The screen size rule of UpdateWindowSize for a client area of w x h.
void VideoDisplaySize(int clientWidth, int clientHeight, int &width, int &height);
