/*
 * Passes each drawing call on to OpenGL and keeps no state of its own. Vertices belong between
 * Begin and End.
 */
#include "elements/gui/GLSinkGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "foundation/gui/GLFont.h"

void TOpenGLSink::Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) { glColor3ub(r, g, b); }

void TOpenGLSink::PointSize(float size) { glPointSize(size); }

void TOpenGLSink::Begin(Primitive mode) { glBegin(mode == Points ? GL_POINTS : GL_LINE_STRIP); }

void TOpenGLSink::Vertex3f(float x, float y, float z) { glVertex3f(x, y, z); }

void TOpenGLSink::End() { glEnd(); }

void TOpenGLSink::Translatef(float x, float y, float z) { glTranslatef(x, y, z); }

// The sphere is centred on the current origin, so Translatef must place it first. If no quadric
// can be allocated, nothing is drawn.
void TOpenGLSink::Sphere(float radius, int slices, int stacks) {
  GLUquadric *q = gluNewQuadric();
  if (!q) return;
  gluQuadricDrawStyle(q, GLU_FILL);
  gluQuadricNormals(q, GLU_SMOOTH);
  gluSphere(q, radius, slices, stacks);
  gluDeleteQuadric(q);
}

// A null text is skipped.
void TOpenGLSink::TextAt(float x, float y, float z, const char *text) {
  if (text) GLTextAt(x, y, z, text);
}
