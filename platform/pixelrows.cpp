/*
 * Widens rows of grey or blue-green-red pixels to opaque 32-bit pixels, with one template body for
 * both formats. Highway includes this source once per vector target, so the namespaced part exists
 * in several copies. The part under HWY_ONCE is compiled a single time and calls the copy that
 * suits the running processor.
 */
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/pixelrows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/pixelrows.h"

HWY_BEFORE_NAMESPACE();
namespace pixrows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// kBytes 3: blue, green, red; 1: grey.
template <int kBytes>
void ToXrgbT(const std::uint8_t *HWY_RESTRICT s, std::uint32_t *HWY_RESTRICT o, std::size_t n) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t N = hn::Lanes(d);
  const auto ff = hn::Set(d, 0xFF);
  auto *out = reinterpret_cast<std::uint8_t *>(o);
  std::size_t i = 0;
  // Takes whole vectors only, so no load or store passes the end of a row. With N = 16 and n = 20,
  // this loop does 16 pixels and the scalar loop the last 4.
  for (; i + N <= n; i += N) {
    hn::Vec<decltype(d)> b, g, r;
    if constexpr (kBytes == 3)
      hn::LoadInterleaved3(d, s + 3 * i, b, g, r);
    else
      b = g = r = hn::LoadU(d, s + i);
    hn::StoreInterleaved4(b, g, r, ff, d, out + 4 * i);
  }
  for (; i < n; ++i) {
    const std::uint8_t *p = s + kBytes * i;
    // Multiplying copies the grey byte into all three colours: 0x80 * 0x010101 = 0x808080.
    o[i] = kBytes == 3 ? 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
                       : 0xFF000000u | p[0] * 0x010101u;
  }
}

void BgrToXrgbT(const std::uint8_t *s, std::uint32_t *o, std::size_t n) { ToXrgbT<3>(s, o, n); }
void GreyToXrgbT(const std::uint8_t *s, std::uint32_t *o, std::size_t n) { ToXrgbT<1>(s, o, n); }

}  // namespace HWY_NAMESPACE
}  // namespace pixrows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixrows {
HWY_EXPORT(BgrToXrgbT);
HWY_EXPORT(GreyToXrgbT);
}  // namespace pixrows

void BgrToXrgb(const std::uint8_t *bgr, std::uint32_t *out, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(pixrows::BgrToXrgbT)(bgr, out, n);
}
void GreyToXrgb(const std::uint8_t *grey, std::uint32_t *out, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(pixrows::GreyToXrgbT)(grey, out, n);
}
#endif
