// The panel as the window a board driver shows its picture in: moving and
// sizing, the minimised test, the immediate update, the memory canvas and the
// colour-key display of a board that overlays its video through a key.
#include <QThread>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"
#include "video/gui/VideoVCL.h"

namespace {
// A canvas over an image of its own.
struct TImageHolder {
  QImage image;
};
// The image sits in a base class because bases are built before members, in the order listed; as a
// member it would not exist yet when TQtCanvas receives it.
class TMemoryCanvas : private TImageHolder, public TQtCanvas {
public:
  TMemoryCanvas(int w, int h)
      : TImageHolder{QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32)},
        TQtCanvas(TImageHolder::image) {
    TImageHolder::image.fill(Qt::black);
  }
};
}  // namespace

void TVideoVCL::MoveResize(int x, int y, int width, int height) {
  // An empty size is refused whole, so the panel does not move either.
  if (width < 1 || height < 1) return;
  auto apply = [this, x, y, width, height] {
    move(x, y);
    resize(width, height);
  };
  if (QThread::currentThread() == thread())
    apply();
  else
    QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
}

bool TVideoVCL::IsMinimized() { return window()->isMinimized(); }

// On the panel's own thread the picture is painted before the return; from another thread the
// repaint is only queued.
void TVideoVCL::UpdateNow() {
  if (QThread::currentThread() == thread())
    repaint();
  else
    QMetaObject::invokeMethod(this, [this] { repaint(); }, Qt::QueuedConnection);
}

std::unique_ptr<TCanvas> TVideoVCL::MemoryCanvas(int width, int height) {
  return std::make_unique<TMemoryCanvas>(width, height);
}

void TVideoVCL::SetKeyVideo(TColor key, const TBitmapView *frame) {
  {
    std::lock_guard<std::mutex> lk(surfaceLock_);
    if (!frame || !frame->bits) {
      // Leaving key mode puts the driver's plain graphics back, without the video mixed in.
      if (keyOn_ && !keyGraphics_.isNull()) surface_ = keyGraphics_.copy();
      keyOn_ = false;
      keyVideo_ = keyGraphics_ = QImage();
    } else {
      // On entering key mode the present picture becomes the graphics layer; later frames must not
      // overwrite it.
      if (!keyOn_) keyGraphics_ = surface_.copy();
      keyOn_ = true;
      key_ = key;
      if (keyVideo_.width() != frame->width || keyVideo_.height() != frame->height)
        keyVideo_ = QImage(frame->width, frame->height, QImage::Format_RGB32);
      TQtCanvas c(keyVideo_);
      c.DrawBitmap(0, 0, *frame);
      c.Flush();
      ComposeKeyLocked();
    }
  }
  if (QThread::currentThread() == thread())
    update();
  else
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

// After a size change the layer starts filled with the key colour, so video shows through until
// the driver paints over it.
QImage &TVideoVCL::KeyGraphicsLocked() {
  if (keyGraphics_.size() != surface_.size()) {
    QImage g(surface_.size(), QImage::Format_RGB32);
    g.fill(ToQColor(key_));
    keyGraphics_ = g;
  }
  return keyGraphics_;
}

void TVideoVCL::ComposeKeyLocked() {
  if (surface_.isNull()) return;
  const QImage &g = KeyGraphicsLocked();
  const QRgb key = qRgb(ColorRed(key_), ColorGreen(key_), ColorBlue(key_));
  const int vw = keyVideo_.width(), vh = keyVideo_.height();
  for (int y = 0; y < surface_.height(); ++y) {
    const QRgb *src = reinterpret_cast<const QRgb *>(g.constScanLine(y));
    QRgb *dst = reinterpret_cast<QRgb *>(surface_.scanLine(y));
    // Past the video's edge the graphics stay, key colour included: with video 320 wide, column
    // 320 is no longer replaced.
    const QRgb *video = y < vh ? reinterpret_cast<const QRgb *>(keyVideo_.constScanLine(y)) : nullptr;
    for (int x = 0; x < surface_.width(); ++x) {
      // The top byte of an RGB32 pixel carries no colour, so it is forced to 255 on both sides of
      // the comparison.
      const QRgb c = src[x] | 0xFF000000u;
      dst[x] = (c == (key | 0xFF000000u) && video && x < vw) ? video[x] : c;
    }
  }
}
