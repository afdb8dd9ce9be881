// .jpg files through libjpeg. Decoding gives a 24-bit top-down DIB; grey
// JPEGs come out with the grey repeated in the three channels. Encoding takes
// an 8-bit (grey palette: a grey JPEG; any other palette: colour) or a 24-bit
// DIB with the library's default settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "video/Dib.h"

// EPictureError for anything that is not a whole, readable JPEG (a truncated
// or corrupt stream is refused, not patched up).
TDibHandle DecodeJpeg(const std::uint8_t *data, std::size_t size, const std::string &name);
std::string EncodeJpeg(const TDib &dib);

TDibHandle LoadJpegFile(const std::string &fileName);
void SaveJpegFile(const std::string &fileName, const TDib &dib);
