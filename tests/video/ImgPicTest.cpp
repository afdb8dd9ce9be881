// The picture interface: file names, loading and saving, showing and taking
// pictures through bitmaps, images and canvases, copying and resizing, and
// points along a line.
#include <gtest/gtest.h>

#include <array>

#include "platform/files.h"

#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/PictureTestUtil.h"
#include "video/BmpFile.h"
#include "video/JpegFile.h"

TEST(ImgPic, SameFileExtLooksAtTheFileNameOnly) {
  EXPECT_TRUE(SameFileExt("dir/b.JPG", ".jpg"));
  EXPECT_TRUE(SameFileExt("x.jpeg", ".JPEG"));
  // The ".jpg" here belongs to the folder, and the name after the slash, "b", has no extension, so
  // a plain search of the whole path would match wrongly.
  EXPECT_FALSE(SameFileExt("a.jpg/b", ".jpg"));
  EXPECT_FALSE(SameFileExt("x.jpe", ".jpg"));
  EXPECT_TRUE(IsJpegFileName("p.Jpeg"));
  EXPECT_FALSE(IsJpegFileName("p.bmp"));
}

TEST(ImgPic, LoadFileChoosesTheDecoderByExtension) {
  TTempDir dir;
  const TBmp24 src = ColourPicture(8, 4, [](int x, int y) { return TRGBPixel(30 * x, 60 * y, 90); });
  TDibBitmap bmp;
  const_cast<TBmp24 &>(src).ToBitmap(&bmp);
  const std::string jpeg = EncodeJpeg(*bmp.Handle());
  const std::string bitmap = EncodeBmp(*bmp.Handle());
  dir.write("a.jpeg", jpeg);
  dir.write("b.JPG", jpeg);
  // The contents are chosen to show which decoder ran. ".jpe" does not count as a JPEG extension,
  // so c.jpe is read as BMP, just like the name without an extension, and the JPEG data in e.jpe
  // makes the same decoder throw.
  dir.write("c.jpe", bitmap);
  dir.write("d", bitmap);
  dir.write("e.jpe", jpeg);
  for (const char *name : {"a.jpeg", "b.JPG", "c.jpe", "d"}) {
    TBmp24 pic;
    EXPECT_EQ(pic.LoadFile(dir.file(name)), 1) << name;
    EXPECT_EQ(pic.GetWidth(), 8) << name;
    EXPECT_EQ(pic.GetHeight(), 4) << name;
  }
  TBmp24 pic;
  EXPECT_THROW(pic.LoadFile(dir.file("e.jpe")), EPictureError);  // a JPEG read as BMP
}

TEST(ImgPic, SavingAGreyPictureWithoutHeaderWritesAnEightBitFileTopRowFirstOnScreen) {
  TTempDir dir;
  // The top row holds 0 to 7 and the bottom row 100 to 107, so a single byte in the file tells
  // which row and column it came from.
  TImg img = GreyPicture(8, 2, [](int x, int y) { return y * 100 + x; });
  ASSERT_FALSE(img.Header().HasBlock());
  ASSERT_EQ(img.SaveFile(dir.file("g.bmp")), 1);
  EXPECT_FALSE(img.Header().HasBlock());
  const std::string f = dir.read("g.bmp");
  ASSERT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(U16(f, 28), 8);                          // bits
  EXPECT_EQ(static_cast<std::int32_t>(U32(f, 22)), 2);  // bottom row first
  const std::uint32_t off = U32(f, 10);
  // The pixels start after the 14-byte file header, the 40-byte info header and a palette of 256
  // four-byte entries, 1024 bytes, which makes 1078.
  ASSERT_EQ(off, 14u + 40 + 1024);
  // The palette starts at 54 = 14 + 40, and entry i has i in blue, green and red with a zero
  // fourth byte, so a pixel's value is its own grey level.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(U32(f, 54 + 4 * i), std::uint32_t(i * 0x010101));
  EXPECT_EQ(static_cast<unsigned char>(f[off]), 100);      // the bottom row
  // A row of 8 one-byte pixels is already a multiple of four, so there is no padding and the
  // second stored row begins 8 bytes further on.
  EXPECT_EQ(static_cast<unsigned char>(f[off + 8]), 0);    // then the top row
  EXPECT_EQ(static_cast<unsigned char>(f[off + 8 + 7]), 7);
}

TEST(ImgPic, SavedFilesAreAsWideAsTheRowsWithWhiteAddedColumns) {
  TTempDir dir;
  // Width 5 is rounded up to 8, the next multiple of 4. Column 4 is the last real one and stays
  // black, while column 5 is the first added one and reads back white.
  TBmp24 pic(5, 2, 0);
  ASSERT_EQ(pic.SaveFile(dir.file("c.bmp")), 1);
  TBmp24 back;
  back.LoadFile(dir.file("c.bmp"));
  EXPECT_EQ(back.GetWidth(), 8);
  EXPECT_EQ(back.GetPixelRGB(4, 1), kBlackPixel);
  EXPECT_EQ(back.GetPixelRGB(5, 1), kWhitePixel);
}

TEST(ImgPic, SaveFileWritesNothingForAnEmptyNameOrPicture) {
  TTempDir dir;
  TImg img(4, 4, 0);
  EXPECT_EQ(img.SaveFile(""), 0);
  EXPECT_EQ(TImg().SaveFile(dir.file("empty.bmp")), 0);
  EXPECT_FALSE(FileExists(dir.file("empty.bmp")));
  // An empty name or picture is reported by returning 0, but a file that cannot be created throws,
  // so callers have to handle both.
  EXPECT_THROW(img.SaveFile(dir.file("no/such/folder/x.bmp")), EPictureError);
}

TEST(ImgPic, StretchKeepAspectFitsInsideTheAskedSize) {
  TRecorderHost host;
  TImg wide(200, 100, 0);
  // The width sets the scale here: 100 / 200 is 0.5, which gives 100 x 50. In the tall picture the
  // height does, and the width comes out as 50 before rounding.
  wide.StretchKeepAspect(100, 100);
  EXPECT_EQ(wide.GetWidth(), 100);
  EXPECT_EQ(wide.GetHeight(), 50);
  TImg tall(100, 200, 0);
  tall.StretchKeepAspect(100, 100);
  EXPECT_EQ(tall.GetWidth(), 52);  // 50, rounded up to a multiple of 4
  EXPECT_EQ(tall.GetHeight(), 100);
  TImg empty;
  // An empty picture has no aspect to keep. It stays empty, and the host must not receive a notice
  // about it.
  empty.StretchKeepAspect(100, 100);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(host.Notices(), 0);
}

TEST(ImgPic, StretchResizesThroughABitmap) {
  TImg img = GreyPicture(4, 2, [](int x, int y) { return 10 * y + x; });
  // Doubling repeats each source pixel in a 2 x 2 block: result pixel (5, 3) comes from source
  // pixel (2, 1), which is 12.
  img.Stretch(8, 4);
  ASSERT_EQ(img.GetWidth(), 8);
  ASSERT_EQ(img.GetHeight(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(img.Rows()[y][x], 10 * (y / 2) + x / 2);
  TBmp24 c = ColourPicture(4, 4, [](int x, int) { return TRGBPixel(x * 50, 0, 0); });
  c.Stretch(2, 2);
  EXPECT_EQ(c.GetWidth(), 4);  // 2, rounded up; the added columns white
  // Halving picks a source pixel instead of averaging: result column 1 takes source column 2, 2 *
  // 50 = 100, where a mean of columns 2 and 3 would give 125.
  EXPECT_EQ(c.GetPixelRGB(1, 0), TRGBPixel(100, 0, 0));
  EXPECT_EQ(c.GetPixelRGB(2, 0), kWhitePixel);
}

TEST(ImgPic, LinePointsFollowTheLineWalk) {
  TImg img = GreyPicture(4, 2, [](int x, int) { return x * 10; });
  // The same line is given from both ends. The points must come out from left to right either way,
  // so the second pair checks that the order does not depend on the direction.
  for (auto ends : {std::array<int, 4>{0, 0, 3, 0}, std::array<int, 4>{3, 0, 0, 0}}) {
    const TRGBPoints pts = img.GetLinePoints(ends[0], ends[1], ends[2], ends[3]);
    ASSERT_EQ(pts.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pts.At(i)->x, i);
      EXPECT_EQ(pts.At(i)->color, TRGBPixel::FromGray(static_cast<std::uint8_t>(i * 10)));
    }
  }
  // From x = -2 to 5 the line passes eight positions, and the picture is four wide, so x = 0 to 3
  // remain.
  EXPECT_EQ(img.GetLinePoints(-2, 1, 5, 1).GetCount(), 4);  // outside: not sampled

  TRGBPoints pts;
  pts.Add(TRGBPoint(TRGBPixel(7, 7, 7), 1, 1));
  pts.Add(TRGBPoint(TRGBPixel(9, 9, 9), 4, 1));  // outside: skipped
  img.SetPoints(pts);
  EXPECT_EQ(img.Rows()[1][1], 7);
}

TEST(ImgPic, ShowingAPictureInAnImage) {
  TDibImage image;
  TImg img = GreyPicture(8, 2, [](int x, int) { return x; });
  img.ToImage(&image);
  EXPECT_EQ(image.refreshes, 1);
  TDibBitmap *bmp = image.Picture()->Bitmap();
  ASSERT_FALSE(bmp->Empty());
  EXPECT_EQ(bmp->Width(), 8);
  EXPECT_EQ(bmp->Handle()->Pixel(3, 1), TRGBPixel(3, 3, 3));

  // An empty picture assigns nothing; the image keeps its bitmap.
  TImg().ToImage(&image);
  // The image is refreshed even though no new bitmap was assigned, so the count goes from 1 to 2.
  EXPECT_EQ(image.refreshes, 2);
  EXPECT_EQ(image.Picture()->Bitmap()->Width(), 8);

  TImg back(&image);
  EXPECT_EQ(back.GetWidth(), 8);
  EXPECT_EQ(back.Rows()[1][5], 5);
}

TEST(ImgPic, TakingACanvasUsesItsClipRectangleSizeFromTheOrigin) {
  TRecordCanvas canvas(320, 240);
  // The two marked pixels are opposite corners of the canvas, so a wrong size or a shifted origin
  // would lose at least one of them.
  canvas.SetPixel(0, 0, RGBColor(200, 100, 0));
  canvas.SetPixel(319, 239, RGBColor(0, 0, 30));
  TBmp24 c;
  ASSERT_EQ(c.FromCanvas(&canvas), 1);
  EXPECT_EQ(c.GetWidth(), 320);
  EXPECT_EQ(c.GetHeight(), 240);
  EXPECT_EQ(c.GetPixelRGB(0, 0), TRGBPixel(200, 100, 0));
  EXPECT_EQ(c.GetPixelRGB(319, 239), TRGBPixel(0, 0, 30));
  EXPECT_EQ(c.GetPixelRGB(5, 5), kWhitePixel);
  TImg g;
  ASSERT_EQ(g.FromCanvas(&canvas), 1);
  EXPECT_EQ(g.GetWidth(), 320);
  EXPECT_EQ(g.Rows()[0][0], 100);  // (200 + 100 + 0) / 3
  EXPECT_EQ(g.Rows()[239][319], 10);
  EXPECT_EQ(g.FromCanvas(nullptr), 0);
}

TEST(ImgPic, DrawToPutsThePictureOnTheCanvas) {
  TRecordCanvas canvas(40, 20);
  TBmp24 red(4, 2, 0);
  // The picture is all 0, which is below the limit of 1, so the whole of it turns red.
  red.Threshold(1, TRGBPixel(255, 0, 0), kWhitePixel);
  red.DrawTo(&canvas, 10, 5);
  ASSERT_EQ(canvas.Count("DrawBitmap"), 1);
  EXPECT_EQ(canvas.Of("DrawBitmap")[0].args, (std::vector<int>{10, 5, 4, 2}));
  // Drawn at (10, 5) with size 4 x 2, the picture covers x 10 to 13 and y 5 to 6; x = 14 is the
  // first column outside.
  EXPECT_EQ(canvas.GetPixel(10, 5), clRed);
  EXPECT_EQ(canvas.GetPixel(13, 6), clRed);
  EXPECT_EQ(canvas.GetPixel(14, 6), clWhite);
  // A grey picture with a bottom-up header shows its top row on top.
  TImg g(4, 2, 0);
  g.SetHeader(nullptr);
  for (int x = 0; x < 4; ++x) g.Rows()[1][x] = 200;
  g.DrawTo(&canvas, 0, 0);
  EXPECT_EQ(canvas.GetPixel(0, 0), clBlack);
  EXPECT_EQ(canvas.GetPixel(0, 1), RGBColor(200, 200, 200));
  EXPECT_TRUE(g.Draw(canvas));
  EXPECT_FALSE(TImg().Draw(canvas));
}

TEST(ImgPic, CopyRectStretchesARectangleOfAnotherPicture) {
  TBmp24 dst(8, 4, -1);
  TBmp24 src = ColourPicture(2, 2, [](int x, int y) { return TRGBPixel(100 * x, 100 * y, 7); });
  // Right and bottom are exclusive, so columns 2 to 5 are written and 1 and 6 stay white. Each
  // source pixel fills a 2 x 2 block, which puts source (1, 1) at (5, 3).
  dst.CopyRect(TRect{2, 0, 6, 4}, &src, TRect{0, 0, 2, 2});
  EXPECT_EQ(dst.GetPixelRGB(1, 0), kWhitePixel);
  EXPECT_EQ(dst.GetPixelRGB(2, 0), TRGBPixel(0, 0, 7));
  EXPECT_EQ(dst.GetPixelRGB(5, 3), TRGBPixel(100, 100, 7));
  EXPECT_EQ(dst.GetPixelRGB(6, 3), kWhitePixel);
  // From a colour picture into a grey one: by brightness.
  TImg g(4, 4, 0);
  g.CopyRect(TRect{0, 0, 2, 2}, &src, TRect{0, 0, 2, 2});
  EXPECT_EQ(g.Rows()[1][1], (100 + 100 + 7) / 3);
}

TEST(ImgPic, SetWidthAndHeightKeepTheOldContentTopLeft) {
  TImg img = GreyPicture(4, 2, [](int x, int y) { return 10 * y + x; });
  img.SetWidth(8);
  ASSERT_EQ(img.GetWidth(), 8);
  EXPECT_EQ(img.Rows()[1][3], 13);
  // Column 4 is the first added one. New columns and rows are filled with white, 255, and the old
  // pixels keep their coordinates.
  EXPECT_EQ(img.Rows()[1][4], 255);
  img.SetHeight(3);
  ASSERT_EQ(img.GetHeight(), 3);
  EXPECT_EQ(img.Rows()[1][2], 12);
  EXPECT_EQ(img.Rows()[2][0], 255);
  img.SetWidth(0);
  EXPECT_TRUE(img.IsEmpty());
}
