// The DIB header of a picture: a block of 1064 bytes in global memory, a
// bitmap information header followed by a palette of 256 entries.
#pragma once

#include <string>

#include "video/Dib.h"
#include "video/MemArray.h"

class TBmpHead : public TMemUChar {
public:
  static constexpr int kBlockBytes = 40 + 256 * 4;

  TBmpHead() = default;
  TBmpHead(int width, int height, int bits) { Set(width, height, bits); }
  TBmpHead(const TBmpHead &src) : TMemUChar(src) {}
  TBmpHead &operator=(const TBmpHead &src) {
    TMemUChar::operator=(src);
    return *this;
  }
  ~TBmpHead() override = default;

  // Fills the header for width (rounded up to a multiple of 4) x height
  // (negative: top row first) and bits per pixel, with the grey palette for
  // 8 bits or fewer. A size of 0 bytes changes nothing.
  void Set(int width, int height, int bits);
  void SetGrayPalette();
  // Reads 768 bytes: 256 entries of red, green, blue (0..63, each times 4).
  // A missing or short file changes nothing and gives false.
  bool LoadPalette(const std::string &fileName);

  bool IsBottomUp() const;
  int GetHeight() const;
  bool HasBlock() const { return HasMemory(); }
  // Addresses inside the own block, which is allocated (zeroed) on first use;
  // null when the memory cannot be had.
  TDibInfoHeader *GetHeader();
  TRGBQuad *GetPalette();
  const TDibInfoHeader *Header() const;  // null without a block
  const TRGBQuad *Palette() const;       // null without a block
};
