// Frames of the live picture as picture files, and JPEG frames of a camera
// decoded into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

// A 24-bit Windows bitmap, written by the picture classes' encoder through the
// safe-replace writer; false when the file could not be written.
bool SaveFrameBmp(const std::string &path, const TRgbPixels &picture);
// A JPEG file with the library's default settings; false when it could not be
// written.
bool SaveFrameJpeg(const std::string &path, const TRgbPixels &picture);
// Chooses by the file name: ".bmp" in any case is a bitmap, any other name
// (also one without extension) JPEG.
bool SaveFrameFile(const std::string &path, const TRgbPixels &picture);

// Decodes a JPEG image of exactly width x height into blue, green, red rows
// (width * 3 bytes each); false for damaged data or another size.
bool DecodeJpegFrame(const std::uint8_t *data, std::size_t size, int width, int height,
                     std::vector<std::uint8_t> &bgr);
