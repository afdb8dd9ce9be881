/*
 * Wraps an OpenGL widget whose surface format is computed from flags and bit counts and whose
 * drawing is left to virtual methods and callbacks. initializeGL runs MyInit and then OnGLInit.
 * paintGL sets the viewport, calls OnResize, settles the background colour, clears, and then runs
 * MyPaint and OnGLPaint. GetOpenGLBmp reads the finished picture back, and both SaveToFile and
 * Print build on it.
 */
#include "workspace/gui/MyOpenGL.h"

#include <GL/gl.h>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <cmath>
#include <strings.h>

#include "platform/files.h"
#include "video/BmpFile.h"
#include "video/JpegFile.h"
#include "video/gui/ImageQt.h"

namespace {

// 0..1 to 0..255 by rounding: white stays white.
int Channel(float v) {
  // The negated test also catches NaN, which would fail both comparisons and reach lround.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<int>(std::lround(v * 255.0f));
}

}  // namespace

TMyOpenGL::TMyOpenGL(QWidget *parent) : QOpenGLWidget(parent) {
  // Floating-point exceptions are masked for the whole program on Linux by
  // default, which the drawing relies on; nothing to change here.
  setFormat(RequestedFormat());
  setMouseTracking(false);
  setFocusPolicy(Qt::ClickFocus);
}

TMyOpenGL::~TMyOpenGL() { Destroy(); }

void TMyOpenGL::Destroy() {
  // inited_ is set by initializeGL, so a panel that never got a context has nothing to make
  // current, and a second call does nothing.
  if (!inited_) return;
  makeCurrent();
  MyDestory();
  doneCurrent();
  inited_ = false;
}

QSurfaceFormat TMyOpenGL::RequestedFormat() const {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  // The total becomes bits per channel: 24 and more give 8, 15 to 23 give 5, 1 to 14 give 4, and 0
  // falls back to 8. A setting of 16 thus asks for 5 bits per channel.
  const int bits = colorBits_ >= 24 ? 8 : colorBits_ >= 15 ? 5 : colorBits_ > 0 ? 4 : 8;
  f.setRedBufferSize(bits);
  f.setGreenBufferSize(bits);
  f.setBlueBufferSize(bits);
  f.setAlphaBufferSize(0);
  // Capped, so the default of 32 asks for 24.
  f.setDepthBufferSize(depthBits_ > 24 ? 24 : depthBits_);
  f.setStencilBufferSize(8);
  f.setSwapBehavior(flags_ & GLFlag(f_DOUBLEBUFFER) ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
  f.setStereo(flags_ & GLFlag(f_STEREO));
  return f;
}

void TMyOpenGL::NewFormatAtNextPaint() {
  newFormat_ = true;
  update();
}

void TMyOpenGL::SetColor(const QColor &c) {
  if (c == color_) return;
  color_ = c;
  update();
}

void TMyOpenGL::SetColorUsedForBackground(bool on) {
  colorUsedForBackground_ = on;
  update();
}

void TMyOpenGL::SetGLColorBits(std::int16_t bits) {
  if (bits < 0 || bits > 255) return;
  colorBits_ = bits;
  NewFormatAtNextPaint();
}

void TMyOpenGL::SetGLDepthBits(std::int16_t bits) {
  if (bits < 0 || bits > 255) return;
  depthBits_ = bits;
  NewFormatAtNextPaint();
}

void TMyOpenGL::SetGLFlags(TGLFlags flags) {
  // A set holding both flags is refused whole and the old flags stay.
  if ((flags & GLFlag(f_SUPPORT_GDI)) && (flags & GLFlag(f_DOUBLEBUFFER))) return;
  flags_ = flags;
  NewFormatAtNextPaint();
}

void TMyOpenGL::SetGLPixelType(TGLPixelType type) {
  pixelType_ = type;  // colour-index contexts do not exist here: drawn as RGBA
  NewFormatAtNextPaint();
}

int TMyOpenGL::PixelsPerInch() const {
  if (pixelsPerInch_ != 0) return pixelsPerInch_;
  const QScreen *s = screen();
  return s ? static_cast<int>(std::lround(s->logicalDotsPerInchX())) : 96;
}

void TMyOpenGL::SetPixelsPerInch(int ppi) {
  // 0 goes back to the screen's own value; other values below 36 are ignored.
  if (ppi == pixelsPerInch_ || (ppi != 0 && ppi < 36)) return;
  pixelsPerInch_ = ppi;
}

void TMyOpenGL::initializeGL() {
  inited_ = true;
  MyInit();
  if (OnGLInit) OnGLInit(this);
}

// Empty because paintGL sets the viewport and calls OnResize on each paint.
void TMyOpenGL::resizeGL(int, int) {}

void TMyOpenGL::paintGL() {
  // A format asked for after the context was made applies when the window is
  // made again; the request is taken here.
  if (newFormat_) {
    newFormat_ = false;
    if (!inited_) setFormat(RequestedFormat());
  }
  // Widget sizes are in logical units but the framebuffer is in device pixels: a width of 400 at a
  // ratio of 1.5 needs a viewport of 600.
  const qreal dpr = devicePixelRatioF();
  glViewport(0, 0, static_cast<GLsizei>(width() * dpr), static_cast<GLsizei>(height() * dpr));
  if (OnResize) OnResize(this);

  // A paint gives color_ and the clear colour the same background, so a difference here means one
  // of them has changed since. If color_ also differs from propertyColor_, it is taken as the new
  // property colour; otherwise a clear colour unlike glColor_ is taken over as the GL one.
  GLfloat clear[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const QColor c(Channel(clear[0]), Channel(clear[1]), Channel(clear[2]));
  if (color_ != c && color_ != propertyColor_)
    propertyColor_ = color_;
  else if (color_ != c && glColor_ != c)
    glColor_ = c;
  // With the option off, a colour given to SetColor is remembered in propertyColor_, but the
  // background stays glColor_ and Color() reports that again after the paint.
  const QColor background = colorUsedForBackground_ ? propertyColor_ : glColor_;
  color_ = background;
  glClearColor(background.redF(), background.greenF(), background.blueF(), 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  MyPaint();
  if (OnGLPaint) OnGLPaint(this);
}

QImage TMyOpenGL::GetOpenGLBmp() {
  if (width() < 1 || height() < 1) return QImage();
  return grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

bool TMyOpenGL::SaveToFile(const std::string &fileName) {
  const QImage image = GetOpenGLBmp();
  if (image.isNull()) return false;
  const std::string ext = ExtractFileExt(fileName);
  const bool jpeg = strcasecmp(ext.c_str(), ".jpg") == 0 || strcasecmp(ext.c_str(), ".jpeg") == 0;
  // An exception from the conversion or from either writer ends as a false result, so callers need
  // no handler of their own for these.
  try {
    TDibHandle dib = dibFromQImage(image);
    if (!dib) return false;
    if (jpeg)
      SaveJpegFile(fileName, *dib);
    else
      SaveBmpFile(fileName, *dib);
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

QRect TMyOpenGL::PrintRect(int w, int h, const QSize &page, int printerDpiX, int printerDpiY) const {
  if (w < 1 || h < 1) return QRect();
  switch (printScale_) {
    case ps_NONE: return QRect(0, 0, w, h);
    case ps_PROPORTIONAL: {
      // The picture's size on the screen, in the printer's pixels.
      const int ppi = PixelsPerInch() > 0 ? PixelsPerInch() : 96;
      // 640 pixels at 96 per inch on a 600 dpi printer give 640 * 600 / 96 = 4000. The product is
      // formed in long long because it can pass the range of int.
      return QRect(0, 0, static_cast<int>(static_cast<long long>(w) * printerDpiX / ppi),
                   static_cast<int>(static_cast<long long>(h) * printerDpiY / ppi));
    }
    case ps_PRINT_TO_FIT: {
      // Full page height is tried first, and full width is used if that gets too wide. For 640 x
      // 480 on a 4800 x 6800 page, pw would be 9066, so the result is 4800 x 3600.
      int pw = static_cast<int>(static_cast<long long>(page.height()) * w / h), ph = page.height();
      if (pw >= page.width()) {
        pw = page.width();
        ph = static_cast<int>(static_cast<long long>(page.width()) * h / w);
      }
      return QRect(0, 0, pw, ph);
    }
  }
  return QRect();
}

bool TMyOpenGL::Print(QPrinter &printer) {
  const QImage image = GetOpenGLBmp();
  if (image.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Only the size of the printable area goes to PrintRect; its rectangle starts at 0, 0, the
  // painter's own origin on the page.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRect r = PrintRect(image.width(), image.height(), page.size(), printer.resolution(), printer.resolution());
  painter.drawImage(r, image);
  return painter.end();
}
