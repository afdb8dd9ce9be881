/*
 * Checks the camera driver TVideoCap and the functions that save, decode and convert its frames.
 * Two driver tests point the device lookup at a temporary folder, so missing nodes, plain files
 * and pipes can be tried without hardware; one more test uses a real camera when it finds one. The
 * file tests write a computed picture and look at the bytes that come back. The conversion tests
 * pass small hand-made buffers and compare the result, three bytes per pixel with blue first.
 */
#include <gtest/gtest.h>

#include <linux/videodev2.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/SimVideo.h"
#include "video/FrameFile.h"
#include "video/VideoCap.h"

namespace {

// Points the driver at a folder of device nodes for one test.
struct TDeviceFolder {
  // The setter returns the folder it replaces. Keeping that in old lets the destructor restore it
  // even when a failed ASSERT leaves the test early.
  explicit TDeviceFolder(const std::string &f) : old(VideoCapSetDeviceFolder(f)) {}
  ~TDeviceFolder() { VideoCapSetDeviceFolder(old); }
  std::string old;
};

// Blue grows by 4 with x and green by 4 with y while red stays at 128, so a value tells where its
// pixel lies. Up to 64 pixels a side the values fit a byte, as 63 * 4 = 252.
TRgbPixels TestPicture(int w, int h) {
  TRgbPixels p;
  p.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are found through the stride, as they may be longer than three bytes per pixel.
      std::uint8_t *px = p.bits.data() + y * p.stride + x * 3;
      px[0] = static_cast<std::uint8_t>(x * 4), px[1] = static_cast<std::uint8_t>(y * 4), px[2] = 128;
    }
  return p;
}

}  // namespace

TEST(Camera, WithoutADeviceOneMessageAndNothingOpen) {
  TRecorderHost host;
  TTempDir dir;
  // Declared after dir, so the earlier folder is in force again before the temporary one is
  // removed.
  TDeviceFolder folder(dir.path());
  TRecordWindow window;
  TVideoCap cap(&window, "Video", 0);
  EXPECT_TRUE(cap.SetPreview(false));  // before Open only the flag
  EXPECT_FALSE(cap.Preview);
  EXPECT_EQ(cap.Close(), 0);
  // The calls from here on meet a driver whose Open has failed. They have to report that nothing
  // was done and show no further box, which the count near the end confirms.
  EXPECT_EQ(cap.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Hardware Error");
  EXPECT_NE(host.boxes[0].text.find("No camera"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find(dir.path() + "/video0"), std::string::npos);
  EXPECT_EQ(cap.Opened, 0);
  EXPECT_EQ(cap.Scan(), 0);
  EXPECT_EQ(cap.GrabOne(), 0);
  EXPECT_EQ(cap.SetupSource(), 0);
  EXPECT_EQ(cap.SaveToFile(dir.file("a.bmp").c_str()), 0);
  TRgbPixels still;
  cap.GrabImage(&still);
  EXPECT_EQ(still.width, 0);
  cap.CheckVideo();
  EXPECT_EQ(window.begins, 0);
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_FALSE(FileExists(dir.file("a.bmp")));
}

TEST(Camera, OnlyCharacterDevicesAreOpened) {
  TRecorderHost host;
  TTempDir dir;
  TDeviceFolder folder(dir.path());
  dir.write("video1", "not a device");
  ::mkfifo(dir.file("video2").c_str(), 0600);
  // Index 1 is a plain file and 2 a pipe, while 12 and -1 have no node at all. A blocking open of
  // a pipe waits for its other end, so a driver that opened it that way would hang here.
  for (int index : {1, 2, 12, -1}) {
    host.ClearRecord();
    TVideoCap cap(nullptr, nullptr, index);
    EXPECT_EQ(cap.Open(), 0) << index;
    EXPECT_EQ(host.boxes.size(), 1u) << index;
    std::string name, version;
    EXPECT_FALSE(VideoCapDriverDescription(index, name, version));
  }
}

// Runs only where a camera is attached.
TEST(Camera, RealDeviceGrabsAFrame) {
  int index = -1;
  std::string name, version;
  // Takes the first index from 0 to 9 that has a description; a found index ends the loop.
  for (int i = 0; i < 10 && index < 0; ++i)
    if (VideoCapDriverDescription(i, name, version)) index = i;
  if (index < 0) GTEST_SKIP() << "no camera attached";
  TRecorderHost host;
  TTempDir dir;
  TRecordWindow window;
  TVideoCap cap(&window, "Video", index);
  ASSERT_EQ(cap.Open(), 1) << (host.boxes.empty() ? "" : host.boxes[0].text);
  cap.SetPreview(true);
  EXPECT_EQ(cap.Scan(), 1);
  // A single grab ends live display but keeps the frame, which GrabImage and SaveToFile then use.
  cap.GrabOne();
  EXPECT_TRUE(cap.HasFrame());
  EXPECT_FALSE(cap.Live);
  TRgbPixels still;
  cap.GrabImage(&still);
  EXPECT_EQ(still.width, cap.FrameWidth());
  EXPECT_EQ(cap.SaveToFile(dir.file("f.bmp").c_str()), 1);
  EXPECT_EQ(dir.read("f.bmp").substr(0, 2), "BM");
  EXPECT_EQ(cap.Close(), 1);
  // The second Close finds nothing open and says so with 0.
  EXPECT_EQ(cap.Close(), 0);
}

TEST(FrameFiles, BitmapOrJpegByTheName) {
  TTempDir dir;
  const TRgbPixels p = TestPicture(30, 20);
  for (const char *name : {"a.bmp", "b.BMP"}) {
    ASSERT_TRUE(SaveFrameFile(dir.file(name), p));
    const std::string bytes = dir.read(name);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes.size(), 54u + 92u * 20u);  // rows of 90 bytes padded to 92
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[54 + 92 * 19 + 3]), 4);  // top row last: x 1 blue
  }
  // Names without a bmp ending, even with no extension at all, give a JPEG, known by its first
  // bytes FF D8. PV100Card::SaveToFile differs: it refuses an extension it does not know.
  for (const char *name : {"c.jpg", "d", "e.dir.x"}) {
    ASSERT_TRUE(SaveFrameFile(dir.file(name), p));
    const std::string bytes = dir.read(name);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 0xD8);
  }
  // A folder that does not exist and a picture without pixels both make the save fail.
  EXPECT_FALSE(SaveFrameFile(dir.file("no/such/folder.bmp"), p));
  EXPECT_FALSE(SaveFrameFile(dir.file("empty.bmp"), TRgbPixels()));
}

TEST(FrameFiles, JpegFramesDecodeAndDamageIsRefused) {
  TTempDir dir;
  const TRgbPixels p = TestPicture(32, 16);
  ASSERT_TRUE(SaveFrameJpeg(dir.file("a.jpg"), p));
  const std::string bytes = dir.read("a.jpg");
  std::vector<std::uint8_t> bgr;
  const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
  ASSERT_TRUE(DecodeJpegFrame(data, bytes.size(), 32, 16, bgr));
  // This is row 8, column 10 of packed rows, where blue was 10 * 4 = 40. JPEG loses detail, hence
  // the wide tolerance.
  EXPECT_NEAR(bgr[(8 * 32 + 10) * 3 + 0], 40, 16);
  EXPECT_NEAR(bgr[(8 * 32 + 10) * 3 + 2], 128, 16);
  // Three refusals: a width other than the picture's, data cut off after 40 bytes, and bytes that
  // are no JPEG at all.
  EXPECT_FALSE(DecodeJpegFrame(data, bytes.size(), 64, 16, bgr));
  EXPECT_FALSE(DecodeJpegFrame(data, 40, 32, 16, bgr));
  const std::string junk(500, 'x');
  EXPECT_FALSE(DecodeJpegFrame(reinterpret_cast<const std::uint8_t *>(junk.data()), junk.size(), 32, 16, bgr));
}

// --- frame conversion on byte buffers, as a device delivers them

namespace {
// Takes ints because braces for a vector of bytes reject int variables, such as the fields of the
// table below, as narrowing.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) {
  std::vector<std::uint8_t> v;
  for (int x : b) v.push_back(static_cast<std::uint8_t>(x));
  return v;
}
}  // namespace

TEST(CameraFrames, YuyvGivesTheBt601Colours) {
  // Two pixels per four bytes (Y0 U Y1 V): black/white, then the
  // studio-range references of red, green and blue.
  const struct {
    // Both pixels share one U and V. In studio range luma 16 is black and 235 white: (235 - 16) *
    // 255 / 219 = 255.
    int y0, u, y1, v;
    int b0, g0, r0, b1, g1, r1;
  } cases[] = {{16, 128, 235, 128, 0, 0, 0, 255, 255, 255},
               {81, 90, 81, 240, 0, 0, 255, 0, 0, 255},
               {145, 54, 145, 34, 0, 255, 0, 0, 255, 0},
               {41, 240, 41, 110, 255, 0, 0, 255, 0, 0}};
  for (const auto &c : cases) {
    const auto in = Bytes({c.y0, c.u, c.y1, c.v});
    // Filled with 7, which is further than the tolerance of 2 from both 0 and 255, so a byte left
    // unwritten fails the comparison.
    std::vector<std::uint8_t> out(6, 7);
    ASSERT_TRUE(ConvertCameraFrame(V4L2_PIX_FMT_YUYV, 2, 1, 4, in.data(), in.size(), out));
    const int want[6] = {c.b0, c.g0, c.r0, c.b1, c.g1, c.r1};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(out[k], want[k], 2) << "Y " << c.y0 << " byte " << k;
  }
}

TEST(CameraFrames, PackedFormatsWithPaddedRows) {
  // 2 x 2 pixels, rows padded to 8 bytes (grey) or 10 bytes (colour).
  const auto rgb = Bytes({10, 20, 30, 40, 50, 60, 0xEE, 0xEE, 0xEE, 0xEE,  //
                          70, 80, 90, 100, 110, 120});
  // The 0xEE padding shows up in the result if the row length is ignored. The last row has no
  // padding, so the least length is one full line and one packed row: 10 + 6 = 16 bytes for
  // colour, 8 + 2 = 10 for grey.
  const auto grey = Bytes({5, 6, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 7, 8});
  const struct {
    std::uint32_t fourcc;
    int line;
    const std::vector<std::uint8_t> *data;
    std::vector<std::uint8_t> bgr;
  } cases[] = {
      {V4L2_PIX_FMT_RGB24, 10, &rgb, Bytes({30, 20, 10, 60, 50, 40, 90, 80, 70, 120, 110, 100})},
      {V4L2_PIX_FMT_BGR24, 10, &rgb, Bytes({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120})},
      {V4L2_PIX_FMT_GREY, 8, &grey, Bytes({5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8})},
  };
  for (const auto &c : cases) {
    std::vector<std::uint8_t> out(12, 0);
    ASSERT_TRUE(ConvertCameraFrame(c.fourcc, 2, 2, c.line, c.data->data(), c.data->size(), out)) << c.fourcc;
    EXPECT_EQ(out, c.bgr) << c.fourcc;
    // One byte short of the last row: refused, the picture left alone.
    std::vector<std::uint8_t> kept(12, 9);
    EXPECT_FALSE(ConvertCameraFrame(c.fourcc, 2, 2, c.line, c.data->data(), c.data->size() - 1, kept));
    EXPECT_EQ(kept, std::vector<std::uint8_t>(12, 9));
  }
  // A row length below the packed width is read as packed.
  std::vector<std::uint8_t> out(12, 0);
  const auto packed = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_TRUE(ConvertCameraFrame(V4L2_PIX_FMT_BGR24, 2, 2, 0, packed.data(), packed.size(), out));
  EXPECT_EQ(out, packed);
  // Formats it does not read, and no room for the picture.
  EXPECT_FALSE(ConvertCameraFrame(V4L2_PIX_FMT_NV12, 2, 2, 2, packed.data(), packed.size(), out));
  // The picture needs 2 * 2 * 3 = 12 bytes, one more than there is here.
  std::vector<std::uint8_t> small(11);
  EXPECT_FALSE(ConvertCameraFrame(V4L2_PIX_FMT_BGR24, 2, 2, 6, packed.data(), packed.size(), small));
}

TEST(CameraFrames, MjpegFramesOfTheFrameSizeOnly) {
  TTempDir dir;
  ASSERT_TRUE(SaveFrameJpeg(dir.file("f.jpg"), TestPicture(32, 16)));
  const std::string jpeg = dir.read("f.jpg");
  const auto *data = reinterpret_cast<const std::uint8_t *>(jpeg.data());
  std::vector<std::uint8_t> out(32 * 16 * 3, 0);
  ASSERT_TRUE(ConvertCameraFrame(V4L2_PIX_FMT_MJPEG, 32, 16, 0, data, jpeg.size(), out));
  EXPECT_NEAR(out[(8 * 32 + 10) * 3 + 2], 128, 16);
  // Large enough for 64 x 16, so the refusal can come only from the size of the JPEG itself.
  std::vector<std::uint8_t> other(64 * 16 * 3, 0);
  EXPECT_FALSE(ConvertCameraFrame(V4L2_PIX_FMT_MJPEG, 64, 16, 0, data, jpeg.size(), other));
  EXPECT_FALSE(ConvertCameraFrame(V4L2_PIX_FMT_MJPEG, 32, 16, 0, data, 30, out));  // a short frame
}

TEST(Camera, WithoutADeviceNoSetupDialogHasAnythingToSet) {
  TRecorderHost host;
  // This driver is not opened at any point, so the answers come from its stored settings alone.
  TVideoCap cap(nullptr, "", 9);
  for (int kind = 0; kind < 4; ++kind) EXPECT_FALSE(cap.HasSetup(kind)) << kind;
  EXPECT_TRUE(cap.FrameSizes().empty());
  EXPECT_TRUE(cap.SetFrameSize(1280, 720));  // kept for the next opening
  EXPECT_EQ(cap.RequestedSize(), (TFrameSize{1280, 720}));
  // A size with a zero side is refused, unlike the one above.
  EXPECT_FALSE(cap.SetFrameSize(0, 720));
  EXPECT_EQ(cap.SetupFormat(), 0);
  EXPECT_EQ(cap.SetupDisplay(), 0);
}
