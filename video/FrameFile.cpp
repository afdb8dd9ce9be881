#include "video/FrameFile.h"

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <jpeglib.h>

#include "platform/binstream.h"
#include "platform/files.h"

namespace {

bool Usable(const TRgbPixels &p) {
  return p.width > 0 && p.height > 0 && p.stride >= p.width * 3 &&
         p.bits.size() >= static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.height);
}

struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TJpegError *>(cinfo->err)->jump, 1);
}

void JpegNoMessage(j_common_ptr) {}

}  // namespace

bool SaveFrameBmp(const std::string &path, const TRgbPixels &p) {
  if (!Usable(p)) return false;
  const std::uint32_t row = (static_cast<std::uint32_t>(p.width) * 3 + 3) & ~3u;
  const std::uint32_t image = row * static_cast<std::uint32_t>(p.height);
  std::ostringstream out;
  TBinWriter w(out);
  w.U8('B');
  w.U8('M');
  w.U32(54 + image);
  w.U32(0);
  w.U32(54);
  w.U32(40);
  w.I32(p.width);
  w.I32(p.height);  // bottom-up
  w.U16(1);
  w.U16(24);
  w.U32(0);
  w.U32(image);
  w.I32(3780);  // 96 dots per inch
  w.I32(3780);
  w.U32(0);
  w.U32(0);
  std::string pad(row - static_cast<std::uint32_t>(p.width) * 3, '\0');
  for (int y = p.height - 1; y >= 0; --y) {
    w.Bytes(p.bits.data() + static_cast<std::size_t>(y) * p.stride, static_cast<std::size_t>(p.width) * 3);
    w.Bytes(pad.data(), pad.size());
  }
  return SafeWriteFile(path, out.str());
}

bool SaveFrameJpeg(const std::string &path, const TRgbPixels &p, int quality) {
  if (!Usable(p)) return false;
  jpeg_compress_struct c;
  TJpegError err;
  unsigned char *mem = nullptr;
  unsigned long memSize = 0;
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegNoMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(mem);
    return false;
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &mem, &memSize);
  c.image_width = static_cast<JDIMENSION>(p.width);
  c.image_height = static_cast<JDIMENSION>(p.height);
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(p.bits.data() + static_cast<std::size_t>(c.next_scanline) * p.stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char *>(mem), memSize);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return SafeWriteFile(path, bytes);
}

bool SaveFrameFile(const std::string &path, const TRgbPixels &picture) {
  std::string ext = ExtractFileExt(path);
  for (char &ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".bmp" ? SaveFrameBmp(path, picture) : SaveFrameJpeg(path, picture);
}

bool DecodeJpegFrame(const std::uint8_t *data, std::size_t size, int width, int height,
                     std::vector<std::uint8_t> &bgr) {
  if (!data || size < 4 || width < 1 || height < 1) return false;
  jpeg_decompress_struct d;
  TJpegError err;
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegNoMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK ||
      d.image_width != static_cast<JDIMENSION>(width) ||
      d.image_height != static_cast<JDIMENSION>(height)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  bgr.resize(row * static_cast<std::size_t>(height));
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = bgr.data() + static_cast<std::size_t>(d.output_scanline) * row;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}
