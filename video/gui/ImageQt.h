// Pictures shown with Qt: a picture or a DIB as a QImage, and a QImage (or a
// still image component's pixels) into a picture.
#pragma once

#include <QImage>

#include "platform/canvas.h"
#include "video/ImgPic.h"

// An RGB32 copy (null for an empty bitmap); rows in display order.
QImage toQImage(const TDib &dib);
// The picture at its own width (the rows' padding left out); null for an
// empty picture.
QImage toQImage(TImgPic &picture);
// A 24-bit top-down DIB of any QImage (transparent parts as they are
// stored, without alpha); null for a null image.
TDibHandle dibFromQImage(const QImage &image);
// Fills the picture as loading a bitmap would (a grey picture by the
// brightness (r + g + b) / 3); 0 for a null image.
int fromQImage(TImgPic &picture, const QImage &image);

// The same for the pixels of a still image component.
TRgbPixels toRgbPixels(TImgPic &picture);
int fromRgbPixels(TImgPic &picture, const TRgbPixels &pixels);
