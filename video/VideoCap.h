// The camera driver: any V4L2 capture device /dev/video0 .. /dev/video9,
// streamed at 640 x 480 through memory-mapped buffers. The panel paces it: each
// CheckVideo takes the newest frame the device has delivered, puts it on the
// panel's surface and draws the overlay over it. Stills are kept in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "video/Video.h"

// A picture control of the device (brightness, contrast, ...).
struct TVideoControl {
  std::uint32_t id = 0;
  std::string name;
  enum { ctInteger, ctBoolean, ctMenu } type = ctInteger;
  int minimum = 0, maximum = 0, step = 1, defaultValue = 0, value = 0;
  std::vector<std::pair<int, std::string>> items;  // menu entries
  // A control of the camera class (exposure, focus, zoom ...), shown by the
  // source dialog; the others (brightness, contrast ...) by the display dialog.
  bool camera = false;
};

struct TFrameSize {
  int width = 0, height = 0;
};
inline bool operator==(const TFrameSize &a, const TFrameSize &b) {
  return a.width == b.width && a.height == b.height;
}

// A frame as the device delivers it (V4L2 pixel format, rows of bytesPerLine
// bytes, `used` bytes in all) into blue, green, red, rows back to back (bgr
// must hold width x height x 3). False for a short frame, a format it does
// not read or a picture that does not decode to width x height.
bool ConvertCameraFrame(std::uint32_t fourcc, int width, int height, int bytesPerLine,
                        const std::uint8_t *data, std::size_t used, std::vector<std::uint8_t> &bgr);

class TVideoCap : public TVideo {
public:
  TVideoCap(TVideoWindow *window, const char *name, int driverIndex);
  ~TVideoCap() override;

  int Open() override;
  int Close() override;
  void CheckVideo() override;
  int Scan() override;
  int GrabOne() override;
  void UpdateWindowSize() override;
  int SetupSource() override;
  int SetupDisplay() override;
  int SetupFormat() override;
  int SetupCompression() override;
  bool SetPreview(bool on) override;
  bool SetOverlay(bool on) override;
  bool SetScaled(bool on) override;
  int SetRate(int rate) override;
  void GrabImage(TRgbPixels *image) override;
  int SaveToFile(const char *file) override;
  // Grabs a frame and gives a copy; false without a device or frame.
  virtual bool GetBitmap(TRgbPixels &out);

  int DriverIndex;

  bool HasSetup(int kind) override;

  // --- what the device offers (for the setup dialogs)
  virtual std::vector<TVideoControl> Controls();
  virtual bool SetControl(std::uint32_t id, int value);
  // The frame sizes the device offers in its pixel format, and the one asked
  // for (640 x 480 at first); setting it reopens an open device in that size.
  virtual std::vector<TFrameSize> FrameSizes();
  virtual bool SetFrameSize(int width, int height);
  TFrameSize RequestedSize() const { return requested_; }
  // The pixel format delivered ("YUYV", "MJPG" ...) and the frame size.
  std::string FormatName() const;
  int FrameWidth() const { return frameW_; }
  int FrameHeight() const { return frameH_; }
  bool HasFrame() const { return haveFrame_; }
  // The current frame (24-bit, top-down), bits null without one.
  TBitmapView FrameView() const;

private:
  struct TBuffer {
    void *start = nullptr;
    std::size_t length = 0;
  };
  bool Fail(const std::string &what);
  bool StartStream();
  void StopStream();
  // Takes the newest delivered frame into the frame buffer; with waitMs > 0
  // waits that long for one. False when none came.
  bool TakeFrame(int waitMs);
  bool Convert(const std::uint8_t *data, std::size_t used);
  void ShowFrame();
  void SendRate();

  int fd_ = -1;
  std::vector<TBuffer> buffers_;
  bool streaming_ = false;
  bool previewing_ = false;
  std::uint32_t fourcc_ = 0;
  int frameW_ = 0, frameH_ = 0, bytesPerLine_ = 0;
  std::vector<std::uint8_t> frame_;  // blue, green, red, rows back to back
  bool haveFrame_ = false;
  TFrameSize requested_{640, 480};
};

// Name and version of the capture device of an index, for the setup dialog's
// list; false when there is none.
bool VideoCapDriverDescription(int index, std::string &name, std::string &version);
// The device node of an index: <folder>/video<index>.
std::string VideoCapDevicePath(int index);
// The folder of the device nodes, "/dev" unless changed (tests); returns the
// previous one.
std::string VideoCapSetDeviceFolder(const std::string &folder);

// The device's dialogs, shown by the GUI layer when it installs this hook
// (kind: 0 source, 1 display, 2 format, 3 compression); the result is that of
// the dialog, 0 when it is not available.
using TVideoCapDialogHook = int (*)(TVideoCap &driver, int kind);
extern TVideoCapDialogHook VideoCapDialogHook;
