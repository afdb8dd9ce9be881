/*
 * Turns JPEG bytes into a 24-bit DIB and a DIB into JPEG bytes, all in memory, with thin file
 * wrappers around both. A decode runs twice over the data: ReadSize takes the size from the header
 * so that it can be checked, then RunDecode fills the DIB row by row. libjpeg reports errors by a
 * jump back to the setjmp in RunDecode, ReadSize or RunEncode, which clean up and return false.
 * Their callers, outside the reach of the jump, turn that into an EPictureError.
 */
#include "video/JpegFile.h"

#include <cstdlib>

// clang-format off
#include "video/JpegError.h"
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "video/BmpFile.h"

namespace {

[[noreturn]] void OnError(j_common_ptr cinfo) {
  // The cast holds because mgr is the first member of TJpegError, so the address of the manager is
  // also that of the whole struct.
  auto *e = reinterpret_cast<TJpegError *>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  // The jump runs no destructors, so the functions that call setjmp keep their buffers in objects
  // owned by their callers.
  std::longjmp(e->jump, 1);
}

// Warnings that mean lost picture data are errors here; others are ignored.
void OnMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes -1 for a warning and 0 or more for trace messages.
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) OnError(cinfo);
}

void NoOutput(j_common_ptr) {}

// Everything a decode touches after setjmp lives here, reached through one
// pointer that does not change.
struct TDecodeState {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  TDib *dib = nullptr;
  // Also set when the decoder does not give three bytes per pixel.
  bool sizeChanged = false;
  bool outOfMemory = false;
};

bool RunDecode(TDecodeState *s, const std::uint8_t *data, std::size_t size) {
  // jpeg_create_decompress clears the struct but keeps err, so the handler is set up first and
  // also covers errors in the create call itself.
  s->cinfo.err = &s->err.mgr;
  InitJpegError(s->err);
  if (setjmp(s->err.jump)) {
    // Harmless even when the create call failed: make_unique zeroed the struct, and libjpeg skips
    // the release while its memory manager is null.
    jpeg_destroy_decompress(&s->cinfo);
    return false;
  }
  jpeg_create_decompress(&s->cinfo);
  // The source is not copied; data must stay valid until the decode ends.
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s->cinfo, TRUE);
  // Blue, green, red is the byte order of a 24-bit DIB, so rows are decoded straight into it.
  s->cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&s->cinfo);
  if (s->cinfo.output_components != 3 ||
      s->dib->Width() != static_cast<int>(s->cinfo.output_width) ||
      s->dib->Height() != static_cast<int>(s->cinfo.output_height)) {
    s->sizeChanged = true;
    jpeg_destroy_decompress(&s->cinfo);
    return false;
  }
  // The pixels grow with the rows decoded, so a stream that ends early costs
  // no more than it held; the size in the header alone reserves nothing.
  const std::size_t stride = static_cast<std::size_t>(s->dib->Stride());
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    const std::size_t y = s->cinfo.output_scanline;
    try {
      // Growing may move the pixels, so the row address is taken only afterwards, anew for each
      // row.
      s->dib->bits.resize((y + 1) * stride);
    } catch (const std::bad_alloc &) {
      s->outOfMemory = true;
      jpeg_destroy_decompress(&s->cinfo);
      return false;
    }
    JSAMPROW row = s->dib->bits.data() + y * stride;
    jpeg_read_scanlines(&s->cinfo, &row, 1);
  }
  s->dib->bits.shrink_to_fit();
  // Reads on to the end marker, so a stream cut off after its last row can still fail here through
  // OnMessage.
  jpeg_finish_decompress(&s->cinfo);
  jpeg_destroy_decompress(&s->cinfo);
  return true;
}

// Reads only the header, for the size.
bool ReadSize(const std::uint8_t *data, std::size_t size, int &w, int &h, std::string &msg) {
  auto s = std::make_unique<TDecodeState>();
  s->cinfo.err = &s->err.mgr;
  InitJpegError(s->err);
  TDecodeState *p = s.get();
  if (setjmp(p->err.jump)) {
    msg = p->err.message;
    jpeg_destroy_decompress(&p->cinfo);
    return false;
  }
  jpeg_create_decompress(&p->cinfo);
  jpeg_mem_src(&p->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&p->cinfo, TRUE);
  // Held to the largest int, so the cast cannot turn a huge size negative.
  w = static_cast<int>(std::min<JDIMENSION>(p->cinfo.image_width, 0x7FFFFFFF));
  h = static_cast<int>(std::min<JDIMENSION>(p->cinfo.image_height, 0x7FFFFFFF));
  jpeg_destroy_decompress(&p->cinfo);
  return true;
}

struct TEncodeState {
  jpeg_compress_struct cinfo;
  TJpegError err;
  const TDib *dib = nullptr;
  unsigned char *out = nullptr;
  unsigned long outSize = 0;
  // One row of 3 bytes per pixel for palette colours, owned by EncodeJpeg because a jump would
  // leak a vector made in RunEncode.
  std::vector<std::uint8_t> *line = nullptr;
};

bool RunEncode(TEncodeState *s) {
  s->cinfo.err = &s->err.mgr;
  InitJpegError(s->err);
  if (setjmp(s->err.jump)) {
    jpeg_destroy_compress(&s->cinfo);
    return false;
  }
  jpeg_create_compress(&s->cinfo);
  // Starting from null and 0, libjpeg allocates the buffer itself; the final address and size are
  // set by jpeg_finish_compress.
  jpeg_mem_dest(&s->cinfo, &s->out, &s->outSize);
  const TDib &d = *s->dib;
  const bool gray = d.BitCount() == 8 && d.HasGrayPalette();
  const bool paletted = d.BitCount() == 8 && !gray;
  s->cinfo.image_width = static_cast<JDIMENSION>(d.Width());
  s->cinfo.image_height = static_cast<JDIMENSION>(d.Height());
  s->cinfo.input_components = gray ? 1 : 3;
  s->cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&s->cinfo);
  jpeg_start_compress(&s->cinfo, TRUE);
  while (s->cinfo.next_scanline < s->cinfo.image_height) {
    const int y = static_cast<int>(s->cinfo.next_scanline);
    JSAMPROW row;
    if (paletted) {
      std::uint8_t *l = s->line->data();
      const std::uint8_t *src = d.Row(y);
      for (int x = 0; x < d.Width(); ++x) {
        const TRGBQuad &q = d.palette[src[x]];
        l[3 * x] = q.rgbBlue;
        l[3 * x + 1] = q.rgbGreen;
        l[3 * x + 2] = q.rgbRed;
      }
      row = l;
    } else {
      // libjpeg takes a non-const row but only reads it when compressing.
      row = const_cast<JSAMPROW>(d.Row(y));
    }
    jpeg_write_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_compress(&s->cinfo);
  jpeg_destroy_compress(&s->cinfo);
  return true;
}

}  // namespace

void InitJpegError(TJpegError &e, bool strict) {
  // Fills in all the default hooks, so it must come before the replacements below.
  jpeg_std_error(&e.mgr);
  e.mgr.error_exit = OnError;
  if (strict)
    e.mgr.emit_message = OnMessage;
  else
    e.mgr.output_message = NoOutput;
  e.message[0] = 0;
}

TDibHandle DecodeJpeg(const std::uint8_t *data, std::size_t size, const std::string &name) {
  int w = 0, h = 0;
  std::string msg;
  if (!ReadSize(data, size, w, h, msg)) throw EPictureError(name + ": " + msg);
  if (!SanePictureSize(w, h)) throw EPictureError(name + ": picture too large");
  // A top-down 24-bit DIB whose rows RunDecode adds as it decodes them.
  auto dib = std::make_unique<TDib>(w, 0, 24);
  // The DIB was made with height 0, so it holds no pixels yet; the negative height marks the rows
  // as top-down.
  dib->head.biHeight = -h;
  dib->head.biSizeImage = static_cast<std::uint32_t>(dib->Stride()) * static_cast<std::uint32_t>(h);
  auto s = std::make_unique<TDecodeState>();
  s->dib = dib.get();
  if (!RunDecode(s.get(), data, size)) {
    if (s->outOfMemory) throw EPictureError(name + ": not enough memory for the picture");
    throw EPictureError(name + ": " + (s->sizeChanged ? std::string("unsupported JPEG format")
                                                      : std::string(s->err.message)));
  }
  return dib;
}

std::string EncodeJpeg(const TDib &dib) {
  if (dib.Width() <= 0 || dib.Height() <= 0 || (dib.BitCount() != 8 && dib.BitCount() != 24))
    throw EPictureError("No picture to save");
  std::vector<std::uint8_t> line(static_cast<std::size_t>(dib.Width()) * 3);
  auto s = std::make_unique<TEncodeState>();
  s->dib = &dib;
  s->line = &line;
  const bool ok = RunEncode(s.get());
  std::string bytes;
  if (ok && s->out) bytes.assign(reinterpret_cast<const char *>(s->out), s->outSize);
  std::free(s->out);
  if (!ok) throw EPictureError(std::string("JPEG: ") + s->err.message);
  return bytes;
}

TDibHandle LoadJpegFile(const std::string &fileName) {
  const std::string bytes = ReadPictureFile(fileName);
  return DecodeJpeg(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), fileName);
}

void SaveJpegFile(const std::string &fileName, const TDib &dib) {
  std::string bytes;
  try {
    // Encoded completely before the file is touched, so a picture that cannot be encoded does not
    // disturb an existing file.
    bytes = EncodeJpeg(dib);
  } catch (const EPictureError &e) {
    throw EPictureError(fileName + ": " + e.what());
  }
  WritePictureFile(fileName, bytes);
}
