/*
 * Draws each character with Qt, turns the picture into a one-bit bitmap and stores it as an OpenGL
 * display list, so that printing text is only calling lists. InitGLFont compiles codes 0 to 255 as
 * one block starting at g_base; GLPrint calls into that block and gets lists for higher characters
 * from ExtraList, which compiles them with the font kept in g_font. A g_base of 0 means there is
 * no font, and GLPrint then draws nothing.
 */
#include "foundation/gui/GLFont.h"

#include <GL/gl.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtText.h"
#include "platform/textcodec.h"

namespace {

GLuint g_base = 0;
std::unique_ptr<QFont> g_font;
std::map<char32_t, GLuint> g_extra;  // lists of characters beyond 255

// Compiles the glyph of one character as a bitmap into the list.
void CompileGlyph(GLuint list, char32_t code, const QFont &font) {
  const QFontMetrics fm(font);
  const QString s = QString::fromUcs4(&code, 1);
  const int advance = fm.horizontalAdvance(s);
  // A character without advance still needs a picture one pixel wide; the raster position moves by
  // the real advance, 0.
  const int w = advance > 0 ? advance : 1;
  const int h = fm.height() > 0 ? fm.height() : 1;
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(0);
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(0, fm.ascent(), s);
  }
  // glBitmap rows: bottom row first, one bit per pixel, most significant first.
  const int rowBytes = (w + 7) / 8;
  // Rows are padded to whole bytes: w = 10 gives 2 bytes a row, and pixel 9 is bit 0x40 of the
  // second.
  std::vector<GLubyte> bits(static_cast<std::size_t>(rowBytes) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uchar *src = img.constScanLine(h - 1 - y);
    for (int x = 0; x < w; ++x)
      if (src[x] >= 128) bits[static_cast<std::size_t>(y) * rowBytes + x / 8] |= GLubyte(0x80 >> (x % 8));
  }
  glNewList(list, GL_COMPILE);
  // Rows lie byte to byte, while OpenGL by default expects them aligned to 4. The bitmap is copied
  // while the list is compiled, so bits may go afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBitmap(w, h, 0.0f, static_cast<GLfloat>(fm.descent()), static_cast<GLfloat>(advance), 0.0f,
           bits.data());
  glEndList();
}

GLuint ExtraList(char32_t code) {
  auto it = g_extra.find(code);
  if (it != g_extra.end()) return it->second;
  const GLuint list = glGenLists(1);
  if (list == 0) return 0;
  CompileGlyph(list, code, *g_font);
  g_extra.emplace(code, list);
  return list;
}

// The code points of a UTF-8 text (valid UTF-8 only).
std::u32string Decode(const std::string &s) {
  const QString q = QStr(s);
  std::u32string out;
  for (char32_t c : q.toUcs4()) out.push_back(c);
  return out;
}

}  // namespace

int InitGLFont(const QFont &font) {
  // Must come first: it deletes the old block before g_base is overwritten, and the extra lists,
  // which show the old font.
  FreeGLFont();
  g_font = std::make_unique<QFont>(font);
  g_base = glGenLists(256);
  if (g_base == 0) return 1;
  for (char32_t c = 0; c < 256; ++c) CompileGlyph(g_base + c, c, font);
  return 1;
}

int FreeGLFont() {
  if (g_base != 0 && glIsList(g_base)) glDeleteLists(g_base, 256);
  g_base = 0;
  for (auto &e : g_extra)
    if (glIsList(e.second)) glDeleteLists(e.second, 1);
  g_extra.clear();
  return 1;
}

int GLPrint(const char *text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  if (n == 0 || g_base == 0) return 1;
  const std::string s(text, n);
  bool wide = false;
  for (unsigned char c : s)
    if (c >= 0x80) wide = true;
  if (!wide || !IsValidUtf8(s)) {
    // Every byte its own character.
    glListBase(g_base);
    // Unsigned bytes keep codes 128 to 255 at offsets 128 to 255.
    glCallLists(static_cast<GLsizei>(n), GL_UNSIGNED_BYTE, text);
    glListBase(0);
    return 1;
  }
  for (char32_t c : Decode(s)) {
    const GLuint list = c < 256 ? g_base + c : ExtraList(c);
    if (list) glCallList(list);
  }
  return 1;
}

int GLTextAt(float x, float y, float z, const char *text) {
  glRasterPos3f(x, y, z);
  return GLPrint(text);
}

unsigned GLFontListBase() { return g_base; }
