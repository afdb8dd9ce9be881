// The simulated MultiCam library "BL32.DLL": one board with inputs, one
// channel, surfaces the library allocates, signal handlers called on the
// library's own thread once per frame.
//
// Keys (SimSet): "init", "channel", "surface", "add", "register", "mask",
// "errreg", "start": results of those calls (0 success; for "channel" and
// "surface" the handle, 0 or negative a failure); "inputs" (4); "width" and
// "height" (override the size of the standard, e.g. a wrong one);
// "width.PAL"/"height.PAL" (768 x 576), "width.NTSC"/"height.NTSC" (640 x
// 480); "nosignal" (status bit 0x4000 on every frame); "manual" (frames only
// through SimDeliver).
#include <map>

#include "tests/support/boards/SimCore.h"
#include "video/boards/BoardApi.h"

namespace {
// One buffer the library owns; pitch is the bytes from one row to the next, and only added
// surfaces receive frames.
struct TSurface {
  void *mem = nullptr;
  int size = 0, pitch = 0;
  bool added = false;
};
// One registration per signal. Despite the usual sense of the word, masked true means the handler
// gets called.
struct THandler {
  TMcHandler fn = nullptr;
  void *ctx = nullptr;
  bool masked = false;
};

// State shared by the exported calls and the frame thread under sim::Lock(). Where g_cbLock is
// needed as well, it is taken first; the opposite order could deadlock.
bool g_init = false, g_started = false;
int g_channel = 0, g_nextSurface = 10, g_turn = 0;
long g_frameNo = 0;
std::map<int, int> g_params;
std::map<int, TSurface> g_surfaces;
std::map<int, THandler> g_handlers;
std::mutex g_cbLock;  // held while a handler runs
bool g_frozenShot = false;
sim::TPump &Pump() {
  static sim::TPump p;
  return p;
}

int Result(const char *key, int def = 0) { return static_cast<int>(sim::Get(key, def)); }

// Checks that a call comes after initialization and names the open channel, recording a fault
// otherwise. Handle 0 is refused explicitly, since g_channel is also 0 when nothing is open.
bool Channel(int ch, const char *call) {
  if (!g_init) {
    sim::Fault(std::string(call) + " before MultiCamSystemInitialize");
    return false;
  }
  if (ch == 0 || ch != g_channel) {
    sim::Fault(std::string(call) + " on a closed channel " + std::to_string(ch));
    return false;
  }
  return true;
}

// Parameter 13 equal to 2 picks the PAL keys, anything else or unset the NTSC ones. The plain keys
// then override: with PAL defaults and "width" at 700 the result is 700 x 576.
void Size(int &w, int &h) {
  const bool pal = g_params.count(13) && g_params[13] == 2;
  w = static_cast<int>(sim::Get(pal ? "width.PAL" : "width.NTSC", pal ? 768 : 640));
  h = static_cast<int>(sim::Get(pal ? "height.PAL" : "height.NTSC", pal ? 576 : 480));
  w = static_cast<int>(sim::Get("width", w));
  h = static_cast<int>(sim::Get("height", h));
}

// Parameter 146 gives 1 byte for 0, 4 for 1 and 3 for the rest; unset counts as 2, so 3 bytes.
int BytesPerPixel() {
  const int f = g_params.count(146) ? g_params[146] : 2;
  return f == 0 ? 1 : f == 1 ? 4 : 3;
}

// One frame time on the library's thread.
void Frame() {
  TMcSignalInfo info{};
  THandler h;
  {
    std::lock_guard<std::recursive_mutex> lk(sim::Lock());
    if (!g_started || !g_channel || g_params[163] != 1 || g_frozenShot) return;
    std::vector<int> added;
    for (auto &s : g_surfaces)
      if (s.second.added) added.push_back(s.first);
    if (added.empty()) return;
    // Added surfaces take turns in order of their ids: with 10 and 11 added, frames alternate
    // between them.
    const int id = added[static_cast<std::size_t>(g_turn++) % added.size()];
    TSurface &s = g_surfaces[id];
    int w, hgt;
    Size(w, hgt);
    const int bpp = BytesPerPixel();
    // The surface is written only if the picture fits: 640 x 480 at 3 bytes needs a pitch of at
    // least 1920, and at that pitch 921600 bytes. Otherwise the handler is still called, with the
    // surface left as it was.
    if (w > 0 && hgt > 0 && s.pitch >= w * bpp && static_cast<long>(s.pitch) * hgt <= s.size)
      sim::FillFrame(static_cast<std::uint8_t *>(s.mem), w, hgt, bpp, s.pitch, g_frameNo++);
    // With parameter 157 at 0, or unset, this was the only frame until 163 is set to 1 again. The
    // shot is used up even when no handler is there to hear of it.
    if (g_params[157] == 0) g_frozenShot = true;
    info.Signal = kMcSurfaceFilled;
    info.Surface = id;
    info.Status = sim::Get("nosignal", 0) ? kMcNoSignal : 0;
    h = g_handlers[kMcSurfaceFilled];
    if (!h.fn || !h.masked) return;
  }
  // Taken only after sim::Lock() is released, so the handler runs without that lock and other
  // threads can still call the library. A handler must not unregister a signal itself, because
  // this mutex is not recursive.
  std::lock_guard<std::mutex> cb(g_cbLock);
  {
    std::lock_guard<std::recursive_mutex> lk(sim::Lock());
    const THandler now = g_handlers[kMcSurfaceFilled];
    // The registration may have changed between the two locks; calling the old copy could reach a
    // context its owner has already freed.
    if (now.fn != h.fn || now.ctx != h.ctx) return;  // unregistered meanwhile
  }
  info.Context = h.ctx;
  h.fn(h.ctx, &info);
}

void Reset() {
  // The pump is stopped before the surfaces are freed, because Frame writes into them.
  Pump().Stop();
  for (auto &s : g_surfaces) sim::GuardedFree(s.second.mem);
  g_surfaces.clear();
  g_handlers.clear();
  g_params.clear();
  g_init = g_started = g_frozenShot = false;
  g_channel = 0;
  g_nextSurface = 10;
  g_frameNo = 0;
}

int Deliver(int frames, int timeoutMs) { return Pump().Deliver(frames, timeoutMs); }

// Holds the lock to the end of the enclosing block. It declares a named variable, so it can appear
// once per block; the calls that must let go early wrap it in braces.
#define LOCKED std::lock_guard<std::recursive_mutex> lk(sim::Lock())
}  // namespace

SIM_CONTROL_ENTRIES(Reset, Deliver)

SIM_EXPORT int MultiCamSystemInitialize() {
  LOCKED;
  sim::Log("MultiCamSystemInitialize()");
  const int r = Result("init");
  if (r == 0) {
    if (g_init) sim::Fault("MultiCamSystemInitialize twice");
    g_init = true;
  }
  return r;
}

SIM_EXPORT int MultiCamSystemTerminate() {
  LOCKED;
  sim::Log("MultiCamSystemTerminate()");
  if (g_started) sim::Fault("MultiCamSystemTerminate while acquiring");
  g_init = false;
  return 0;
}

SIM_EXPORT int MultiCamSystemGetBoardInfo(TMcBoardInfo *info, int max, int *count) {
  LOCKED;
  sim::Log("MultiCamSystemGetBoardInfo" + sim::Args({max}));
  if (!info || max < 1) return -1;
  *info = TMcBoardInfo{};
  info->InputCount = static_cast<int>(sim::Get("inputs", 4));
  // Every slot gets a connector number, however few inputs are reported; with 4 inputs the counted
  // ones are 100 to 103.
  for (int i = 0; i < kMcMaxInputs; ++i) info->Input[i].Connector = 100 + i;
  if (count) *count = 1;
  return 0;
}

SIM_EXPORT int MultiCamSystemSetBoardName(int board, const char *) {
  sim::Log("MultiCamSystemSetBoardName" + sim::Args({board}));
  return 0;
}

SIM_EXPORT int MultiCamChannelCreate(int zero, const char *board, int connector) {
  LOCKED;
  sim::Log("MultiCamChannelCreate(" + std::to_string(zero) + "," + (board ? board : "null") + "," +
           std::to_string(connector) + ")");
  if (!g_init) sim::Fault("MultiCamChannelCreate before MultiCamSystemInitialize");
  if (g_channel) sim::Fault("MultiCamChannelCreate with a channel open");
  const int r = Result("channel", 1);
  // A new channel starts without parameters; a result of 0 or below leaves the present channel and
  // its parameters alone.
  if (r > 0) {
    g_channel = r;
    g_params.clear();
  }
  return r;
}

SIM_EXPORT int MultiCamChannelDelete(int ch) {
  LOCKED;
  sim::Log("MultiCamChannelDelete" + sim::Args({ch}));
  if (!Channel(ch, "MultiCamChannelDelete")) return -1;
  // Leftover surfaces are only recorded as a fault: the channel still closes, and they stay
  // allocated until deleted or reset.
  if (!g_surfaces.empty()) sim::Fault("MultiCamChannelDelete with surfaces left");
  g_channel = 0;
  return 0;
}

SIM_EXPORT int MultiCamChannelSetParameterInt(int ch, int param, int value) {
  LOCKED;
  sim::Log("MultiCamChannelSetParameterInt" + sim::Args({ch, param, value}));
  if (!Channel(ch, "MultiCamChannelSetParameterInt")) return -1;
  g_params[param] = value;
  // Writing 1 rearms the single shot even if the parameter was already 1.
  if (param == 163 && value == 1) g_frozenShot = false;
  return 0;
}

SIM_EXPORT int MultiCamChannelGetParameterInt(int ch, int param, int *value) {
  LOCKED;
  sim::Log("MultiCamChannelGetParameterInt" + sim::Args({ch, param}));
  if (!Channel(ch, "MultiCamChannelGetParameterInt") || !value) return -1;
  int w, h;
  Size(w, h);
  *value = param == 60 ? w : param == 63 ? h : g_params[param];
  return 0;
}

SIM_EXPORT int MultiCamChannelSetParameterFloat(int ch, int param, double) {
  sim::Log("MultiCamChannelSetParameterFloat" + sim::Args({ch, param}));
  return 0;
}

SIM_EXPORT int MultiCamChannelGetParameterFloat(int ch, int param, double *v) {
  sim::Log("MultiCamChannelGetParameterFloat" + sim::Args({ch, param}));
  if (v) *v = 0;
  return 0;
}

SIM_EXPORT int MultiCamChannelSave(int ch) {
  sim::Log("MultiCamChannelSave" + sim::Args({ch}));
  return 0;
}

SIM_EXPORT int MultiCamSurfaceCreate(TMcSurfaceDesc *d) {
  LOCKED;
  if (!d) return -1;
  sim::Log("MultiCamSurfaceCreate" +
           sim::Args({d->StructSize, d->Kind, d->Address ? 1 : 0, d->Size, d->Pitch, d->Reserved2}));
  if (!g_init) sim::Fault("MultiCamSurfaceCreate before MultiCamSystemInitialize");
  const int r = Result("surface", 1);
  // A configured 0 becomes -1, so failures are negative. A positive value only lets the call go
  // on; the handle comes from the counter, 10 for the first surface.
  if (r <= 0) return r < 0 ? r : -1;
  if (d->StructSize != static_cast<int>(sizeof(TMcSurfaceDesc)) || d->Size <= 0 || d->Pitch <= 0)
    return -1;
  TSurface s;
  s.mem = sim::GuardedAlloc(static_cast<std::size_t>(d->Size));
  if (!s.mem) return -1;
  s.size = d->Size;
  s.pitch = d->Pitch;
  const int id = g_nextSurface++;
  g_surfaces[id] = s;
  // The caller gets the address, but the memory remains the library's and is freed by
  // MultiCamSurfaceDelete or a reset.
  d->Address = s.mem;
  return id;
}

SIM_EXPORT int MultiCamSurfaceDelete(int id) {
  LOCKED;
  sim::Log("MultiCamSurfaceDelete" + sim::Args({id}));
  const auto it = g_surfaces.find(id);
  if (it == g_surfaces.end()) {
    sim::Fault("MultiCamSurfaceDelete of a surface already deleted: " + std::to_string(id));
    return -1;
  }
  // The fault does not stop the deletion; the memory is freed either way.
  if (g_started && it->second.added) sim::Fault("MultiCamSurfaceDelete while acquiring into it");
  sim::GuardedFree(it->second.mem);
  g_surfaces.erase(it);
  return 0;
}

SIM_EXPORT int MultiCamChannelAddSurface(int ch, int id) {
  LOCKED;
  sim::Log("MultiCamChannelAddSurface" + sim::Args({ch, id}));
  if (!Channel(ch, "MultiCamChannelAddSurface")) return -1;
  if (!g_surfaces.count(id)) {
    sim::Fault("MultiCamChannelAddSurface of a deleted surface " + std::to_string(id));
    return -1;
  }
  const int r = Result("add");
  if (r == 0) g_surfaces[id].added = true;
  return r;
}

SIM_EXPORT int MultiCamSignalRegister(int signal, TMcHandler fn, void *ctx) {
  LOCKED;
  sim::Log("MultiCamSignalRegister" + sim::Args({signal}));
  const int r = Result(signal == kMcError ? "errreg" : "register");
  // The mask is carried over, so masking and registering may come in either order.
  if (r == 0) g_handlers[signal] = THandler{fn, ctx, g_handlers[signal].masked};
  return r;
}

#ifndef SIM_BROKEN
SIM_EXPORT int MultiCamSignalMask(int signal, int on) {
  LOCKED;
  sim::Log("MultiCamSignalMask" + sim::Args({signal, on}));
  const int r = Result("mask");
  if (r == 0) g_handlers[signal].masked = on != 0;
  return r;
}
#endif

SIM_EXPORT int MultiCamSignalUnregister(int signal) {
  {
    LOCKED;
    // Logged in a block of its own, so the lock is free while waiting below and a running handler
    // can still call the library and finish.
    sim::Log("MultiCamSignalUnregister" + sim::Args({signal}));
  }
  // Waits for a handler that is running.
  std::lock_guard<std::mutex> cb(g_cbLock);
  LOCKED;
  // The mask goes with the entry, so a later registration has to be masked on again.
  g_handlers.erase(signal);
  return 0;
}

SIM_EXPORT int MultiCamSignalTrigger(int signal) {
  sim::Log("MultiCamSignalTrigger" + sim::Args({signal}));
  return 0;
}

SIM_EXPORT int MultiCamSignalWait(int signal) {
  sim::Log("MultiCamSignalWait" + sim::Args({signal}));
  return 0;
}

SIM_EXPORT int MultiCamSystemAcquisitionStart() {
  {
    LOCKED;
    sim::Log("MultiCamSystemAcquisitionStart()");
    if (!g_init) sim::Fault("MultiCamSystemAcquisitionStart before MultiCamSystemInitialize");
    if (g_started) sim::Fault("MultiCamSystemAcquisitionStart a second time");
    const int r = Result("start");
    if (r != 0) return r;
    g_started = true;
  }
  // A pump that is already running is kept, so a second start adds no second one.
  if (!Pump().Running()) Pump().Start(Frame);
  return 0;
}

SIM_EXPORT int MultiCamSystemAcquisitionStop() {
  {
    LOCKED;
    sim::Log("MultiCamSystemAcquisitionStop()");
    // Cleared under the lock first, so a frame that begins from now on returns early; the pump is
    // stopped after the lock is released, leaving a frame in progress able to take it.
    g_started = false;
  }
  Pump().Stop();
  return 0;
}
