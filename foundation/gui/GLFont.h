// Text in the OpenGL scene: a bitmap font of 256 display lists, one per
// character code, made from a font; characters beyond 255 (Traditional
// Chinese) get a list of their own on first use. The lists belong to the
// context that was current at InitGLFont.
#pragma once

class QFont;

// Builds the 256 lists from the font (the font selected into the view's
// device context, in the earlier program); the context must be current.
// Returns 1.
int InitGLFont(const QFont &font);
// Deletes the lists when they exist; returns 1.
int FreeGLFont();
// Draws the text at the current raster position: each byte calls list base +
// byte; a valid UTF-8 text is drawn character by character. Returns 1.
int GLPrint(const char *text);
// Sets the raster position to the world point and prints the text there.
int GLTextAt(float x, float y, float z, const char *text);
// The first of the 256 lists, 0 while there is none.
unsigned GLFontListBase();
