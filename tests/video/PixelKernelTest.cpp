// The pixel operations on random pictures of widths around and past the
// vector sizes, against the pixel-by-pixel rule of each.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <hwy/targets.h>

#include "video/Bmp24.h"
#include "video/Img.h"

namespace {

// The widths sit just below, at and just above 16, then past 32, 64 and 128, so a row may be
// shorter than one vector, fill it exactly, or leave a remainder of various sizes for the tail
// code.
const int kWidths[] = {1, 3, 15, 16, 17, 31, 33, 63, 65, 97, 130, 301};

TImg RandomGrey(int w, int h, std::mt19937 &rng) {
  TImg img(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Rows()[y][x] = static_cast<unsigned char>(rng());
  return img;
}

// The three draws are arguments of one constructor call, and C++ leaves their order open. Which
// channel gets which number may therefore differ between compilers, so a test can compare pictures
// made in the same program but must not expect fixed colours.
TBmp24 RandomColour(int w, int h, std::mt19937 &rng) {
  TBmp24 pic(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic.Rows()[y][x] = TRGBPixel(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                   static_cast<std::uint8_t>(rng()));
  return pic;
}

// Mostly dim pixels (channels below 128) with a bright one now and then, so
// runs of dim pixels and runs with bright ones both occur.
TBmp24 DimColour(int w, int h, std::mt19937 &rng) {
  TBmp24 pic = RandomColour(w, h, rng);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TRGBPixel &p = pic.Rows()[y][x];
      // Pixels whose running index is a multiple of 97 keep their full range and the others are
      // halved to 0 .. 127. At width 130 the kept ones are x = 97 in row 0, x = 64 in row 1 (130 +
      // 64 = 194) and x = 31 in row 2 (260 + 31 = 291), so they fall at different places within a
      // vector.
      if ((y * w + x) % 97 != 0) p = TRGBPixel(p.red / 2, p.green / 2, p.blue / 2);
    }
  return pic;
}

// Runs op on a copy of each random picture and checks every pixel by rule.
template <class Pic, class Op, class Rule>
void CheckEach(Pic (*make)(int, int, std::mt19937 &), Op op, Rule rule) {
  // The fixed seed gives the same pictures on each call, so a failure can be repeated. An ASSERT
  // that fails here returns from this helper only; the calling test goes on with its next
  // operation.
  std::mt19937 rng(21);
  for (int w : kWidths) {
    const Pic src = make(w, 3, rng);
    // The operations work in place, so the rule needs the untouched source beside the result.
    Pic out = src;
    op(out);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) ASSERT_TRUE(out.Rows()[y][x] == rule(src.Rows()[y][x])) << "width " << w << " x " << x;
  }
}

}  // namespace

TEST(PixelKernels, GreyOperationsFollowTheirRule) {
  // Levels outside a byte are deliberate. At -3 and 0 no pixel is below the level, at 256 and 400
  // every pixel is, and a level cut down to a byte would turn 256 into 0 and reverse the result.
  for (int level : {-3, 0, 1, 128, 255, 256, 400}) {
    CheckEach(RandomGrey, [&](TImg &p) { p.Threshold(level, TRGBPixel(9, 9, 9), TRGBPixel(200, 200, 200)); },
              [&](unsigned char v) { return v < level ? 9 : 200; });
    CheckEach(RandomGrey, [&](TImg &p) { p.Binarize(level); }, [&](unsigned char v) { return v < level ? 0 : 255; });
  }
  CheckEach(RandomGrey, [](TImg &p) { p.Invert(); }, [](unsigned char v) { return 255 - v; });
  // The value is truncated after the clamp: 101 gives 131.3 - 20 = 111.3 and so 111, 10 gives -7
  // and so 0, 212 gives 255.6 and so 255.
  CheckEach(RandomGrey, [](TImg &p) { p.GainOffset(1.3, -20); }, [](unsigned char v) {
    const double d = v * 1.3 - 20;
    return d > 255 ? 255 : d < 0 ? 0 : static_cast<int>(d);
  });
}

TEST(PixelKernels, AverageTruncates) {
  std::mt19937 rng(5);
  for (int w : kWidths) {
    const TImg a = RandomGrey(w, 2, rng), b = RandomGrey(w, 2, rng);
    // The sum needs more than a byte: 255 and 254 add up to 509 and must give 254. A rounding
    // average would give 255.
    const TImg m = TImg::Average(a, b);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(m.Rows()[y][x], (a.Rows()[y][x] + b.Rows()[y][x]) / 2) << w;
  }
}

TEST(PixelKernels, ColourOperationsFollowTheirRule) {
  const TRGBPixel lo(1, 2, 3), hi(250, 251, 252);
  // The mean is truncated before the comparison. At level 85 a channel sum of 254 gives 84 and
  // becomes lo, while 255 gives 85 and becomes hi.
  for (int level : {0, 1, 85, 255, 256})
    CheckEach(RandomColour, [&](TBmp24 &p) { p.Threshold(level, lo, hi); },
              [&](const TRGBPixel &c) { return (c.red + c.green + c.blue) / 3 < level ? lo : hi; });
  CheckEach(RandomColour, [](TBmp24 &p) { p.Invert(); }, [](const TRGBPixel &c) {
    return TRGBPixel(static_cast<std::uint8_t>(255 - c.red), static_cast<std::uint8_t>(255 - c.green),
                     static_cast<std::uint8_t>(255 - c.blue));
  });
}

// Gain and offset on colour: one factor for the pixel, f0 = |gain| held to
// (255 - base) / c for each channel c > 0, each channel base + c s f toward
// zero within 0 .. 255 (s the gain's sign, base offset or 255 - offset).
TEST(PixelKernels, ColourGainOffsetFollowsThePixelRule) {
  // Gain 0 takes the negative branch: offset 100 makes the base 155, and each channel becomes 155.
  // Offset 300 makes the limit itself negative: for (10, 20, 0) the factor falls to -45 / 10 =
  // -4.5, which gives 255, 210 and, after the clamp, 255.
  const struct {
    double gain;
    int offset;
  } cases[] = {{1.2, -10}, {2.5, 30}, {0.5, 0}, {-1.0, 255}, {-1.7, 40}, {0.0, 100}, {1.0, 255}, {3.0, 300}, {1.1, -400}};
  for (const auto &c : cases) {
    const double s = c.gain > 0 ? 1.0 : -1.0, f0 = std::fabs(c.gain), base = c.gain > 0 ? c.offset : 255 - c.offset;
    const auto rule = [&](const TRGBPixel &p) {
      // The factor starts at the full gain and only shrinks, so the channel with the tightest
      // limit decides for all three. Zero channels are passed over because they would divide by
      // zero.
      double f = f0;
      for (int v : {p.red, p.green, p.blue})
        if (v > 0 && f > (255 - base) / v) f = (255 - base) / v;
      auto ch = [&](int v) {
        const int t = static_cast<int>(base + v * s * f);
        return static_cast<std::uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
      };
      return TRGBPixel(ch(p.red), ch(p.green), ch(p.blue));
    };
    // With gain 1.2 and offset -10 a halved channel reaches at most 127 * 1.2 - 10 = 142, so dim
    // pixels need no limit, while a channel above 220 does. The two makers cover pictures with
    // many limited pixels and pictures with few.
    for (auto make : {RandomColour, DimColour})
      CheckEach(make, [&](TBmp24 &p) { p.GainOffset(c.gain, c.offset); }, rule);
  }
}

TEST(PixelKernels, GreyAndColourConversions) {
  std::mt19937 rng(8);
  for (int w : kWidths) {
    const TBmp24 c = RandomColour(w, 2, rng);
    const TImg g = c.ToImg();
    TBmp24 back;
    back.FromImg(g);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < w; ++x) {
        const TRGBPixel p = c.Rows()[y][x];
        ASSERT_EQ(g.Rows()[y][x], (p.red + p.green + p.blue) / 3) << w;
        ASSERT_TRUE(back.Rows()[y][x] == TRGBPixel::FromGray(g.Rows()[y][x])) << w;
      }
  }
}

// Every instruction set the kernels are built for gives the same pixels.
TEST(PixelKernels, EveryInstructionSetGivesTheSamePixels) {
  // Each call seeds its own generator and draws the pictures in the same order, so two calls can
  // differ only through the kernels.
  auto run = [] {
    std::mt19937 rng(31);
    std::vector<std::uint8_t> out;
    auto keep = [&](const auto &pic) {
      for (int y = 0; y < pic.GetHeight(); ++y) {
        // Only width times bytes per pixel is copied from each row, so any bytes between rows stay
        // out of the comparison.
        const auto *row = reinterpret_cast<const std::uint8_t *>(pic.Rows()[y]);
        out.insert(out.end(), row, row + pic.GetWidth() * (pic.GetBitsPerPixel() / 8));
      }
    };
    const TImg g = RandomGrey(131, 9, rng), g2 = RandomGrey(131, 9, rng);
    const TBmp24 c = RandomColour(131, 9, rng), dim = DimColour(300, 3, rng);
    TImg a = g;
    // Each operation starts again from a fresh copy of its source, so a difference in one does not
    // carry over into the next.
    a.Threshold(77, kBlackPixel, kWhitePixel), keep(a);
    a = g, a.Invert(), keep(a);
    a = g, a.GainOffset(1.3, -20), keep(a);
    a = g, a.Dilate(1), keep(a);
    a = g, a.Erode(2), keep(a);
    keep(TImg::Average(g, g2));
    keep(c.ToImg());
    TBmp24 b;
    b.FromImg(g), keep(b);
    b = c, b.Threshold(120, kBlackPixel, kWhitePixel), keep(b);
    b = c, b.Dilate(1), keep(b);
    b = c, b.Erode(3), keep(b);
    b = dim, b.GainOffset(1.2, -10), keep(b);
    return out;
  };
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  ASSERT_FALSE(targets.empty());
  // Dispatch is held to one instruction set at a time, and the first one supplies the reference.
  // The loop runs that one again too, which also shows that run repeats itself.
  hwy::SetSupportedTargetsForTest(targets.front());
  const std::vector<std::uint8_t> first = run();
  for (std::int64_t t : targets) {
    hwy::SetSupportedTargetsForTest(t);
    EXPECT_EQ(run(), first) << hwy::TargetName(t);
  }
  // Zero lifts the restriction, so tests that run later in this process choose their instruction
  // set normally again.
  hwy::SetSupportedTargetsForTest(0);
}
