#include "video/VideoFactory.h"

#include <utility>

#include "video/VideoCap.h"

namespace {
TVideoFactory &Installed() {
  static TVideoFactory factory;
  return factory;
}
}  // namespace

TVideo *DefaultVideoDriver(tagCardKind kind, TVideoWindow *window, const std::string &name,
                           int index) {
  switch (kind) {
    case ckTEKCARD:
    case ckIV400:
    case ckPICOLO:
    case ckPICOLOEZ:
      // The board drivers take these kinds once they exist.
      return new TVideoCap(window, "", index);
    case ckVFW:
    default:
      return new TVideoCap(window, name.c_str(), index);
  }
}

TVideo *CreateVideoDriver(tagCardKind kind, TVideoWindow *window, const std::string &name,
                          int index) {
  if (Installed()) return Installed()(kind, window, name, index);
  return DefaultVideoDriver(kind, window, name, index);
}

TVideoFactory SetVideoFactory(TVideoFactory factory) {
  return std::exchange(Installed(), std::move(factory));
}
