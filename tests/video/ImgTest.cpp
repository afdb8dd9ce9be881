// The grey picture: spread filters, thresholds, level match, point
// operations, cropping, the stream and .IMG files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/PictureTestUtil.h"

namespace {

// The spread filter done pixel by pixel as described: centres from a copy,
// each compared with what the picture holds at that moment.
TImg SpreadByHand(const TImg &src, int k, bool dilate) {
  // The copy receives the changes while src keeps the original centres. A pixel raised by one
  // centre therefore can't act as a centre itself, and spreading reaches exactly k pixels.
  TImg out = src;
  const int w = src.GetWidth(), h = src.GetHeight();
  // Centres stay k pixels away from each border, so y + dy and x + dx never leave the picture.
  // When 2k reaches the width or the height there is no centre at all and the copy comes back
  // unchanged.
  for (int y = k; y < h - k; ++y)
    for (int x = k; x < w - k; ++x) {
      const int c = src.Rows()[y][x];
      for (int dy = -k; dy <= k; ++dy)
        for (int dx = -k; dx <= k; ++dx) {
          unsigned char &p = out.Rows()[y + dy][x + dx];
          // The comparison is with out, not src: where two windows overlap, a later, darker centre
          // must not lower what a brighter one has already raised. For erosion the same holds with
          // the signs turned round.
          if (dilate ? p < c : p > c) p = static_cast<unsigned char>(c);
        }
    }
  return out;
}

// Takes GetWidth() bytes from each row, so bytes beyond the width never take part in a comparison.
std::string Bytes(const TImg &img) {
  std::string s;
  for (int y = 0; y < img.GetHeight(); ++y)
    s.append(reinterpret_cast<const char *>(img.Rows()[y]), static_cast<std::size_t>(img.GetWidth()));
  return s;
}

// Builds a stream by hand, independent of WriteStream: width, then height, each as 16 bits with
// the low byte first. A width of 0xFFFE becomes FE FF.
std::string Stream(int w, int h, const std::string &rows) {
  std::string s;
  s += static_cast<char>(w & 0xFF);
  s += static_cast<char>((w >> 8) & 0xFF);
  s += static_cast<char>(h & 0xFF);
  s += static_cast<char>((h >> 8) & 0xFF);
  return s + rows;
}

}  // namespace

TEST(Img, SpreadFiltersMatchThePixelByPixelRule) {
  // The fixed seed gives the same picture on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int k : {1, 2, 3}) {
    TImg src = GreyPicture(23, 17, [&](int, int) { return static_cast<int>(rng() % 256); });
    TImg d = src, e = src;
    d.Dilate(k);
    e.Erode(k);
    EXPECT_EQ(Bytes(d), Bytes(SpreadByHand(src, k, true))) << "k " << k;
    EXPECT_EQ(Bytes(e), Bytes(SpreadByHand(src, k, false))) << "k " << k;
  }
}

TEST(Img, SpreadFiltersWithoutCentresChangeNothing) {
  TImg src = GreyPicture(6, 9, [](int x, int y) { return x * 40 + y; });
  // At k = 0 each pixel is only compared with itself. At k = 3 rows 3 to 5 could hold centres, but
  // the columns would have to run from 3 to below 6 - 3 = 3, so there are none.
  for (int k : {0, 3, 5}) {  // 2k >= width from 3 on
    TImg d = src;
    d.Dilate(k);
    d.Erode(k);
    EXPECT_EQ(Bytes(d), Bytes(src)) << "k " << k;
  }
}

TEST(Img, ABrightPixelSpreadsOnlyFromAnInnerCentre) {
  const int k = 2;
  TImg a(9, 9, 0);
  // (2,2) is the outermost possible centre for k = 2. Its window covers rows and columns 0 to 4,
  // which makes the 25 pixels and reaches the corner.
  a.Rows()[k][k] = 255;
  a.Dilate(k);
  EXPECT_EQ(a.CountNonZero(), 25);
  EXPECT_EQ(a.Rows()[0][0], 255);
  EXPECT_EQ(a.Rows()[2 * k][2 * k], 255);
  TImg b(9, 9, 0);
  // The corner is not a centre, and the black centres around it can't raise anything, so it stays
  // the only bright pixel.
  b.Rows()[0][0] = 255;
  b.Dilate(k);
  EXPECT_EQ(b.CountNonZero(), 1);
}

TEST(Img, BinarizeInPlaceAndIntoMasks) {
  TImg img = GreyPicture(4, 1, [](int x, int) { return 99 + x; });  // 99 100 101 102
  TImg in = img;
  in.Binarize(101);
  // The level itself counts as bright: 101 turns white, 100 turns black. The length is passed
  // because the text contains zero bytes, which would otherwise end it.
  EXPECT_EQ(Bytes(in), std::string("\0\0\xFF\xFF", 4));

  TImg mask;
  // The polarity is the reverse of Binarize: values below the level become 255. The last argument
  // is the width of the border left black.
  ASSERT_TRUE(img.BinarizeToImg(101, &mask, 0));  // dark becomes the object
  EXPECT_EQ(Bytes(mask), std::string("\xFF\xFF\0\0", 4));
  TImg big(6, 5, 0x80);
  big.BinarizeToImg(0, &mask, 0);
  EXPECT_EQ(mask.CountNonZero(), 0);
  // Level 256 lies above every grey value, so all pixels qualify and only the border limits the
  // count: (6 - 2) * (5 - 2) = 12. Level 0 above selects nothing.
  big.BinarizeToImg(256, &mask, 1);
  EXPECT_EQ(mask.CountNonZero(), 4 * 3);  // all but the band of width 1
  EXPECT_EQ(mask.Rows()[0][2], 0);

  TBmp24 rgb;
  ASSERT_TRUE(big.BinarizeToBmp24(256, &rgb, 2));
  // A border of 2 leaves (6 - 4) * (5 - 4) = 2 pixels, at (2,2) and (3,2).
  EXPECT_EQ(rgb.CountNonZero(), 2 * 1);
  EXPECT_EQ(rgb.GetPixelRGB(2, 2), kWhitePixel);
}

TEST(Img, BinarizeToAndMatchColorToDispatchOnTheOutputClass) {
  TImg img = GreyPicture(3, 1, [](int x, int) { return 20 * x; });
  TImg g;
  TBmp24 c;
  TImgPic *none = nullptr;
  EXPECT_EQ(img.BinarizeTo(30, &g, 0), 1);
  EXPECT_EQ(Bytes(g), std::string("\xFF\xFF\0", 3));
  EXPECT_EQ(img.BinarizeTo(30, &c, 0), 1);
  EXPECT_EQ(c.GetPixelRGB(1, 0), kWhitePixel);
  EXPECT_EQ(img.BinarizeTo(30, none, 0), 0);
  // A grey picture that is neither TImg nor TBmp24 is refused with 0, and its pixels must not be
  // touched.
  TGrayPicture other(3, 1, 0x33);
  EXPECT_EQ(img.BinarizeTo(30, &other, 0), 0);
  EXPECT_EQ(other.Lock()[0], 0x33);  // unchanged

  // Only pixels equal to the colour's brightness match: of 0, 20 and 40, just the middle one.
  EXPECT_EQ(img.MatchColorTo(TRGBPixel(20, 20, 21), &g), 1);  // brightness 20
  EXPECT_EQ(Bytes(g), std::string("\0\xFF\0", 3));
  EXPECT_EQ(img.MatchColorTo(TRGBPixel(40, 40, 40), &c), 1);
  EXPECT_EQ(c.CountNonZero(), 1);
  EXPECT_EQ(c.GetPixelRGB(2, 0), kWhitePixel);
  EXPECT_EQ(img.MatchColorTo(kWhitePixel, &other), 0);
  // The output may be the picture itself.
  img.MatchColorTo(TRGBPixel(0, 0, 0), &img);
  EXPECT_EQ(Bytes(img), std::string("\xFF\0\0", 3));
}

TEST(Img, PointOperations) {
  struct Case {
    double a;
    int b, in, out;
  } cases[] = {{1.0, 0, 77, 77}, {-1.0, 255, 77, 178}, {2.6, 0, 100, 255},
               {0.5, 0, 3, 1},   {1.0, -50, 20, 0},    {0.0, 300, 9, 255}};
  // The result is a * in + b, cut to 0..255 with the fraction dropped: 2.6 * 100 = 260 gives 255,
  // 0.5 * 3 = 1.5 gives 1, and 20 - 50 gives 0.
  for (const Case &c : cases) {
    TImg img(1, 1, 0);
    img.Rows()[0][0] = static_cast<unsigned char>(c.in);
    img.GainOffset(c.a, c.b);
    EXPECT_EQ(img.Rows()[0][0], c.out) << c.a << " " << c.b << " " << c.in;
  }
  // The ramp holds every value from 0 to 255 once, so the comparison of Invert with 255 - x covers
  // all inputs.
  TImg ramp = GreyPicture(16, 16, [](int x, int y) { return 16 * y + x; });
  TImg inv = ramp, gain = ramp;
  inv.Invert();
  gain.GainOffset(-1.0, 255);
  EXPECT_EQ(Bytes(inv), Bytes(gain));
  EXPECT_EQ(inv.Rows()[0][0], 255);
}

TEST(Img, AverageOfTwoPicturesOfOneSizeOnly) {
  TImg a = GreyPicture(3, 2, [](int x, int) { return 10 * x; });
  TImg b = GreyPicture(3, 2, [](int, int y) { return 1 + y; });
  const TImg m = TImg::Average(a, b);
  ASSERT_EQ(m.GetWidth(), 3);
  EXPECT_EQ(m.Rows()[1][2], (20 + 2) / 2);
  // (10 + 1) / 2 is 5 in integers: the average rounds down.
  EXPECT_EQ(m.Rows()[0][1], (10 + 1) / 2);
  EXPECT_TRUE(TImg::Average(a, TImg(2, 2, 0)).IsEmpty());
  EXPECT_TRUE(TImg::Average(a, TImg(3, 1, 0)).IsEmpty());
}

TEST(Img, CropMovesANegativeCornerAndCutsAtThePicture) {
  TImg img = GreyPicture(20, 12, [](int x, int y) { return 10 * y + x; });
  // A negative corner is moved to 0 and the size is kept, so the width is 10 and not the 5 columns
  // that would overlap.
  auto a = img.Crop(-5, 0, 10, 10);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetWidth(), 10);
  EXPECT_EQ(a->GetHeight(), 10);
  EXPECT_EQ(a->GetPixelRGB(0, 0).Gray(), 0);
  EXPECT_EQ(a->GetPixelRGB(9, 3).Gray(), 39);
  auto b = img.Crop(0, 0, 25, 12);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetWidth(), 20);
  auto c = img.Crop(15, 8, 10, 10);  // reaches outside: cut
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetWidth(), 5);
  EXPECT_EQ(c->GetHeight(), 4);
  // Pixel (4,3) of the crop is (19,11) of the source, its last pixel, with value 129.
  EXPECT_EQ(c->GetPixelRGB(4, 3).Gray(), 10 * 11 + 19);
  EXPECT_FALSE(img.Crop(20, 0, 5, 5));  // nothing left
  EXPECT_FALSE(img.Crop(0, 12, 5, 5));
  EXPECT_FALSE(img.Crop(2, 2, 0, 5));
  // Crop returns a general picture pointer; the object behind it must still be a TImg.
  EXPECT_TRUE(dynamic_cast<TImg *>(a.get()));
}

TEST(Img, GreyPixelAccess) {
  TImg img(30, 30, 0);
  img.SetPixelRGB(10, 20, TRGBPixel(10, 20, 31));
  EXPECT_EQ(*img.PixelAddress(10, 20), 20);
  *img.PixelAddress(3, 4) = 77;
  EXPECT_EQ(img.GetPixelRGB(3, 4), TRGBPixel(77, 77, 77));
  unsigned char row[30];
  img.GetRow(4, row);
  EXPECT_EQ(row[3], 77);
  row[0] = 5;
  img.PutRow(29, row);
  EXPECT_EQ(img.Rows()[29][0], 5);
}

TEST(Img, SetHeaderMakesABottomUpHeaderWithAPalette) {
  TTempDir dir;
  std::string pal(768, '\0');
  // Each entry takes three bytes, red first, so entry 9 starts at byte 27. The stored 10 is scaled
  // by 4 to 40.
  pal[3 * 9] = 10;  // entry 9: red 40
  dir.write("p.pal", pal);
  TImg img(6, 2, 0);
  img.SetHeader(dir.file("p.pal").c_str());
  EXPECT_TRUE(img.IsBottomUp());
  // The header gives the row length rounded up to a multiple of four: 6 pixels become 8.
  EXPECT_EQ(img.Header().Header()->biWidth, 8);
  EXPECT_EQ(img.Header().Palette()[9].rgbRed, 40);
  img.SetHeader(dir.file("short").c_str());  // missing: the grey palette stays
  // The 40 from the earlier palette must be gone too: each call starts again from the grey
  // palette, where entry 9 is 9.
  EXPECT_EQ(img.Header().Palette()[9].rgbRed, 9);
}

TEST(Img, StreamIsWidthHeightAndUnpaddedRowsTopFirst) {
  TImg img = GreyPicture(3, 2, [](int x, int y) { return 1 + x + 3 * y; });
  std::ostringstream out;
  TImg::WriteStream(out, img);
  EXPECT_EQ(out.str(), Stream(3, 2, "\x01\x02\x03\x04\x05\x06"));

  std::istringstream in(out.str());
  TImg back;
  ASSERT_TRUE(TImg::ReadStream(in, back));
  ASSERT_EQ(back.GetWidth(), 3);
  ASSERT_EQ(back.GetHeight(), 2);
  // The first stream row stays on top, load after load.
  EXPECT_EQ(back.Rows()[0][0], 1);
  EXPECT_EQ(back.Rows()[1][2], 6);
  std::ostringstream again;
  again << back;
  EXPECT_EQ(again.str(), out.str());

  std::ostringstream empty;
  empty << TImg();
  EXPECT_EQ(empty.str(), Stream(0, 0, ""));
}

TEST(Img, DamagedStreamsFailAndLeaveThePicture) {
  const std::string cases[] = {
      Stream(3, 2, "\x01\x02\x03\x04\x05"),  // one byte short
      std::string("\x03\x00\x02", 3),        // header cut
      Stream(0xFFFE, 1, "\x01\x02\x03\x04\x05\x06"),  // the 24-bit form
      Stream(3, 0xFFFF, "\x01\x02\x03"),     // negative height
      Stream(30000, 30000, "abc"),           // far beyond the bytes there
  };
  // Each case must set the stream's fail state before the target is altered, so the 4 x 4 picture
  // is checked down to its last pixel.
  for (const std::string &bytes : cases) {
    TImg img(4, 4, 0x42);
    std::istringstream in(bytes);
    TImg::ReadStream(in, img);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(img.GetWidth(), 4);
    EXPECT_EQ(img.Rows()[3][3], 0x42);
  }
  TImg img(4, 4, 0x42);
  // A zero width is no damage: the read succeeds and replaces the old picture with an empty one.
  std::istringstream zero(Stream(0, 5, ""));
  TImg::ReadStream(zero, img);
  EXPECT_FALSE(zero.fail());
  EXPECT_TRUE(img.IsEmpty());
}

TEST(Img, LoadFileReadsImgStreams) {
  TTempDir dir;
  dir.write("a.img", Stream(3, 2, "\x01\x02\x03\x04\x05\x06"));
  dir.write("bad.IMG", Stream(3, 2, "\x01"));
  TImg img(5, 5, 0);
  ASSERT_EQ(img.LoadFile(dir.file("a.img")), 1);
  EXPECT_EQ(img.GetWidth(), 3);
  EXPECT_EQ(img.Rows()[0][2], 3);

  // Unlike ReadStream, LoadFile empties the picture when the stream is damaged, and it throws
  // instead of returning 0.
  EXPECT_THROW(img.LoadFile(dir.file("bad.IMG")), EPictureError);
  EXPECT_TRUE(img.IsEmpty());

  img = TImg(5, 5, 0);
  dir.write("noext", "x");
  EXPECT_EQ(img.LoadFile(dir.file("noext")), 0);
  EXPECT_TRUE(img.IsEmpty());

  testing::internal::CaptureStdout();
  EXPECT_EQ(img.LoadFile(dir.file("missing.IMG")), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error " + dir.file("missing.IMG") + " !!!\n");
}

TEST(Img, KeepLargestObjectLeavesItWhiteOnBlack) {
  TImg img = PictureOf({
      "##....#",
      "##...##",
      "......#",
      "#.....#",
  });
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      if (img.Rows()[y][x]) img.Rows()[y][x] = 9;  // any non-zero value counts
  // The right-hand object has 5 pixels against 4 and 1 for the others, so it alone remains. Its
  // pixels come back as 255 although they went in as 9.
  EXPECT_EQ(img.KeepLargestObject(), 1);
  EXPECT_EQ(RowsOf(img), "......#\n.....##\n......#\n......#\n");
  EXPECT_EQ(img.Rows()[0][6], 255);
}
