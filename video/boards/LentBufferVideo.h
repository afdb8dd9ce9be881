// The display and saving of a picture that a board library fills in memory
// of its own or lent to it (the Picolo EZ's surfaces, the Picolo's image
// buffer): the bitmap description, painting from the library's thread, stills
// and picture files. Painting and the removal of the picture never overlap:
// both hold the paint lock, and a picture removed is never read again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "video/Dib.h"
#include "video/Video.h"
#include "video/boards/BoardDialogs.h"

class TLentBufferVideo : public TBmpVideo {
public:
  TLentBufferVideo(TVideoWindow *window, const char *name, tagBoardDialog dialog);

  void Paint() override;
  void UpdateWindowSize() override;
  int SetupSource() override;
  // The board input dialog (channel, standard, colour format) is always there.
  bool HasSetup(int kind) override { return kind == 0; }
  void GrabImage(TRgbPixels *image) override;
  int SaveToFile(const char *file) override;

  // The bitmap description: header and 256 palette entries (the grey ramp
  // for cfGray).
  TDibInfoHeader Info;
  std::array<TRGBQuad, 256> Palette{};

  // The picture painted now (null when none) and how many bytes may be read
  // from it.
  const std::uint8_t *ShownPicture() const { return picture_; }

protected:
  // Largest picture side a library may report.
  static constexpr int kMaxSide = 4096;
  // A new description for width x height at the current bytes per pixel;
  // false (and a message) for a size no picture can have.
  bool MakeDescription(int width, int height);
  // With the paint lock held: the picture to paint (bytes: what may be read).
  void SetPictureLocked(const std::uint8_t *picture, std::size_t bytes);
  // Takes the window and memory contexts / drops them with the picture.
  void TakeContexts();
  void DropContexts();
  // Paints with the paint lock held; true when something was painted.
  bool PaintLocked();
  // Picolo: the window is updated at the end of each paint.
  bool updateAfterPaint_ = false;
  std::mutex paintLock_;

private:
  tagBoardDialog dialog_;
  const std::uint8_t *picture_ = nullptr;
  std::size_t pictureBytes_ = 0;
  bool contexts_ = false;
  std::unique_ptr<TCanvas> memory_;
  std::array<TColor, 256> colours_{};
};
