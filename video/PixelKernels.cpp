// Compiled once per instruction set by Highway's foreach_target; the entry
// points at the end pick the best one the machine runs.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further instruction set, so it must name this
// very file, and the code up to HWY_AFTER_NAMESPACE is compiled several times, each in its own
// HWY_NAMESPACE.
#define HWY_TARGET_INCLUDE "video/PixelKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "video/PixelKernels.h"

// Lets the compiler use the current target's instructions in the functions that follow. Lambdas do
// not reliably inherit this, which is why each body below carries HWY_ATTR.
HWY_BEFORE_NAMESPACE();
namespace pixk {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D8 = hn::ScalableTag<std::uint8_t>;
using V8 = hn::Vec<D8>;

// The float rule the gain kernel follows: product, then sum (never fused),
// truncated toward zero and held to 0..255.
inline std::uint8_t GainScalar(std::uint8_t v, float gain, float offset) {
  // The limits are tested before the cast, so only values that fit are converted to int. With gain
  // 1.5 and offset 10, 200 gives 310 and is held to 255; with gain 0.5 and offset 0, 101 gives
  // 50.5 and becomes 50.
  const float f = static_cast<float>(v) * gain + offset;
  return static_cast<std::uint8_t>(f >= 255.0f ? 255 : f <= 0.0f ? 0 : static_cast<int>(f));
}

// The bytes are added as int, so the sum cannot wrap; three times 255 gives 765 and so 255 again.
inline std::uint8_t ScalarBright(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return static_cast<std::uint8_t>((b + g + r) / 3);
}

// (b + g + r) / 3 for sums up to 765: (s * 21846) >> 16 is exact there.
#if HWY_TARGET == HWY_SCALAR
HWY_INLINE V8 Bright(D8 d, V8 b, V8 g, V8 r) {
  // The scalar target has one lane and no half vectors, so the sum is widened in one piece.
  const hn::Rebind<std::uint16_t, D8> dw;
  const hn::Rebind<std::int16_t, D8> di;
  const auto s = hn::Add(hn::Add(hn::PromoteTo(dw, b), hn::PromoteTo(dw, g)), hn::PromoteTo(dw, r));
  return hn::DemoteTo(d, hn::BitCast(di, hn::MulHigh(s, hn::Set(dw, 21846))));
}
#else
// Widens each half of the vectors to 16 bits, where the sum fits, and takes the upper 16 bits of
// the product. For a sum of 764 the product is 16690344, and divided by 65536 that gives 254, the
// same as 764 / 3 in ScalarBright. The two must agree, since kernels use ScalarBright where no
// full vector is left.
HWY_INLINE V8 Bright(D8 d, V8 b, V8 g, V8 r) {
  const hn::Half<D8> dh;
  const hn::Rebind<std::uint16_t, decltype(dh)> dw;
  // DemoteTo narrows from signed lanes here; the values are at most 255, so the change of type
  // leaves them as they are.
  const hn::Rebind<std::int16_t, decltype(dh)> di;
  const auto third = hn::Set(dw, 21846);
  auto lo = hn::Add(hn::Add(hn::PromoteTo(dw, hn::LowerHalf(dh, b)), hn::PromoteTo(dw, hn::LowerHalf(dh, g))),
                    hn::PromoteTo(dw, hn::LowerHalf(dh, r)));
  auto hi = hn::Add(hn::Add(hn::PromoteTo(dw, hn::UpperHalf(dh, b)), hn::PromoteTo(dw, hn::UpperHalf(dh, g))),
                    hn::PromoteTo(dw, hn::UpperHalf(dh, r)));
  lo = hn::MulHigh(lo, third);
  hi = hn::MulHigh(hi, third);
  // Combine takes the upper half first.
  return hn::Combine(d, hn::DemoteTo(dh, hn::BitCast(di, hi)), hn::DemoteTo(dh, hn::BitCast(di, lo)));
}
#endif

// Runs body at 0, N, 2N, ... and once more at n - N for the rest (n >= N),
// for kernels whose output does not overlap their input.
template <class Body>
HWY_INLINE void Sweep(std::size_t n, std::size_t N, const Body &body) {
  // With n = 70 and N = 32 the body runs at 0, 32 and 38, so items 38 to 63 are done twice with
  // the same result. A kernel that works in place, such as InvertBytesT, cannot use this: the
  // second run would read bytes already changed. For n below N, n - N would wrap, so callers take
  // a scalar loop instead.
  std::size_t i = 0;
  for (; i + N <= n; i += N) body(i);
  if (i < n) body(n - N);
}

void ThresholdBytesT(std::uint8_t *HWY_RESTRICT p, std::size_t n, int level, std::uint8_t lo,
                     std::uint8_t hi) {
  // A level outside 1..255 does not fit the byte compare (256 would become 0), and its answer is
  // the same for every byte: none is below a level of 0 or less, all are below one above 255.
  if (level <= 0 || level > 255) {
    const std::uint8_t v = level <= 0 ? hi : lo;
    for (std::size_t i = 0; i < n; ++i) p[i] = v;
    return;
  }
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto vl = hn::Set(d, static_cast<std::uint8_t>(level));
  const auto vlo = hn::Set(d, lo), vhi = hn::Set(d, hi);
  std::size_t i = 0;
  for (; i + N <= n; i += N) hn::StoreU(hn::IfThenElse(hn::Lt(hn::LoadU(d, p + i), vl), vlo, vhi), d, p + i);
  for (; i < n; ++i) p[i] = p[i] < level ? lo : hi;
}

void ThresholdBgrT(std::uint8_t *HWY_RESTRICT p, std::size_t n, int level, const std::uint8_t *lo,
                   const std::uint8_t *hi) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  std::size_t i = 0;
  // For other levels i stays 0 and the scalar loop below does the whole row, comparing as int,
  // which is right for any level.
  if (level > 0 && level <= 255) {
    const auto vl = hn::Set(d, static_cast<std::uint8_t>(level));
    const auto lb = hn::Set(d, lo[0]), lg = hn::Set(d, lo[1]), lr = hn::Set(d, lo[2]);
    const auto hb = hn::Set(d, hi[0]), hg = hn::Set(d, hi[1]), hr = hn::Set(d, hi[2]);
    for (; i + N <= n; i += N) {
      V8 b, g, r;
      hn::LoadInterleaved3(d, p + 3 * i, b, g, r);
      const auto m = hn::Lt(Bright(d, b, g, r), vl);
      hn::StoreInterleaved3(hn::IfThenElse(m, lb, hb), hn::IfThenElse(m, lg, hg), hn::IfThenElse(m, lr, hr), d,
                            p + 3 * i);
    }
  }
  // Counts pixels, not bytes; the row holds 3 * n bytes.
  for (; i < n; ++i) {
    std::uint8_t *q = p + 3 * i;
    const std::uint8_t *v = ScalarBright(q[0], q[1], q[2]) < level ? lo : hi;
    q[0] = v[0], q[1] = v[1], q[2] = v[2];
  }
}

void InvertBytesT(std::uint8_t *HWY_RESTRICT p, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto ff = hn::Set(d, 255);
  std::size_t i = 0;
  // 255 - v never goes below 0, so the byte subtraction cannot wrap.
  for (; i + N <= n; i += N) hn::StoreU(hn::Sub(ff, hn::LoadU(d, p + i)), d, p + i);
  for (; i < n; ++i) p[i] = static_cast<std::uint8_t>(255 - p[i]);
}

void LookupBytesT(std::uint8_t *HWY_RESTRICT p, std::size_t n, const std::uint8_t *HWY_RESTRICT t) {
  std::size_t i = 0;
  // Eight bytes are read and written as one word. Each result goes back to the bit position its
  // source came from, so the outcome does not depend on the byte order of the machine.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    __builtin_memcpy(&w, p + i, 8);
    std::uint64_t o = 0;
    for (int s = 0; s < 64; s += 8) o |= static_cast<std::uint64_t>(t[(w >> s) & 0xFF]) << s;
    __builtin_memcpy(p + i, &o, 8);
  }
  for (; i < n; ++i) p[i] = t[p[i]];
}

void GainBytesT(std::uint8_t *HWY_RESTRICT p, std::size_t n, float gain, float offset) {
  const hn::ScalableTag<std::int32_t> di;
  const hn::Rebind<float, decltype(di)> df;
  const hn::Rebind<std::uint8_t, decltype(di)> d8;
  // The number of 32-bit lanes, as each byte is widened to an int and then a float; a step
  // therefore reads and writes only N bytes.
  const std::size_t N = hn::Lanes(di);
  const auto g = hn::Set(df, gain), o = hn::Set(df, offset);
  std::size_t i = 0;
  for (; i + N <= n; i += N) {
    // Multiply and add stay separate on purpose. A fused multiply-add rounds once instead of twice
    // and could differ from GainScalar, which is what GainIsFloat compared with the table.
    const auto f = hn::Add(hn::Mul(hn::ConvertTo(df, hn::PromoteTo(di, hn::LoadU(d8, p + i))), g), o);
    // ConvertTo drops the fraction and DemoteTo saturates, which matches GainScalar: 310.0 becomes
    // 255, and -3.7 becomes -3 and then 0.
    hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, f)), d8, p + i);
  }
  for (; i < n; ++i) p[i] = GainScalar(p[i], gain, offset);
}

// Runs of 64 pixels whose bytes are all below held through the float rule
// of GainBytesT, others through slow.
void GainBgrT(std::uint8_t *HWY_RESTRICT p, std::size_t pixels, float gain, float offset, int held,
              void (*slow)(void *, std::uint8_t *, std::size_t), void *ctx) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  // held >= 1 (a channel of 0 never holds the factor).
  const auto top = hn::Set(d, static_cast<std::uint8_t>(held > 255 ? 255 : held - 1));
  // The choice between the two ways is made per run, so one bright pixel sends at most 64 pixels
  // through slow. 150 pixels make runs of 64, 64 and 22.
  constexpr std::size_t kRun = 64;
  for (std::size_t at = 0; at < pixels; at += kRun) {
    const std::size_t count = pixels - at < kRun ? pixels - at : kRun;
    std::uint8_t *q = p + 3 * at;
    const std::size_t bytes = 3 * count;
    // With held above 255 every byte is below it, so the run need not be searched.
    bool fast = held > 255;
    if (!fast) {
      std::size_t i = 0;
      auto most = hn::Zero(d);
      // Gathers the largest byte of each lane over the full vectors; the bytes left over are
      // checked one by one below.
      for (; i + N <= bytes; i += N) most = hn::Max(most, hn::LoadU(d, q + i));
      // Above top means held or more. With held = 200, top is 199, and a single byte of 200 makes
      // the whole run slow.
      fast = hn::AllFalse(d, hn::Gt(most, top));
      for (; fast && i < bytes; ++i) fast = q[i] < held;
    }
    if (fast)
      GainBytesT(q, bytes, gain, offset);
    else
      slow(ctx, q, count);
  }
}

void AverageBytesT(const std::uint8_t *HWY_RESTRICT a, const std::uint8_t *HWY_RESTRICT b,
                   std::uint8_t *HWY_RESTRICT out, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto one = hn::Set(d, 1);
  // The rounded-up mean less one where the sum is odd.
  const auto body = [&](std::size_t i) HWY_ATTR {
    const auto va = hn::LoadU(d, a + i), vb = hn::LoadU(d, b + i);
    // AverageRound gives (a + b + 1) / 2, and the lowest bit of a ^ b tells whether the sum is
    // odd. For 3 and 4 that is 4 - 1 = 3, for 3 and 5 it is 4 - 0 = 4, the same as the truncating
    // division in the scalar loop.
    hn::StoreU(hn::Sub(hn::AverageRound(va, vb), hn::And(hn::Xor(va, vb), one)), d, out + i);
  };
  if (n >= N) return Sweep(n, N, body);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((a[i] + b[i]) / 2);
}

void GreyToBgrT(const std::uint8_t *HWY_RESTRICT s, std::uint8_t *HWY_RESTRICT p, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  // i counts pixels, so the grey side advances by i and the colour side by 3 * i.
  const auto body = [&](std::size_t i) HWY_ATTR {
    const auto v = hn::LoadU(d, s + i);
    hn::StoreInterleaved3(v, v, v, d, p + 3 * i);
  };
  if (n >= N) return Sweep(n, N, body);
  for (std::size_t i = 0; i < n; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = s[i];
}

void BgrToGreyT(const std::uint8_t *HWY_RESTRICT p, std::uint8_t *HWY_RESTRICT out, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto body = [&](std::size_t i) HWY_ATTR {
    V8 b, g, r;
    hn::LoadInterleaved3(d, p + 3 * i, b, g, r);
    hn::StoreU(Bright(d, b, g, r), d, out + i);
  };
  if (n >= N) return Sweep(n, N, body);
  for (std::size_t i = 0; i < n; ++i) out[i] = ScalarBright(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
}

// Splits the pixels into one plane per channel and adds the brightness as plane y, by which
// PickOfRowsK and PickAlongRowK choose their pixels. Each plane needs room for n bytes.
void BgrToPlanesT(const std::uint8_t *HWY_RESTRICT p, const TPlanes &o, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto body = [&](std::size_t i) HWY_ATTR {
    V8 b, g, r;
    hn::LoadInterleaved3(d, p + 3 * i, b, g, r);
    hn::StoreU(b, d, o.b + i);
    hn::StoreU(g, d, o.g + i);
    hn::StoreU(r, d, o.r + i);
    hn::StoreU(Bright(d, b, g, r), d, o.y + i);
  };
  if (n >= N) return Sweep(n, N, body);
  for (std::size_t i = 0; i < n; ++i) {
    o.b[i] = p[3 * i], o.g[i] = p[3 * i + 1], o.r[i] = p[3 * i + 2];
    o.y[i] = ScalarBright(o.b[i], o.g[i], o.r[i]);
  }
}

template <bool kMax>
HWY_INLINE V8 Best(V8 a, V8 b) {
  // Decided at compile time, so the inner loops carry no test of the direction.
  if constexpr (kMax)
    return hn::Max(a, b);
  else
    return hn::Min(a, b);
}

template <bool kMax>
void BestOfRowsK(const std::uint8_t *const *rows, int count, std::uint8_t *out, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto body = [&](std::size_t i) HWY_ATTR {
    // Row 0 is the first candidate, so count must be at least 1. Each column is judged by itself
    // across the rows.
    auto m = hn::LoadU(d, rows[0] + i);
    for (int j = 1; j < count; ++j) m = Best<kMax>(m, hn::LoadU(d, rows[j] + i));
    hn::StoreU(m, d, out + i);
  };
  if (n >= N) return Sweep(n, N, body);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t m = rows[0][i];
    for (int j = 1; j < count; ++j) m = kMax ? (rows[j][i] > m ? rows[j][i] : m) : (rows[j][i] < m ? rows[j][i] : m);
    out[i] = m;
  }
}

void BestOfRowsT(const std::uint8_t *const *rows, int count, std::uint8_t *out, std::size_t n, bool max) {
  if (max)
    BestOfRowsK<true>(rows, count, out, n);
  else
    BestOfRowsK<false>(rows, count, out, n);
}

template <bool kMax, int kK>
void BestAlongRowK(const std::uint8_t *HWY_RESTRICT s, const std::uint8_t *HWY_RESTRICT own,
                   std::uint8_t *HWY_RESTRICT out, std::size_t from, std::size_t to, int k) {
  // With the radius a constant the compiler can unroll the loops over j.
  if constexpr (kK > 0) k = kK;
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  const auto body = [&](std::size_t x) HWY_ATTR {
    // Sweep counts from 0, the row from from.
    x += from;
    auto m = hn::LoadU(d, own + x);
    // For k = 1 and x = 10 this takes own[10] and s[9] to s[11]. The source must therefore be
    // readable from from - k up to to - 1 + k; the caller deals with the margins of the row.
    for (int j = -k; j <= k; ++j) m = Best<kMax>(m, hn::LoadU(d, s + x + j));
    hn::StoreU(m, d, out + x);
  };
  // The difference is unsigned, so from must not be greater than to.
  if (to - from >= N) return Sweep(to - from, N, body);
  for (std::size_t x = from; x < to; ++x) {
    std::uint8_t m = own[x];
    for (int j = -k; j <= k; ++j) m = kMax ? (s[x + j] > m ? s[x + j] : m) : (s[x + j] < m ? s[x + j] : m);
    out[x] = m;
  }
}

void BestAlongRowT(const std::uint8_t *s, const std::uint8_t *own, std::uint8_t *out, std::size_t from,
                   std::size_t to, int k, bool max) {
  // Radius 1 gets a version of its own with the radius fixed; other radii share the general one.
  if (k == 1)
    max ? BestAlongRowK<true, 1>(s, own, out, from, to, k) : BestAlongRowK<false, 1>(s, own, out, from, to, k);
  else
    max ? BestAlongRowK<true, 0>(s, own, out, from, to, k) : BestAlongRowK<false, 0>(s, own, out, from, to, k);
}

template <bool kDilate>
HWY_INLINE bool ScalarBetter(std::uint8_t a, std::uint8_t held) {
  // Strict, so on equal brightness the candidate seen first stays. Take does the same, which keeps
  // the vector and scalar paths in agreement.
  return kDilate ? a > held : a < held;
}

// Holds the winner so far in (y, b, g, r); takes (cy, cb, cg, cr) where it
// is strictly better.
template <bool kDilate>
HWY_INLINE void Take(V8 &y, V8 &b, V8 &g, V8 &r, V8 cy, V8 cb, V8 cg, V8 cr) {
  // Only the brightness is compared, and the one mask moves all four planes. The result is thus a
  // whole pixel of the source, never a mix of channels from different pixels.
  const auto m = kDilate ? hn::Gt(cy, y) : hn::Lt(cy, y);
  y = hn::IfThenElse(m, cy, y);
  b = hn::IfThenElse(m, cb, b);
  g = hn::IfThenElse(m, cg, g);
  r = hn::IfThenElse(m, cr, r);
}

// kCount > 0: that many rows, known here (the loops unrolled); 0: count.
template <bool kDilate, int kCount>
void PickOfRowsK(const TPlanes *rows, int count, std::uint8_t *HWY_RESTRICT o, std::size_t n) {
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  if constexpr (kCount > 0) {
    // The row pointers held locally: the stores cannot move them.
    const std::uint8_t *ry[kCount], *rb[kCount], *rg[kCount], *rr[kCount];
    // Read once before the sweep; otherwise the compiler would have to assume that a byte stored
    // through o may change the pointers in rows, and load them again.
    for (int j = 0; j < kCount; ++j) ry[j] = rows[j].y, rb[j] = rows[j].b, rg[j] = rows[j].g, rr[j] = rows[j].r;
    const auto body = [&](std::size_t i) HWY_ATTR {
      auto y = hn::LoadU(d, ry[0] + i), b = hn::LoadU(d, rb[0] + i);
      auto g = hn::LoadU(d, rg[0] + i), r = hn::LoadU(d, rr[0] + i);
      for (int j = 1; j < kCount; ++j)
        Take<kDilate>(y, b, g, r, hn::LoadU(d, ry[j] + i), hn::LoadU(d, rb[j] + i), hn::LoadU(d, rg[j] + i),
                      hn::LoadU(d, rr[j] + i));
      // Only the colour is written; y served the comparison and is dropped.
      hn::StoreInterleaved3(b, g, r, d, o + 3 * i);
    };
    if (n >= N) return Sweep(n, N, body);
  } else {
    const auto body = [&](std::size_t i) HWY_ATTR {
      auto y = hn::LoadU(d, rows[0].y + i), b = hn::LoadU(d, rows[0].b + i);
      auto g = hn::LoadU(d, rows[0].g + i), r = hn::LoadU(d, rows[0].r + i);
      for (int j = 1; j < count; ++j)
        Take<kDilate>(y, b, g, r, hn::LoadU(d, rows[j].y + i), hn::LoadU(d, rows[j].b + i),
                      hn::LoadU(d, rows[j].g + i), hn::LoadU(d, rows[j].r + i));
      hn::StoreInterleaved3(b, g, r, d, o + 3 * i);
    };
    if (n >= N) return Sweep(n, N, body);
  }
  // w is the row of the winner so far. With dilate and brightness 90, 120, 120 row 1 wins, as row
  // 2 is not strictly brighter, so the order of the rows decides ties.
  for (std::size_t i = 0; i < n; ++i) {
    int w = 0;
    for (int j = 1; j < count; ++j)
      if (ScalarBetter<kDilate>(rows[j].y[i], rows[w].y[i])) w = j;
    o[3 * i] = rows[w].b[i], o[3 * i + 1] = rows[w].g[i], o[3 * i + 2] = rows[w].r[i];
  }
}

void PickOfRowsT(const TPlanes *rows, int count, std::uint8_t *o, std::size_t n, bool dilate) {
  // The pixel and three centre rows: the 3 x 3 filter.
  if (count == 4)
    dilate ? PickOfRowsK<true, 4>(rows, count, o, n) : PickOfRowsK<false, 4>(rows, count, o, n);
  else
    dilate ? PickOfRowsK<true, 0>(rows, count, o, n) : PickOfRowsK<false, 0>(rows, count, o, n);
}

// kK > 0: that radius, known here; 0: k.
template <bool kDilate, int kK>
void PickAlongRowK(const TPlanes &s, const TPlanes &o, std::size_t from, std::size_t to, int k) {
  if constexpr (kK > 0) k = kK;
  const D8 d;
  const std::size_t N = hn::Lanes(d);
  // The restrict promise means that the output planes must not overlap the source planes.
  const std::uint8_t *HWY_RESTRICT sy = s.y, *HWY_RESTRICT sb = s.b, *HWY_RESTRICT sg = s.g, *HWY_RESTRICT sr = s.r;
  std::uint8_t *HWY_RESTRICT oy = o.y, *HWY_RESTRICT ob = o.b, *HWY_RESTRICT og = o.g, *HWY_RESTRICT orr = o.r;
  const auto body = [&](std::size_t x) HWY_ATTR {
    x += from;
    // The leftmost pixel of the window is the first candidate, so it wins ties. As x starts at
    // from, from must be at least k, or this would wrap.
    const std::size_t a = x - k;
    auto y = hn::LoadU(d, sy + a), b = hn::LoadU(d, sb + a);
    auto g = hn::LoadU(d, sg + a), r = hn::LoadU(d, sr + a);
    // For k = 1 the candidates after x - 1 are x and x + 1; for k = 0 there are none and the pixel
    // is copied.
    for (int j = 1 - k; j <= k; ++j)
      Take<kDilate>(y, b, g, r, hn::LoadU(d, sy + x + j), hn::LoadU(d, sb + x + j), hn::LoadU(d, sg + x + j),
                    hn::LoadU(d, sr + x + j));
    // The brightness is kept along with the colour, so the result is a complete TPlanes that can
    // serve as a row for PickOfRows.
    hn::StoreU(y, d, oy + x);
    hn::StoreU(b, d, ob + x);
    hn::StoreU(g, d, og + x);
    hn::StoreU(r, d, orr + x);
  };
  if (to - from >= N) return Sweep(to - from, N, body);
  for (std::size_t x = from; x < to; ++x) {
    std::size_t w = x - k;
    for (std::size_t c = w + 1; c <= x + k; ++c)
      if (ScalarBetter<kDilate>(sy[c], sy[w])) w = c;
    oy[x] = sy[w], ob[x] = sb[w], og[x] = sg[w], orr[x] = sr[w];
  }
}

void PickAlongRowT(const TPlanes &s, const TPlanes &o, std::size_t from, std::size_t to, int k, bool dilate) {
  if (k == 1)
    dilate ? PickAlongRowK<true, 1>(s, o, from, to, k) : PickAlongRowK<false, 1>(s, o, from, to, k);
  else
    dilate ? PickAlongRowK<true, 0>(s, o, from, to, k) : PickAlongRowK<false, 0>(s, o, from, to, k);
}

}  // namespace HWY_NAMESPACE
}  // namespace pixk
// Ends the target's compile settings, so the code below is built for the baseline machine.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixk {

// Makes a table with the kernel's address for each compiled target. It needs the name of a plain
// function, which is why the templates above are reached through wrappers such as BestOfRowsT.
// This part is compiled in one pass only, or the entry points would be defined repeatedly.
HWY_EXPORT(ThresholdBytesT);
HWY_EXPORT(ThresholdBgrT);
HWY_EXPORT(InvertBytesT);
HWY_EXPORT(LookupBytesT);
HWY_EXPORT(AverageBytesT);
HWY_EXPORT(GainBytesT);
HWY_EXPORT(GainBgrT);
HWY_EXPORT(GreyToBgrT);
HWY_EXPORT(BgrToGreyT);
HWY_EXPORT(BgrToPlanesT);
HWY_EXPORT(BestOfRowsT);
HWY_EXPORT(BestAlongRowT);
HWY_EXPORT(PickOfRowsT);
HWY_EXPORT(PickAlongRowT);

void ThresholdBytes(std::uint8_t *p, std::size_t n, int level, std::uint8_t lo, std::uint8_t hi) {
  // Calls the version for the best instruction set the running machine supports, as do the other
  // entry points.
  HWY_DYNAMIC_DISPATCH(ThresholdBytesT)(p, n, level, lo, hi);
}
void ThresholdBgr(std::uint8_t *bgr, std::size_t n, int level, const std::uint8_t lo[3],
                  const std::uint8_t hi[3]) {
  HWY_DYNAMIC_DISPATCH(ThresholdBgrT)(bgr, n, level, lo, hi);
}
void InvertBytes(std::uint8_t *p, std::size_t n) { HWY_DYNAMIC_DISPATCH(InvertBytesT)(p, n); }
void LookupBytes(std::uint8_t *p, std::size_t n, const std::uint8_t table[256]) {
  HWY_DYNAMIC_DISPATCH(LookupBytesT)(p, n, table);
}
namespace {

// The float rule gives table for every value.
bool GainIsFloat(double gain, double offset, const std::uint8_t table[256], float &g, float &o) {
  // Written as negated range tests so that NaN is refused too. The bounds also keep 255 * gain +
  // offset finite in float.
  if (!(gain > -1e30 && gain < 1e30) || !(offset > -1e30 && offset < 1e30)) return false;
  g = static_cast<float>(gain), o = static_cast<float>(offset);
  // Trying all 256 byte values proves that the float rule and the table agree, including any
  // rounding from narrowing gain and offset to float.
  for (int v = 0; v < 256; ++v)
    if (HWY_NAMESPACE::GainScalar(static_cast<std::uint8_t>(v), g, o) != table[v]) return false;
  return true;
}

}  // namespace

// False means that p is untouched and the caller must apply the table itself; true means that the
// bytes are what the table would have given.
bool GainBytes(std::uint8_t *p, std::size_t n, double gain, int offset, const std::uint8_t table[256]) {
  float g, o;
  if (!GainIsFloat(gain, offset, table, g, o)) return false;
  HWY_DYNAMIC_DISPATCH(GainBytesT)(p, n, g, o);
  return true;
}
// As GainBytes, but slow handles each run that has a byte of held or more. It receives ctx, the
// first byte of the run and a number of pixels, not bytes.
bool GainBgr(std::uint8_t *bgr, std::size_t pixels, double gain, double offset, const std::uint8_t table[256],
             int held, void (*slow)(void *, std::uint8_t *, std::size_t), void *ctx) {
  float g, o;
  if (!GainIsFloat(gain, offset, table, g, o)) return false;
  HWY_DYNAMIC_DISPATCH(GainBgrT)(bgr, pixels, g, o, held, slow, ctx);
  return true;
}
void AverageBytes(const std::uint8_t *a, const std::uint8_t *b, std::uint8_t *out, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(AverageBytesT)(a, b, out, n);
}
void GreyToBgr(const std::uint8_t *grey, std::uint8_t *bgr, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(GreyToBgrT)(grey, bgr, n);
}
void BgrToGrey(const std::uint8_t *bgr, std::uint8_t *grey, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(BgrToGreyT)(bgr, grey, n);
}
void BgrToPlanes(const std::uint8_t *bgr, const TPlanes &out, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(BgrToPlanesT)(bgr, out, n);
}
void BestOfRows(const std::uint8_t *const *rows, int count, std::uint8_t *out, std::size_t n, bool max) {
  HWY_DYNAMIC_DISPATCH(BestOfRowsT)(rows, count, out, n, max);
}
// src must be readable k bytes beyond both ends of from..to; out is written only within that
// range.
void BestAlongRow(const std::uint8_t *src, const std::uint8_t *own, std::uint8_t *out, std::size_t from,
                  std::size_t to, int k, bool max) {
  HWY_DYNAMIC_DISPATCH(BestAlongRowT)(src, own, out, from, to, k, max);
}
// count must be at least 1, and an earlier row wins when the brightness is equal.
void PickOfRows(const TPlanes *rows, int count, std::uint8_t *out, std::size_t n, bool dilate) {
  HWY_DYNAMIC_DISPATCH(PickOfRowsT)(rows, count, out, n, dilate);
}
// Needs the same margin of k pixels in all four source planes, and writes all four output planes.
void PickAlongRow(const TPlanes &src, const TPlanes &out, std::size_t from, std::size_t to, int k,
                  bool dilate) {
  HWY_DYNAMIC_DISPATCH(PickAlongRowT)(src, out, from, to, k, dilate);
}

}  // namespace pixk
#endif
