// Creating the grabber driver of a card kind. The program uses the built-in
// factory; tests install their own (a simulated frame source).
#pragma once

#include <functional>
#include <string>

#include "video/Video.h"

using TVideoFactory = std::function<TVideo *(tagCardKind kind, TVideoWindow *window,
                                             const std::string &name, int index)>;

// The driver for a kind, made by the installed factory. The caller owns it.
TVideo *CreateVideoDriver(tagCardKind kind, TVideoWindow *window, const std::string &name,
                          int index);
// The built-in drivers: the camera driver for ckVFW and any unknown kind, the
// four grabber boards' drivers for their kinds.
TVideo *DefaultVideoDriver(tagCardKind kind, TVideoWindow *window, const std::string &name,
                           int index);
// Installs a factory (empty: the built-in one) and returns the previous.
TVideoFactory SetVideoFactory(TVideoFactory factory);
