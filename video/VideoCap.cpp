/*
 * Runs a V4L2 camera as a grabber driver. Open chooses a format, maps the driver's buffers and
 * sizes frame_; Scan or GrabOne then starts the stream. TakeFrame fetches the newest buffer,
 * converts it into frame_ and gives the buffer back, and ShowFrame paints frame_ with the overlay.
 * CheckVideo does this without waiting for the live picture, GrabOne waits for one fresh frame. A
 * negative fd_ is the closed state, and because a failing device call can close the device in the
 * middle of an operation, callers test fd_ again afterwards.
 */
#include "video/VideoCap.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"
#include "platform/numtext.h"
#include "video/FrameFile.h"
#include "video/Videoproc.h"

// While this is null the setup dialogs return 0 and HasSetup reports nothing to set.
TVideoCapDialogHook VideoCapDialogHook = nullptr;

namespace {

// Shared by all drivers and read each time a path is built, so a change does not affect a device
// that is already open.
std::string gDeviceFolder = "/dev";

// Repeats a call that a signal interrupted. Any other failure comes back with errno intact, which
// TakeFrame needs to tell an empty queue from a broken device.
int Ioctl(int fd, unsigned long request, void *arg) {
  int r;
  do r = ::ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}

// Opens a device node for capture; -1 (errno set) when it is not there or
// is not a character device.
int OpenDevice(const std::string &path) {
  // O_NONBLOCK makes VIDIOC_DQBUF fail with EAGAIN when no frame is ready. The loops in TakeFrame
  // end on that; on a blocking descriptor they would hang.
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself; Open shows this value in its message.
    errno = ENODEV;
    return -1;
  }
  return fd;
}

// capabilities covers the whole physical device, device_caps just the opened node. One camera can
// have several nodes of which not all capture, so the node's own set is preferred when the driver
// fills it in.
std::uint32_t Caps(const v4l2_capability &cap) {
  return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
}

std::string CText(const __u8 *text, std::size_t n) {
  const char *s = reinterpret_cast<const char *>(text);
  // The field has a fixed size and text may fill it without a terminating zero, so the search
  // stops at n.
  return std::string(s, strnlen(s, n));
}

std::string FourccText(std::uint32_t f) {
  std::string s;
  // The first character sits in the lowest byte: 0x56595559 gives 59 55 59 56, which reads YUYV.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((f >> (8 * i)) & 0xFF);
  return s;
}

// Formats we can turn into blue, green, red, best first.
constexpr std::uint32_t kFormats[] = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24,
                                      V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_JPEG, V4L2_PIX_FMT_GREY};

std::uint8_t Clip(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// BT.601 video range to blue, green, red.
void YuvToBgr(int y, int u, int v, std::uint8_t *out) {
  // Fixed point with factors scaled by 256; the 128 added before the shift rounds. With u = v =
  // 128, y = 16 gives 0 and y = 235 gives (298 * 219 + 128) >> 8 = 255. Strong colours leave 0 to
  // 255 and are clipped.
  const int c = 298 * (y - 16), d = u - 128, e = v - 128;
  out[0] = Clip((c + 516 * d + 128) >> 8);
  out[1] = Clip((c - 100 * d - 208 * e + 128) >> 8);
  out[2] = Clip((c + 409 * e + 128) >> 8);
}

// Bytes per pixel of the packed formats; 0 for the compressed ones.
int PackedBytes(std::uint32_t fourcc) {
  switch (fourcc) {
    // Four bytes carry two pixels, hence 2 for each.
    case V4L2_PIX_FMT_YUYV: return 2;
    case V4L2_PIX_FMT_GREY: return 1;
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24: return 3;
    default: return 0;
  }
}

// The frame callback does not nest, whichever driver it belongs to.
std::atomic<bool> gInFrame{false};

}  // namespace

std::string VideoCapSetDeviceFolder(const std::string &folder) {
  std::string old = gDeviceFolder;
  gDeviceFolder = folder;
  return old;
}

std::string VideoCapDevicePath(int index) { return gDeviceFolder + "/video" + IntToStr(index); }

// Opens the node only for the query and closes it before judging the answer. On false, name and
// version are left as they were.
bool VideoCapDriverDescription(int index, std::string &name, std::string &version) {
  if (index < 0 || index > 9) return false;
  const int fd = OpenDevice(VideoCapDevicePath(index));
  if (fd < 0) return false;
  v4l2_capability cap{};
  const bool ok = Ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 && (Caps(cap) & V4L2_CAP_VIDEO_CAPTURE);
  ::close(fd);
  if (!ok) return false;
  name = CText(cap.card, sizeof cap.card);
  // The version number holds one part per byte: 0x060102 becomes 6.1.2.
  version = " (" + CText(cap.driver, sizeof cap.driver) + " " +
            Format("%u.%u.%u", (cap.version >> 16) & 0xFF, (cap.version >> 8) & 0xFF,
                   cap.version & 0xFF) +
            ")";
  return true;
}

TVideoCap::TVideoCap(TVideoWindow *window, const char *name, int driverIndex)
    : TVideo(window, name), DriverIndex(driverIndex) {
  Width = 640;
  Height = 480;
}

// Here the call still reaches this class's Close; the base destructor would only run its own.
TVideoCap::~TVideoCap() { Close(); }

// Reports, then releases everything, so fd_ is negative on return and what still needs the device
// must not go on. The constant false lets bool methods return the call directly; Open turns it
// into 0 with the comma operator.
bool TVideoCap::Fail(const std::string &what) {
  ShowErrorBox("Camera " + VideoCapDevicePath(DriverIndex) + ": " + what, "Hardware Error");
  Close();
  return false;
}

int TVideoCap::Open() {
  // Reopening is allowed: the earlier descriptor, stream and mappings go first.
  Close();
  Opened = 0;
  const std::string path = VideoCapDevicePath(DriverIndex);
  if (DriverIndex < 0 || DriverIndex > 9) {
    ShowErrorBox("No camera: the device index " + IntToStr(DriverIndex) + " is not 0 to 9",
                 "Hardware Error");
    return 0;
  }
  fd_ = OpenDevice(path);
  if (fd_ < 0) {
    ShowErrorBox(std::string("No camera: ") + path + " cannot be opened (" + std::strerror(errno) +
                     ")",
                 "Hardware Error");
    return 0;
  }
  v4l2_capability cap{};
  if (Ioctl(fd_, VIDIOC_QUERYCAP, &cap) != 0) return Fail("not a video device"), 0;
  const std::uint32_t caps = Caps(cap);
  // Frames are fetched only through mapped buffers, so a device that merely offers read() is of no
  // use here.
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
    return Fail("not a streaming capture device"), 0;

  // The best format the device offers.
  fourcc_ = 0;
  // The outer loop runs over the program's preferences, so their order decides and not the
  // device's: a camera listing MJPEG before YUYV is still used with YUYV. The limit of 64 ends the
  // search on a driver that never stops listing.
  for (std::uint32_t want : kFormats) {
    for (__u32 i = 0; i < 64 && !fourcc_; ++i) {
      v4l2_fmtdesc d{};
      d.index = i;
      d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      if (Ioctl(fd_, VIDIOC_ENUM_FMT, &d) != 0) break;
      if (d.pixelformat == want) fourcc_ = want;
    }
    if (fourcc_) break;
  }
  if (!fourcc_) return Fail("offers no picture format this program reads"), 0;

  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<__u32>(requested_.width);
  fmt.fmt.pix.height = static_cast<__u32>(requested_.height);
  fmt.fmt.pix.pixelformat = fourcc_;
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0)
    return Fail(Format("cannot be set to %d x %d", requested_.width, requested_.height)), 0;
  // VIDIOC_S_FMT may succeed with other values than those asked for, so format and size are read
  // back and everything after this works with the answer.
  fourcc_ = fmt.fmt.pix.pixelformat;
  frameW_ = static_cast<int>(fmt.fmt.pix.width);
  frameH_ = static_cast<int>(fmt.fmt.pix.height);
  if (frameW_ < 16 || frameH_ < 16 || frameW_ > 8192 || frameH_ > 8192)
    return Fail("gives frames of an unusable size"), 0;
  // A driver may pad its lines or report less than a full line. For YUYV at 640 wide, 0 becomes
  // 1280 while 1344 is kept. Compressed formats have no packed size and keep the reported value.
  bytesPerLine_ = std::max(static_cast<int>(fmt.fmt.pix.bytesperline), frameW_ * PackedBytes(fourcc_));

  v4l2_requestbuffers req{};
  req.count = 4;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  // The driver may grant another number than 4. At least two are needed so that one can be filled
  // while another is being read.
  if (Ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 2)
    return Fail("has no streaming buffers"), 0;
  for (__u32 i = 0; i < req.count; ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    if (Ioctl(fd_, VIDIOC_QUERYBUF, &b) != 0) return Fail("buffer query failed"), 0;
    void *p = ::mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
    if (p == MAP_FAILED) return Fail("buffers cannot be mapped"), 0;
    // Recorded right after mapping, so that a failure on a later buffer lets Close unmap the
    // earlier ones.
    buffers_.push_back({p, b.length});
  }
  // ConvertCameraFrame never enlarges its target, so the size has to be right from here on.
  frame_.assign(static_cast<std::size_t>(frameW_) * static_cast<std::size_t>(frameH_) * 3, 0);
  haveFrame_ = false;
  // Set only when everything is in place; SetRate and SetPreview touch the device only while it is
  // set. The stream itself is not running yet.
  Opened = 1;
  SendRate();
  return 1;
}

// The order matters: stop the stream, unmap, then have the driver free its buffers with a count of
// 0, which it may refuse while they are still mapped. Closing twice is allowed; the second call
// returns 0.
int TVideoCap::Close() {
  if (fd_ < 0) return 0;
  previewing_ = false;
  StopStream();
  for (TBuffer &b : buffers_) ::munmap(b.start, b.length);
  buffers_.clear();
  v4l2_requestbuffers req{};
  req.count = 0;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  Ioctl(fd_, VIDIOC_REQBUFS, &req);
  ::close(fd_);
  fd_ = -1;
  Opened = 0;
  Live = false;
  // Views from FrameView point into this memory and end here.
  frame_.clear();
  frame_.shrink_to_fit();
  haveFrame_ = false;
  return 1;
}

// Does nothing when already streaming, so Scan and GrabOne can call it each time. Stopping the
// preview leaves the stream running; only Close ends it.
bool TVideoCap::StartStream() {
  if (fd_ < 0) return false;
  if (streaming_) return true;
  // Every buffer is queued before the start, since the driver can only fill queued ones.
  // VIDIOC_STREAMOFF takes all of them back, so a restart queues the whole set again.
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = static_cast<__u32>(i);
    if (Ioctl(fd_, VIDIOC_QBUF, &b) != 0) return Fail("buffer queue failed");
  }
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return Fail("streaming cannot start");
  streaming_ = true;
  return true;
}

void TVideoCap::StopStream() {
  if (fd_ < 0 || !streaming_) return;
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  Ioctl(fd_, VIDIOC_STREAMOFF, &type);
  streaming_ = false;
}

void TVideoCap::SendRate() {
  if (fd_ < 0) return;
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Ioctl(fd_, VIDIOC_G_PARM, &parm) != 0 ||
      !(parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME))
    return;
  // Rate is sent as milliseconds per frame: 30 becomes 30/1000 s, about 33 frames a second. Values
  // below 1 are raised to 1, as a zero time makes no sense as an interval.
  parm.parm.capture.timeperframe.numerator = static_cast<__u32>(Rate < 1 ? 1 : Rate);
  parm.parm.capture.timeperframe.denominator = 1000;
  Ioctl(fd_, VIDIOC_S_PARM, &parm);  // the device picks its nearest rate
}

// Converts the newest frame into frame_. With waitMs 0 it takes only what is ready; otherwise it
// discards the queue first and waits up to that long, so the picture was not sitting there from
// before the call.
bool TVideoCap::TakeFrame(int waitMs) {
  if (fd_ < 0 || !streaming_) return false;
  auto requeue = [this](v4l2_buffer &b) { Ioctl(fd_, VIDIOC_QBUF, &b); };
  auto dequeue = [this](v4l2_buffer &b) -> bool {
    b = v4l2_buffer{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_DQBUF, &b) == 0) return true;
    // EAGAIN just means that no frame is ready. Any other error closes the device, which is why
    // the loops below test fd_ at each turn.
    if (errno != EAGAIN) Fail(std::string("stopped delivering frames (") + std::strerror(errno) + ")");
    return false;
  };
  v4l2_buffer b;
  if (waitMs > 0) {
    // A fresh frame: what waits in the queue is given back unread.
    while (fd_ >= 0 && dequeue(b)) requeue(b);
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, waitMs);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
  }
  bool have = false;
  v4l2_buffer last{};
  // Empties the queue and keeps the last buffer. With A, B and C ready, A goes back when B
  // arrives, B when C arrives, and C is converted, so a slow caller does not fall behind the
  // camera.
  while (fd_ >= 0 && dequeue(b)) {
    if (have) requeue(last);
    last = b;
    have = true;
  }
  // If the device was closed during the loop the mappings are gone, so this must come before any
  // use of buffers_.
  if (!have || fd_ < 0) return false;
  bool ok = false;
  // The error flag marks a buffer whose data may be damaged; it is given back without being
  // converted.
  if (!(last.flags & V4L2_BUF_FLAG_ERROR) && last.index < buffers_.size()) {
    // The driver's byte count is held to the mapped length, so that no read goes past the mapping.
    const std::size_t used = std::min<std::size_t>(last.bytesused, buffers_[last.index].length);
    ok = Convert(static_cast<const std::uint8_t *>(buffers_[last.index].start), used);
  }
  // Only after Convert, because the driver may overwrite a buffer as soon as it is queued again.
  requeue(last);
  // A failed frame does not clear the flag, so a picture taken earlier stays available.
  if (ok) haveFrame_ = true;
  return ok;
}

// Writes rows of width * 3 bytes without padding into bgr, which the caller must have sized to at
// least width * height * 3. False means a format, size or amount of data that cannot be used.
bool ConvertCameraFrame(std::uint32_t fourcc, int width, int height, int bytesPerLine,
                        const std::uint8_t *data, std::size_t used, std::vector<std::uint8_t> &bgr) {
  if (width <= 0 || height <= 0 || !data) return false;
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (bgr.size() < w * h * 3) return false;
  if (fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_JPEG)
    return DecodeJpegFrame(data, used, width, height, bgr);
  const std::size_t packed = static_cast<std::size_t>(PackedBytes(fourcc));
  if (packed == 0) return false;
  const std::size_t line = std::max(static_cast<std::size_t>(bytesPerLine < 0 ? 0 : bytesPerLine), w * packed);
  // The last line may come without its padding. For YUYV at 640 x 480 with 1344 bytes per line,
  // 1344 * 479 + 1280 = 645056 bytes are enough.
  if (used < line * (h - 1) + w * packed) return false;  // a short frame
  std::uint8_t *out = bgr.data();
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t *row = data + y * line;
    std::uint8_t *o = out + y * w * 3;
    switch (fourcc) {
      case V4L2_PIX_FMT_YUYV:
        // Each four bytes are Y0 U Y1 V: two pixels with their own brightness that share one pair
        // of colour values.
        for (std::size_t x = 0; x + 1 < w; x += 2, row += 4, o += 6) {
          YuvToBgr(row[0], row[1], row[3], o);
          YuvToBgr(row[2], row[1], row[3], o + 3);
        }
        break;
      case V4L2_PIX_FMT_BGR24: std::memcpy(o, row, w * 3); break;
      case V4L2_PIX_FMT_RGB24:
        for (std::size_t x = 0; x < w; ++x, row += 3, o += 3) o[0] = row[2], o[1] = row[1], o[2] = row[0];
        break;
      default:  // grey
        for (std::size_t x = 0; x < w; ++x, o += 3) o[0] = o[1] = o[2] = row[x];
        break;
    }
  }
  return true;
}

bool TVideoCap::Convert(const std::uint8_t *data, std::size_t used) {
  return ConvertCameraFrame(fourcc_, frameW_, frameH_, bytesPerLine_, data, used, frame_);
}

// Empty until a first frame has been converted. The view borrows frame_, so the next TakeFrame
// changes its pixels.
TBitmapView TVideoCap::FrameView() const {
  TBitmapView v;
  if (!haveFrame_ || frame_.empty()) return v;
  v.width = frameW_;
  v.height = frameH_;
  v.stride = frameW_ * 3;
  v.bytesPerPixel = 3;
  v.bits = frame_.data();
  return v;
}

// Paints what frame_ holds without taking a frame. Once BeginPaint has given a canvas, EndPaint
// must follow to unlock it.
void TVideoCap::ShowFrame() {
  if (!Window || !haveFrame_) return;
  TCanvas *dc = Window->BeginPaint();
  if (!dc) return;
  const TBitmapView view = FrameView();
  if (Scaled)
    dc->StretchDraw(TRect{0, 0, Width, Height}, view);
  else
    dc->DrawBitmap(0, 0, view);
  VideoprocDraw(*dc, &view, view.width, view.height);
  Window->EndPaint();
}

void TVideoCap::CheckVideo() {
  // When a frame is already being handled, by this or any other driver, this refresh is skipped
  // instead of waiting. Every path past this line must reach the store below, or no driver would
  // refresh again.
  if (gInFrame.exchange(true)) return;
  if (fd_ >= 0 && previewing_ && TakeFrame(0)) ShowFrame();
  gInFrame.store(false);
}

int TVideoCap::Scan() {
  if (fd_ < 0 || !StartStream()) return 0;
  previewing_ = true;
  Live = true;
  return 1;
}

// Ends the live preview in every case once the stream runs, and returns 0 even when a frame was
// taken.
int TVideoCap::GrabOne() {
  if (fd_ < 0 || !StartStream()) return 0;
  if (TakeFrame(2000))
    ShowFrame();
  else if (fd_ >= 0)
    ShowErrorBox("Camera " + VideoCapDevicePath(DriverIndex) + ": no frame came in 2 seconds",
                 "Hardware Error");
  previewing_ = false;
  Live = false;
  return 0;
}

void TVideoCap::UpdateWindowSize() { TVideo::UpdateWindowSize(); }

// The four setup methods differ only in the dialog number handed to the hook, 0 to 3, the same
// numbering that HasSetup takes.
int TVideoCap::SetupSource() {
  return fd_ >= 0 && VideoCapDialogHook ? VideoCapDialogHook(*this, 0) : 0;
}
int TVideoCap::SetupDisplay() {
  return fd_ >= 0 && VideoCapDialogHook ? VideoCapDialogHook(*this, 1) : 0;
}
int TVideoCap::SetupFormat() {
  return fd_ >= 0 && VideoCapDialogHook ? VideoCapDialogHook(*this, 2) : 0;
}
int TVideoCap::SetupCompression() {
  return fd_ >= 0 && VideoCapDialogHook ? VideoCapDialogHook(*this, 3) : 0;
}

bool TVideoCap::SetPreview(bool on) {
  // The base stores the flag first; the test of Preview below reads the new value.
  const bool old = TVideo::SetPreview(on);
  if (Opened) {
    if (Preview)
      previewing_ = StartStream();
    else
      previewing_ = false;
  }
  return old;
}

// The picture is drawn by this program, not by a hardware overlay: the flag
// is only kept.
bool TVideoCap::SetOverlay(bool on) { return TVideo::SetOverlay(on); }

bool TVideoCap::SetScaled(bool on) { return TVideo::SetScaled(on); }

int TVideoCap::SetRate(int rate) {
  const int old = TVideo::SetRate(rate);
  // On a closed device the rate is just kept, and Open sends it.
  if (Opened) SendRate();
  return old;
}

void TVideoCap::GrabImage(TRgbPixels *image) {
  if (fd_ < 0 || !image) return;
  // Remembered because GrabOne clears Live. A live picture gives a fresh frame and goes on
  // afterwards; a stopped one gives the frame already held.
  const bool wasLive = Live;
  if (Live) GrabOne();
  const TBitmapView f = FrameView();
  if (f.bits) {
    image->Resize(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
      std::memcpy(image->bits.data() + static_cast<std::size_t>(y) * image->stride,
                  f.bits + static_cast<std::size_t>(y) * f.stride, static_cast<std::size_t>(f.width) * 3);
  }
  if (wasLive) Scan();
}

int TVideoCap::SaveToFile(const char *file) {
  if (fd_ < 0 || !file) return 0;
  const bool wasLive = Live;
  TRgbPixels still;
  GrabImage(&still);
  int result = 0;
  // Without a frame GrabImage leaves still as constructed, so an empty width means there is
  // nothing to write.
  if (still.width > 0) {
    if (SaveFrameFile(file, still))
      result = 1;
    else
      ShowErrorBox(std::string("Cannot write ") + file, "Error");
  }
  if (wasLive) Scan();
  return result;
}

bool TVideoCap::GetBitmap(TRgbPixels &out) {
  if (fd_ < 0) return false;
  // This ends the live preview; Scan starts it again.
  GrabOne();
  return CopyFrameView(FrameView(), out);
}

std::string TVideoCap::FormatName() const { return fourcc_ ? FourccText(fourcc_) : std::string(); }

std::vector<TVideoControl> TVideoCap::Controls() {
  std::vector<TVideoControl> list;
  if (fd_ < 0) return list;
  v4l2_queryctrl q{};
  // With this flag the driver answers with the first control above the given id, so the walk needs
  // no list of known ids. The last id found is put back with the flag for the next step, and guard
  // bounds the loop if a driver never ends the list.
  q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
  for (int guard = 0; guard < 256 && Ioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0; ++guard) {
    const std::uint32_t id = q.id;
    if (!(q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE)) &&
        (q.type == V4L2_CTRL_TYPE_INTEGER || q.type == V4L2_CTRL_TYPE_BOOLEAN ||
         q.type == V4L2_CTRL_TYPE_MENU)) {
      TVideoControl c;
      c.id = id;
      c.name = CText(q.name, sizeof q.name);
      c.type = q.type == V4L2_CTRL_TYPE_BOOLEAN ? TVideoControl::ctBoolean
               : q.type == V4L2_CTRL_TYPE_MENU  ? TVideoControl::ctMenu
                                                : TVideoControl::ctInteger;
      c.minimum = q.minimum, c.maximum = q.maximum, c.step = q.step > 0 ? q.step : 1;
      c.defaultValue = q.default_value;
      c.camera = V4L2_CTRL_ID2CLASS(id) == V4L2_CTRL_CLASS_CAMERA;
      v4l2_control v{};
      v.id = id;
      // A control that cannot be read is listed with its default value.
      c.value = Ioctl(fd_, VIDIOC_G_CTRL, &v) == 0 ? v.value : q.default_value;
      if (c.type == TVideoControl::ctMenu)
        for (int i = q.minimum; i <= q.maximum && i - q.minimum < 64; ++i) {
          // Menus can have gaps, for which the query fails. Each entry therefore keeps its own
          // index, the value to hand to SetControl, instead of its place in the list.
          v4l2_querymenu m{};
          m.id = id;
          m.index = static_cast<__u32>(i);
          if (Ioctl(fd_, VIDIOC_QUERYMENU, &m) == 0)
            c.items.emplace_back(i, CText(m.name, sizeof m.name));
        }
      list.push_back(std::move(c));
    }
    q = v4l2_queryctrl{};
    q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
  }
  return list;
}

bool TVideoCap::SetControl(std::uint32_t id, int value) {
  if (fd_ < 0) return false;
  v4l2_control v{};
  v.id = id;
  v.value = value;
  return Ioctl(fd_, VIDIOC_S_CTRL, &v) == 0;
}

bool TVideoCap::HasSetup(int kind) {
  if (fd_ < 0 || !VideoCapDialogHook) return false;
  switch (kind) {
    case 0:
    case 1: {
      // Splits the controls between two dialogs: those of the camera class belong to kind 0, all
      // others to kind 1.
      const bool camera = kind == 0;
      for (const TVideoControl &c : Controls())
        if (c.camera == camera) return true;
      return false;
    }
    case 2: return !FrameSizes().empty();
    default: return false;  // no compression to set
  }
}

std::vector<TFrameSize> TVideoCap::FrameSizes() {
  std::vector<TFrameSize> sizes;
  if (fd_ < 0 || !fourcc_) return sizes;
  auto add = [&sizes](int w, int h) {
    // The same limits as in Open and SetFrameSize, so no size is offered that those would turn
    // down.
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return;
    for (const TFrameSize &s : sizes)
      if (s.width == w && s.height == h) return;
    sizes.push_back({w, h});
  };
  for (__u32 i = 0; i < 64; ++i) {
    v4l2_frmsizeenum e{};
    e.index = i;
    e.pixel_format = fourcc_;
    if (Ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &e) != 0) break;
    if (e.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
      add(static_cast<int>(e.discrete.width), static_cast<int>(e.discrete.height));
      continue;
    }
    // A range: the usual sizes that lie in it.
    const v4l2_frmsize_stepwise &r = e.stepwise;
    static const TFrameSize usual[] = {{320, 240},  {640, 480},   {800, 600},   {1024, 768},
                                       {1280, 720}, {1280, 1024}, {1600, 1200}, {1920, 1080}};
    for (const TFrameSize &u : usual) {
      const auto w = static_cast<__u32>(u.width), h = static_cast<__u32>(u.height);
      if (w < r.min_width || w > r.max_width || h < r.min_height || h > r.max_height) continue;
      // A size must lie a whole number of steps above the minimum. With a minimum height of 16 and
      // a step of 16, 720 fits (704 is 44 steps) and 1080 does not (1064 leaves 8). Testing for
      // more than 1 also avoids dividing by zero.
      if (r.step_width > 1 && (w - r.min_width) % r.step_width) continue;
      if (r.step_height > 1 && (h - r.min_height) % r.step_height) continue;
      add(u.width, u.height);
    }
    // A device that reports a range does so in a single entry, so there is nothing more to ask
    // for.
    break;
  }
  return sizes;
}

bool TVideoCap::SetFrameSize(int width, int height) {
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return false;
  // Kept even when the device is closed or the reopening fails, and used by the next Open.
  requested_ = {width, height};
  if (fd_ < 0) return true;
  // Saved first, as Open closes the device and clears the flag. The full reopening is needed
  // because a driver may refuse a new format while buffers are allocated.
  const bool wasPreviewing = previewing_;
  if (!Open()) return false;
  if (wasPreviewing) Scan();
  return true;
}
