// Picture streams (.IMG, and the pictures of calibration tables): the first
// byte chooses the grey reader, the 24-bit reader or the .IMG file; a
// picture that was read writes a stream that reads back as the same stream.
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "video/Bmp24.h"
#include "video/Img.h"

namespace {

template <class P>
void RoundTrip(const P &pic) {
  std::ostringstream once(std::ios::binary);
  P::WriteStream(once, pic);
  FUZZ_CHECK(static_cast<bool>(once));
  std::istringstream in(once.str(), std::ios::binary);
  P back;
  FUZZ_CHECK(static_cast<bool>(P::ReadStream(in, back)));
  std::ostringstream twice(std::ios::binary);
  P::WriteStream(twice, back);
  FUZZ_CHECK(once.str() == twice.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::istringstream in(bytes, std::ios::binary);
      TImg img;
      if (TImg::ReadStream(in, img)) RoundTrip(img);
      break;
    }
    case 1: {
      std::istringstream in(bytes, std::ios::binary);
      TBmp24 pic;
      if (TBmp24::ReadStream(in, pic)) RoundTrip(pic);
      break;
    }
    default: {
      TImg img;
      try {
        if (img.LoadFile(FuzzFile(bytes, ".img")) == 1) RoundTrip(img);
      } catch (const EPictureError &) {
      }
      break;
    }
  }
  return 0;
}
