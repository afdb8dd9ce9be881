/*
 * Keeps a picture's pixels together with a QImage made once from them, and paints that unscaled at
 * the top left.
 */
#include "video/gui/Image.h"

#include <QPainter>

#include "platform/qt/QtCanvas.h"

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::SetPicture(const TRgbPixels &picture) {
  picture_ = picture;
  shown_ = ToQImage(picture_.View());
  update();
  emit Changed();
}

void TImage::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (!shown_.isNull()) p.drawImage(0, 0, shown_);
}
