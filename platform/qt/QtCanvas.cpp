/*
 * Carries out canvas drawing calls with QPainter, on an image or through a painter the caller
 * supplies. Shapes fetch the painter from P() and load the current pen and brush into it just
 * before drawing; text does the same with the font. For an image the painter is opened at the
 * first need, and methods that touch pixels directly close it first, so the next drawing call
 * opens a new one. Bitmaps are copied row by row into the image where the formats allow it and are
 * drawn as a QImage otherwise.
 */
#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstring>

#include "platform/pixelrows.h"
#include "platform/qt/QtText.h"

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

static TColor FromQColor(QRgb c) { return RGBColor(qRed(c), qGreen(c), qBlue(c)); }

// The result owns its pixels and may outlive the bitmap. An empty bitmap gives a null image.
QImage ToQImage(const TBitmapView &b) {
  if (b.width <= 0 || b.height <= 0 || !b.bits) return QImage();
  if (b.bytesPerPixel == 1) {
    QImage img(b.bits, b.width, b.height, b.stride, QImage::Format_Indexed8);
    // Without a palette the table is a grey ramp, index i standing for the colour (i, i, i).
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
      table[i] = b.palette ? qRgb(ColorRed(b.palette[i]), ColorGreen(b.palette[i]),
                                  ColorBlue(b.palette[i]))
                           : qRgb(i, i, i);
    img.setColorTable(table);
    return img.convertToFormat(QImage::Format_RGB32);
  }
  if (b.bytesPerPixel == 3) {
    // Blue, green, red in memory is Qt's BGR888.
    QImage img(b.bits, b.width, b.height, b.stride, QImage::Format_BGR888);
    return img.convertToFormat(QImage::Format_RGB32);
  }
  QImage img(b.bits, b.width, b.height, b.stride, QImage::Format_RGB32);
  // The format is already RGB32, so a conversion would go on sharing the bitmap's memory; copy()
  // makes the image independent.
  return img.copy();
}

namespace {

// No palette, or the grey one.
bool GreyPalette(const TColor *palette) {
  if (palette)
    for (int i = 0; i < 256; ++i)
      if (palette[i] != static_cast<TColor>(i | (i << 8) | (i << 16))) return false;
  return true;
}

// The bitmap's own pixels seen as an image, without a copy (null for an
// 8-bit bitmap with a colour palette, which needs its table). Valid while
// the bitmap is.
QImage Wrap(const TBitmapView &b) {
  if (b.width <= 0 || b.height <= 0 || !b.bits) return QImage();
  switch (b.bytesPerPixel) {
    case 1:
      // Grayscale8 takes the index itself as the brightness, which is right only for a grey
      // palette.
      if (!GreyPalette(b.palette)) return QImage();
      return QImage(b.bits, b.width, b.height, b.stride, QImage::Format_Grayscale8);
    case 3:
      return QImage(b.bits, b.width, b.height, b.stride, QImage::Format_BGR888);
    case 4:
      return QImage(b.bits, b.width, b.height, b.stride, QImage::Format_RGB32);
    default:
      return QImage();
  }
}

// Drawn straight from the bitmap's pixels where Qt can, else through a copy.
QImage Drawable(const TBitmapView &b) {
  QImage img = Wrap(b);
  // A colour palette gives a null wrap and takes the copy, where the table is applied. A bitmap
  // without pixels is null both ways, and the callers test for that.
  return img.isNull() ? ToQImage(b) : img;
}

// An opaque picture drawn one to one onto an RGB32 image is a copy of its
// pixels: written straight into the image's rows (the part inside it),
// without a converted copy of the whole picture. False where that does not
// apply (other formats, a colour palette).
bool CopyInto(QImage &dst, int x, int y, const TBitmapView &b) {
  const QImage::Format f = dst.format();
  // An opaque pixel has the same 32 bits in these three formats, so one copy loop serves them all.
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return false;
  if (b.width <= 0 || b.height <= 0 || !b.bits) return false;
  if (b.bytesPerPixel == 1 && !GreyPalette(b.palette)) return false;
  if (b.bytesPerPixel != 1 && b.bytesPerPixel != 3 && b.bytesPerPixel != 4) return false;
  // Clips the picture to the image. A picture 10 wide at x = -3 gives x0 = 0 and x1 = 7, so 7
  // pixels are copied.
  const int x0 = std::max(0, x), x1 = std::min(dst.width(), x + b.width);
  const int y0 = std::max(0, y), y1 = std::min(dst.height(), y + b.height);
  // A picture wholly outside is finished, not refused; false would send the caller on to the
  // painter for nothing.
  if (x0 >= x1 || y0 >= y1) return true;
  const int n = x1 - x0;
  for (int j = y0; j < y1; ++j) {
    QRgb *__restrict d = reinterpret_cast<QRgb *>(dst.scanLine(j)) + x0;
    // Skips the source rows and pixels that were clipped off: with x = -3 each row starts at
    // source pixel 3, and with y = -2 the first row read is 2.
    const std::uint8_t *__restrict s =
        b.bits + static_cast<std::size_t>(j - y) * static_cast<std::size_t>(b.stride) +
        static_cast<std::size_t>(x0 - x) * static_cast<std::size_t>(b.bytesPerPixel);
    switch (b.bytesPerPixel) {
      case 1:
        GreyToXrgb(s, d, static_cast<std::size_t>(n));
        break;
      case 3:
        BgrToXrgb(s, d, static_cast<std::size_t>(n));
        break;
      default:
        for (int i = 0; i < n; ++i) {
          QRgb v;
          // Copied as bytes because s has no promised alignment for a 32-bit read.
          std::memcpy(&v, s + 4 * i, 4);
          // The source's fourth byte is not used as alpha; the pixel is made opaque whatever it
          // holds.
          d[i] = 0xFF000000u | v;
        }
    }
  }
  return true;
}

}  // namespace

TQtCanvas::TQtCanvas(QImage &image) : image_(&image) {}

TQtCanvas::TQtCanvas(QPainter &painter) : external_(&painter) {}

TQtCanvas::~TQtCanvas() = default;

// The caller's painter goes first and is not owned here. The canvas's own painter stays open
// between calls, so a run of shapes does not pay for opening one each time.
QPainter &TQtCanvas::P() {
  if (external_) return *external_;
  if (!painter_) painter_ = std::make_unique<QPainter>(image_);
  return *painter_;
}

// Runs before each shape, so a change to Pen or Brush takes effect at the next call. Lines pass
// withBrush as false and get no fill.
void TQtCanvas::ApplyPen(QPainter &p, bool withBrush) {
  QPen pen(ToQColor(Pen.Color));
  pen.setWidth(Pen.Width);  // 0 is Qt's cosmetic one-pixel pen too
  switch (Pen.Style) {
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case psClear: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  p.setPen(pen);
  // In the two xor modes, drawing the same shape twice restores the pixels beneath it. The default
  // branch matters too: the mode stays on the painter and would otherwise carry over from the last
  // shape.
  switch (Pen.Mode) {
    case pmNotXor: p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case pmXor: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNot: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case pmMask: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case pmMerge: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    default: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
  if (!withBrush || Brush.Style == bsClear) {
    p.setBrush(Qt::NoBrush);
    return;
  }
  // Styles without a hatch pattern here fill solid.
  Qt::BrushStyle bs = Qt::SolidPattern;
  switch (Brush.Style) {
    case bsHorizontal: bs = Qt::HorPattern; break;
    case bsVertical: bs = Qt::VerPattern; break;
    case bsFDiagonal: bs = Qt::FDiagPattern; break;
    case bsBDiagonal: bs = Qt::BDiagPattern; break;
    case bsCross: bs = Qt::CrossPattern; break;
    case bsDiagCross: bs = Qt::DiagCrossPattern; break;
    default: break;
  }
  p.setBrush(QBrush(ToQColor(Brush.Color), bs));
}

void TQtCanvas::LineTo(int x, int y) {
  QPainter &p = P();
  ApplyPen(p, false);
  p.drawLine(PenPos.x, PenPos.y, x, y);
  // The next LineTo starts where this one ended.
  PenPos = mTPoint(x, y);
}

// The platform's rectangle and ellipse cover x1 .. x2 - 1.
void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter &p = P();
  ApplyPen(p, true);
  // Qt's outline with a one-pixel pen reaches one pixel past the given width and height. For x1 =
  // 10 and x2 = 20 the width passed is 9, which covers pixels 10 to 19.
  p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter &p = P();
  ApplyPen(p, true);
  p.drawEllipse(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

static QList<QPoint> Points(const mTPoint *points, int count) {
  QList<QPoint> q;
  q.reserve(count);
  for (int i = 0; i < count; ++i) q.append(QPoint(points[i].x, points[i].y));
  return q;
}

void TQtCanvas::Polygon(const mTPoint *points, int count) {
  if (count <= 0) return;
  QPainter &p = P();
  ApplyPen(p, true);
  const QList<QPoint> q = Points(points, count);
  p.drawPolygon(q.data(), int(q.size()));
}

void TQtCanvas::Polyline(const mTPoint *points, int count) {
  if (count <= 0) return;
  QPainter &p = P();
  ApplyPen(p, false);
  const QList<QPoint> q = Points(points, count);
  p.drawPolyline(q.data(), int(q.size()));
  // The count was checked above, so a last point exists.
  PenPos = points[count - 1];
}

void TQtCanvas::FillRect(const TRect &r) {
  QPainter &p = P();
  // An earlier shape may have left a raster mode from Pen.Mode on the painter, so plain painting
  // is set again. The fill takes only the brush's colour, not its style.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
}

void TQtCanvas::FrameRect(const TRect &r) {
  QPainter &p = P();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The frame is drawn in the brush's colour, with width 0 as a one-pixel line at any scale; Pen
  // plays no part.
  p.setPen(QPen(ToQColor(Brush.Color), 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
}

static QFont ToQFont(const TCanvasFont &f) {
  // Size is in points, so its height in pixels depends on the device; Metrics passes the device
  // for that reason.
  QFont font(QStr(f.Name), f.Size);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  return font;
}

// Turns the reference point into the start of the baseline, where Qt's drawText begins. With
// ascent 12, descent 3 and y = 100, the baseline is at 112 for top, 100 for baseline and 97 for
// bottom alignment.
QPoint TQtCanvas::TextOrigin(int x, int y, const QString &text) {
  const QFontMetrics fm = Metrics();
  const int w = fm.horizontalAdvance(text);
  int px = x;
  // In the GDI flags TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit. The
  // full masks are therefore compared first; the other order would take centred text for
  // right-aligned.
  if ((TextAlign & TA_CENTER) == TA_CENTER)
    px = x - w / 2;
  else if (TextAlign & TA_RIGHT)
    px = x - w;
  int py = y + fm.ascent();  // top
  if ((TextAlign & TA_BASELINE) == TA_BASELINE)
    py = y;
  else if (TextAlign & TA_BOTTOM)
    py = y - fm.descent();
  return QPoint(px, py);
}

void TQtCanvas::TextOut(int x, int y, const std::string &text) {
  QPainter &p = P();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(ToQFont(Font));
  p.setPen(ToQColor(Font.Color));
  const QString s = QStr(text);
  p.drawText(TextOrigin(x, y, s), s);
}

int TQtCanvas::TabbedTextOut(int x, int y, const char *text, int count, int tabCount,
                             const int *tabStops, int tabOrigin) {
  if (!text || count <= 0) return 0;
  const QString s = QStr(text, count);
  const QFontMetrics fm = Metrics();
  QPainter &p = P();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(ToQFont(Font));
  p.setPen(ToQColor(Font.Color));
  // Tab stops: the given ones, then every 8 average character widths.
  const int deflt = tabCount == 1 && tabStops ? tabStops[0] : 8 * fm.averageCharWidth();
  const QStringList parts = s.split('\t');
  // Lays the parts out from x0; draws them when draw is set; returns the width.
  auto layout = [&](int x0, int baseline, bool draw) {
    int cx = x0;
    int stop = 0;
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        int next = 0;
        if (tabCount > 1 && tabStops && stop < tabCount) {
          // Stops move with the aligned start by x0 - x, so the drawing pass has the same width as
          // the measuring pass.
          next = tabOrigin + (x0 - x) + tabStops[stop++];
        } else {
          // Keeps the division below away from zero.
          const int step = deflt > 0 ? deflt : 1;
          const int origin = tabOrigin + (x0 - x);
          // Takes the next multiple of the step beyond cx: with origin 0 and step 64, both 64 and
          // 70 go on to 128. Tabs past the end of the list land here too.
          next = origin + ((cx - origin) / step + 1) * step;
        }
        // A listed stop that the text has already passed does not pull it back.
        cx = next > cx ? next : cx;
      }
      if (draw) p.drawText(QPoint(cx, baseline), parts[i]);
      cx += fm.horizontalAdvance(parts[i]);
    }
    return cx - x0;
  };
  // The reference point as the text alignment says (left and top by default).
  const int w = layout(x, 0, false);
  int x0 = x;
  if ((TextAlign & TA_CENTER) == TA_CENTER)
    x0 = x - w / 2;
  else if (TextAlign & TA_RIGHT)
    x0 = x - w;
  int baseline = y + fm.ascent();
  if ((TextAlign & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (TextAlign & TA_BOTTOM)
    baseline = y - fm.descent();
  layout(x0, baseline, true);
  // Height in the upper 16 bits, width in the lower: 15 high and 120 wide gives 983160.
  return (fm.height() << 16) | (w & 0xFFFF);
}

int TQtCanvas::TextWidth(const std::string &text) {
  return Metrics().horizontalAdvance(QStr(text));
}

// The height is that of the font, whatever the text.
int TQtCanvas::TextHeight(const std::string &) { return Metrics().height(); }

QFontMetrics TQtCanvas::Metrics() const {
  if (external_ && external_->device()) return QFontMetrics(ToQFont(Font), external_->device());
  // Measured at the image's resolution, as it is drawn.
  if (image_) return QFontMetrics(ToQFont(Font), image_);
  return QFontMetrics(ToQFont(Font));
}

void TQtCanvas::SetPixel(int x, int y, TColor c) {
  if (!image_) {
    // A painter gives no access to single pixels, so a one by one rectangle stands in.
    P().fillRect(x, y, 1, 1, ToQColor(c));
    return;
  }
  painter_.reset();  // finish pending painting before touching pixels
  if (image_->valid(x, y)) image_->setPixel(x, y, qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)));
}

TColor TQtCanvas::GetPixel(int x, int y) {
  // Ends pending painting so that the pixel read includes it.
  painter_.reset();
  // Black is the answer outside the image and for a canvas on a caller's painter.
  if (!image_ || !image_->valid(x, y)) return clBlack;
  return FromQColor(image_->pixel(x, y));
}

void TQtCanvas::SetClipRect(const TRect *r) {
  QPainter &p = P();
  if (r)
    p.setClipRect(QRect(r->Left, r->Top, r->Width(), r->Height()));
  else
    p.setClipping(false);
}

TRect TQtCanvas::ClipRect() {
  if (!image_) {
    const QPaintDevice *d = external_->device();
    // A painter that is not active has no device, which gives an empty rectangle.
    return d ? TRect{0, 0, d->width(), d->height()} : TRect{0, 0, 0, 0};
  }
  return TRect{0, 0, image_->width(), image_->height()};
}

void TQtCanvas::DrawBitmap(int x, int y, const TBitmapView &bitmap) {
  painter_.reset();  // what was drawn so far is in the image
  // Rows are written directly here, which is why the painter was closed first. Other image formats
  // and colour palettes go on to a new painter below.
  if (CopyInto(*image_, x, y, bitmap)) return;
  const QImage img = Drawable(bitmap);
  if (img.isNull()) return;
  QPainter &p = P();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(x, y, img);
}

void TQtCanvas::StretchDraw(const TRect &dst, const TBitmapView &bitmap) {
  // Scaling rules out the row copy, so this goes through the painter.
  const QImage img = Drawable(bitmap);
  if (img.isNull()) return;
  QPainter &p = P();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(QRect(dst.Left, dst.Top, dst.Width(), dst.Height()), img);
}

bool TQtCanvas::ReadPixels(const TRect &r, TRgbPixels &out) {
  // Pixels can be read back only from an image. On either false return out is left alone.
  if (!image_) return false;
  if (r.Width() <= 0 || r.Height() <= 0) return false;
  painter_.reset();
  out.Resize(r.Width(), r.Height());
  for (int j = 0; j < r.Height(); ++j) {
    std::uint8_t *row = out.bits.data() + static_cast<std::size_t>(j) * out.stride;
    for (int i = 0; i < r.Width(); ++i) {
      const int x = r.Left + i, y = r.Top + j;
      // Parts of r outside the image read as black, so out has the full size of r.
      const QRgb c = image_->valid(x, y) ? image_->pixel(x, y) : qRgb(0, 0, 0);
      // Each pixel is stored as blue, green, red, and rows are out.stride bytes apart.
      row[i * 3 + 0] = static_cast<std::uint8_t>(qBlue(c));
      row[i * 3 + 1] = static_cast<std::uint8_t>(qGreen(c));
      row[i * 3 + 2] = static_cast<std::uint8_t>(qRed(c));
    }
  }
  return true;
}
