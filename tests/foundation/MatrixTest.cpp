/*
 * Checks matrix arithmetic, inversion, and the binary and text forms of a matrix. Expected values
 * are given row by row through two helpers, one building a matrix and one comparing size and
 * elements. Failure is tested as closely as success: a failed inversion leaves the matrix as it
 * was, while a failed read leaves it empty. The last test also limits how much memory a read may
 * take when the input claims more elements than it holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "foundation/Matrix.h"
#include "foundation/Transform.h"
#include "tests/support/AllocWatch.h"
#include "tests/support/RecorderHost.h"

namespace {

// v holds the elements row after row and needs rows * cols of them; in a 2 x 3 matrix m[1][0] is
// v[3].
TMatrix Make(int rows, int cols, std::vector<double> v) {
  TMatrix m(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m[r][c] = v[r * cols + c];
  return m;
}

// A wrong size ends this helper before any element is indexed, but the calling test goes on. A
// tolerance of 0 asks for exact equality.
void ExpectMatrix(const TMatrix &m, int rows, int cols, std::vector<double> v, double tol = 1e-12) {
  ASSERT_EQ(m.GetRows(), rows);
  ASSERT_EQ(m.GetCols(), cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) EXPECT_NEAR(m[r][c], v[r * cols + c], tol) << r << "," << c;
}

// The binary form's two sizes.
std::string SizesBin(int r, int c) {
  // Rows come first, then columns, each as the four bytes of an int in the machine's own order.
  std::string s(8, '\0');
  std::memcpy(&s[0], &r, 4);
  std::memcpy(&s[4], &c, 4);
  return s;
}

}  // namespace

TEST(Matrix, ProductsSumsAndStacking) {
  const TMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
  const TMatrix b = Make(3, 2, {7, 8, 9, 10, 11, 12});
  // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58.
  ExpectMatrix(a * b, 2, 2, {58, 64, 139, 154});
  ExpectMatrix(a + a, 2, 3, {2, 4, 6, 8, 10, 12});
  ExpectMatrix(a * 2.0, 2, 3, {2, 4, 6, 8, 10, 12});
  ExpectMatrix(0.5 * a, 2, 3, {0.5, 1, 1.5, 2, 2.5, 3});
  // The operator || puts the right matrix below the left one, so 2 rows and 1 row make 3.
  ExpectMatrix(a || Make(1, 3, {7, 8, 9}), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ExpectMatrix(a.Transpose(), 3, 2, {1, 4, 2, 5, 3, 6});
  TMatrix t = a;
  t.TransposeSelf();
  ExpectMatrix(t, 3, 2, {1, 4, 2, 5, 3, 6});
}

// Only the shape is checked here: a product has the left rows and right columns, a sum the left
// shape, and a stack the rows of both.
TEST(Matrix, SizeMismatchesKeepTheStatedShape) {
  const TMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
  const TMatrix p = a * a;
  EXPECT_EQ(p.GetRows(), 2);
  EXPECT_EQ(p.GetCols(), 3);
  const TMatrix s = a + Make(1, 1, {1});
  EXPECT_EQ(s.GetRows(), 2);
  EXPECT_EQ(s.GetCols(), 3);
  const TMatrix st = a || Make(1, 2, {1, 2});
  EXPECT_EQ(st.GetRows(), 3);
}

TEST(Matrix, IdentityOnlyForSquare) {
  TMatrix m = Make(2, 3, {1, 2, 3, 4, 5, 6});
  m.Identity();
  ExpectMatrix(m, 2, 3, {1, 2, 3, 4, 5, 6});
  TMatrix sq(2, 2);
  sq.Identity();
  ExpectMatrix(sq, 2, 2, {1, 0, 0, 1});
}

// "exchange" has a zero in the leading place and "small leading" has 1e-7, so both need a row
// exchange. A lone 0.000001 counts as singular, although the smaller 1e-7 passes when a larger
// pivot stands below it.
TEST(Matrix, InverseWithPivoting) {
  struct Case {
    const char *name;
    TMatrix m;
    bool ok;
    std::vector<double> inverse;
  } cases[] = {
      {"identity", Make(2, 2, {1, 0, 0, 1}), true, {1, 0, 0, 1}},
      {"diagonal", Make(2, 2, {2, 0, 0, 4}), true, {0.5, 0, 0, 0.25}},
      {"exchange", Make(2, 2, {0, 1, 1, 0}), true, {0, 1, 1, 0}},
      {"small leading", Make(2, 2, {1e-7, 1, 1, 1}), true, {-1.0000001, 1.0000001, 1.0000001,
                                                            -1.0000001e-7}},
      {"tiny", Make(1, 1, {0.000001}), false, {0.000001}},
      {"singular", Make(2, 2, {1, 2, 2, 4}), false, {1, 2, 2, 4}},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The inversion works in place, so it gets a copy and c.m stays as the input for IsSingular
    // below.
    TMatrix m = c.m;
    EXPECT_EQ(m.Inverse(), c.ok);
    EXPECT_EQ(m.IsEmpty(), false);
    ExpectMatrix(m, c.m.GetRows(), c.m.GetCols(), c.inverse, 1e-6);
    EXPECT_EQ(c.m.IsSingular(), !c.ok);
  }
  TMatrix empty;
  EXPECT_FALSE(empty.Inverse());
}

TEST(Matrix, PartFrameTurnedNinetyDegreesInverts) {
  // The cosine of a quarter turn is almost 0 and stands in the leading place, so dividing by it
  // without a row exchange would ruin the result.
  const TMatrix m = RotateZMatrix(1.5707964f) * TranslateMatrix(250, 180, 0);
  TMatrix inv = m;
  ASSERT_TRUE(inv.Inverse());
  TMatrix id(4, 4);
  id.Identity();
  const TMatrix prod = m * inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod[r][c], id[r][c], 1e-9);
}

// The result takes the transposed shape. For the tall matrix, result times original is the 2 x 2
// identity; for the wide one, original times result is.
TEST(Matrix, PseudoInverses) {
  TMatrix tall = Make(3, 2, {1, 0, 0, 1, 0, 0});
  ASSERT_TRUE(tall.Inverse());
  ExpectMatrix(tall, 2, 3, {1, 0, 0, 0, 1, 0});
  TMatrix wide = Make(2, 3, {1, 0, 0, 0, 2, 0});
  ASSERT_TRUE(wide.Inverse());
  ExpectMatrix(wide, 3, 2, {1, 0, 0, 0.5, 0, 0});
}

TEST(Matrix, InvShowsTheErrorAndReturnsTheCopy) {
  // The host must exist before Inv is called, since it collects the message.
  TRecorderHost host;
  const TMatrix m = Make(2, 2, {1, 2, 2, 4});
  ExpectMatrix(m.Inv(), 2, 2, {1, 2, 2, 4});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Matrix Inverse Error !! ");
  // A number over a matrix is the number times the inverse, 6 * 0.5 = 3; the count below stays at
  // 1 because this inversion succeeds.
  ExpectMatrix(6.0 / Make(1, 1, {2}), 1, 1, {3});
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST(Matrix, CopiesAndSelfAssignment) {
  TMatrix empty;
  TMatrix copy(empty);
  EXPECT_TRUE(copy.IsEmpty());
  TMatrix m = Make(2, 2, {1, 2, 3, 4});
  TMatrix &ref = m;
  // Source and target are the same object here, and the elements must survive.
  m = ref;
  ExpectMatrix(m, 2, 2, {1, 2, 3, 4});
  TMatrix other = m;
  other[0][0] = 9;
  EXPECT_EQ(m[0][0], 1);
}

TEST(Matrix, BinaryFormIsByteExactAndRoundTrips) {
  const TMatrix m = Make(2, 2, {1, -2.5, 3e-300, 4});
  std::stringstream ss;
  ASSERT_TRUE(m.WriteBin(ss));
  const std::string bytes = ss.str();
  // Two 4-byte sizes and four 8-byte doubles: 8 + 32 = 40.
  ASSERT_EQ(bytes.size(), 40u);
  // The length is given because the text contains zero bytes; the low byte of each size comes
  // first.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x02\0\0\0\x02\0\0\0", 8));
  double first;
  std::memcpy(&first, bytes.data() + 8, 8);
  EXPECT_EQ(first, 1.0);
  TMatrix back;
  ASSERT_TRUE(back.ReadBin(ss));
  ExpectMatrix(back, 2, 2, {1, -2.5, 3e-300, 4}, 0);
}

TEST(Matrix, DamagedBinaryFormFails) {
  std::stringstream ok;
  Make(2, 2, {1, 2, 3, 4}).WriteBin(ok);
  const std::string good = ok.str();
  // 100000 * 100000 is 10^10, beyond a 32-bit int, so that case also catches a product of the
  // sizes that wraps round.
  const std::string cases[] = {
      good.substr(0, 39),                       // one byte short
      good.substr(0, 6),                        // sizes cut
      SizesBin(-1, 2) + std::string(16, '\0'),     // negative
      SizesBin(0, 0),                              // zero
      SizesBin(100000, 100000) + std::string(64, '\0'),  // more than the stream holds
  };
  for (const std::string &bytes : cases) {
    std::stringstream ss(bytes);
    // It starts with an element, so being empty afterwards shows that the failed read cleared it.
    TMatrix m = Make(1, 1, {5});
    EXPECT_FALSE(m.ReadBin(ss)) << bytes.size();
    EXPECT_TRUE(m.IsEmpty());
  }
}

TEST(Matrix, TextFormKeepsEveryDigit) {
  TMatrix id(2, 2);
  id.Identity();
  std::ostringstream out;
  out << id;
  // Sizes stand on the first line, then one line per row, each ended by CR LF.
  EXPECT_EQ(out.str(), "2 2\r\n1 0\r\n0 1\r\n");

  // The stream's default of 6 digits would turn 1000.0035 into 1000, so reading back with
  // tolerance 0 proves that more are written.
  const TMatrix m = Make(1, 3, {1000.0035, 0.1, -1234567.891});
  std::stringstream ss;
  ss << m;
  TMatrix back;
  ss >> back;
  ASSERT_TRUE(ss);
  ExpectMatrix(back, 1, 3, {1000.0035, 0.1, -1234567.891}, 0);

  // Files of the earlier program: 6 significant digits and LF or CR LF.
  std::istringstream old("2 2\n1.23457e+06 1e-05\r\n0.1   -7\n");
  TMatrix o;
  old >> o;
  ASSERT_TRUE(old);
  ExpectMatrix(o, 2, 2, {1.23457e+06, 1e-05, 0.1, -7}, 0);
}

TEST(Matrix, DamagedTextFormFails) {
  // In turn: nothing, one size, a missing element, a negative size, a zero size, a word that is no
  // number, and sizes whose product does not fit an int.
  const char *cases[] = {"", "2", "2 2\n1 2 3", "-1 2\n1 2", "0 3\n", "2 2\n1 x 3 4",
                         "99999999 99999999\n1"};
  for (const char *text : cases) {
    std::istringstream in(text);
    TMatrix m = Make(1, 1, {5});
    in >> m;
    EXPECT_TRUE(in.fail()) << text;
    EXPECT_TRUE(m.IsEmpty()) << text;
  }
}

// Counts that the input does not hold fail before anything is reserved for
// them, whether the stream knows its length or has just run out.
TEST(Matrix, ShortInputsClaimingLargeSizesFailWithoutReserving) {
  // 4096 * 4096 and 1 * 16777216 are both 16777216 elements, 128 MiB as doubles, against the 1 MiB
  // allowed below.
  const std::string binary[] = {
      SizesBin(4096, 4096),                      // nothing left after the sizes
      SizesBin(4096, 4096) + std::string(1, 'x'),
      SizesBin(1, 16 * 1024 * 1024) + std::string(13, '\0'),
  };
  for (const std::string &bytes : binary) {
    std::stringstream ss(bytes);
    TMatrix m;
    // Made after the stream, so that the stream's own copy of the input comes before the watch.
    TAllocWatch watch;
    EXPECT_FALSE(m.ReadBin(ss)) << bytes.size();
    EXPECT_LT(watch.Total(), 1024u * 1024) << bytes.size();
  }
  // Two of these hold some elements, so finding a first number is not enough reason to reserve the
  // full count.
  const char *texts[] = {"4096 4096", "4096 4096\n1 2 3", "1 16777216\n0.5"};
  for (const char *text : texts) {
    std::istringstream in(text);
    TMatrix m;
    TAllocWatch watch;
    in >> m;
    EXPECT_TRUE(in.fail()) << text;
    EXPECT_LT(watch.Total(), 1024u * 1024) << text;
  }
}
