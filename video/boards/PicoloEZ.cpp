/*
 * Runs a capture board through a library bound at run time. Open loads the library, creates a
 * channel and, through SetColorFormat, sets pixel format and standard and builds three surfaces
 * for the library to fill. Each filled surface comes back through SurfaceFilledHandler, which
 * makes it the shown picture and paints it under paintLock_. Scan, Grab and GrabOne work by
 * writing channel parameters 163 and 157 and keep Live in step. A new format or standard replaces
 * the surfaces; Close takes down surfaces, channel and system in that order.
 */
#include "video/boards/PicoloEZ.h"

#include <cstring>

#include "platform/host.h"
#include "video/boards/BoardBinding.h"
#include "video/Videoproc.h"

namespace {
const char kDll[] = "BL32.DLL";
constexpr int kNoSignal = kMcNoSignal;
const char kNoSignalText[] = "Error: No Video Signal ...";

// The entries the driver calls, and the rest of the binding list.
const char *const kCalled[] = {
    "_MultiCamSystemInitialize@0",        "_MultiCamSystemGetBoardInfo@12",
    "_MultiCamChannelCreate@12",          "_MultiCamChannelSetParameterInt@12",
    "_MultiCamChannelGetParameterInt@12", "_MultiCamSurfaceCreate@4",
    "_MultiCamChannelAddSurface@8",       "_MultiCamSignalRegister@12",
    "_MultiCamSignalMask@8",              "_MultiCamSignalUnregister@4",
    "_MultiCamSystemAcquisitionStart@0",  "_MultiCamSystemAcquisitionStop@0",
    "_MultiCamSurfaceDelete@4",           "_MultiCamChannelDelete@4",
    "_MultiCamSystemTerminate@0"};
constexpr int kCalledCount = static_cast<int>(sizeof kCalled / sizeof kCalled[0]);
}  // namespace

TPicoloEZModule &TPicoloEZModule::Instance() {
  static TPicoloEZModule module;
  return module;
}

int TPicoloEZModule::Load() {
  if (lib_.Loaded()) return 1;
  // Filled in the order of kCalled, so the indices below must change together with that list.
  void *s[kCalledCount];
  if (!BindBoardLibrary(lib_, kDll, kCalled, s, kCalledCount, "LoadLibrary ('BL32.dll') failed",
                        "Error"))
    return 0;
  TakeEntry(SystemInitialize, s[0]);
  TakeEntry(SystemGetBoardInfo, s[1]);
  TakeEntry(ChannelCreate, s[2]);
  TakeEntry(ChannelSetParameterInt, s[3]);
  TakeEntry(ChannelGetParameterInt, s[4]);
  TakeEntry(SurfaceCreate, s[5]);
  TakeEntry(ChannelAddSurface, s[6]);
  TakeEntry(SignalRegister, s[7]);
  TakeEntry(SignalMask, s[8]);
  TakeEntry(SignalUnregister, s[9]);
  TakeEntry(SystemAcquisitionStart, s[10]);
  TakeEntry(SystemAcquisitionStop, s[11]);
  TakeEntry(SurfaceDelete, s[12]);
  TakeEntry(ChannelDelete, s[13]);
  TakeEntry(SystemTerminate, s[14]);
  // Looked up as the binding list has them; the driver never calls these.
  TakeEntry(ChannelGetParameterFloat, lib_.Resolve("_MultiCamChannelGetParameterFloat@12"));
  TakeEntry(ChannelSave, lib_.Resolve("_MultiCamChannelSave@4"));
  TakeEntry(ChannelSetParameterFloat, lib_.Resolve("_MultiCamChannelSetParameterFloat@12"));
  TakeEntry(SignalTrigger, lib_.Resolve("_MultiCamSignalTrigger@4"));
  TakeEntry(SignalWait, lib_.Resolve("_MultiCamSignalWait@4"));
  TakeEntry(SystemSetBoardName, lib_.Resolve("_MultiCamSystemSetBoardName@8"));
  return 1;
}

void TPicoloEZModule::Unload() { lib_.Unload(); }

// --- the driver

TPicoloEZ::TPicoloEZ(TVideoWindow *window) : TLentBufferVideo(window, "", bdPicolo) {
  Live = false;
}

// Does nothing for a driver that is not open, since Close returns early then.
TPicoloEZ::~TPicoloEZ() { Close(); }

// Without a channel this does nothing, so it may be called before the channel exists and after it
// is gone. The library's result is not looked at.
void TPicoloEZ::SetParam(int param, int value) {
  if (ChannelHandle > 0) TPicoloEZModule::Instance().ChannelSetParameterInt(ChannelHandle, param, value);
}

int TPicoloEZ::CreateChannel() {
  TPicoloEZModule &m = TPicoloEZModule::Instance();
  if (m.SystemInitialize() != 0) {
    ShowMessage("Cannot Initialize device driver");
    return 0;
  }
  // Set before anything else can fail: Open reads it to know whether the system must be terminated
  // again.
  systemUp_ = true;
  BoardCount = 0;
  // Cleared first, so a board the library does not fill in reads as having 0 inputs and Channel
  // falls back to 0.
  std::memset(BoardInfo, 0, sizeof BoardInfo);
  m.SystemGetBoardInfo(BoardInfo, 10, &BoardCount);
  // With 4 inputs a Channel of 6 becomes 3; -1 is huge as an unsigned number and becomes 3 too.
  const int inputs = BoardInfo[0].InputCount;
  // Unsigned comparison, as the board's count is.
  if (inputs <= 0)
    Channel = 0;
  else if (static_cast<unsigned>(Channel) >= static_cast<unsigned>(inputs))
    Channel = inputs - 1;
  // The count comes from the library, so the table index is capped separately; Channel keeps its
  // own value.
  const int input = Channel < kMcMaxInputs ? Channel : kMcMaxInputs - 1;
  const int handle = m.ChannelCreate(0, "#0", BoardInfo[0].Input[input].Connector);
  if (handle <= 0) {
    ShowMessage("Cannot Create Channel to board #0");
    return 0;
  }
  ChannelHandle = handle;
  const int params[][2] = {{163, 0}, {149, 0}, {150, 0}, {151, 1}, {152, 0}, {153, 0}, {154, 0},
                           {155, 1}, {156, 0}, {157, -1}, {158, 0}, {159, 0}, {160, 1}};
  for (const auto &p : params) SetParam(p[0], p[1]);
  return 1;
}

int TPicoloEZ::Open() {
  if (Opened) return 1;
  TPicoloEZModule &m = TPicoloEZModule::Instance();
  if (!m.Load()) return 0;
  if (!CreateChannel()) {
    // No channel: nothing to show; the system is let go again.
    if (systemUp_) m.SystemTerminate();
    systemUp_ = false;
    return 0;
  }
  // Must come before SetColorFormat, which leaves the board alone while Opened is 0. That call
  // applies format and standard and creates the surfaces.
  Opened = 1;
  SetColorFormat(ColorFormat);
  return 1;
}

void TPicoloEZ::SetColorFormat(tagColorFormat format) {
  TVideo::SetColorFormat(format);
  if (!Opened) return;
  // The format and the standard go to the channel first, because CreateSurfaces reads the image
  // size back from it.
  SetParam(146, format == cfGray ? 0 : format == cfRGB32 ? 1 : 2);
  ApplyStandard();
  CreateSurfaces();
}

void TPicoloEZ::SetInputSource(tagInputSource source) {
  TVideo::SetInputSource(source);
  if (!Opened) return;
  ApplyStandard();
  // Another standard has frames of another size: new surfaces, as for a
  // change of colour format.
  CreateSurfaces();
}

void TPicoloEZ::ApplyStandard() {
  SetParam(13, InputSource == isPAL ? 2 : 3);
  SetParam(14, 0);
  SetParam(15, 0);
  SetParam(18, 2);
}

int TPicoloEZ::SetChannel(int channel) {
  TVideo::SetChannel(channel);
  if (Opened) ApplyStandard();
  return Channel;
}

// Serves both the first creation and every replacement, so it starts by deleting what is there. A
// failing step gives its message and returns; surfaces made until then stay recorded for the next
// DeleteSurfaces.
void TPicoloEZ::CreateSurfaces() {
  TPicoloEZModule &m = TPicoloEZModule::Instance();
  DeleteSurfaces();
  int w = 0, h = 0;
  m.ChannelGetParameterInt(ChannelHandle, 60, &w);
  m.ChannelGetParameterInt(ChannelHandle, 63, &h);
  if (!MakeDescription(w, h)) return;
  // For a Width of 640, a Height of 480 and 3 bytes per pixel this is 921600 bytes, with a Pitch
  // of 1920 below.
  surfaceBytes_ = Width * Height * BytePerPixel;
  for (int i = 0; i < 3; ++i) {
    TMcSurfaceDesc d{};
    d.StructSize = sizeof(TMcSurfaceDesc);
    d.Kind = 1;
    d.Size = surfaceBytes_;
    d.Pitch = Width * BytePerPixel;
    const int handle = m.SurfaceCreate(&d);
    if (handle <= 0 || !d.Address) {
      // This surface is not yet in SurfaceHandle, so DeleteSurfaces would miss it.
      if (handle > 0) m.SurfaceDelete(handle);
      ShowMessage("Cannot Create Surface");
      return;
    }
    // Recorded before it is added to the channel, so that it is still deleted later if adding
    // fails.
    SurfaceHandle[i] = handle;
    SurfaceAddress[i] = static_cast<std::uint8_t *>(d.Address);
    std::memset(SurfaceAddress[i], 0x80, static_cast<std::size_t>(surfaceBytes_));
    if (m.ChannelAddSurface(ChannelHandle, handle) != 0) {
      ShowMessage("Cannot add surface into channel");
      return;
    }
  }
  TakeContexts();
  {
    std::lock_guard<std::mutex> lk(paintLock_);
    // OnSurfaceFilled paints nothing while ShownPicture() is null, so a picture is set before the
    // first signal can arrive.
    SetPictureLocked(SurfaceAddress[2], static_cast<std::size_t>(surfaceBytes_));
  }
  // From here the library may call in on its own thread: handles, addresses and picture must be
  // ready, and acquisition starts last.
  if (m.SignalRegister(kMcSurfaceFilled, SurfaceFilledHandler, this) != 0) {
    ShowMessage("Cannot Register Signal Handler");
    return;
  }
  if (m.SignalMask(kMcSurfaceFilled, 1) != 0) {
    ShowMessage("Cannot Enable Signal Handler");
    return;
  }
  if (m.SignalRegister(kMcError, ErrorSignalHandler, this) != 0) {
    ShowMessage("Cannot Register Error Signal Handler");
    return;
  }
  if (m.SystemAcquisitionStart() != 0) {
    ShowMessage("Cannot enable acquisition");
    return;
  }
  RefreshItself = true;
  // DeleteSurfaces has ended live mode, so a preview has to be started again.
  if (Preview) Scan();
}

// Signals and acquisition end before the surfaces go, so no handler paints from a deleted one. The
// caller must not hold paintLock_: unregistering waits for a running handler, and that handler
// takes the lock. Empty slots are skipped, so it also works before the first creation.
void TPicoloEZ::DeleteSurfaces() {
  TPicoloEZModule &m = TPicoloEZModule::Instance();
  GrabOne();
  // Unregistering waits for a handler that is running; none runs after it.
  m.SignalUnregister(kMcSurfaceFilled);
  m.SignalUnregister(kMcError);
  SetParam(163, 0);
  m.SystemAcquisitionStop();
  DropContexts();
  for (int i = 0; i < 3; ++i) {
    if (SurfaceHandle[i] != 0) m.SurfaceDelete(SurfaceHandle[i]);
    SurfaceHandle[i] = 0;
    SurfaceAddress[i] = nullptr;
  }
}

void TPicoloEZ::DeleteChannel() {
  TPicoloEZModule &m = TPicoloEZModule::Instance();
  SetParam(163, 0);
  m.SystemAcquisitionStop();
  SleepMs(200);
  if (ChannelHandle > 0) m.ChannelDelete(ChannelHandle);
  // Turns later SetParam calls into no-ops.
  ChannelHandle = 0;
  m.SystemTerminate();
  systemUp_ = false;
}

int TPicoloEZ::Close() {
  if (!Opened) return 0;
  DeleteSurfaces();
  // Cleared only after DeleteSurfaces, whose GrabOne would otherwise return without stopping live
  // mode.
  Opened = 0;
  DeleteChannel();
  return 1;
}

int TPicoloEZ::Scan() {
  if (!Opened) return 0;
  if (Live) return 1;
  // Parameter 163 goes to 0 before 157 changes and back to 1 after it, as in Grab; live mode
  // writes -1 to 157, a single grab 0.
  SetParam(163, 0);
  SetParam(157, -1);
  SetParam(163, 1);
  Live = true;
  return 1;
}

int TPicoloEZ::Grab() {
  if (!Opened) return 0;
  SetParam(163, 0);
  SetParam(157, 0);
  SetParam(163, 1);
  // With Live false a later GrabOne leaves the board alone and a later Scan starts afresh.
  Live = false;
  return 1;
}

int TPicoloEZ::GrabOne() {
  if (!Opened) return 0;
  if (!Live) return 1;
  SetParam(163, 0);
  Live = false;
  return 1;
}

void TPicoloEZ::SurfaceFilledHandler(void *context, TMcSignalInfo *info) {
  if (VideoprocIsBusy()) return;  // the frame is dropped
  if (!context || !info) return;
  static_cast<TPicoloEZ *>(context)->OnSurfaceFilled(*info);
}

// Only a status with the kNoSignal bit gives a notice; other errors pass without one.
void TPicoloEZ::ErrorSignalHandler(void *context, TMcSignalInfo *info) {
  if (context && info && (info->Status & kNoSignal)) PostNotice(kNoSignalText);
}

void TPicoloEZ::OnSurfaceFilled(const TMcSignalInfo &info) {
  {
    std::lock_guard<std::mutex> lk(paintLock_);
    if (!ShownPicture()) return;  // removed: nothing is painted any more
    // A handle of 0 marks an empty slot and must not match; a surface that is not among the three
    // paints nothing.
    for (int i = 0; i < 3; ++i)
      if (SurfaceHandle[i] != 0 && SurfaceHandle[i] == info.Surface) {
        SetPictureLocked(SurfaceAddress[i], static_cast<std::size_t>(surfaceBytes_));
        PaintLocked();
        break;
      }
  }
  // Posted outside the lock's scope, so paintLock_ is not held meanwhile.
  if (info.Status & kNoSignal) PostNotice(kNoSignalText);
}
