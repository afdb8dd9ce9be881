// Angle modes: 10 decimal degrees, 11 radians, 12 degrees-minutes-seconds.
// Angles are held in radians.
#pragma once

enum tagAngleMode { amDegree = 10, amRadian = 11, amDMS = 12 };

// Room an angle text needs, terminator included.
inline constexpr int kAngleTextSize = 64;

// Codes 10 and 12 take the value as degrees; others return it unchanged.
float AngleFromUnit(float value, int code);
// Writes the angle in the mode of the code into text (at least
// kAngleTextSize bytes) and returns it; other codes leave the text as it was.
char *AngleToText(const float *angle, char *text, int decimals, int code);
