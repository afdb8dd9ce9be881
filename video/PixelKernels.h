// Row kernels of the picture operations: plain byte rows and 24-bit rows
// (blue, green, red), chosen at run time for the widest vectors the machine
// has. Brightness is (blue + green + red) / 3, truncated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixk {

// p[i] = p[i] < level ? lo : hi.
void ThresholdBytes(std::uint8_t *p, std::size_t n, int level, std::uint8_t lo, std::uint8_t hi);
// Every pixel by its brightness: below level lo, others hi (3 bytes each, BGR).
void ThresholdBgr(std::uint8_t *bgr, std::size_t n, int level, const std::uint8_t lo[3],
                  const std::uint8_t hi[3]);
void InvertBytes(std::uint8_t *p, std::size_t n);
void LookupBytes(std::uint8_t *p, std::size_t n, const std::uint8_t table[256]);
// p[i] = table[p[i]] computed in float as p[i] * gain + offset, where that
// gives the table exactly; false (nothing done) where it does not.
bool GainBytes(std::uint8_t *p, std::size_t n, double gain, int offset, const std::uint8_t table[256]);
// The same on colour pixels for runs of 64 whose bytes all lie below held;
// the other runs go to slow(ctx, first, pixels). False (nothing done) where
// the float rule does not give the table.
bool GainBgr(std::uint8_t *bgr, std::size_t pixels, double gain, double offset, const std::uint8_t table[256],
             int held, void (*slow)(void *, std::uint8_t *, std::size_t), void *ctx);
// out[i] = (a[i] + b[i]) / 2, truncated.
void AverageBytes(const std::uint8_t *a, const std::uint8_t *b, std::uint8_t *out, std::size_t n);
void GreyToBgr(const std::uint8_t *grey, std::uint8_t *bgr, std::size_t n);
void BgrToGrey(const std::uint8_t *bgr, std::uint8_t *grey, std::size_t n);

// Kernels with an output do not write over their input.

// A row of colour pixels taken apart: brightness and the three channels.
struct TPlanes {
  std::uint8_t *y, *b, *g, *r;
};
void BgrToPlanes(const std::uint8_t *bgr, const TPlanes &out, std::size_t n);

// Grey spread. out[i] = best of rows[0..count)[i]; best is the maximum
// (dilate) or minimum.
void BestOfRows(const std::uint8_t *const *rows, int count, std::uint8_t *out, std::size_t n, bool max);
// out[x] = best of own[x] and src[x - k .. x + k] for x in [from, to).
void BestAlongRow(const std::uint8_t *src, const std::uint8_t *own, std::uint8_t *out, std::size_t from,
                  std::size_t to, int k, bool max);

// Colour spread: of the candidates taken in order, a later one replaces the
// one held only when strictly brighter (dilate) or darker (erode).
// The winner of rows[0..count)[i] into pixel i of a 24-bit row.
void PickOfRows(const TPlanes *rows, int count, std::uint8_t *bgr, std::size_t n, bool dilate);
// out[x] = winner of src[x - k .. x + k] (left to right) for x in [from, to).
void PickAlongRow(const TPlanes &src, const TPlanes &out, std::size_t from, std::size_t to, int k,
                  bool dilate);

}  // namespace pixk
