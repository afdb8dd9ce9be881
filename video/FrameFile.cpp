/*
 * Writes canvas pixels as a bitmap or JPEG file, and decodes a JPEG frame into tightly packed
 * rows. Saving copies the pixels into a TDib, lets the chosen encoder turn it into bytes and
 * passes these to SafeWriteFile. Decoding drives libjpeg directly, whose errors return through
 * setjmp.
 */
#include "video/FrameFile.h"

#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "video/BmpFile.h"
#include "video/Dib.h"
#include "video/JpegError.h"
#include "video/JpegFile.h"

namespace {

// ToDib reads width * 3 bytes from each row, so stride and buffer size must cover that.
bool Usable(const TRgbPixels &p) {
  return p.width > 0 && p.height > 0 && p.stride >= p.width * 3 &&
         p.bits.size() >= static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.height);
}

// The picture as a bitmap of the picture classes (24-bit, top-down).
bool ToDib(const TRgbPixels &p, TDib &dib) {
  if (!Usable(p)) return false;
  dib = TDib(p.width, -p.height, 24);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(dib.Row(y), p.bits.data() + static_cast<std::size_t>(y) * p.stride,
                static_cast<std::size_t>(p.width) * 3);
  return true;
}

template <class Encode>
bool SaveEncoded(const std::string &path, const TRgbPixels &p, Encode encode) {
  try {
    TDib dib;
    if (!ToDib(p, dib)) return false;
    return SafeWriteFile(path, encode(dib));
  } catch (const std::exception &) {
    return false;  // out of memory or refused by the encoder
  }
}
}  // namespace

bool SaveFrameBmp(const std::string &path, const TRgbPixels &p) {
  return SaveEncoded(path, p, [](const TDib &d) { return EncodeBmp(d); });
}

bool SaveFrameJpeg(const std::string &path, const TRgbPixels &p) {
  return SaveEncoded(path, p, [](const TDib &d) { return EncodeJpeg(d); });
}

bool SaveFrameFile(const std::string &path, const TRgbPixels &picture) {
  std::string ext = ExtractFileExt(path);
  // tolower is undefined for negative values, hence the unsigned char.
  for (char &ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".bmp" ? SaveFrameBmp(path, picture) : SaveFrameJpeg(path, picture);
}

bool DecodeJpegFrame(const std::uint8_t *data, std::size_t size, int width, int height,
                     std::vector<std::uint8_t> &bgr) {
  if (!data || size < 4 || width < 1 || height < 1) return false;
  jpeg_decompress_struct d;
  TJpegError err;
  d.err = &err.mgr;
  InitJpegError(err, false);  // a damaged frame is shown as far as it decodes
  // A longjmp runs no destructors, so no local object that needs one may be created below this
  // point.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
  // The size is checked before bgr is resized, so a frame of another size leaves the buffer
  // untouched.
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK ||
      d.image_width != static_cast<JDIMENSION>(width) ||
      d.image_height != static_cast<JDIMENSION>(height)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  // Must stand between jpeg_read_header, which sets the default colour space, and
  // jpeg_start_decompress, which uses it.
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  bgr.resize(row * static_cast<std::size_t>(height));
  // jpeg_read_scanlines advances output_scanline, which ends the loop and places the next row.
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = bgr.data() + static_cast<std::size_t>(d.output_scanline) * row;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}
