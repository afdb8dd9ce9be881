// The TEK driver. The board shows its live picture in an output window over
// the panel's display window; on Linux that window is a software preview the
// driver paints from the board's grab buffer on each refresh, with the user
// mask of the overlay pattern drawn over it. Everything runs on the main
// thread.
#pragma once

#include <memory>

#include "platform/globalmem.h"
#include "video/Video.h"

// The 1-bit bitmap record describing the user mask.
struct TMaskBitmap {
  int bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  int bmPlanes = 1, bmBitsPixel = 1;
  std::uint8_t *bmBits = nullptr;
};

class PV100Card : public TBmpVideo {
public:
  explicit PV100Card(TVideoWindow *window);
  ~PV100Card() override;

  std::string GetDllName() override { return "tekdci32.DLL"; }
  std::string GetCardName() override { return "Sorvane影像卡"; }
  int Open() override;
  int Close() override;
  void CheckVideo() override;
  void Paint() override;
  int Scan() override;
  int Grab() override;
  int GrabOne() override;
  void UpdateWindowSize() override;
  int AllocBuffer() override;
  void SetVideoColor4(int v) override;
  void SetVideoColor0(int v) override;
  void SetVideoColor1(int v) override;
  void SetVideoColor2(int v) override;
  int SelectSource(const int *source) override;
  bool SetPreview(bool on) override;
  void GrabImage(TRgbPixels *image) override;
  int SaveToFile(const char *file) override;
  void SetOverlayPen(int width, int style, TColor colour) override;
  void SetOverlayPattern(int pattern) override;
  void SetOverlayCenter(int x, int y) override;
  void SetOverlaySensity(int grey, int length) override;
  void SetOverlayCircle(int radius, int count) override;
  int SetChannel(int channel) override;
  virtual int SetOutputWindow(int x, int y, int &width, int &height);
  virtual int GrabToFile(const char *file);

  // The 8-bit grey copy of the frame, rows from the last to the first; null
  // when not open, without a frame or when the memory is not there.
  std::unique_ptr<TGlobalMem> AllocGreyBuffer();
  int LoadDll();
  static bool LibraryLoaded();

  int Board = -1;
  TGlobalMem Mask;
  TMaskBitmap MaskBitmap;

private:
  void SetColor(TVideoColor &c, int component, int v);
  // A frame of the board into a still picture (frozen for the grab, live
  // again afterwards); false when the board gave none.
  bool GrabToMemory(TRgbPixels &out);
  // The board's grab buffer into the frame buffer; false when none.
  bool CopyGrabBuffer();
  void ShowPreview();
  void RemoveMask();
  void BuildMask(int pattern);
  bool AllocMask();
  void DrawMask(int pattern);
  void MaskPixel(int x, int y);
  void RefreshPicture();
};
