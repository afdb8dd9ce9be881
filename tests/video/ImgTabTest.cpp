// Calibration tables: plain scale tables, grid calibration on drawn grids,
// units and axes, sampling and rendering, and the .tab file byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "foundation/Progress.h"
#include "foundation/Transform.h"
#include "platform/files.h"
#include "platform/strtable.h"
#include "tests/support/AllocWatch.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/GridPicture.h"
#include "video/ImgTab.h"

namespace {

// Takes ints, so that values above 0x7F can be listed without a narrowing error; each is cast down
// to one char.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// A table with a colour picture w x h whose pixel (x, y) is (x, y, 7) (low bytes).
TImgTab *ColourTable(int w, int h) {
  // The caller owns the returned table until it is added to a set, which then destroys it.
  auto *t = new TImgTab;
  auto pic = std::make_unique<TBmp24>(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic->Rows()[y][x] = TRGBPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7);
  t->Picture = std::move(pic);
  return t;
}

std::string Save(TImgTabs &set) {
  // Writes to memory, so that tests can compare bytes or cut them without going through a file.
  std::ostringstream out(std::ios::binary);
  TImgTabs::WriteStream(out, set);
  return out.str();
}

class TabFile : public ::testing::Test {
protected:
  TTempDir dir;
  TRecorderHost host;
};

}  // namespace

TEST_F(TabFile, TheTwentyFiveByteExampleReadsAndSavesByteForByte) {
  // Low byte first: table count 1, threshold 0x64 = 100, pitch 1.0 as a four-byte float, then one
  // 13-byte record (width, height, a fitted byte and two origin floats, all zero), and the unit
  // word twice. That makes 2 + 2 + 4 + 13 + 4 = 25 bytes.
  const std::string example =
      Bytes({0x01, 0x00, 0x64, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00});
  ASSERT_EQ(example.size(), 25u);
  dir.write("one.tab", example);
  TImgTabs set;
  ASSERT_TRUE(set.LoadFile(dir.file("one.tab")));
  ASSERT_EQ(set.GetCount(), 1);
  const TImgTab *t = *set.At(0);
  EXPECT_EQ(t->GetImageWidth(), 0);
  EXPECT_FALSE(t->IsValid());
  EXPECT_EQ(set.Threshold, 100);
  EXPECT_EQ(set.GridPitch, 1.0f);
  EXPECT_EQ(set.Unit, unMM);

  // A new table saved gives the same bytes.
  TImgTabs fresh;
  fresh.Add(new TImgTab);
  ASSERT_TRUE(fresh.SaveFile(dir.file("new.scn")));
  EXPECT_EQ(dir.read("new.scn"), example);
  ASSERT_TRUE(set.SaveFile(dir.file("again.tab")));
  EXPECT_EQ(dir.read("again.tab"), example);
}

TEST_F(TabFile, EmptySet) {
  TImgTabs set;
  // Even without tables the range has a size, with left at -1 and bottom at 1. A rectangle without
  // a size is refused by rendering.
  const mTRect r = set.GetRange();
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.bottom, 1);
  EXPECT_EQ(set.SamplePixel(0, 0), kBlackPixel);
  EXPECT_FALSE(set.CountTable(nullptr, false));
  // With no records the eight header bytes are followed by a single unit word, so this is two
  // bytes shorter than the header and tail of a set that holds tables.
  EXPECT_EQ(Save(set), Bytes({0, 0, 0x64, 0, 0, 0, 0x80, 0x3F, 1, 0}));
}

TEST_F(TabFile, HeaderValuesAreMendedOnReading) {
  // threshold 0, pitch 0.0, unit 7 twice.
  dir.write("odd.tab", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 7, 0}));
  TImgTabs set;
  // Set to something other than the default, so that the check below tells keeping the current
  // unit apart from falling back to millimetres.
  set.Unit = unUM;
  ASSERT_TRUE(set.LoadFile(dir.file("odd.tab")));
  // A threshold of 0 is replaced by 200, not by the 100 a new set starts with.
  EXPECT_EQ(set.Threshold, 200);
  EXPECT_EQ(set.GridPitch, 1.0f);
  EXPECT_EQ(set.Unit, unUM);
}

TEST_F(TabFile, UnfittedTableHasNoMatricesAndFittedTablesRoundTrip) {
  TImgTabs set;
  set.Add(new TImgTab);
  TImgTab *c = ColourTable(40, 30);
  c->NominalOriginX = 2.5f;
  ASSERT_TRUE(c->MakeGridTable(0.5f, 0.25f));
  set.Add(c);
  auto *g = new TImgTab;
  // A grey picture in an unfitted table: the record must bring back the picture type even where
  // there is no mapping to read.
  g->Picture = std::make_unique<TImg>(3, 2, 9);
  set.Add(g);
  set.Threshold = 77;
  set.GridPitch = 2.5f;
  set.Unit = unINCH;
  const std::string bytes = Save(set);
  // Unfitted first record: empty picture, fitted 0, then the two origins.
  EXPECT_EQ(bytes.substr(8, 13), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The colour record starts with its negative width.
  EXPECT_EQ(bytes.substr(21, 5), Bytes({0xD8, 0xFF, 30, 0, 7}));

  ASSERT_TRUE(set.SaveFile(dir.file("three.tab")));
  TImgTabs back;
  ASSERT_TRUE(back.LoadFile(dir.file("three.tab")));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.Threshold, 77);
  EXPECT_EQ(back.GridPitch, 2.5f);
  EXPECT_EQ(back.Unit, unINCH);
  const TImgTab *bc = *back.At(1);
  ASSERT_TRUE(bc->IsValid());
  EXPECT_EQ(bc->NominalOriginX, 2.5f);
  EXPECT_NE(dynamic_cast<TBmp24 *>(bc->Picture.get()), nullptr);
  EXPECT_NE(dynamic_cast<TImg *>((*back.At(2))->Picture.get()), nullptr);
  EXPECT_EQ(bc->Picture->GetPixelRGB(5, 6), TRGBPixel(5, 6, 7));
  // World y grows upwards while picture rows grow downwards, so row 6 of 30 lies 29 - 6 = 23 rows
  // above the bottom one, at y = 5.75.
  EXPECT_EQ(back.SamplePixel(5 * 0.5f, (29 - 6) * 0.25f), TRGBPixel(5, 6, 7));
  // Saving what was read must give the same bytes, which also covers fields not compared one by
  // one above.
  EXPECT_EQ(Save(back), bytes);
}

TEST_F(TabFile, DamagedFilesChangeNothing) {
  TImgTabs set;
  TImgTab *c = ColourTable(16, 16);
  ASSERT_TRUE(c->MakeGridTable(1, 1));
  // The fit uses a lattice of 6 x 6 points. The byte offsets further down rely on this count.
  ASSERT_EQ(c->Map.GetPointCount(), 36);
  set.Add(c);
  set.Add(new TImgTab);
  ASSERT_TRUE(set.SaveFile(dir.file("good.tab")));
  // Two bytes each for width and height, then 16 x 16 pixels of three bytes: 772 bytes in all.
  const std::size_t picture = 4 + 16 * 16 * 3;
  const std::string good = dir.read("good.tab");

  TImgTabs current;
  current.Add(ColourTable(8, 8));
  current.Threshold = 55;
  // Checks that a refused load gives a reason and leaves the count, the picture and the threshold
  // as they were. The count is an ASSERT because At(0) is read after it; a failure leaves just
  // this lambda, and the caller goes on.
  auto unchanged = [&](const std::string &what) {
    EXPECT_FALSE(current.LoadFile(dir.file("bad.tab"))) << what;
    EXPECT_FALSE(current.GetLastError().empty()) << what;
    ASSERT_EQ(current.GetCount(), 1) << what;
    EXPECT_EQ((*current.At(0))->GetImageWidth(), 8) << what;
    EXPECT_EQ(current.Threshold, 55) << what;
  };
  // Tries each shorter length, down to the empty file, so a cut inside a field, between two fields
  // or between records is refused alike.
  for (std::size_t n = 0; n < good.size(); ++n) {
    dir.write("bad.tab", good.substr(0, n));
    unchanged("cut at " + std::to_string(n));
  }
  dir.write("bad.tab", good + "x");
  unchanged("trailing byte");
  dir.write("bad.tab", "[Settings]\nfoo=bar\n");
  unchanged("text file");
  // Picture points matrix with fewer rows than the world points.
  std::string rows = good;
  // Skips the header (8), the picture, the fitted byte (1), the first matrix's row and column
  // counts (8) and its 36 rows of 16 bytes, which gives 1365. The check on the next line guards
  // this sum: if the layout changes, the test stops here instead of damaging some other byte.
  const std::size_t second = 8 + picture + 1 + 8 + 36 * 16;
  ASSERT_EQ(rows.substr(second, 4), Bytes({36, 0, 0, 0}));
  rows[second] = 35;
  dir.write("bad.tab", rows);
  unchanged("row counts differ");
  std::string cols = good;
  // Here the offset is that of the first matrix's column count, four bytes after its row count.
  // The low byte changes a valid count to 3.
  cols[8 + picture + 1 + 4] = 3;
  dir.write("bad.tab", cols);
  unchanged("three columns");
  std::string count = good;
  count[0] = 0x40;  // far more records than the file holds
  dir.write("bad.tab", count);
  unchanged("count");

  EXPECT_FALSE(current.LoadFile(dir.file("missing.tab")));
  EXPECT_EQ(current.GetCount(), 1);
  // The undamaged bytes under the same file name do load, so the refusals above came from the
  // contents. The count becomes 2 and not 3, because loading a file replaces the tables, whereas
  // reading a stream appends them.
  dir.write("bad.tab", good);
  EXPECT_TRUE(current.LoadFile(dir.file("bad.tab")));
  EXPECT_EQ(current.GetCount(), 2);
}

// A 21-byte file whose fitted table claims 4096 x 4096 points fails before
// anything is reserved for them.
TEST_F(TabFile, ShortFileClaimingHugeMatricesFailsWithoutReserving) {
  // The record has an empty picture and the fitted byte set, and then come the row and column
  // counts, 00 10 00 00 = 4096 each, with nothing behind them.
  dir.write("short.tab", Bytes({0x01, 0x00, 0x64, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00,
                                0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}));
  TImgTabs set;
  TAllocWatch watch;
  EXPECT_FALSE(set.LoadFile(dir.file("short.tab")));
  // The claimed matrix would need 64 MiB at four bytes a value, so staying under 1 MiB shows that
  // the counts were checked against the bytes left before memory was taken.
  EXPECT_LT(watch.Total(), 1024u * 1024);
}

// File failures are told in the string table's words, in either language.
TEST_F(TabFile, FailuresAreToldInTheStringTablesWords) {
  // The language is shared by the whole program, so it is put back at the end. The checks in
  // between are EXPECTs, which do not return early, so a failed one does not skip that step.
  const tagLanguage before = GetLanguage();
  TImgTabs set;
  dir.write("bad.tab", "[Settings]\n");
  const std::string missing = dir.file("missing.tab"), bad = dir.file("bad.tab");
  const std::string unwritable = dir.file("no/such/folder/x.tab");
  SetLanguage(lgChinese);
  EXPECT_FALSE(set.LoadFile(missing));
  EXPECT_EQ(set.GetLastError(), "找不到檔案 " + missing);
  EXPECT_FALSE(set.LoadFile(bad));
  EXPECT_EQ(set.GetLastError(), bad + " 不是校正表檔或已損壞，目前使用的校正表保持不變");
  EXPECT_FALSE(set.SaveFile(unwritable));
  EXPECT_EQ(set.GetLastError(), "無法建立檔案 " + unwritable);
  SetLanguage(lgEnglish);
  EXPECT_FALSE(set.LoadFile(bad));
  EXPECT_EQ(set.GetLastError(), bad + " is not a calibration-table file, or it is damaged; the tables in use are unchanged");
  SetLanguage(before);
}

TEST_F(TabFile, StreamReadAppendsOrFailsWhole) {
  TImgTabs set;
  set.Add(new TImgTab);
  set.Add(new TImgTab);
  const std::string bytes = Save(set);
  TImgTabs target;
  target.Add(new TImgTab);
  std::istringstream in(bytes, std::ios::binary);
  ASSERT_TRUE(TImgTabs::ReadStream(in, target));
  EXPECT_EQ(target.GetCount(), 3);
  // The tail is four bytes long, so this cut leaves both records whole and damages just the units.
  // Nothing may be appended even then.
  std::istringstream cut(bytes.substr(0, bytes.size() - 3), std::ios::binary);
  EXPECT_FALSE(TImgTabs::ReadStream(cut, target));
  EXPECT_EQ(target.GetCount(), 3);

  TImgTab t;
  t.Picture = std::make_unique<TImg>(4, 4, 1);
  // Claims a grey picture of 5 x 5, which needs 25 bytes, and supplies one. The table must keep
  // its old 4 x 4 picture.
  std::istringstream bad(Bytes({5, 0, 5, 0, 1}), std::ios::binary);
  EXPECT_FALSE(TImgTab::ReadStream(bad, t));
  EXPECT_EQ(t.GetImageWidth(), 4);
}

TEST_F(TabFile, SavingIsSafeAndACancelKeepsTheOldFile) {
  TImgTabs set;
  set.Add(new TImgTab);
  ASSERT_TRUE(set.SaveFile(dir.file("keep.tab")));
  const std::string old = dir.read("keep.tab");
  set.Add(new TImgTab);

  // The hook is global. Its old value is kept here and restored before the last saves, which would
  // otherwise be cancelled too.
  const auto saved = ProgressHook;
  // Lets step 0 pass and cancels from step 1 on, so with two tables the save has already begun
  // when it stops. The old file must still be there unchanged.
  ProgressHook.step = [](int i, int) { return i < 1; };
  ProgressHook.checkEsc = 0;
  ProgressEnable(true);
  EXPECT_FALSE(set.SaveFile(dir.file("keep.tab")));
  EXPECT_EQ(dir.read("keep.tab"), old);
  // A cancelled load changes nothing either.
  ProgressHook.step = [](int, int) { return false; };
  TImgTabs other;
  EXPECT_FALSE(other.LoadFile(dir.file("keep.tab")));
  EXPECT_EQ(other.GetCount(), 0);
  ProgressHook = saved;

  EXPECT_FALSE(set.SaveFile(dir.file("no/such/folder/x.tab")));
  EXPECT_TRUE(set.SaveFile(dir.file("keep.tab")));
  // Eight header bytes, two unfitted records of 13 and the two unit words make 38, so the new
  // contents have fully replaced the old ones.
  EXPECT_EQ(dir.read("keep.tab").size(), 2 + 2 + 4 + 2 * 13 + 2 + 2u);
}

TEST(ImgTab, PlainScaleTableOfA640By480Picture) {
  TImgTabs set;
  auto *t = new TImgTab;
  t->Picture = std::make_unique<TBmp24>(640, 480, 0);
  set.Add(t);
  // The last argument is the index of the table to fit, and 1 is past the only one.
  EXPECT_FALSE(set.MakeGridTable(0.01f, 0.01f, 1));
  ASSERT_TRUE(set.MakeGridTable(0.01f, 0.01f, 0));
  EXPECT_EQ(t->Map.GetPointCount(), 36);
  EXPECT_EQ(t->CountX, 6);
  EXPECT_EQ(t->CountY, 6);
  // Six points span five steps, and the pitch is a whole number of pixels: 639 / 5 gives 127 and
  // 479 / 5 gives 95, both cut down.
  EXPECT_EQ(t->PitchX, 127);
  EXPECT_EQ(t->PitchY, 95);
  EXPECT_EQ(set.Current.PitchX, 127);
  EXPECT_EQ(t->ResolutionX, 0.01f);
  float u = 9, v = 9;
  // World y counts up from the bottom row, 479, so the top left pixel lies at y = 479 * 0.01 =
  // 4.79.
  ASSERT_TRUE(t->Map.Map(0, 4.79f, u, v));
  EXPECT_NEAR(u, 0, 1e-3);
  EXPECT_NEAR(v, 0, 1e-3);
  ASSERT_TRUE(t->Map.Map(3.0f, 4.79f - 2.0f, u, v));
  EXPECT_NEAR(u, 300, 1e-2);
  EXPECT_NEAR(v, 200, 1e-2);
  // The range ends at the last lattice point, not at the picture's edge: 5 * 127 = 635 pixels, or
  // 6.35. The bottom is 4.79, the largest y, which belongs to the top row of the picture.
  EXPECT_FLOAT_EQ(set.Range.right, 6.35f);
  EXPECT_FLOAT_EQ(set.Range.bottom, 4.79f);

  TImgTab small;
  // Five columns are too few for five whole steps, as (5 - 1) / 5 gives a pitch of 0, so no fit is
  // made. The resolution asked for is stored all the same.
  small.Picture = std::make_unique<TImg>(5, 40, 0);
  EXPECT_FALSE(small.MakeGridTable(2, 3));
  EXPECT_EQ(small.ResolutionX, 2);
  EXPECT_FALSE(small.IsValid());
  TImgTab none;
  EXPECT_FALSE(none.MakeGridTable(1, 1));
}

TEST(ImgTab, UnitChangeScalesPointsAndResolution) {
  TImgTabs set;
  TImgTab *t = ColourTable(100, 80);
  set.Add(t);
  ASSERT_TRUE(set.MakeGridTable(0.5f, 0.5f, 0));
  const TMatrix before = t->Map.GetSource();
  const float pitch = set.GridPitch = 2;
  EXPECT_EQ(set.SetUnitType(unINCH), unMM);
  EXPECT_EQ(set.Unit, unINCH);
  EXPECT_FLOAT_EQ(t->ResolutionX, 0.5f / 25.4f);
  EXPECT_EQ(set.GridPitch, pitch);  // the grid unit is kept as it was
  const TMatrix after = t->Map.GetSource();
  // Column 1 of the source matrix holds the world y of each point, which must shrink by 25.4, the
  // number of millimetres in an inch.
  for (int i = 0; i < after.GetRows(); ++i) EXPECT_NEAR(after[i][1], before[i][1] / 25.4, 1e-5);
  float u, v;
  // The same pixel is now found at inch coordinates: 10 steps right and 40 steps up from the
  // bottom row 79, so (10, 39).
  ASSERT_TRUE(t->Map.Map(10 * 0.5f / 25.4f, 40 * 0.5f / 25.4f, u, v));
  EXPECT_NEAR(u, 10, 1e-2);
  EXPECT_NEAR(v, 79 - 40, 1e-2);
  // Choosing the unit already in use must not scale again; the exact comparison below would show a
  // second division.
  EXPECT_EQ(set.SetUnitType(unINCH), unINCH);
  EXPECT_EQ(t->Map.GetSource()[3][1], after[3][1]);
  TImgTab empty;
  // Without a fit there are no points to scale. The call still succeeds and does not turn the
  // table into a valid one.
  EXPECT_TRUE(empty.SetUnitScale(2, 2));
  EXPECT_FALSE(empty.IsValid());
}

TEST(ImgTab, AxisMovesTablesAndSavingWritesTheIdentityAxis) {
  TImgTabs set;
  TImgTab *t = ColourTable(60, 50);
  set.Add(t);
  set.Add(new TImgTab);  // unfitted: left alone
  ASSERT_TRUE(set.MakeGridTable(1, 1, 0));
  // Taken before the axis is set, as the reference for the world points that saving must write
  // later.
  const std::string atIdentity = Save(set);
  const TMatrix m = RotateZMatrix(0.5f) * TranslateMatrix(10, 20, 0);
  EXPECT_TRUE(set.SetAxis(m));
  // The lattice runs over world x 0 .. 55 and y 4 .. 49.
  float right = -1e9f, top = 1e9f;
  // The range is an upright box around the turned lattice. After a rotation its extremes can come
  // from any corner, so all four are transformed and compared.
  for (float x : {0.f, 55.f})
    for (float y : {4.f, 49.f}) {
      const TPoint3D c = TransformPoint(TPoint3D(x, y, 0), m);
      right = std::max(right, c.x);
      top = std::min(top, c.y);
    }
  EXPECT_NEAR(set.Range.right, right, 1e-3);
  EXPECT_NEAR(set.Range.top, top, 1e-3);
  const TPoint3D moved = TransformPoint(TPoint3D(30, 20, 0), m);
  // The point (30, 20) showed picture row 49 - 20 = 29 before the move, and it must show the same
  // pixel at its new place.
  EXPECT_EQ(set.SamplePixel(moved.x, moved.y), TRGBPixel(30, 29, 7));
  const TMatrix src = t->Map.GetSource();
  const std::string written = Save(set);
  EXPECT_EQ(written.size(), atIdentity.size());
  // The stored world points are those at the identity axis.
  std::istringstream in(written, std::ios::binary);
  TImgTabs back;
  ASSERT_TRUE(TImgTabs::ReadStream(in, back));
  // Reads the reference bytes back as well, so both matrices have been through the file format and
  // differ by no more than the rounding of the axis. The lambda returns a copy, as its set is gone
  // when it ends.
  const TMatrix w = (*back.At(0))->Map.GetSource(), w0 = [&] {
    std::istringstream i0(atIdentity, std::ios::binary);
    TImgTabs b0;
    TImgTabs::ReadStream(i0, b0);
    return (*b0.At(0))->Map.GetSource();
  }();
  for (int i = 0; i < w.GetRows(); ++i) {
    EXPECT_NEAR(w[i][0], w0[i][0], 1e-4);
    EXPECT_NEAR(w[i][1], w0[i][1], 1e-4);
  }
  // Saving did not touch the tables.
  for (int i = 0; i < src.GetRows(); ++i) EXPECT_EQ(t->Map.GetSource()[i][0], src[i][0]);
  // A single unfitted table reports that it was not moved, although the set's own call above
  // succeeded with that table in it.
  EXPECT_FALSE((*set.At(1))->SetAxis(m));
}

namespace {

// Two 20 x 20 tables at 1 unit a pixel, the second's world the first's moved
// by 10 in x: they overlap in 10 .. 19.
void AddOverlappingPair(TImgTabs &set) {
  TImgTab *a = ColourTable(20, 20), *b = ColourTable(20, 20);
  ASSERT_TRUE(a->MakeGridTable(1, 1));
  ASSERT_TRUE(b->MakeGridTable(1, 1));
  // The axis shifts the second table's world while its picture stays the same, so at world x = 12
  // this table shows column 2 and the first one column 12.
  ASSERT_TRUE(b->SetAxis(TranslateMatrix(10, 0, 0)));
  set.Add(a);
  set.Add(b);
}

}  // namespace

TEST(ImgTab, SamplingPrefersTheLastAnsweringTable) {
  TImgTabs set;
  AddOverlappingPair(set);
  // Red holds the picture column, which tells the tables apart. The order of these calls matters,
  // as each sample that finds a table decides which one is asked first the next time.
  EXPECT_EQ(set.SamplePixel(25, 5).red, 15);  // only b
  EXPECT_EQ(set.SamplePixel(12, 5).red, 2);   // b answered last: b again
  EXPECT_EQ(set.SamplePixel(5, 5).red, 5);    // only a
  EXPECT_EQ(set.SamplePixel(12, 5).red, 12);  // now a
  EXPECT_EQ(set.SamplePixel(40, 5), kBlackPixel);

  // One table answers outside its range while the pixel lies in the picture.
  TImgTabs one;
  TImgTab *c = ColourTable(20, 20);
  ASSERT_TRUE(c->MakeGridTable(1, 1));
  // The picture is replaced by a wider one after the fit. The mapping still describes the 20 x 20
  // lattice, so column 25 exists in the picture but lies outside the fitted range.
  auto big = std::make_unique<TBmp24>(30, 20, 0);
  for (int x = 0; x < 30; ++x) big->Rows()[4][x] = TRGBPixel(static_cast<std::uint8_t>(x), 4, 7);
  c->Picture = std::move(big);
  one.Add(c);
  EXPECT_FALSE(c->Contains(25, 15));
  EXPECT_EQ(one.SamplePixel(25, 15).red, 25);
  EXPECT_EQ(one.SamplePixel(35, 15), kBlackPixel);
}

TEST(ImgTab, RenderRectSizes) {
  TImgTabs set;
  mTRect r(0, 0, 16, 8);
  float size = 0;
  // With a height of 0 the pixel size comes from the width, 16 / 64 = 0.25, and the height follows
  // as 8 / 0.25 = 32.
  auto p = set.RenderRect(r, 64, 0, false, &size);
  ASSERT_TRUE(p);
  EXPECT_EQ(size, 0.25f);
  EXPECT_EQ(p->GetWidth(), 64);
  EXPECT_EQ(p->GetHeight(), 32);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(p->GetPixelRGB(3, 3), TRGBPixel(255, 255, 255));

  mTRect r2(0, 0, 10, 5);
  p = set.RenderRect(r2, 100, 0, false, &size);
  ASSERT_TRUE(p);
  // The float nearest to 0.1 is slightly larger than 0.1, so 5 / size falls just short of 50 and
  // is cut down to 49.
  EXPECT_GT(static_cast<double>(size), 0.1);
  EXPECT_EQ(p->GetHeight(), 49);

  // Both sizes: the larger pixel size wins and the rectangle is re-centred.
  mTRect r3(0, 0, 10, 10);
  // The width asks for 10 / 200 = 0.05 and the height for 10 / 100 = 0.1. At 0.1 the 200 columns
  // cover 20 units, set around the old centre 5, which gives -5 to 15; top and bottom already fit.
  p = set.RenderRect(r3, 200, 100, false, nullptr);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(r3.left, -5);
  EXPECT_FLOAT_EQ(r3.right, 15);
  EXPECT_FLOAT_EQ(r3.top, 0);

  set.Background = 128;
  mTRect r4(0, 0, 3, 0);
  p = set.RenderRect(r4, 0, 6, false, &size);  // only h
  EXPECT_EQ(p, nullptr);                         // zero height: no size
  // A rectangle much smaller than one pixel still gives a 1 x 1 picture, here in the background
  // colour because the set has no tables.
  p = set.RenderRectAt(mTRect(0, 0, 0.1f, 0.1f), 1, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetWidth(), 1);
  EXPECT_EQ(p->GetHeight(), 1);
  EXPECT_EQ(p->GetPixelRGB(0, 0), TRGBPixel(128, 128, 128));
  p = set.RenderRectAt(mTRect(0, 0, 10, 5), 2, false);
  EXPECT_EQ(p->GetWidth(), 5);
  EXPECT_EQ(p->GetHeight(), 3);  // 2.5 rounds up
}

TEST(ImgTab, DegenerateRenderingIsRefused) {
  TImgTabs set;
  float size = 7;
  const mTRect cases[] = {{1, 1, 1, 1}, {0, 0, NAN, 5}, {0, 0, INFINITY, 5}};
  // Takes a copy because RenderRect may write to the rectangle it is given. When it refuses,
  // neither the rectangle nor the size may have changed.
  for (mTRect r : cases) {
    const mTRect before = r;
    EXPECT_EQ(set.RenderRect(r, 10, 10, true, &size), nullptr);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(size, 7);
  }
  mTRect r(0, 0, 4, 4);
  EXPECT_EQ(set.RenderRect(r, 0, 0, true, &size), nullptr);
  EXPECT_EQ(set.RenderRect(r, 0, -1, true, &size), nullptr);
  EXPECT_EQ(set.RenderRectAt(r, 0, true), nullptr);
  EXPECT_EQ(set.RenderRectAt(r, -1, true), nullptr);
  EXPECT_EQ(set.RenderRectAt(r, NAN, true), nullptr);
  EXPECT_EQ(set.RenderRectAt(r, 1e-9f, true), nullptr);  // far too many pixels
}

TEST(ImgTab, RenderWorldSamplesWithYUp) {
  TImgTabs set;
  TImgTab *t = ColourTable(50, 40);
  ASSERT_TRUE(t->MakeGridTable(1, 1));
  set.Add(t);
  auto p = set.RenderWorld(0, 0, 1, 50, 40, true);
  ASSERT_TRUE(p);
  // World y grows upwards in both the table and the picture: same picture.
  for (int y : {0, 13, 39})
    for (int x : {0, 21, 49}) EXPECT_EQ(p->GetPixelRGB(x, y), TRGBPixel(x, y, 7)) << x << "," << y;
  // The point (10, 10) is the centre of the bottom left pixel, so row 3 samples picture row 39 -
  // 10 = 29. Row 0 lies three half steps higher, at y = 11.5.
  auto half = set.RenderWorld(10, 10, 0.5f, 4, 4, true);
  EXPECT_EQ(half->GetPixelRGB(0, 3), TRGBPixel(10, 29, 7));
  EXPECT_EQ(half->GetPixelRGB(2, 0), TRGBPixel(11, 28, 7));  // picture y 27.5 + 0.5
}

namespace {

struct GridCase {
  const char *name;
  float angle, barrel;
  bool colour, dark;
};

class GridCalibration : public ::testing::TestWithParam<GridCase> {};

}  // namespace

TEST_P(GridCalibration, CountTableRecoversTheMapping) {
  const GridCase c = GetParam();
  TGridPicture g;
  g.width = 640;
  g.height = 480;
  g.nx = 13;
  g.ny = 9;
  g.pitch = 40;
  g.angleDeg = c.angle;
  g.barrel = c.barrel;
  // Swaps the contrast to dark lines on a light ground. The same threshold of 128 still separates
  // 25 from 220, but CountTable has to be told which side is the line.
  if (c.dark) {
    g.ground = 220;
    g.ink = 25;
  }
  TImgTabs set;
  auto *t = new TImgTab;
  if (c.colour)
    t->Picture = std::make_unique<TBmp24>(g.Draw().ToBmp24());
  else
    t->Picture = std::make_unique<TImg>(g.Draw());
  // The origin and the pitch fix the world: crossing (i, j) lies at (3 + 0.5 i, -2 + 0.5 j).
  t->NominalOriginX = 3;
  t->NominalOriginY = -2;
  set.Add(t);
  set.GridPitch = 0.5f;
  set.Threshold = 128;
  ASSERT_TRUE(set.CountTable(nullptr, c.dark));
  ASSERT_TRUE(t->IsValid());
  EXPECT_EQ(t->CountX, 13);
  EXPECT_EQ(t->CountY, 9);
  EXPECT_EQ(set.Current.CountX, 13);
  EXPECT_EQ(t->GridOriginX, 3);
  EXPECT_NEAR(t->FirstX, g.Truth(0, 0).x, 0.5);
  EXPECT_NEAR(t->PitchY, g.Truth(0, 1).y - g.Truth(0, 0).y, 1.0);
  double worst = 0;
  // Half steps also test points between the crossings, where a mapping can be wrong even if it
  // fits the crossings themselves. Steps of 0.5 are exact in a float, so the last value, 12, is
  // reached.
  for (float i = 0; i <= 12; i += 0.5f)
    for (float j = 0; j <= 8; j += 0.5f) {
      float u, v;
      ASSERT_TRUE(t->Map.Map(3 + i * 0.5f, -2 + j * 0.5f, u, v));
      const TPoint2D truth = g.Truth(i, j);
      worst = std::max(worst, std::hypot(double(u) - truth.x, double(v) - truth.y));
    }
  EXPECT_LT(worst, 0.5) << c.name;
  const mTRect r = set.GetRange();
  EXPECT_FLOAT_EQ(r.left, 3);
  // Twelve spaces of 0.5 from 3 end at 9, and eight from -2 end at 2.
  EXPECT_FLOAT_EQ(r.right, 9);
  EXPECT_FLOAT_EQ(r.bottom, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridCalibration,
    ::testing::Values(GridCase{"rotated", 2, 0, false, false},
                      GridCase{"rotated barrel", 2, -1.2e-7f, false, false},
                      GridCase{"barrel colour", -2.5f, -1.5e-7f, true, false},
                      GridCase{"dark lines", 1.5f, -1e-7f, false, true}),
    [](const auto &info) {
      // Test names may not contain spaces, so they are replaced by underscores.
      std::string n = info.param.name;
      for (char &ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(ImgTab, FailedCountTableKeepsCountsAndMap) {
  TImgTabs set;
  TImgTab *t = ColourTable(320, 240);
  // Fits the table first, so that there are counts and a map which the failed attempt could
  // overwrite.
  ASSERT_TRUE(t->MakeGridTable(1, 1));
  const _GridImgInfo before = t->GridInfo();
  const TMatrix src = t->Map.GetSource();
  // Horizontal lines only.
  TImg lines(320, 240, 0);
  // Five bands, each five rows thick, with no vertical line across them, so there are no crossings
  // to count.
  for (int y : {40, 80, 120, 160, 200})
    for (int dy = -2; dy <= 2; ++dy)
      for (int x = 20; x < 300; ++x) lines.Rows()[y + dy][x] = 255;
  t->Picture = std::make_unique<TImg>(lines);
  set.Add(t);
  set.Threshold = 128;
  EXPECT_TRUE(set.CountTable(nullptr, false));  // the set goes on
  // The set's call does not show that its table failed, so the table is asked directly for its own
  // result.
  EXPECT_FALSE(t->CountTable(1, 128, nullptr, nullptr, false));
  EXPECT_EQ(t->CountX, before.CountX);
  EXPECT_EQ(t->CountY, before.CountY);
  EXPECT_EQ(t->PitchX, before.PitchX);
  EXPECT_TRUE(t->IsValid());
  EXPECT_EQ(t->Map.GetSource()[5][1], src[5][1]);
  EXPECT_EQ(set.Current.CountX, before.CountX);

  TImgTab none;
  EXPECT_FALSE(none.CountTable(1, 128, nullptr, nullptr, false));
}

TEST(ImgTab, DeleteAndFlushDestroyTables) {
  TImgTabs set;
  set.Add(new TImgTab);
  set.Add(new TImgTab);
  // With two tables the valid indexes are 0 and 1; one past the end and a negative one both give
  // -1 and delete nothing.
  EXPECT_EQ(set.Delete(2), -1);
  EXPECT_EQ(set.Delete(-1), -1);
  EXPECT_EQ(set.Delete(0), 1);
  EXPECT_TRUE(set.Flush());
  EXPECT_EQ(set.GetCount(), 0);
  set.Add(new TImgTab);
  set.Clear();
  EXPECT_EQ(set.GetCount(), 0);
  set.Add(new TImgTab);  // destroyed with the set
}

// The nearest pixel is u + 0.5 and v + 0.5 truncated toward zero: points
// just before the first column or row sample it, farther ones nothing.
TEST(ImgTab, SamplingReachesPastTheFirstColumnAndRow) {
  TImgTabs set;
  TImgTab *t = ColourTable(20, 20);
  ASSERT_TRUE(t->MakeGridTable(1, 1));  // u = x, v = 19 - y
  set.Add(t);
  struct TCase {
    float x, y;
    TRGBPixel want;
  };
  // With u = x and v = 19 - y, the first point has u + 0.5 = -0.2, which truncates to column 0,
  // where rounding down would give -1 and black. At 19.4 the sum is 19.9, still column 19.
  const TCase cases[] = {
      {-0.7f, 5, TRGBPixel(0, 14, 7)},   // column 0
      {-1.6f, 5, kBlackPixel},           // u + 0.5 = -1.1
      {3, 19.7f, TRGBPixel(3, 0, 7)},    // row 0
      {3, 20.6f, kBlackPixel},           // v + 0.5 = -1.1
      {19.4f, 5, TRGBPixel(19, 14, 7)},  // last column
      {19.6f, 5, kBlackPixel},           // u + 0.5 = 20.1
  };
  for (const TCase &c : cases) EXPECT_EQ(set.SamplePixel(c.x, c.y), c.want) << c.x << ", " << c.y;
}

// Rendering keeps where each pixel samples for the window; it must give what
// sampling point by point gives, also after the tables change under it.
TEST(ImgTab, RenderingFollowsSamplingThroughTableChanges) {
  // Two equal sets go through the same changes: one is rendered as a whole, the other sampled
  // point by point, so neither disturbs the table the other asks first.
  TImgTabs rendered, sampled;
  AddOverlappingPair(rendered);
  AddOverlappingPair(sampled);
  const float x0 = -2, y0 = -1.5f, size = 0.7f;
  const int w = 50, h = 33;
  auto check = [&](const char *when) {
    const auto pic = rendered.RenderWorld(x0, y0, size, w, h, true);
    ASSERT_TRUE(pic) << when;
    // Where the tables overlap, the answer depends on which one answered last, so the order of the
    // points counts: from the bottom row up, and from left to right within a row.
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const TRGBPixel want = sampled.SamplePixel(x0 + static_cast<float>(i) * size, y0 + static_cast<float>(j) * size);
        // Row j counts upwards from y0, while picture rows count down from the top, hence h - 1 -
        // j.
        ASSERT_EQ(pic->Rows()[h - 1 - j][i], want) << when << " at " << i << ", " << j;
      }
  };
  check("first");
  // Nothing has changed since the first call, so this one checks the positions kept from it.
  check("again");
  // The table is refitted directly and not through the set, so rendering has to notice by itself
  // that the positions it kept no longer hold.
  for (TImgTabs *s : {&rendered, &sampled}) ASSERT_TRUE((*s->At(1))->MakeGridTable(0.5f, 0.8f));
  check("refitted");
  // The new picture is narrower and taller than the old 20 x 20 one, so a kept position in column
  // 8 or beyond would now lie outside it.
  for (TImgTabs *s : {&rendered, &sampled}) (*s->At(0))->Picture = std::make_unique<TBmp24>(8, 30, 0xFF);
  check("new picture");
  // Deleting the first table moves the second to index 0, so kept positions that refer to a table
  // by its place would point to the wrong one.
  for (TImgTabs *s : {&rendered, &sampled}) s->Delete(0);
  check("one table");
}
