/*
 * Tests the recording canvas, which keeps each call with its arguments and the pen of that moment
 * and also paints real pixels that can be read and copied. The last test checks BitmapPixel on
 * grey, palette and three-byte bitmaps.
 */
#include <gtest/gtest.h>

#include "platform/canvas.h"

TEST(Canvas, RecordsCallsWithTheStateOfTheMoment) {
  TRecordCanvas c(20, 10);
  c.Pen.Color = clRed;
  c.MoveTo(1, 2);
  c.LineTo(5, 6);
  c.Pen.Color = clBlue;
  c.LineTo(7, 8);
  const auto lines = c.Of("LineTo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(lines[0].pen.Color, clRed);
  // A line is recorded with its starting point, which is where the previous LineTo ended.
  EXPECT_EQ(lines[1].args, (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(lines[1].pen.Color, clBlue);
  const int ext = c.TabbedTextOut(0, 0, "ab", 2, 0, nullptr, 0);
  EXPECT_EQ(ext & 0xFFFF, c.TextWidth("ab"));
  EXPECT_EQ(c.Of("TabbedTextOut")[0].text, "ab");
}

TEST(Canvas, PixelsReadBackAndCopy) {
  TRecordCanvas c(8, 4);
  c.Brush.Color = RGBColor(10, 20, 30);
  c.FillRect(TRect{2, 1, 4, 3});
  // Right and bottom edges are excluded: the fill covers columns 2 and 3, and column 4 stays
  // white.
  EXPECT_EQ(c.GetPixel(2, 1), RGBColor(10, 20, 30));
  EXPECT_EQ(c.GetPixel(4, 1), clWhite);
  TRgbPixels px;
  ASSERT_TRUE(c.ReadPixels(TRect{1, 1, 3, 2}, px));
  EXPECT_EQ(px.width, 2);
  // Rows are padded to a multiple of four bytes: 2 pixels of 3 bytes make 6, rounded up to 8.
  EXPECT_EQ(px.stride, 8);
  EXPECT_EQ(px.bits[0], 255);                         // (1,1) white
  EXPECT_EQ(px.bits[3], 30);                          // (2,1) blue byte first
  EXPECT_EQ(px.bits[5], 10);
  TRecordCanvas d(8, 4);
  d.CopyRect(TRect{0, 0, 2, 1}, c, TRect{2, 1, 4, 2});
  EXPECT_EQ(d.GetPixel(0, 0), RGBColor(10, 20, 30));
  EXPECT_EQ(d.GetPixel(1, 0), RGBColor(10, 20, 30));
  EXPECT_FALSE(c.ReadPixels(TRect{0, 0, 0, 5}, px));
  EXPECT_EQ(c.GetPixel(-1, 0), clBlack);  // outside reads as black
}

TEST(Canvas, BitmapViewsOfEveryDepth) {
  const std::uint8_t grey[4] = {0, 128, 255, 0};
  const TBitmapView g{3, 1, 4, 1, grey, nullptr};
  EXPECT_EQ(BitmapPixel(g, 1, 0), RGBColor(128, 128, 128));
  TColor pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = RGBColor(i, 0, 0);
  const TBitmapView p{3, 1, 4, 1, grey, pal};
  EXPECT_EQ(BitmapPixel(p, 2, 0), RGBColor(255, 0, 0));
  const std::uint8_t bgr[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  const TBitmapView c{2, 1, 8, 3, bgr, nullptr};
  // Pixel 1 is the bytes 4, 5, 6, stored blue first.
  EXPECT_EQ(BitmapPixel(c, 1, 0), RGBColor(6, 5, 4));
}
