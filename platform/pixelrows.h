// Rows of pixels into 32-bit opaque pixels (0xFFrrggbb), for drawing frames
// onto RGB32 surfaces; chosen at run time for the machine's vectors.
#pragma once

#include <cstddef>
#include <cstdint>

// 24-bit rows (blue, green, red in memory).
void BgrToXrgb(const std::uint8_t *bgr, std::uint32_t *out, std::size_t n);
// 8-bit grey rows.
void GreyToXrgb(const std::uint8_t *grey, std::uint32_t *out, std::size_t n);
