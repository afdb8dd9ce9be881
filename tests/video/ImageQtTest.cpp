// Pictures to and from QImage and the still image's pixels.
#include <gtest/gtest.h>

#include "tests/video/PictureTestUtil.h"
#include "video/gui/ImageQt.h"

TEST(ImageQt, PicturesBecomeQImagesAtTheirOwnWidthTopRowOnTop) {
  // Five pixels of 3 bytes make 15 bytes, while QImage pads its lines to a multiple of 4. Row 1
  // comes out right only if the copy goes row by row.
  TBmp24 colour = ColourPicture(5, 2, [](int x, int y) { return TRGBPixel(40 * x, 100 * y, 7); });
  const QImage a = toQImage(colour);
  ASSERT_EQ(a.width(), 5);
  ASSERT_EQ(a.height(), 2);
  EXPECT_EQ(a.pixel(4, 1), qRgb(160, 100, 7));

  TImg grey = GreyPicture(4, 2, [](int x, int y) { return 10 * x + y; });
  grey.SetHeader(nullptr);  // bottom-up: the memory holds the bottom row first
  // Rows()[0] is the top row in either memory order, so the 99 must appear at y = 0.
  grey.Rows()[0][3] = 99;
  const QImage g = toQImage(grey);
  EXPECT_EQ(g.pixel(3, 0), qRgb(99, 99, 99));
  TImg empty;
  EXPECT_TRUE(toQImage(empty).isNull());
}

TEST(ImageQt, QImagesFillPicturesAsBitmapsDo) {
  QImage img(6, 3, QImage::Format_ARGB32);
  img.fill(qRgb(10, 20, 30));
  img.setPixel(5, 2, qRgb(200, 100, 0));
  TBmp24 colour;
  ASSERT_EQ(fromQImage(colour, img), 1);
  EXPECT_EQ(colour.GetWidth(), 6);
  EXPECT_EQ(colour.GetPixelRGB(5, 2), TRGBPixel(200, 100, 0));
  TImg grey;
  ASSERT_EQ(fromQImage(grey, img), 1);
  // 100 is the green value of (200, 100, 0) and also its plain mean; a luminance weighting would
  // give about 118.
  EXPECT_EQ(grey.Rows()[2][5], 100);
  EXPECT_EQ(grey.Rows()[0][0], 20);
  EXPECT_EQ(fromQImage(grey, QImage()), 0);
  EXPECT_EQ(grey.Rows()[2][5], 100);  // a null image changes nothing

  const TRgbPixels px = toRgbPixels(colour);
  ASSERT_EQ(px.width, 6);
  TImg back;
  ASSERT_EQ(fromRgbPixels(back, px), 1);
  EXPECT_EQ(back.Rows()[2][5], 100);
}
