/*
 * Tests the canvas that paints on a QImage by drawing and then reading pixels back, through the
 * canvas or straight from the image. It covers lines, rectangles and the not-xor pen, the placing
 * of tabbed text, and bitmaps of each supported pixel size clipped at the image's edges. Each test
 * makes its own QGuiApplication, which ends with the test, so there is only one at a time.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <utility>
#include <vector>

#include "platform/qt/QtCanvas.h"

namespace {
// At file scope because QGuiApplication keeps referring to argc and argv after its constructor has
// returned.
int argc = 1;
char arg0[] = "test";
char *argv[] = {arg0, nullptr};
}  // namespace

TEST(QtCanvas, DrawsLinesShapesAndNotXor) {
  QGuiApplication app(argc, argv);
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    TQtCanvas c(img);
    c.Pen.Color = clRed;
    c.Pen.Width = 0;
    c.MoveTo(0, 5);
    c.LineTo(39, 5);
    c.Brush.Color = clBlue;
    c.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(c.GetPixel(20, 5), clRed);
    EXPECT_EQ(c.GetPixel(15, 15), clBlue);  // inside: the brush
    EXPECT_EQ(c.GetPixel(10, 10), clRed);   // outline: the pen
    EXPECT_EQ(c.GetPixel(20, 20), clWhite); // the right and bottom edges are excluded
    // Not-xor twice restores the picture.
    c.Pen.Mode = pmNotXor;
    c.Pen.Color = clGreen;
    c.MoveTo(0, 25);
    c.LineTo(39, 25);
    // Not-xor gives the inverse of pen xor picture. On white, a channel with pen 80 becomes not(80
    // xor FF) = 80, the pen's own value; drawn again it is not(80 xor 80) = FF, white once more.
    const TColor drawn = c.GetPixel(20, 25);
    EXPECT_NE(drawn, clWhite);
    c.MoveTo(0, 25);
    c.LineTo(39, 25);
    EXPECT_EQ(c.GetPixel(20, 25), clWhite);
  }
  // A grey bitmap drawn and read back.
  const std::uint8_t grey[4] = {0, 100, 200, 0};
  // Made after the first canvas has ended, so it starts with a fresh pen, not the not-xor one.
  TQtCanvas c(img);
  // The row is 3 pixels wide with a stride of 4; the fourth byte is padding and is not drawn.
  c.DrawBitmap(0, 0, TBitmapView{3, 1, 4, 1, grey, nullptr});
  TRgbPixels px;
  ASSERT_TRUE(c.ReadPixels(TRect{0, 0, 3, 1}, px));
  // Pixels read back take three bytes, so byte 3 belongs to pixel 1 and byte 6 to pixel 2.
  EXPECT_EQ(px.bits[3], 100);
  EXPECT_EQ(px.bits[6], 200);
}

// Tabbed text takes its reference point from the text alignment, as plain
// text does: right and bottom put the whole text left of and above it.
TEST(QtCanvas, TabbedTextFollowsTheTextAlignment) {
  QGuiApplication app(argc, argv);
  struct {
    int align;
    bool leftOfX, rightOfX, aboveY;
  } cases[] = {{TA_LEFT | TA_TOP, false, true, false},
               {TA_RIGHT | TA_BOTTOM, true, false, true},
               {TA_CENTER | TA_TOP, true, true, false}};
  for (const auto &k : cases) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    int extent = 0;
    {
      // Lives only in this block, so drawing is finished before the image is searched.
      TQtCanvas c(img);
      c.TextAlign = k.align;
      extent = c.TabbedTextOut(100, 50, "WWW\tW", 5, 0, nullptr, 0);
    }
    // The box starts inside out so that the first inked pixel sets all four limits. If nothing was
    // drawn, maxX stays -1 and the assertion below stops the test.
    int minX = 200, maxX = -1, minY = 100, maxY = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << k.align;
    // The reference point is (100, 50). Centred text has to reach past it on both sides, and the
    // small margin allows for a glyph that slightly overhangs its origin.
    EXPECT_EQ(minX < 99, k.leftOfX) << k.align;
    EXPECT_EQ(maxX > 101, k.rightOfX) << k.align;
    EXPECT_EQ(maxY < 50, k.aboveY) << k.align;
    EXPECT_GT(extent & 0xFFFF, 0);
  }
}

// Bitmaps of each pixel size drawn one to one, partly outside the image:
// the part inside shows the bitmap's colours, the rest stays, and lines drawn
// before and after the bitmap both show.
TEST(QtCanvas, BitmapsLandPixelForPixelAndClipped) {
  QGuiApplication app(argc, argv);
  const int bw = 37, bh = 5;  // wider than a vector row, odd
  std::vector<std::uint8_t> grey(bw * bh), bgr(bw * bh * 3), xrgb(bw * bh * 4);
  std::vector<TColor> palette(256);
  // The palette is deliberately not grey: index 0 gives (255, 0, 0), so a palette that was ignored
  // would show.
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = RGBColor(255 - i, i, i / 2);
  for (int k = 0; k < bw * bh; ++k) {
    grey[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k * 7);
    // Neighbouring pixels and the three channels of a pixel get different values, so a shift by
    // one pixel or swapped channels would show. The values wrap at 256.
    for (int c = 0; c < 3; ++c) bgr[static_cast<std::size_t>(3 * k + c)] = static_cast<std::uint8_t>(k * 5 + 80 * c);
    for (int c = 0; c < 4; ++c) xrgb[static_cast<std::size_t>(4 * k + c)] = static_cast<std::uint8_t>(k * 3 + 60 * c);
  }
  struct TCase {
    TBitmapView view;
    // Works out the expected colour straight from the bitmap's bytes, independently of the canvas.
    TColor (*colour)(const TBitmapView &, int, int);
  };
  const TCase cases[] = {
      {{bw, bh, bw, 1, grey.data(), nullptr},
       [](const TBitmapView &v, int x, int y) { const int g = v.bits[y * v.stride + x]; return RGBColor(g, g, g); }},
      {{bw, bh, bw, 1, grey.data(), palette.data()},
       [](const TBitmapView &v, int x, int y) { return v.palette[v.bits[y * v.stride + x]]; }},
      {{bw, bh, bw * 3, 3, bgr.data(), nullptr},
       [](const TBitmapView &v, int x, int y) {
         const std::uint8_t *p = v.bits + y * v.stride + 3 * x;
         return RGBColor(p[2], p[1], p[0]);
       }},
      {{bw, bh, bw * 4, 4, xrgb.data(), nullptr},
       [](const TBitmapView &v, int x, int y) {
         const std::uint8_t *p = v.bits + y * v.stride + 4 * x;
         return RGBColor(p[2], p[1], p[0]);
       }},
  };
  for (const TCase &c : cases)
    for (auto [ox, oy] : {std::pair{-3, -2}, std::pair{5, 3}}) {
      QImage img(30, 6, QImage::Format_RGB32);
      img.fill(Qt::white);
      TQtCanvas canvas(img);
      canvas.Pen.Color = clRed;
      canvas.MoveTo(0, 5);
      // Row 5 is expected to be red up to x = 29, so LineTo has to draw its end point too.
      canvas.LineTo(29, 5);
      canvas.DrawBitmap(ox, oy, c.view);
      canvas.Pen.Color = clBlue;
      canvas.MoveTo(0, 0);
      canvas.LineTo(29, 0);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 30; ++x) {
          // Maps an image pixel back to the bitmap: at offset (-3, -2) the image's corner (0, 0)
          // shows bitmap pixel (3, 2).
          const int bx = x - ox, by = y - oy;
          TColor want = clWhite;
          // The tests follow the drawing order, so a later one wins. At offset (5, 3) row 5 is red
          // for x below 5 and shows the bitmap from there on, while the blue line covers whatever
          // lies in row 0.
          if (y == 5) want = clRed;
          if (bx >= 0 && bx < bw && by >= 0 && by < bh) want = c.colour(c.view, bx, by);
          if (y == 0) want = clBlue;
          ASSERT_EQ(canvas.GetPixel(x, y), want)
              << c.view.bytesPerPixel << " bytes, palette " << (c.view.palette != nullptr) << ", at " << ox << ","
              << oy << ": pixel " << x << "," << y;
        }
    }
}
