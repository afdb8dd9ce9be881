// A general OpenGL panel: its pixel format from the flags below, a background
// kept in step with Color, drawing hooks, and its picture as a bitmap, a file
// or a print. Drawn through QOpenGLWidget in a compatibility profile.
#pragma once

#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <cstdint>
#include <functional>
#include <string>

enum TGLFlag {
  f_DOUBLEBUFFER, f_DRAW_TO_BITMAP, f_DRAW_TO_WINDOW, f_GENERIC_ACCELERATED, f_GENERIC_FORMAT,
  f_NEED_PALETTE, f_NEED_SYSTEM_PALETTE, f_SUPPORT_GDI, f_SUPPORT_OPENGL, f_STEREO, f_SWAP_COPY,
  f_SWAP_EXCHANGE, f_SWAP_LAYER_BUFFERS
};
using TGLFlags = std::uint16_t;  // a set of TGLFlag, bit n for member n
constexpr TGLFlags GLFlag(TGLFlag f) { return static_cast<TGLFlags>(1u << f); }

enum TGLPixelType { pt_TYPE_RGBA, pt_TYPE_COLORINDEX };
enum TGLPrintScale { ps_NONE, ps_PROPORTIONAL, ps_PRINT_TO_FIT };

class QPrinter;

class TMyOpenGL : public QOpenGLWidget {
  Q_OBJECT
public:
  explicit TMyOpenGL(QWidget *parent = nullptr);
  ~TMyOpenGL() override;

  // Properties.
  QColor Color() const { return color_; }
  void SetColor(const QColor &c);
  bool ColorUsedForBackground() const { return colorUsedForBackground_; }
  void SetColorUsedForBackground(bool on);
  std::int16_t GLColorBits() const { return colorBits_; }
  void SetGLColorBits(std::int16_t bits);
  std::int16_t GLDepthBits() const { return depthBits_; }
  void SetGLDepthBits(std::int16_t bits);
  TGLFlags GLFlags() const { return flags_; }
  void SetGLFlags(TGLFlags flags);
  TGLPixelType GLPixelType() const { return pixelType_; }
  void SetGLPixelType(TGLPixelType type);
  int PixelsPerInch() const;
  void SetPixelsPerInch(int ppi);
  TGLPrintScale PrintScale() const { return printScale_; }
  void SetPrintScale(TGLPrintScale s) { printScale_ = s; }
  std::function<void(TMyOpenGL *)> OnGLPaint;
  std::function<void(TMyOpenGL *)> OnGLInit;
  std::function<void(TMyOpenGL *)> OnResize;

  // The surface format the flags, pixel type and bit counts ask for.
  QSurfaceFormat RequestedFormat() const;

  // The panel's picture at its size (null image when it has no context).
  QImage GetOpenGLBmp();
  // JPEG when the extension is .jpg or .jpeg in any case, else BMP; false
  // when nothing could be written.
  bool SaveToFile(const std::string &fileName);
  // Prints the picture on the printer as one document, scaled by PrintScale.
  bool Print(QPrinter &printer);
  // Where Print puts the picture of W x H pixels on a page of the given
  // size (printer pixels) at the printer's resolution.
  QRect PrintRect(int w, int h, const QSize &page, int printerDpiX, int printerDpiY) const;

protected:
  virtual void MyPaint() {}
  virtual void MyInit() {}
  virtual void MyDestory() {}

  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;

private:
  void Destroy();
  void NewFormatAtNextPaint();

  QColor color_ = Qt::black;
  QColor propertyColor_ = Qt::black;
  QColor glColor_ = Qt::black;
  bool colorUsedForBackground_ = false;
  std::int16_t colorBits_ = 32, depthBits_ = 32;
  TGLFlags flags_ = GLFlag(f_DOUBLEBUFFER) | GLFlag(f_DRAW_TO_WINDOW) | GLFlag(f_SUPPORT_OPENGL);
  TGLPixelType pixelType_ = pt_TYPE_RGBA;
  int pixelsPerInch_ = 0;  // 0: the screen's
  TGLPrintScale printScale_ = ps_PROPORTIONAL;
  bool newFormat_ = false;
  bool inited_ = false;
};
