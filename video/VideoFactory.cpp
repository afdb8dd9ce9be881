/*
 * Picks the driver object for a card kind: an installed factory decides first, and the built-in
 * switch serves when there is none.
 */
#include "video/VideoFactory.h"

#include <utility>

#include "video/VideoCap.h"
#include "video/boards/IV400.h"
#include "video/boards/PV100Card.h"
#include "video/boards/PicoloCard.h"
#include "video/boards/PicoloEZ.h"

namespace {
// Built at its first call, so it is ready even when another static object installs a factory
// during start-up. An empty std::function tests false, which is how CreateVideoDriver sees that
// nothing is installed.
TVideoFactory &Installed() {
  static TVideoFactory factory;
  return factory;
}
}  // namespace

TVideo *DefaultVideoDriver(tagCardKind kind, TVideoWindow *window, const std::string &name,
                           int index) {
  switch (kind) {
    case ckTEKCARD: return new PV100Card(window);
    case ckIV400: return new TIV400(window, "");
    case ckPICOLO: return new TPicoloCard(window);
    case ckPICOLOEZ: return new TPicoloEZ(window);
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
