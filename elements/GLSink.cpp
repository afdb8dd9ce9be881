/*
 * Keeps the one sink pointer for the whole program. SetGLSink returns the previous one so that
 * nested installs unwind, and GLColor sends it a pen's colour, red in the lowest byte.
 */
#include "elements/GLSink.h"

#include "elements/DrawContext.h"
#include "elements/DrawGL.h"

namespace {
TGLSink *installedSink = nullptr;
}

TGLSink::~TGLSink() = default;

TGLSink *GetGLSink() { return installedSink; }

TGLSink *SetGLSink(TGLSink *sink) {
  TGLSink *old = installedSink;
  installedSink = sink;
  return old;
}

void GLColor(const mTPen *pen) {
  TGLSink *gl = GetGLSink();
  if (!gl || !pen) return;
  gl->Color3ub(static_cast<std::uint8_t>(pen->color & 0xFF),
               static_cast<std::uint8_t>((pen->color >> 8) & 0xFF),
               static_cast<std::uint8_t>((pen->color >> 16) & 0xFF));
}
