/*
 * Paints and saves pictures that lie in memory lent by a board library, and holds the dialog hook
 * and library binding that board drivers share. A driver describes the frame size, takes the
 * drawing contexts and sets the current picture; painting and stills then read that picture in
 * place. The picture pointer, its byte count and the contexts are shared state under paintLock_,
 * and methods ending in Locked expect the caller to hold it.
 */
#include "video/boards/LentBufferVideo.h"

#include "video/boards/BoardBinding.h"

#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "platform/host.h"
#include "video/FrameFile.h"
#include "video/Videoproc.h"

TBoardDialogHook BoardDialogHook = nullptr;

int ShowBoardDialog(TVideo &driver, tagBoardDialog dialog) {
  return BoardDialogHook ? BoardDialogHook(driver, dialog) : 0;
}

TLentBufferVideo::TLentBufferVideo(TVideoWindow *window, const char *name, tagBoardDialog dialog)
    : TBmpVideo(window, name), dialog_(dialog) {}

bool TLentBufferVideo::MakeDescription(int w, int h) {
  // Refused before anything is changed, so the former description stays valid.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    ShowMessage("Wrong frame size " + std::to_string(w) + " x " + std::to_string(h));
    return false;
  }
  // Compared before Width and Height are overwritten below.
  const bool resized = w != Width || h != Height;
  Width = w;
  Height = h;
  // The display takes the new size at once (a new standard, another board).
  if (resized && Opened) UpdateWindowSize();
  Info = TDibInfoHeader{};
  Info.biWidth = w;
  // A negative height marks the rows as running top to bottom in a DIB.
  Info.biHeight = -h;
  Info.biBitCount = static_cast<std::uint16_t>(8 * BytePerPixel);
  Info.biSizeImage = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) *
                     static_cast<std::uint32_t>(BytePerPixel);
  // All black unless the format is grey, where entry i has i in all three colours, such as 128,
  // 128, 128.
  Palette.fill(TRGBQuad{});
  if (ColorFormat == cfGray)
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      Palette[static_cast<std::size_t>(i)] = TRGBQuad{v, v, v, 0};
    }
  for (int i = 0; i < 256; ++i) {
    const TRGBQuad &q = Palette[static_cast<std::size_t>(i)];
    // The same palette as TColor values, which the views pass along for frames of 1 byte per
    // pixel.
    colours_[static_cast<std::size_t>(i)] = RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  Videoproc::SetBytePerPixel(BytePerPixel);
  return true;
}

// Stores the address without copying, so the memory must stay valid until another picture or null
// replaces it. Null forces the size to 0.
void TLentBufferVideo::SetPictureLocked(const std::uint8_t *picture, std::size_t bytes) {
  picture_ = picture;
  pictureBytes_ = picture ? bytes : 0;
}

void TLentBufferVideo::TakeContexts() {
  std::lock_guard<std::mutex> lk(paintLock_);
  // Sized for the current Width and Height, so it has to be taken again after a size change. It
  // may be null with a window present; painting then goes straight to the window.
  memory_ = Window ? Window->MemoryCanvas(Width, Height) : nullptr;
  contexts_ = Window != nullptr;
}

// Waits for a paint in progress, and later paints find no picture, so after the return this class
// no longer reads the lent memory.
void TLentBufferVideo::DropContexts() {
  std::lock_guard<std::mutex> lk(paintLock_);
  SetPictureLocked(nullptr, 0);
  memory_.reset();
  contexts_ = false;
}

// Returns true when the picture reached the window. With an overlay or scaling, picture and
// figures are put together on the memory canvas and copied in one go; otherwise the picture is
// drawn directly.
bool TLentBufferVideo::PaintLocked() {
  if (!picture_ || !contexts_ || !Window) return false;
  const int w = Width, h = Height, bpp = BytePerPixel;
  // Never past what the library lent.
  if (w < 1 || h < 1 ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(bpp) >
          pictureBytes_)
    return false;
  // Rows follow each other without padding: 640 pixels of 3 bytes make a stride of 1920.
  TBitmapView view{w, h, w * bpp, bpp, picture_, bpp == 1 ? colours_.data() : nullptr};
  const bool hook = VideoprocDrawHook.load() != nullptr;
  if (!hook && !Scaled) {
    TCanvas *dc = Window->BeginPaint();
    if (!dc) return false;
    dc->DrawBitmap(0, 0, view);
  } else {
    if (memory_) {
      memory_->DrawBitmap(0, 0, view);
      VideoprocDraw(*memory_, &view, w, h);
    }
    TCanvas *dc = Window->BeginPaint();
    // No canvas was given, so there is no EndPaint to match.
    if (!dc) return false;
    const TRect src{0, 0, w, h};
    if (!memory_) {
      dc->DrawBitmap(0, 0, view);
      VideoprocDraw(*dc, &view, w, h);
    } else if (Scaled) {
      // The figures are already on the canvas at picture size and are stretched along with it.
      dc->CopyRect(Window->ClientRect(), *memory_, src);
    } else {
      dc->CopyRect(src, *memory_, src);
    }
  }
  Window->EndPaint();
  if (updateAfterPaint_) Window->UpdateNow();
  return true;
}

void TLentBufferVideo::Paint() {
  // The mutex is not recursive: code already holding it must call PaintLocked instead.
  std::lock_guard<std::mutex> lk(paintLock_);
  PaintLocked();
}

void TLentBufferVideo::UpdateWindowSize() {
  // A scaled window keeps its own size, and the picture is fitted to it when painted.
  if (!Scaled && Window) Window->MoveResize(0, 0, Width, Height);
}

int TLentBufferVideo::SetupSource() { return ShowBoardDialog(*this, dialog_); }

void TLentBufferVideo::GrabImage(TRgbPixels *image) {
  if (!image) return;
  const bool wasLive = Live;
  // Stopping and restarting happen outside the lock below, so that neither call is made with
  // paintLock_ held.
  if (wasLive) Grab();
  {
    std::lock_guard<std::mutex> lk(paintLock_);
    const int w = Width, h = Height, bpp = BytePerPixel;
    if (picture_ && w > 0 && h > 0 &&
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(bpp) <=
            pictureBytes_) {
      const TBitmapView view{w, h, w * bpp, bpp, picture_, bpp == 1 ? colours_.data() : nullptr};
      CopyFrameView(view, *image);
    } else {
      // No picture in place: an empty still rather than removed memory.
      *image = TRgbPixels{};
    }
  }
  if (wasLive) Scan();
}

int TLentBufferVideo::SaveToFile(const char *file) {
  if (!Opened || !file) return 0;
  TRgbPixels still;
  GrabImage(&still);
  if (still.width <= 0) {
    ShowErrorBox(std::string("No picture to save in ") + file, "Error");
    return 0;
  }
  std::string ext = ExtractFileExt(file);
  // The cast matters, since toupper is undefined for negative char values.
  for (char &c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool ok;
  std::string name = file;
  if (ext == ".JPG") {
    // The extension is rewritten in capitals, so "shot.jpg" is saved as "shot.JPG". Other
    // extensions take the bitmap branch with the name unchanged.
    name = ChangeFileExt(file, ".JPG");
    ok = SaveFrameJpeg(name, still);
  } else {
    ok = SaveFrameBmp(name, still);
  }
  if (!ok) {
    ShowErrorBox("Cannot write " + name, "Error");
    return 0;
  }
  return 1;
}

// All or nothing: after false the library is not left loaded and the slots must not be used.
bool BindBoardLibrary(TBoardLibrary &lib, const std::string &dllName, const char *const *called,
                      void **slots, int count, const std::string &loadText,
                      const std::string &caption) {
  if (!lib.Load(dllName)) {
    MessageBox(loadText, caption, mbOK, miWarning);
    return false;
  }
  std::string missing;
  if (!lib.ResolveAll(called, slots, count, missing)) {
    // Never called through a null pointer: the library is refused.
    MessageBox(dllName + ": the entry point " + missing + " is missing", caption, mbOK, miWarning);
    lib.Unload();
    return false;
  }
  return true;
}
