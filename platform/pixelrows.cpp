#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/pixelrows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/pixelrows.h"

HWY_BEFORE_NAMESPACE();
namespace pixrows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void BgrToXrgbT(const std::uint8_t *HWY_RESTRICT s, std::uint32_t *HWY_RESTRICT o, std::size_t n) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t N = hn::Lanes(d);
  const auto ff = hn::Set(d, 0xFF);
  auto *out = reinterpret_cast<std::uint8_t *>(o);
  std::size_t i = 0;
  for (; i + N <= n; i += N) {
    hn::Vec<decltype(d)> b, g, r;
    hn::LoadInterleaved3(d, s + 3 * i, b, g, r);
    hn::StoreInterleaved4(b, g, r, ff, d, out + 4 * i);
  }
  for (; i < n; ++i)
    o[i] = 0xFF000000u | static_cast<std::uint32_t>(s[3 * i + 2]) << 16 | static_cast<std::uint32_t>(s[3 * i + 1]) << 8 |
           s[3 * i];
}

void GreyToXrgbT(const std::uint8_t *HWY_RESTRICT s, std::uint32_t *HWY_RESTRICT o, std::size_t n) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t N = hn::Lanes(d);
  const auto ff = hn::Set(d, 0xFF);
  auto *out = reinterpret_cast<std::uint8_t *>(o);
  std::size_t i = 0;
  for (; i + N <= n; i += N) {
    const auto v = hn::LoadU(d, s + i);
    hn::StoreInterleaved4(v, v, v, ff, d, out + 4 * i);
  }
  for (; i < n; ++i) o[i] = 0xFF000000u | s[i] * 0x010101u;
}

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
