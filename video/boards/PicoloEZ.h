// The Picolo EZ driver: a Picolo board through the MultiCam library
// "BL32.DLL". The library fills three surfaces in turn and calls
// SurfaceFilledHandler on its own thread for each; the driver paints the
// surface there, so it refreshes itself.
#pragma once

#include "platform/boardlib.h"
#include "video/boards/BoardApi.h"
#include "video/boards/LentBufferVideo.h"

// The process-wide binding of "BL32.DLL".
class TPicoloEZModule {
public:
  static TPicoloEZModule &Instance();
  // 1 when the library is loaded (now or before) with every entry the driver
  // calls; 0 after the message saying why not.
  int Load();
  void Unload();
  bool Loaded() const { return lib_.Loaded(); }

  TMcChannelAddSurface ChannelAddSurface = nullptr;
  TMcChannelCreate ChannelCreate = nullptr;
  TMcChannelDelete ChannelDelete = nullptr;
  TMcChannelGetParameterFloat ChannelGetParameterFloat = nullptr;
  TMcChannelGetParameterInt ChannelGetParameterInt = nullptr;
  TMcChannelSave ChannelSave = nullptr;
  TMcChannelSetParameterFloat ChannelSetParameterFloat = nullptr;
  TMcChannelSetParameterInt ChannelSetParameterInt = nullptr;
  TMcSignalMask SignalMask = nullptr;
  TMcSignalRegister SignalRegister = nullptr;
  TMcSignalTrigger SignalTrigger = nullptr;
  TMcSignalUnregister SignalUnregister = nullptr;
  TMcSignalWait SignalWait = nullptr;
  TMcSurfaceCreate SurfaceCreate = nullptr;
  TMcSurfaceDelete SurfaceDelete = nullptr;
  TMcSystemAcquisitionStart SystemAcquisitionStart = nullptr;
  TMcSystemAcquisitionStop SystemAcquisitionStop = nullptr;
  TMcSystemGetBoardInfo SystemGetBoardInfo = nullptr;
  TMcSystemInitialize SystemInitialize = nullptr;
  TMcSystemSetBoardName SystemSetBoardName = nullptr;
  TMcSystemTerminate SystemTerminate = nullptr;

private:
  TPicoloEZModule() = default;
  TBoardLibrary lib_;
};

class TPicoloEZ : public TLentBufferVideo {
public:
  explicit TPicoloEZ(TVideoWindow *window);
  ~TPicoloEZ() override;

  std::string GetDllName() override { return "BL32.DLL"; }
  std::string GetCardName() override { return "MultiCamForPicolo"; }
  int Open() override;
  int Close() override;
  void CheckVideo() override {}
  int Scan() override;
  int Grab() override;
  int GrabOne() override;
  void SetColorFormat(tagColorFormat format) override;
  void SetInputSource(tagInputSource source) override;
  int SetChannel(int channel) override;

  // What the library calls, with this driver as context.
  static void SurfaceFilledHandler(void *context, TMcSignalInfo *info);
  static void ErrorSignalHandler(void *context, TMcSignalInfo *info);

  int ChannelHandle = 0;
  int SurfaceHandle[3] = {0, 0, 0};
  std::uint8_t *SurfaceAddress[3] = {nullptr, nullptr, nullptr};
  TMcBoardInfo BoardInfo[10] = {};
  int BoardCount = 0;

private:
  void OnSurfaceFilled(const TMcSignalInfo &info);
  int CreateChannel();
  void CreateSurfaces();
  void DeleteSurfaces();
  void DeleteChannel();
  void SetParam(int param, int value);
  // The video standard's parameters.
  void ApplyStandard();
  int surfaceBytes_ = 0;
  bool systemUp_ = false;
};
