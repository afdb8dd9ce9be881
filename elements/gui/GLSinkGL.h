// The GL sink over the current OpenGL context (compatibility profile): the
// immediate-mode calls, a GLU quadric for spheres and the bitmap font of the
// 3D view for texts. The context must be current while elements draw.
#pragma once

#include "elements/GLSink.h"

class TOpenGLSink : public TGLSink {
public:
  void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void PointSize(float size) override;
  void Begin(Primitive mode) override;
  void Vertex3f(float x, float y, float z) override;
  void End() override;
  void Translatef(float x, float y, float z) override;
  void Sphere(float radius, int slices, int stacks) override;
  void TextAt(float x, float y, float z, const char *text) override;
};
