// The RGB picture: spread filters by brightness, colour scaling, thresholds
// and matches, masks, conversions and the 24-bit stream.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/video/PictureTestUtil.h"

namespace {

// Builds the expected picture for Dilate and Erode the slow way. Centres at least k from every
// edge are taken row by row from the unchanged src, and each paints its whole pixel over the
// neighbours in out that are darker (dilate) or brighter (erode). Reading centres from out instead
// would let a colour spread further than k.
TBmp24 SpreadByHand(const TBmp24 &src, int k, bool dilate) {
  TBmp24 out = src;
  const int w = src.GetWidth(), h = src.GetHeight();
  for (int y = k; y < h - k; ++y)
    for (int x = k; x < w - k; ++x) {
      const TRGBPixel c = src.Rows()[y][x];
      for (int dy = -k; dy <= k; ++dy)
        for (int dx = -k; dx <= k; ++dx) {
          TRGBPixel &p = out.Rows()[y + dy][x + dx];
          // The comparison is strict, so between centres of equal brightness the one painted first
          // stays, and a pixel keeps its own colour against an equal neighbour.
          if (dilate ? p.Gray() < c.Gray() : p.Gray() > c.Gray()) p = c;
        }
    }
  return out;
}

bool Same(const TBmp24 &a, const TBmp24 &b) {
  // Sizes come first, as the loops index both pictures with the bounds of a.
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.Rows()[y][x] != b.Rows()[y][x]) return false;
  return true;
}

// Runs GainOffset on a 1 x 1 picture, so each expectation below is the arithmetic for one pixel.
TRGBPixel Scaled(TRGBPixel p, double a, int b) {
  TBmp24 pic(1, 1, 0);
  pic.Rows()[0][0] = p;
  pic.GainOffset(a, b);
  return pic.Rows()[0][0];
}

}  // namespace

TEST(Bmp24, SpreadFiltersMoveWholeColoursByBrightness) {
  // Few brightness values, so ties between centres are common.
  std::mt19937 rng(11);
  for (int k : {1, 2}) {
    TBmp24 src = ColourPicture(19, 15, [&](int, int) {
      const int v = static_cast<int>(rng() % 4) * 30;
      // r only moves brightness between red and green: the sum is 3v + 3 for r = 0, 1 or 2. Three
      // colours thus share each brightness, and a wrong choice between equal centres shows up as a
      // different colour.
      const int r = static_cast<int>(rng() % 3);
      return TRGBPixel(static_cast<std::uint8_t>(v + r), static_cast<std::uint8_t>(v + 2 - r),
                       static_cast<std::uint8_t>(v + 1));  // brightness v + 1
    });
    TBmp24 d = src, e = src;
    d.Dilate(k);
    e.Erode(k);
    EXPECT_TRUE(Same(d, SpreadByHand(src, k, true))) << "k " << k;
    EXPECT_TRUE(Same(e, SpreadByHand(src, k, false))) << "k " << k;
  }
}

TEST(Bmp24, DilateExamples) {
  TBmp24 a(11, 11, 0);
  a.Rows()[5][5] = kWhitePixel;
  a.Dilate(1);
  EXPECT_EQ(a.CountNonZero(), 9);
  EXPECT_EQ(a.GetPixelRGB(4, 4), kWhitePixel);
  EXPECT_EQ(a.GetPixelRGB(6, 6), kWhitePixel);

  TBmp24 b(5, 5, 0);
  // The sum is 270, so this pixel beats the grey 80 beside it although two of its channels are far
  // lower. Its colour is taken whole, not channel by channel.
  b.Rows()[2][2] = TRGBPixel(10, 10, 250);  // brightness 90
  b.Rows()[2][3] = TRGBPixel(80, 80, 80);
  b.Dilate(1);
  EXPECT_EQ(b.GetPixelRGB(3, 2), TRGBPixel(10, 10, 250));

  TBmp24 c(5, 5, 0);
  c.Rows()[2][2] = TRGBPixel(30, 90, 150);  // brightness 90
  c.Rows()[2][3] = TRGBPixel(90, 90, 90);
  c.Dilate(1);
  // Both pixels have brightness 90, so the right one is not overwritten. Rows() is indexed row
  // first, while GetPixelRGB takes x first.
  EXPECT_EQ(c.GetPixelRGB(3, 2), TRGBPixel(90, 90, 90));
}

TEST(Bmp24, GainOffsetScalesAllChannelsByOneLimitedFactor) {
  EXPECT_EQ(Scaled(TRGBPixel(100, 50, 20), 2.0, 0), TRGBPixel(200, 100, 40));
  EXPECT_EQ(Scaled(TRGBPixel(85, 17, 0), 3.0, 0), TRGBPixel(255, 51, 0));
  // The largest channel limits the factor to 255 / 85 = 3, so asking for 4 gives the same as 3 and
  // the hue is kept.
  EXPECT_EQ(Scaled(TRGBPixel(85, 17, 0), 4.0, 0), TRGBPixel(255, 51, 0));
  EXPECT_EQ(Scaled(kBlackPixel, 2.0, 30), TRGBPixel(30, 30, 30));
  // A factor of 0 already counts as the downward case: every channel becomes 255 - 100 = 155,
  // whatever the pixel held.
  EXPECT_EQ(Scaled(TRGBPixel(1, 200, 7), 0.0, 100), TRGBPixel(155, 155, 155));
  // Down from 255 - b, the factor limited by b / c.
  EXPECT_EQ(Scaled(TRGBPixel(100, 50, 0), -1.0, 100), TRGBPixel(55, 105, 155));
  // The largest channel gives the limit 100 / 100 = 1, so -3 acts as -1: 155 - 100, 155 - 50 and
  // 155 - 0.
  EXPECT_EQ(Scaled(TRGBPixel(100, 50, 0), -3.0, 100), TRGBPixel(55, 105, 155));
  // With b = 0 the limit is 0 as well, which leaves 255 in every channel.
  EXPECT_EQ(Scaled(TRGBPixel(100, 50, 0), -1.0, 0), kWhitePixel);
  // A channel that would fall below 0 stays at 0.
  EXPECT_EQ(Scaled(TRGBPixel(100, 100, 100), -1.0, 200), TRGBPixel(0, 0, 0));
}

TEST(Bmp24, ThresholdsAndMatches) {
  TBmp24 pic = ColourPicture(4, 3, [](int x, int) {
    return x == 1 ? TRGBPixel(3, 2, 1) : TRGBPixel(200, 100, 40);  // brightness 2, 113
  });
  TImg g;
  TBmp24 c;
  ASSERT_EQ(pic.BinarizeTo(50, &g, 1), 1);  // the border is not used
  // Pixels darker than the threshold become 255, here column 1 in all three rows.
  EXPECT_EQ(g.CountNonZero(), 3);
  EXPECT_EQ(g.Rows()[0][1], 255);
  ASSERT_EQ(pic.BinarizeTo(50, &c, 1), 1);
  EXPECT_EQ(c.CountNonZero(), 3);
  EXPECT_TRUE(pic.BinarizeToImg(50, &g, 1));
  // BinarizeToImg does respect the border of 1: only x 1..2 of row 1 is looked at, and one dark
  // pixel lies there.
  EXPECT_EQ(g.CountNonZero(), 1);
  EXPECT_EQ(g.Rows()[1][1], 255);

  ASSERT_EQ(pic.MatchColorTo(TRGBPixel(3, 2, 1), &g), 1);
  EXPECT_EQ(g.CountNonZero(), 3);
  // This colour also has brightness 2, so a match by brightness would wrongly find the three
  // pixels.
  ASSERT_EQ(pic.MatchColorTo(TRGBPixel(3, 2, 2), &c), 1);  // exact colours only
  EXPECT_EQ(c.CountNonZero(), 0);
  EXPECT_EQ(pic.MatchColorTo(kWhitePixel, nullptr), 0);
}

TEST(Bmp24, ApplyMaskBlacksOutWhatTheMaskHasBlack) {
  // No pixel of this picture is black, so CountNonZero tells exactly how many of the 8 pixels a
  // mask has kept.
  TBmp24 pic = ColourPicture(4, 2, [](int x, int y) { return TRGBPixel(x + 1, y + 1, 9); });
  EXPECT_TRUE(Same(pic.ApplyMask(TBmp24(4, 2, -1)), pic));
  EXPECT_EQ(pic.ApplyMask(TBmp24(4, 2, 0)).CountNonZero(), 0);
  TBmp24 mask(4, 2, -1);
  mask.Rows()[1][2] = kBlackPixel;
  const TBmp24 kept = TBmp24::KeepColor(pic, mask);
  EXPECT_EQ(kept.GetPixelRGB(2, 1), kBlackPixel);
  EXPECT_EQ(kept.GetPixelRGB(3, 1), TRGBPixel(4, 2, 9));
  // A smaller mask covers only its own area.
  EXPECT_EQ(pic.ApplyMask(TBmp24(2, 2, 0)).CountNonZero(), 4);
}

TEST(Bmp24, ConversionsWithTheGreyPicture) {
  TBmp24 pic = ColourPicture(3, 2, [](int x, int y) { return TRGBPixel(30 * x, 90, 60 * y); });
  const TImg g = pic.ToImg();
  ASSERT_EQ(g.GetWidth(), 3);
  EXPECT_EQ(g.Rows()[1][2], (60 + 90 + 60) / 3);
  TBmp24 back;
  back.FromImg(g);
  EXPECT_EQ(back.GetPixelRGB(1, 1), TRGBPixel::FromGray(g.Rows()[1][1]));
  EXPECT_FALSE(back.IsBottomUp());
  EXPECT_TRUE(back.Header().HasBlock());
  EXPECT_EQ(g.ToBmp24().GetPixelRGB(2, 0), TRGBPixel::FromGray(g.Rows()[0][2]));
  TBmp24 inv = pic;
  inv.Invert();
  EXPECT_EQ(inv.GetPixelRGB(1, 1), TRGBPixel(225, 165, 195));
}

TEST(Bmp24, CropAndStretchCopy) {
  TBmp24 pic = ColourPicture(8, 4, [](int x, int y) { return TRGBPixel(x, y, 1); });
  // The width is cut from 5 to the 2 columns left of 8. The negative top moves to row 0 without
  // shortening the height, so three rows come back.
  auto part = pic.Crop(6, -2, 5, 3);
  ASSERT_TRUE(part);
  EXPECT_TRUE(dynamic_cast<TBmp24 *>(part.get()));
  EXPECT_EQ(part->GetWidth(), 2);
  EXPECT_EQ(part->GetHeight(), 3);
  EXPECT_EQ(part->GetPixelRGB(1, 2), TRGBPixel(7, 2, 1));
  // A left edge at the picture's width leaves nothing to copy, and the result is null.
  EXPECT_FALSE(pic.Crop(8, 0, 1, 1));

  const TBmp24 big = pic.StretchCopy(16, 8);
  EXPECT_EQ(pic.GetWidth(), 8);  // the picture itself is not changed
  ASSERT_EQ(big.GetWidth(), 16);
  ASSERT_EQ(big.GetHeight(), 8);
  EXPECT_EQ(big.GetPixelRGB(15, 7), TRGBPixel(7, 3, 1));
  EXPECT_EQ(big.GetPixelRGB(2, 2), TRGBPixel(1, 1, 1));
}

TEST(Bmp24, StreamOfTheTwentyFourBitForm) {
  TBmp24 pic = ColourPicture(2, 1, [](int x, int) { return TRGBPixel(10 + x, 20 + x, 30 + x); });
  std::ostringstream out;
  out << pic;
  // The size is two little-endian 16-bit numbers, and the width is negative (-2) to mark the
  // 24-bit form. Pixels follow as blue, green, red: 1E 14 0A is (10, 20, 30). The explicit length
  // is needed because the text holds a zero byte.
  EXPECT_EQ(out.str(), std::string("\xFE\xFF\x01\x00\x1E\x14\x0A\x1F\x15\x0B", 10));
  std::istringstream in(out.str());
  TBmp24 back;
  ASSERT_TRUE(in >> back);
  EXPECT_TRUE(Same(back, pic));

  std::ostringstream empty;
  empty << TBmp24();
  EXPECT_EQ(empty.str(), std::string(4, '\0'));
}

TEST(Bmp24, ReadsAGreyStreamFirstRowOnTop) {
  // A positive width, here 3 by 2, means one grey byte per pixel.
  std::istringstream in(std::string("\x03\x00\x02\x00\x01\x02\x03\x04\x05\x06", 10));
  TBmp24 pic;
  ASSERT_TRUE(in >> pic);
  ASSERT_EQ(pic.GetWidth(), 3);
  ASSERT_EQ(pic.GetHeight(), 2);
  EXPECT_EQ(pic.GetPixelRGB(0, 0), TRGBPixel(1, 1, 1));
  EXPECT_EQ(pic.GetPixelRGB(2, 0), TRGBPixel(3, 3, 3));
  EXPECT_EQ(pic.GetPixelRGB(2, 1), TRGBPixel(6, 6, 6));
}

TEST(Bmp24, DamagedStreamsFailAndLeaveThePicture) {
  // In turn: one pixel byte short of the six needed, a width without a height, and a huge size
  // (-32768 by 32512) with no pixels behind it.
  for (const std::string &bytes :
       {std::string("\xFE\xFF\x01\x00\x01\x02\x03\x04\x05", 9), std::string("\xFE\xFF", 2),
        std::string("\x00\x80\x00\x7F", 4)}) {
    TBmp24 pic(2, 2, 0x42);
    std::istringstream in(bytes);
    in >> pic;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(pic.GetPixelRGB(1, 1), TRGBPixel(0x42, 0x42, 0x42));
  }
}

TEST(Bmp24, KeepLargestObjectCountsPixelsOfBrightnessOne) {
  TBmp24 pic(6, 3, 0);
  pic.Rows()[0][0] = TRGBPixel(2, 1, 0);  // brightness 1: set
  pic.Rows()[0][1] = TRGBPixel(2, 0, 0);  // brightness 0: not set
  for (int x = 2; x < 6; ++x) pic.Rows()[2][x] = TRGBPixel(9, 9, 9);
  for (int y = 0; y < 3; ++y) pic.Rows()[y][0] = TRGBPixel(0, 0, 3);
  // This pixel touches the bottom run only at a corner. The two objects stay separate, so diagonal
  // contact does not join them; otherwise 8 pixels would remain.
  pic.Rows()[1][1] = TRGBPixel(0, 0, 3);
  EXPECT_EQ(pic.KeepLargestObject(), 1);
  // The left object (4 pixels) and the bottom run (4 pixels) tie; one stays.
  EXPECT_EQ(pic.CountNonZero(), 4);
  const bool left = pic.GetPixelRGB(0, 0) == kWhitePixel;
  // The kept object is painted white, and exactly one of the two may be; which one wins the tie is
  // left open.
  EXPECT_EQ(pic.GetPixelRGB(5, 2) == kWhitePixel, !left);
}
