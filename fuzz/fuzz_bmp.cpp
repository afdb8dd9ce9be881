// .bmp files: a file that decodes encodes and decodes back to the same
// pixels.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "video/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  TDibHandle dib;
  try {
    dib = DecodeBmp(data, size, "fuzz.bmp");
  } catch (const EPictureError &) {
    // A refused input is a valid outcome; only EPictureError counts as a refusal.
    return 0;
  }
  FUZZ_CHECK(dib && dib->Width() > 0 && dib->Height() > 0);
  FUZZ_CHECK(dib->BitCount() == 8 || dib->BitCount() == 24);
  // Comes before the pixel loops, which rely on the buffer holding every row.
  FUZZ_CHECK(dib->bits.size() >= static_cast<std::size_t>(dib->Stride()) * dib->Height());
  const std::string again = EncodeBmp(*dib);
  // Outside the try block on purpose: a picture just encoded has to decode, so an exception here
  // ends the run as a failure.
  TDibHandle back = DecodeBmp(reinterpret_cast<const std::uint8_t *>(again.data()), again.size(),
                              "again.bmp");
  FUZZ_CHECK(back->Width() == dib->Width() && back->Height() == dib->Height());
  for (int y = 0; y < dib->Height(); ++y)
    for (int x = 0; x < dib->Width(); ++x) FUZZ_CHECK(back->Pixel(x, y) == dib->Pixel(x, y));
  return 0;
}
