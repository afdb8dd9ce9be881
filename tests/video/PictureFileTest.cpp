// .bmp and .jpg files: what we write is read back by ImageMagick with the
// same pixels, what ImageMagick writes is read by us, and damaged or foreign
// files are refused cleanly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/AllocWatch.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/PictureTestUtil.h"
#include "video/BmpFile.h"
#include "video/JpegFile.h"

namespace {

// A macro, since GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the helper and the test would go on.
#define NEED_MAGICK()                                                 \
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed"

// The three colours run differently over x and y, so swapped channels or moved rows show up. Blue
// wraps at 256: at x 15, y 4 it is 420 - 256 = 164. Red stays in range up to x 17 and green up to
// y 10.
TRGBPixel Pattern(int x, int y) {
  return TRGBPixel(static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 25 + 3),
                   static_cast<std::uint8_t>((x * y * 7) & 0xFF));
}

// Red, green, blue bytes of a picture, as ImageMagick gives them.
std::string RGBBytes(const TImgPic &pic) {
  std::string s;
  for (int y = 0; y < pic.GetHeight(); ++y)
    for (int x = 0; x < pic.GetWidth(); ++x) {
      const TRGBPixel p = pic.GetPixelRGB(x, y);
      s += static_cast<char>(p.red);
      s += static_cast<char>(p.green);
      s += static_cast<char>(p.blue);
    }
  return s;
}

int MaxDiff(const std::string &a, const std::string &b) {
  // 1000 is more than two bytes can differ, so strings of different length fail at the tolerances
  // used here.
  if (a.size() != b.size()) return 1000;
  int m = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    m = std::max(m, std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i]))));
  return m;
}

// A smooth picture, so that JPEG keeps it close.
TBmp24 Smooth(int w, int h) {
  // Nothing wraps up to 64 x 48: red ends at 252, green at 235 and blue stays between 81 and 191.
  // A wrap would make a hard edge, which JPEG blurs.
  return ColourPicture(w, h, [](int x, int y) {
    return TRGBPixel(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                     static_cast<std::uint8_t>(128 + x - y));
  });
}

}  // namespace

TEST(PictureFiles, OurBmpFilesOpenInImageMagickWithTheSamePixels) {
  NEED_MAGICK();
  TTempDir dir;
  TBmp24 colour = ColourPicture(12, 7, Pattern);
  ASSERT_EQ(colour.SaveFile(dir.file("c.bmp")), 1);
  EXPECT_EQ(MagickIdentify(dir.file("c.bmp"), "%w %h"), "12 7");
  EXPECT_EQ(MagickRGB(dir.file("c.bmp")), RGBBytes(colour));

  TImg grey = GreyPicture(12, 7, [](int x, int y) { return x * 20 + y; });
  ASSERT_EQ(grey.SaveFile(dir.file("g.bmp")), 1);
  EXPECT_EQ(MagickIdentify(dir.file("g.bmp"), "%w %h %z %[type]"), "12 7 8 Grayscale");
  EXPECT_EQ(MagickRGB(dir.file("g.bmp")), RGBBytes(grey));

  // A grey picture with a palette of its own keeps it in the file.
  TImg tinted = grey;
  // tinted gets a header of its own, with blue cleared in its palette. The pixels are written
  // again after that, through Rows(), since the row order follows the header.
  tinted.SetHeader(nullptr);
  for (int i = 0; i < 256; ++i) tinted.Header().GetPalette()[i].rgbBlue = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 12; ++x) tinted.Rows()[y][x] = grey.Rows()[y][x];
  ASSERT_EQ(tinted.SaveFile(dir.file("t.bmp")), 1);
  const std::string rgb = MagickRGB(dir.file("t.bmp"));
  ASSERT_EQ(rgb.size(), 12u * 7 * 3);
  // Index 13 is the pixel at x 1, y 1 of a 12 pixel row. Red still gives the grey value, 21, and
  // blue the changed palette.
  EXPECT_EQ(static_cast<unsigned char>(rgb[3 * 13 + 0]), grey.Rows()[1][1]);
  EXPECT_EQ(static_cast<unsigned char>(rgb[3 * 13 + 2]), 0);
}

TEST(PictureFiles, OurJpegFilesOpenInImageMagick) {
  NEED_MAGICK();
  TTempDir dir;
  TBmp24 colour = Smooth(64, 48);
  ASSERT_EQ(colour.SaveFile(dir.file("c.jpg")), 1);
  EXPECT_EQ(MagickIdentify(dir.file("c.jpg"), "%m %w %h"), "JPEG 64 48");
  const std::string magick = MagickRGB(dir.file("c.jpg"));
  // JPEG loses detail, so this compares with the source loosely; the check below compares two
  // decodings of one file and allows a difference of 1.
  EXPECT_LE(MaxDiff(magick, RGBBytes(colour)), 12);
  TBmp24 back;
  ASSERT_EQ(back.LoadFile(dir.file("c.jpg")), 1);
  EXPECT_LE(MaxDiff(magick, RGBBytes(back)), 1);  // one decoder, one result

  TImg grey = colour.ToImg();
  ASSERT_EQ(grey.SaveFile(dir.file("g.jpeg")), 1);
  EXPECT_EQ(MagickIdentify(dir.file("g.jpeg"), "%[colorspace]"), "Gray");
  EXPECT_LE(MaxDiff(MagickRGB(dir.file("g.jpeg")), RGBBytes(grey)), 12);
}

TEST(PictureFiles, PicturesWrittenByImageMagickAreRead) {
  NEED_MAGICK();
  TTempDir dir;
  const TBmp24 src = ColourPicture(16, 9, Pattern);
  dir.write("src.rgb", RGBBytes(src));
  const std::string in = "-size 16x9 -depth 8 rgb:'" + dir.file("src.rgb") + "' ";
  struct Case {
    const char *name, *args;
    int tolerance;
  } cases[] = {
      {"bmp3.bmp", "BMP3:", 0},
      {"bmp4.bmp", "BMP:", 0},
      {"grey.bmp", "-colorspace Gray -type Grayscale BMP3:", 0},
      {"palette.bmp", "-colors 200 -type Palette BMP3:", 0},
      {"rle.bmp", "-colors 200 -type Palette -compress RLE BMP3:", 0},
      {"four.bmp", "-colors 12 -type Palette BMP3:", 0},
      {"mono.bmp", "-monochrome BMP3:", 0},
      {"alpha.bmp", "-alpha set -channel A -evaluate set 50% +channel -define bmp:format=bmp4 BMP:", 0},
      {"rgb565.bmp", "-define bmp:subtype=RGB565 BMP:", 1},  // 5 and 6 bits scaled up
      {"colour.jpg", "-quality 90 JPG:", 1},
      {"grey.jpg", "-colorspace Gray JPG:", 1},
  };
  for (const Case &c : cases) {
    const std::string file = dir.file(c.name);
    // Each args ends in a format prefix such as BMP3:, which must touch the quoted file name.
    ASSERT_TRUE(MagickConvert(in + c.args + "'" + file + "'")) << c.name;
    TBmp24 pic;
    ASSERT_EQ(pic.LoadFile(file), 1) << c.name;
    EXPECT_EQ(pic.GetWidth(), 16) << c.name;
    EXPECT_EQ(pic.GetHeight(), 9) << c.name;
    // Both sides decode the same written file, so colours lost to -colors or -monochrome do not
    // count as differences.
    EXPECT_LE(MaxDiff(RGBBytes(pic), MagickRGB(file)), c.tolerance) << c.name;
  }
}

TEST(PictureFiles, TopDownBitmapsKeepTheirTopRowOnTop) {
  TTempDir dir;
  const TBmp24 src = ColourPicture(4, 3, Pattern);
  TDib dib(4, -3, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t *p = dib.Row(y) + 3 * x;
      p[0] = src.Rows()[y][x].blue, p[1] = src.Rows()[y][x].green, p[2] = src.Rows()[y][x].red;
    }
  // Our writer puts the bottom row first; write a top-down file by hand.
  std::string f = EncodeBmp(dib);
  // Bytes 10 to 13 of a BMP file give where the pixels start. A row is 4 x 3 = 12 bytes, already a
  // multiple of 4, so it has no filler.
  const std::uint32_t off = U32(f, 10), stride = 12;
  std::string rows;
  for (int y = 0; y < 3; ++y) rows += f.substr(off + (2 - y) * stride, stride);
  f.replace(off, rows.size(), rows);
  const std::int32_t minus3 = -3;
  // The height is at byte 22, and a negative one marks the rows as top-down. The bytes of the int
  // go in as they lie in memory, which fits the file on a little-endian machine.
  f.replace(22, 4, reinterpret_cast<const char *>(&minus3), 4);
  dir.write("td.bmp", f);
  TBmp24 pic;
  ASSERT_EQ(pic.LoadFile(dir.file("td.bmp")), 1);
  EXPECT_EQ(RGBBytes(pic), RGBBytes(src));
}

TEST(PictureFiles, RoundTripsKeepEveryPixel) {
  TTempDir dir;
  TBmp24 colour = ColourPicture(16, 5, Pattern);
  colour.SaveFile(dir.file("c.bmp"));
  TBmp24 c;
  c.LoadFile(dir.file("c.bmp"));
  EXPECT_EQ(RGBBytes(c), RGBBytes(colour));
  // Runs from 255 down to 176 with no value twice, so a pixel in the wrong place shows.
  TImg grey = GreyPicture(16, 5, [](int x, int y) { return 255 - x - 16 * y; });
  grey.SaveFile(dir.file("g.bmp"));
  TImg g;
  g.LoadFile(dir.file("g.bmp"));
  EXPECT_EQ(RGBBytes(g), RGBBytes(grey));
  // A grey picture loaded from a colour file takes the brightness.
  TImg fromColour;
  fromColour.LoadFile(dir.file("c.bmp"));
  EXPECT_EQ(fromColour.Rows()[4][15], Pattern(15, 4).Gray());
}

namespace {

std::string Damaged(const std::string &good, const std::string &how) {
  std::string f = good;
  if (how == "empty") return "";
  if (how == "header cut") return f.substr(0, 20);
  if (how == "half") return f.substr(0, f.size() / 2);
  if (how == "one byte short") return f.substr(0, f.size() - 1);
  // Just the first 8 bytes change, so the rest is still a good BMP and the refusal has to come
  // from the start of the file.
  if (how == "png") return std::string("\x89PNG\r\n\x1A\n", 8) + f.substr(8);
  return f;
}

// Sets the width and height of a BMP file image.
std::string BmpSized(std::string f, std::int32_t w, std::int32_t h) {
  // Width and height are 32-bit values at bytes 18 and 22. The pixel data stays as it is, so a
  // larger size claims more than the file holds.
  f.replace(18, 4, reinterpret_cast<const char *>(&w), 4);
  f.replace(22, 4, reinterpret_cast<const char *>(&h), 4);
  return f;
}

// Sets the size in the first frame header of a JPEG file image.
std::string JpegSized(std::string f, int w, int h) {
  // FF C0 opens the frame header: two length bytes and one precision byte follow, then height and
  // width, high byte first. 60000 is written as EA 60. The search begins at 2, past the start
  // marker, and the bound keeps the writes inside the string.
  for (std::size_t i = 2; i + 9 < f.size(); ++i)
    if (static_cast<unsigned char>(f[i]) == 0xFF && static_cast<unsigned char>(f[i + 1]) == 0xC0) {
      f[i + 5] = static_cast<char>(h >> 8), f[i + 6] = static_cast<char>(h & 0xFF);
      f[i + 7] = static_cast<char>(w >> 8), f[i + 8] = static_cast<char>(w & 0xFF);
      break;
    }
  return f;
}

}  // namespace

TEST(PictureFiles, DamagedAndForeignFilesAreRefusedAndLoseNothing) {
  TRecorderHost host;
  TTempDir dir;
  TBmp24 good = Smooth(40, 30);
  good.SaveFile(dir.file("good.bmp"));
  good.SaveFile(dir.file("good.jpg"));
  const std::string bmp = dir.read("good.bmp"), jpg = dir.read("good.jpg");
  struct Case {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"empty.bmp", Damaged(bmp, "empty")},
      {"cut.bmp", Damaged(bmp, "header cut")},
      {"half.bmp", Damaged(bmp, "half")},
      {"short.bmp", Damaged(bmp, "one byte short")},
      {"png.bmp", Damaged(bmp, "png")},
      {"huge.bmp", BmpSized(bmp, 30000, 30000)},
      {"wide.bmp", BmpSized(bmp, 100000, 1)},
      {"zero.bmp", BmpSized(bmp, 0, 30)},
      {"jpeg.bmp", jpg},
      {"empty.jpg", Damaged(jpg, "empty")},
      {"cut.jpg", Damaged(jpg, "header cut")},
      {"half.jpg", Damaged(jpg, "half")},
      {"bmp.jpg", bmp},
      {"huge.jpg", JpegSized(jpg, 60000, 60000)},
      {"text.jpeg", "not a picture at all"},
  };
  for (const Case &c : cases) {
    dir.write(c.name, c.bytes);
    TBmp24 colour = Smooth(8, 8);
    EXPECT_THROW(colour.LoadFile(dir.file(c.name)), EPictureError) << c.name;
    // A refused load leaves a TBmp24 with its old pixels, while a TImg ends up empty, so the two
    // kinds are checked apart.
    EXPECT_EQ(RGBBytes(colour), RGBBytes(Smooth(8, 8))) << c.name;  // as it was
    TImg grey(8, 8, 0);
    EXPECT_THROW(grey.LoadFile(dir.file(c.name)), EPictureError) << c.name;
    EXPECT_TRUE(grey.IsEmpty()) << c.name;
  }
  TBmp24 pic;
  EXPECT_THROW(pic.LoadFile(dir.file("missing.bmp")), EPictureError);
  try {
    pic.LoadFile(dir.file("half.jpg"));
  } catch (const EPictureError &e) {
    EXPECT_NE(std::string(e.what()).find("half.jpg"), std::string::npos) << e.what();
  }
  // Failures are told by exception alone, with no message shown on the host.
  EXPECT_EQ(host.Notices(), 0);
}

// A JPEG header may claim up to 8192 x 8192 pixels; the pixels are reserved
// as rows decode, so a small file claiming a large picture costs about what
// it holds before it is refused.
TEST(PictureFiles, AJpegClaimingALargePictureReservesOnlyWhatItDecodes) {
  TRecorderHost host;
  TTempDir dir;
  Smooth(40, 30).SaveFile(dir.file("small.jpg"));
  const std::string big = JpegSized(dir.read("small.jpg"), 8000, 6000);
  // 8000 x 6000 is within the 8192 limit, so the decoder has to start on the rows and run out of
  // data. The bound of 8 << 20 is 8 MiB.
  TAllocWatch watch;
  EXPECT_THROW(DecodeJpeg(reinterpret_cast<const std::uint8_t *>(big.data()), big.size(), "big.jpg"),
               EPictureError);
  EXPECT_LT(watch.Largest(), std::size_t(8) << 20);  // the whole picture is 144 MB
}
