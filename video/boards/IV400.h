// The IV-400 driver. The board overlays its live video on the screen
// wherever the display window shows the colour key, so the driver fills its
// window with the key and reads the picture back from the board only for the
// overlay drawing, edge sensing and focus assist. The panel paces it.
#pragma once

#include <vector>

#include "video/Video.h"

class TIV400 : public TBmpVideo {
public:
  TIV400(TVideoWindow *window, const char *name);
  ~TIV400() override;

  std::string GetDllName() override;
  std::string GetCardName() override { return "IV400"; }
  int Open() override;
  int Close() override;
  void Paint() override;
  int Scan() override;
  int Grab() override;
  int GrabOne() override;
  void UpdateWindowSize() override;
  int SetupSource() override;
  // The board input dialog (channel, standard, colour format) is always there.
  bool HasSetup(int kind) override { return kind == 0; }
  bool SetPreview(bool on) override;
  int SaveToFile(const char *file) override;
  void SetOverlayPen(int width, int style, TColor colour) override;
  void SetOverlayPattern(int pattern) override;
  void SetOverlayCenter(int x, int y) override;
  int SetChannel(int channel) override;
  int GetChannel() override { return Channel; }
  int Freeze() override { return 1; }
  int UnFreeze() override { return 1; }
  virtual void FillColorKey();
  virtual int ResizeBuffer();

  // Loads and binds the library; 1 when loaded.
  int LoadDll();
  // Whether the process-wide library is loaded.
  static bool LibraryLoaded();

  static constexpr TColor kColorKey = RGBColor(255, 0, 255);
  std::vector<std::uint8_t> YuvBuffer;  // width x height x 4 bytes
};
