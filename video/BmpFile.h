// .bmp files: reading the common variants (1, 4, 8 bits with palette, also
// run-length coded; 16, 24, 32 bits, also with bit fields; top-down or
// bottom-up) into an 8-bit or 24-bit DIB, and writing 8-bit (with palette)
// and 24-bit files, bottom row first, as every program reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "video/Dib.h"

// Decodes a whole file held in memory; name is used in the messages.
// EPictureError for anything that is not a readable bitmap file.
TDibHandle DecodeBmp(const std::uint8_t *data, std::size_t size, const std::string &name);
// The file image of an 8-bit or 24-bit DIB.
std::string EncodeBmp(const TDib &dib);

TDibHandle LoadBmpFile(const std::string &fileName);
void SaveBmpFile(const std::string &fileName, const TDib &dib);

// Reads a whole picture file, refusing files too large for any picture we
// accept; EPictureError when it cannot be read.
std::string ReadPictureFile(const std::string &fileName);
// Writes bytes through the safe-replace writer; EPictureError on failure.
void WritePictureFile(const std::string &fileName, const std::string &bytes);
