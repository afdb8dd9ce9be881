// Pixels, global-memory blocks, row tables, the DIB header and the picture
// template's storage.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/PictureTestUtil.h"
#include "video/BmpImg.h"

TEST(RGBPixel, StoresBlueGreenRedAndTruncatesBrightness) {
  const TRGBPixel p(1, 2, 3);  // red, green, blue
  const auto *b = reinterpret_cast<const unsigned char *>(&p);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(TRGBPixel(255, 255, 254).Gray(), 254);
  EXPECT_EQ(TRGBPixel(10, 20, 31).Gray(), 20);
  EXPECT_TRUE(TRGBPixel(1, 2, 3) != TRGBPixel(1, 2, 4));
  EXPECT_EQ(TRGBPixel::FromGray(9), TRGBPixel(9, 9, 9));
}

TEST(MemArrary, FreshBlockIsZeroedAndFillSetsEveryByte) {
  TMemArrary<TRGBPixel> m(5);
  // 5 pixels of 3 bytes make 15, so the pixel type must have no padding.
  ASSERT_EQ(m.GetBytes(), 15u);
  const auto *b = reinterpret_cast<const unsigned char *>(m.Lock());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(b[i], 0);
  m.Fill(0xAB);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(b[i], 0xAB);
  EXPECT_EQ(m.Lock(2), m.Lock() + 2);
}

TEST(MemArrary, AssignmentReallocatesOnlyOnOtherSize) {
  TMemUChar a(8), b(8), c(3);
  b.Fill(7);
  // Equal counts reuse the block, so a pointer taken before the assignment stays valid; a count of
  // 3 replaces it, and an empty source releases it.
  unsigned char *before = a.Lock();
  a = b;
  EXPECT_EQ(a.Lock(), before);
  EXPECT_EQ(a.Lock()[5], 7);
  a = c;
  EXPECT_EQ(a.GetCount(), 3u);
  TMemUChar empty;
  a = empty;
  EXPECT_FALSE(a.HasMemory());
  EXPECT_EQ(a.GetCount(), 0u);
}

TEST(MemArrary, FailedAllocationShowsTheMemoryMessageAndHoldsNothing) {
  TRecorderHost host;
  TMemLimit limit(1000);
  TMemArrary<TRGBPixel> m;
  // 1000 pixels need 3000 bytes, over the limit of 1000, and the message gives the size in bytes,
  // not in pixels.
  EXPECT_FALSE(m.Alloc(1000));
  EXPECT_EQ(m.GetCount(), 0u);
  EXPECT_EQ(m.Lock(), nullptr);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Memory Error");
  EXPECT_TRUE(std::regex_match(host.boxes[0].text,
                               std::regex("Memory free [0-9]+ Bs\nCan not alloc  3000 Bs")))
      << host.boxes[0].text;
  EXPECT_EQ(host.boxes[0].buttons, mbOK);
  EXPECT_EQ(host.boxes[0].icon, miWarning);
}

// Both tables point into one block: with 3 rows of 4 bytes, row 0 is at base in one and at base +
// 8 in the other. Free has to drop the tables with the block, or they would point at released
// memory.
TEST(MemMatrix, RowTablesRunTopDownAndReversed) {
  TMemMatrix<unsigned char> m(3, 4);
  unsigned char *base = m.MakeRows(0);
  ASSERT_NE(base, nullptr);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(m.TopDownRows()[r], base + r * 4);
    EXPECT_EQ(m.ReversedRows()[r], base + (2 - r) * 4);
  }
  m.Free();
  EXPECT_EQ(m.TopDownRows(), nullptr);
  EXPECT_EQ(m.GetRows(), 0);
}

TEST(BmpHead, SetDescribesRoundedRowsAndGivesGreyPalette) {
  TBmpHead h;
  // The width is rounded in pixels, not bytes: 5 becomes 8, so the image takes 8 x 3 x 3 = 72
  // bytes. The header block is 40 bytes plus 256 palette entries of 4, which is 1064 even at 24
  // bits.
  h.Set(5, -3, 24);
  const TDibInfoHeader *hd = h.Header();
  ASSERT_NE(hd, nullptr);
  EXPECT_EQ(hd->biSize, 40u);
  EXPECT_EQ(hd->biWidth, 8);
  EXPECT_EQ(hd->biHeight, -3);
  EXPECT_EQ(hd->biPlanes, 1);
  EXPECT_EQ(hd->biBitCount, 24);
  EXPECT_EQ(hd->biCompression, 0u);
  EXPECT_EQ(hd->biSizeImage, 72u);
  EXPECT_FALSE(h.IsBottomUp());
  EXPECT_EQ(h.GetBytes(), 1064u);

  h.Set(5, 3, 8);
  EXPECT_EQ(h.Header()->biSizeImage, 24u);
  EXPECT_TRUE(h.IsBottomUp());
  EXPECT_EQ(h.Palette()[77].rgbRed, 77);
  EXPECT_EQ(h.Palette()[77].rgbBlue, 77);

  // A size of no bytes leaves the header as it was.
  h.Set(0, 3, 8);
  h.Set(4, 0, 8);
  EXPECT_EQ(h.Header()->biWidth, 8);
  EXPECT_EQ(h.Header()->biHeight, 3);
}

TEST(BmpHead, LoadPaletteScalesSixBitEntries) {
  TTempDir dir;
  // The file holds 256 triples in the order red, green, blue, while TRGBQuad keeps blue first.
  // Each value is multiplied by 4, so 63 becomes 252.
  std::string pal(768, '\0');
  pal[0] = 63;                          // entry 0: red 63
  pal[3] = 1, pal[4] = 2, pal[5] = 3;   // entry 1
  pal[6] = 64;                          // 64 x 4 wraps to 0 as a byte
  dir.write("p.pal", pal);
  TBmpHead h(4, 4, 8);
  ASSERT_TRUE(h.LoadPalette(dir.file("p.pal")));
  const TRGBQuad *p = h.Palette();
  EXPECT_EQ(p[0].rgbBlue, 0);
  EXPECT_EQ(p[0].rgbGreen, 0);
  EXPECT_EQ(p[0].rgbRed, 252);
  EXPECT_EQ(p[0].rgbReserved, 0);
  EXPECT_EQ(p[1].rgbRed, 4);
  EXPECT_EQ(p[1].rgbGreen, 8);
  EXPECT_EQ(p[1].rgbBlue, 12);
  EXPECT_EQ(p[2].rgbRed, 0);
}

TEST(BmpHead, MissingOrShortPaletteFileKeepsTheGreyPalette) {
  TTempDir dir;
  // One byte short of 768. Had some entries been taken before the refusal, they would read 252
  // instead of their own index.
  dir.write("short.pal", std::string(767, '\x3F'));
  TBmpHead h(4, 4, 8);
  EXPECT_FALSE(h.LoadPalette(dir.file("short.pal")));
  EXPECT_FALSE(h.LoadPalette(dir.file("none.pal")));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(h.Palette()[i].rgbRed, i);
    EXPECT_EQ(h.Palette()[i].rgbGreen, i);
  }
}

TEST(BmpImg, RowsAreTheWidthRoundedUpToFour) {
  TGrayPicture p(5, 3, 0);
  EXPECT_EQ(p.GetWidth(), 5);
  EXPECT_EQ(p.GetStride(), 8);
  TDibBitmap bmp;
  p.ToBitmap(&bmp);
  ASSERT_FALSE(bmp.Empty());
  EXPECT_EQ(bmp.Handle()->head.biWidth, 8);
  // The bitmap knows just the rounded width, so the 5 pixel picture comes back 8 wide.
  p.FromBitmap(&bmp);
  EXPECT_EQ(p.GetWidth(), 8);
  EXPECT_EQ(p.GetHeight(), 3);
}

TEST(BmpImg, FillZeroIsBlackAndTheDefaultsAreWhite) {
  EXPECT_EQ(TColorPicture(4, 2, 0).CountNonZero(), 0);
  TColorPicture white(5, 2);
  // Counts 5 x 2 pixels; the filler at the row ends is left out.
  EXPECT_EQ(white.CountNonZero(), 10);
  EXPECT_EQ(white.GetPixelRGB(4, 1), kWhitePixel);
  // -1 fills every byte, the row ends included.
  TGrayPicture g(5, 2, -1);
  for (std::size_t i = 0; i < g.GetBytes(); ++i) EXPECT_EQ(g.Lock()[i], 255);
  EXPECT_TRUE(TGrayPicture().IsEmpty());
}

TEST(BmpImg, CreateWithHeadOfNoSizeLeavesNoHeader) {
  TGrayPicture p;
  p.CreateWithHead(4, 4, 0);
  EXPECT_TRUE(p.Header().HasBlock());
  EXPECT_EQ(p.Header().Header()->biHeight, -4);
  p.CreateWithHead(0, 4, 0);
  EXPECT_FALSE(p.Header().HasBlock());
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(p.GetHeight(), 0);
}

TEST(BmpImg, RowOrderFollowsTheHeader) {
  TGrayPicture p;
  p.CreateWithHead(4, 3, 0);
  EXPECT_EQ(p.Rows()[0], p.Lock(0));
  p.SetBmpHead(4, 3, 8);  // bottom-up: nothing moves, the meaning turns
  EXPECT_TRUE(p.IsBottomUp());
  // With 3 rows of 4 bytes the top row is now the last one stored, at byte 8.
  EXPECT_EQ(p.Rows()[0], p.Lock(2 * 4));
}

TEST(BmpImg, AssignmentOfTheSameShapeKeepsRowAddresses) {
  TColorPicture a(100, 50, 0), b(100, 50, 0x40), c(100, 60, 0x80);
  TRGBPixel *const row0 = a.Rows()[0];
  a = b;
  EXPECT_EQ(a.Rows()[0], row0);
  EXPECT_EQ(a.GetPixelRGB(99, 49), TRGBPixel(0x40, 0x40, 0x40));
  a = c;
  EXPECT_EQ(a.GetHeight(), 60);
  EXPECT_EQ(a.GetPixelRGB(99, 59), TRGBPixel(0x80, 0x80, 0x80));
}

TEST(BmpImg, AssigningAPictureWithoutHeaderDropsTheHeader) {
  TGrayPicture a, b(4, 4, 0);
  a.CreateWithHead(4, 4, 0);
  ASSERT_TRUE(a.Header().HasBlock());
  a = b;
  EXPECT_FALSE(a.Header().HasBlock());
}

TEST(BmpImg, FailedAllocationLeavesAnEmptyPicture) {
  TRecorderHost host;
  TGrayPicture p(8, 8, 0x11);
  {
    TMemLimit limit(10000);
    // 200 x 100 is 20000 bytes, over the limit of 10000. The old 8 x 8 picture is gone too, so the
    // calls below have to cope with no pixels, no rows and no header.
    p.CreateWithHead(200, 100, -1);
  }
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_EQ(p.GetHeight(), 0);
  EXPECT_EQ(p.Rows(), nullptr);
  EXPECT_FALSE(p.Header().HasBlock());
  EXPECT_EQ(p.CountNonZero(), 0);
  EXPECT_EQ(p.CreateDIBSection(0), nullptr);
  p.FlipVertical();
  p.DrawLine(0, 0, 5, 5, kWhitePixel);  // nothing to touch
}
