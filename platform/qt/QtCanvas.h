// TCanvas drawn with QPainter over a QImage (or any paint device).
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/canvas.h"

class TQtCanvas : public TCanvas {
public:
  // Draws on the image; the image must outlive the canvas.
  explicit TQtCanvas(QImage &image);
  // Draws through a painter that is already active on a device (a printer,
  // a PDF page); texts are measured on that device. The painter must outlive
  // the canvas. Such a canvas has no pixels to read.
  explicit TQtCanvas(QPainter &painter);
  ~TQtCanvas() override;

  // Ends the painting in progress, so the image can be read or shown.
  void Flush() {
    if (!external_) painter_.reset();
  }
  QImage &Image() {
    Flush();
    return *image_;
  }

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const mTPoint *points, int count) override;
  void Polyline(const mTPoint *points, int count) override;
  void FillRect(const TRect &r) override;
  void FrameRect(const TRect &r) override;
  void TextOut(int x, int y, const std::string &text) override;
  int TabbedTextOut(int x, int y, const char *text, int count, int tabCount,
                    const int *tabStops, int tabOrigin) override;
  int TextWidth(const std::string &text) override;
  int TextHeight(const std::string &text) override;
  void SetPixel(int x, int y, TColor c) override;
  TColor GetPixel(int x, int y) override;
  TRect ClipRect() override;
  void SetClipRect(const TRect *r) override;
  void DrawBitmap(int x, int y, const TBitmapView &bitmap) override;
  void StretchDraw(const TRect &dst, const TBitmapView &bitmap) override;
  bool ReadPixels(const TRect &r, TRgbPixels &out) override;

private:
  QPainter &P();  // the painter, set up with the canvas's current pen
  void ApplyPen(QPainter &p, bool withBrush);
  QPoint TextOrigin(int x, int y, const QString &text);

  QFontMetrics Metrics() const;

  QImage *image_ = nullptr;
  QPainter *external_ = nullptr;
  std::unique_ptr<QPainter> painter_;
};

// A QImage of the pixels of a bitmap view (a deep copy).
QImage ToQImage(const TBitmapView &bitmap);
QColor ToQColor(TColor c);
