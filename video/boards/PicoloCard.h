// The Picolo driver: a Picolo board through "picolo32.DLL". The board writes
// each frame into the one buffer the driver lends it and calls
// PicoloFrameHandler on the library's own thread after each frame; the driver
// paints there, so it refreshes itself.
#pragma once

#include <vector>

#include "platform/boardlib.h"
#include "video/boards/BoardApi.h"
#include "video/boards/LentBufferVideo.h"

// The process-wide binding of "picolo32.DLL" (the entries the driver calls;
// the rest of the library's 53 names are looked up and left alone).
class TPicoloModule {
public:
  static TPicoloModule &Instance();
  int Load();
  void Unload();
  bool Loaded() const { return lib_.Loaded(); }
  // The other entries of the binding list, by plain name (null when absent).
  void *Entry(const std::string &name) const;

  TPicoloStart Start = nullptr;
  TPicoloStop Stop = nullptr;
  TPicoloSelectVideoInput SelectVideoInput = nullptr;
  TPicoloSelectImageFormat SelectImageFormat = nullptr;
  TPicoloGetImageSize GetImageSize = nullptr;
  TPicoloGetImageBufferSize GetImageBufferSize = nullptr;
  TPicoloSetImageBuffer SetImageBuffer = nullptr;
  TPicoloReleaseImageBuffer ReleaseImageBuffer = nullptr;
  TPicoloAcquire Acquire = nullptr;
  TPicoloWaitAcquisitionEnd WaitAcquisitionEnd = nullptr;
  TPicoloRegisterAcquisitionCallback RegisterAcquisitionCallback = nullptr;
  TPicoloUnregisterAcquisitionCallback UnregisterAcquisitionCallback = nullptr;
  // The image size the library last gave.
  int ImageWidth = 0, ImageHeight = 0;

private:
  TPicoloModule() = default;
  TBoardLibrary lib_;
  std::vector<std::pair<std::string, void *>> others_;
};

class TPicoloCard : public TLentBufferVideo {
public:
  explicit TPicoloCard(TVideoWindow *window);
  ~TPicoloCard() override;

  std::string GetDllName() override { return "picolo32.DLL"; }
  std::string GetCardName() override { return "Picolo"; }
  int Open() override;
  int Close() override;
  void CheckVideo() override {}
  int Scan() override;
  int Grab() override { return GrabOne(); }
  int GrabOne() override;
  void SetColorFormat(tagColorFormat format) override;
  void SetInputSource(tagInputSource source) override;
  int SetChannel(int channel) override;

  static void PicoloFrameHandler(void *context);

  int Board = 0;
  int BufferId = 0;
  std::uint8_t *BufferAddress = nullptr;
  std::size_t BufferSize() const { return block_.size(); }

private:
  void SetImageBuffer();
  // The channel and video standard on the board.
  void SelectInput();
  void FreeImageBuffer();
  std::vector<std::uint8_t> block_;
  bool handlerRegistered_ = false;
};
