// The OpenGL calls of the elements' 3D drawing, behind a small interface so
// that the element engine links no OpenGL library. The 3D view installs the
// real implementation (elements/gui/GLSinkGL.h) while its context is current;
// tests install a recorder. With no sink installed DrawGL draws nothing.
#pragma once

#include <cstdint>

class TGLSink {
public:
  enum Primitive { Points, LineStrip };

  virtual ~TGLSink();
  virtual void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void PointSize(float size) = 0;
  virtual void Begin(Primitive mode) = 0;
  virtual void Vertex3f(float x, float y, float z) = 0;
  virtual void End() = 0;
  virtual void Translatef(float x, float y, float z) = 0;
  // A new quadric drawn filled with smooth normals, a sphere of the radius
  // about the current origin, the quadric deleted.
  virtual void Sphere(float radius, int slices, int stacks) = 0;
  // The raster position at the world point, the text in the view's bitmap
  // font.
  virtual void TextAt(float x, float y, float z, const char *text) = 0;
};

// The installed sink, null when there is none.
TGLSink *GetGLSink();
// Installs a sink (null removes it); returns the previous one.
TGLSink *SetGLSink(TGLSink *sink);

// Installs a sink for its lifetime.
class TGLSinkScope {
public:
  explicit TGLSinkScope(TGLSink *sink) : saved_(SetGLSink(sink)) {}
  ~TGLSinkScope() { SetGLSink(saved_); }
  TGLSinkScope(const TGLSinkScope &) = delete;
  TGLSinkScope &operator=(const TGLSinkScope &) = delete;

private:
  TGLSink *saved_;
};
