// Helpers of the elements' 3D drawing.
#pragma once

#include "elements/GLSink.h"

struct mTPen;

// The pen's colour as the current GL colour (red in the low byte of the
// colour value); nothing without a sink or a pen.
void GLColor(const mTPen *pen);
