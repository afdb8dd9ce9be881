// .jpg files through the decoder: a whole JPEG or EPictureError, nothing
// else.
#include "fuzz/FuzzSupport.h"
#include "video/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  try {
    TDibHandle dib = DecodeJpeg(data, size, "fuzz.jpg");
    FUZZ_CHECK(dib && dib->Width() > 0 && dib->Height() > 0 && dib->BitCount() == 24);
    FUZZ_CHECK(dib->bits.size() >= static_cast<std::size_t>(dib->Stride()) * dib->Height());
  } catch (const EPictureError &) {
  }
  return 0;
}
