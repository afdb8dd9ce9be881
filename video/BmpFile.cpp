/*
 * Turns the bytes of a .bmp file into a TDib and back. DecodeBmp checks the header, allocates the
 * DIB, fills its palette and then unpacks the rows, through DecodeRle for run-length data and one
 * loop for the rest. Depths of 1, 4 and 8 bits end as 8-bit indexes, 16, 24 and 32 bits as 24-bit
 * colour. A refusal while decoding leaves through Fail as an exception, so the caller gets a whole
 * picture or none. EncodeBmp writes the plain uncompressed form, and the functions at the end join
 * both to the disk.
 */
#include "video/BmpFile.h"

#include <cstring>
#include <fstream>

#include "platform/files.h"

namespace {

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3,
                        kBiAlphaBitFields = 6;

// Built byte by byte, low byte first, so neither the host's byte order nor the alignment of p
// matters.
std::uint16_t U16At(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32At(const std::uint8_t *p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::int32_t I32At(const std::uint8_t *p) { return static_cast<std::int32_t>(U32At(p)); }

void PutU16(std::string &s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string &s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

[[noreturn]] void Fail(const std::string &name, const char *what) {
  throw EPictureError(name + ": " + what);
}

// One channel of a bit-field pixel scaled to 0..255.
struct TMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // 0x03E0 gives shift 5 and bits 5. A mask of 0 must return at once, since the search for its
  // lowest set bit would find none.
  explicit TMask(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  std::uint8_t Get(std::uint32_t v) const {
    if (!mask) return 0;
    const std::uint32_t c = (v & mask) >> shift;
    // Shifting 1u by 32 is undefined, hence the separate case for a full mask.
    const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Adding max / 2 rounds to the nearest value: with 5 bits, c = 16 gives (16 * 255 + 15) / 31 =
    // 132. The product is taken in 64 bits because a wide c times 255 overflows 32.
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(c) * 255 + max / 2) / max);
  }
};

// Run-length coded rows (8 or 4 bits per index) into the 8-bit rows of out,
// stored bottom row first as the file.
void DecodeRle(const std::uint8_t *p, const std::uint8_t *end, int bits, TDib &out,
               const std::string &name) {
  const int w = out.Width(), h = out.Height();
  int x = 0, y = 0;  // y counts rows from the bottom
  // x moves on even when the pixel falls outside, so a run that is too long is cut at the right
  // edge and does not wrap into the next row.
  auto put = [&](int index) {
    if (x < w && y < h) out.Row(h - 1 - y)[x] = static_cast<std::uint8_t>(index);
    ++x;
  };
  // Each command starts with two bytes. Falling out of the loop means the data ended before the
  // end of bitmap or the last row's end, which counts as a truncated file.
  while (p + 1 < end) {
    const int count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      // In 4-bit data the value holds two indexes used in turn, high half first: count 5 with
      // value 0x3A gives 3, 10, 3, 10, 3.
      for (int i = 0; i < count; ++i)
        put(bits == 8 ? value : (i & 1) ? (value & 0x0F) : (value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // move
      if (p + 2 > end) Fail(name, "truncated BMP file");
      x += p[0];
      y += p[1];
      p += 2;
    } else {  // a run of value indexes as they stand
      const int n = value;
      // Such runs are padded to an even number of bytes: n = 5 at 4 bits has 3 bytes of indexes
      // and takes up 4. Testing the padded length keeps both the reads and the step past them
      // inside the data.
      const int bytes = bits == 8 ? n : (n + 1) / 2;
      const int padded = (bytes + 1) & ~1;
      if (end - p < padded) Fail(name, "truncated BMP file");
      for (int i = 0; i < n; ++i)
        put(bits == 8 ? p[i] : (i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4));
      p += padded;
    }
    // Past the top row nothing more can land in the picture, so a file that lacks the end of
    // bitmap code is still accepted.
    if (y >= h) return;
  }
  Fail(name, "truncated BMP file");
}

}  // namespace

TDibHandle DecodeBmp(const std::uint8_t *data, std::size_t size, const std::string &name) {
  // 26 bytes are the file header and the shortest information header, enough for the two fields
  // read next.
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Fail(name, "not a BMP file");
  const std::uint32_t offBits = U32At(data + 10);
  const std::uint32_t hs = U32At(data + 14);
  if (hs != 12 && (hs < 40 || hs > 4096)) Fail(name, "not a BMP file");
  if (14 + std::uint64_t(hs) > size) Fail(name, "truncated BMP file");
  const std::uint8_t *h = data + 14;

  std::int64_t width, height;
  int bitCount;
  std::uint32_t compression = kBiRgb, clrUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t paletteAt = 14 + hs;
  int entryBytes = 4;
  if (hs == 12) {
    width = U16At(h + 4);
    height = U16At(h + 6);
    bitCount = U16At(h + 10);
    entryBytes = 3;
  } else {
    width = I32At(h + 4);
    height = I32At(h + 8);
    bitCount = U16At(h + 14);
    compression = U32At(h + 16);
    clrUsed = U32At(h + 32);
    if (compression == kBiBitFields || compression == kBiAlphaBitFields) {
      const int n = compression == kBiAlphaBitFields ? 4 : 3;
      const std::uint8_t *m = h + 40;
      // The masks start 40 bytes into the header either way. After a 40-byte header they are extra
      // data and push the palette back by 12 or 16 bytes; a longer header must itself reach 52 or
      // 56 bytes to hold them.
      if (hs == 40) {  // the masks follow the header
        if (14 + 40 + std::uint64_t(n) * 4 > size) Fail(name, "truncated BMP file");
        paletteAt += static_cast<std::size_t>(n) * 4;
      } else if (hs < 40 + std::uint32_t(n) * 4) {
        Fail(name, "not a BMP file");
      }
      for (int i = 0; i < n; ++i) masks[i] = U32At(m + 4 * i);
    }
  }
  const bool topDown = height < 0;
  // The height is held in 64 bits, so negating the lowest 32-bit value does not overflow.
  const std::int64_t absH = topDown ? -height : height;
  if (width <= 0 || absH <= 0) Fail(name, "not a BMP file");
  if (!SanePictureSize(width, absH)) Fail(name, "picture too large");

  // DecodeRle counts its rows from the bottom, so run-length data is taken only with a positive
  // height.
  const bool okDepth =
      (compression == kBiRgb && (bitCount == 1 || bitCount == 4 || bitCount == 8 ||
                                 bitCount == 16 || bitCount == 24 || bitCount == 32)) ||
      (compression == kBiRle8 && bitCount == 8 && !topDown) ||
      (compression == kBiRle4 && bitCount == 4 && !topDown) ||
      ((compression == kBiBitFields || compression == kBiAlphaBitFields) &&
       (bitCount == 16 || bitCount == 32));
  if (!okDepth) Fail(name, "unsupported BMP format");
  // Pixel data may not begin inside the header or the masks. This also keeps offBits - paletteAt
  // below from wrapping round.
  if (offBits < paletteAt || offBits > size) Fail(name, "truncated BMP file");

  const int w = static_cast<int>(width), hh = static_cast<int>(absH);
  TDibHandle out;
  try {
    out = std::make_unique<TDib>(w, topDown ? -hh : hh, bitCount <= 8 ? 8 : 24);
  } catch (const std::bad_alloc &) {
    Fail(name, "not enough memory for the picture");
  }

  if (bitCount <= 8) {
    const std::uint32_t maxEntries = 1u << bitCount;
    std::uint32_t n = clrUsed == 0 || clrUsed > maxEntries ? maxEntries : clrUsed;
    // A palette may be cut short by the pixel data; take what stands before it.
    const std::size_t room = (offBits - paletteAt) / static_cast<std::size_t>(entryBytes);
    if (n > room) n = static_cast<std::uint32_t>(room);
    // Entries the file lacks stay zero, which is black: with offBits 94 and the palette at 54,
    // room is 40 / 4 = 10 of 16 colours.
    out->palette = {};
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t *e = data + paletteAt + static_cast<std::size_t>(i) * entryBytes;
      out->palette[i] = TRGBQuad{e[0], e[1], e[2], 0};
    }
  }

  const std::uint8_t *pix = data + offBits;
  const std::uint8_t *end = data + size;
  if (compression == kBiRle8 || compression == kBiRle4) {
    DecodeRle(pix, end, bitCount, *out, name);
    return out;
  }

  const std::int64_t stride = TDib::StrideOf(w, bitCount);
  // One test covers all rows, so the loop below needs none of its own. The padding of the last row
  // must be present too.
  if (stride * absH > static_cast<std::int64_t>(end - pix)) Fail(name, "truncated BMP file");
  TMask mr, mg, mb;
  if (bitCount == 16 || bitCount == 32) {
    if (compression == kBiRgb) {
      if (bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
      } else {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
      }
    }
    mr = TMask(masks[0]), mg = TMask(masks[1]), mb = TMask(masks[2]);
  }
  for (int fy = 0; fy < hh; ++fy) {
    const std::uint8_t *src = pix + fy * stride;
    // File row fy is stored where the DIB keeps the same row.
    std::uint8_t *dst = out->bits.data() + static_cast<std::size_t>(fy) * out->Stride();
    switch (bitCount) {
      case 8:
        std::memcpy(dst, src, static_cast<std::size_t>(w));
        break;
      case 4:
        for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        break;
      case 1:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        for (int x = 0; x < w; ++x) dst[x] = (src[x / 8] >> (7 - (x & 7))) & 1;
        break;
      case 24:
        std::memcpy(dst, src, static_cast<std::size_t>(w) * 3);
        break;
      default: {
        const int bpp = bitCount / 8;
        for (int x = 0; x < w; ++x) {
          const std::uint32_t v = bpp == 2 ? U16At(src + 2 * x) : U32At(src + 4 * x);
          dst[3 * x + 0] = mb.Get(v);
          dst[3 * x + 1] = mg.Get(v);
          dst[3 * x + 2] = mr.Get(v);
        }
      }
    }
  }
  return out;
}

std::string EncodeBmp(const TDib &dib) {
  const int w = dib.Width(), h = dib.Height(), bits = dib.BitCount();
  if (w <= 0 || h <= 0 || (bits != 8 && bits != 24)) throw EPictureError("No picture to save");
  const std::uint32_t stride = static_cast<std::uint32_t>(dib.Stride());
  const std::uint32_t paletteBytes = bits == 8 ? 1024 : 0;
  const std::uint32_t offBits = 14 + 40 + paletteBytes;
  const std::uint32_t image = stride * static_cast<std::uint32_t>(h);
  std::string s;
  s.reserve(offBits + image);
  s += "BM";
  PutU32(s, offBits + image);
  PutU32(s, 0);
  PutU32(s, offBits);
  PutU32(s, 40);
  PutU32(s, static_cast<std::uint32_t>(w));
  PutU32(s, static_cast<std::uint32_t>(h));  // bottom row first
  PutU16(s, 1);
  PutU16(s, static_cast<std::uint16_t>(bits));
  PutU32(s, 0);  // uncompressed
  PutU32(s, image);
  PutU32(s, static_cast<std::uint32_t>(dib.head.biXPelsPerMeter));
  PutU32(s, static_cast<std::uint32_t>(dib.head.biYPelsPerMeter));
  PutU32(s, 0);
  PutU32(s, 0);
  if (bits == 8)
    for (const TRGBQuad &q : dib.palette) {
      s.push_back(static_cast<char>(q.rgbBlue));
      s.push_back(static_cast<char>(q.rgbGreen));
      s.push_back(static_cast<char>(q.rgbRed));
      s.push_back(0);
    }
  // Whole strides are written, padding included, so the byte count agrees with image in the
  // header.
  for (int y = h - 1; y >= 0; --y) s.append(reinterpret_cast<const char *>(dib.Row(y)), stride);
  return s;
}

std::string ReadPictureFile(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EPictureError("Cannot open " + fileName);
  in.seekg(0, std::ios::end);
  const std::streamoff n = in.tellg();
  in.seekg(0, std::ios::beg);
  if (n < 0 || !in) throw EPictureError("Cannot read " + fileName);
  // Tested before the buffer is allocated. The bound is four bytes a pixel at the largest size,
  // plus 1 MiB for what stands beside the pixels.
  if (n > kMaxPicturePixels * 4 + (1 << 20)) throw EPictureError(fileName + ": file too large");
  std::string bytes(static_cast<std::size_t>(n), '\0');
  // An empty file comes back as an empty string, which DecodeBmp refuses as too short.
  if (n > 0 && !in.read(bytes.data(), n)) throw EPictureError("Cannot read " + fileName);
  return bytes;
}

void WritePictureFile(const std::string &fileName, const std::string &bytes) {
  if (!SafeWriteFile(fileName, bytes)) throw EPictureError("Cannot write " + fileName);
}

TDibHandle LoadBmpFile(const std::string &fileName) {
  const std::string bytes = ReadPictureFile(fileName);
  return DecodeBmp(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), fileName);
}

// The picture is encoded before the writer is called, so one that EncodeBmp refuses throws before
// the file is touched.
void SaveBmpFile(const std::string &fileName, const TDib &dib) {
  WritePictureFile(fileName, EncodeBmp(dib));
}
