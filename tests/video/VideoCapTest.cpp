#include <gtest/gtest.h>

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
  explicit TDeviceFolder(const std::string &f) : old(VideoCapSetDeviceFolder(f)) {}
  ~TDeviceFolder() { VideoCapSetDeviceFolder(old); }
  std::string old;
};

TRgbPixels TestPicture(int w, int h) {
  TRgbPixels p;
  p.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *px = p.bits.data() + y * p.stride + x * 3;
      px[0] = static_cast<std::uint8_t>(x * 4), px[1] = static_cast<std::uint8_t>(y * 4), px[2] = 128;
    }
  return p;
}

}  // namespace

TEST(Camera, WithoutADeviceOneMessageAndNothingOpen) {
  TRecorderHost host;
  TTempDir dir;
  TDeviceFolder folder(dir.path());
  TRecordWindow window;
  TVideoCap cap(&window, "Video", 0);
  EXPECT_TRUE(cap.SetPreview(false));  // before Open only the flag
  EXPECT_FALSE(cap.Preview);
  EXPECT_EQ(cap.Close(), 0);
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
  cap.GrabOne();
  EXPECT_TRUE(cap.HasFrame());
  EXPECT_FALSE(cap.Live);
  TRgbPixels still;
  cap.GrabImage(&still);
  EXPECT_EQ(still.width, cap.FrameWidth());
  EXPECT_EQ(cap.SaveToFile(dir.file("f.bmp").c_str()), 1);
  EXPECT_EQ(dir.read("f.bmp").substr(0, 2), "BM");
  EXPECT_EQ(cap.Close(), 1);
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
  for (const char *name : {"c.jpg", "d", "e.dir.x"}) {
    ASSERT_TRUE(SaveFrameFile(dir.file(name), p));
    const std::string bytes = dir.read(name);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 0xD8);
  }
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
  EXPECT_NEAR(bgr[(8 * 32 + 10) * 3 + 0], 40, 16);
  EXPECT_NEAR(bgr[(8 * 32 + 10) * 3 + 2], 128, 16);
  EXPECT_FALSE(DecodeJpegFrame(data, bytes.size(), 64, 16, bgr));
  EXPECT_FALSE(DecodeJpegFrame(data, 40, 32, 16, bgr));
  const std::string junk(500, 'x');
  EXPECT_FALSE(DecodeJpegFrame(reinterpret_cast<const std::uint8_t *>(junk.data()), junk.size(), 32, 16, bgr));
}
