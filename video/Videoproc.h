// The measuring overlay over the live picture: the cursor cross, the pattern
// figures, edge sensing at the cursor (the cross blinks while an edge lies
// under it) and the focus-assist bar. One overlay state for the program,
// guarded by one non-recursive lock: drivers draw it from whichever thread
// paints, through VideoprocDrawHook.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "video/VideoTypes.h"

class TIniFile;

// The overlay drawing routine chosen by the pattern: the canvas the frame was
// put on, the frame (null when the driver has none in memory) and the size.
using TVideoprocDrawHook = void (*)(TCanvas &dc, const TBitmapView *frame, int width,
                                    int height);
extern std::atomic<TVideoprocDrawHook> VideoprocDrawHook;
// Calls the hook when one is set.
void VideoprocDraw(TCanvas &dc, const TBitmapView *frame, int width, int height);

void VideoprocLock();
void VideoprocUnlock();
// Whether the lock is held (frame callbacks skip a frame instead of waiting).
bool VideoprocIsBusy();

namespace Videoproc {

constexpr int kSamples = 256;
constexpr int kRatios = 10;
constexpr int kChecks = 9;

// A copy of the overlay state (taken under the lock).
struct TState {
  int Pattern = opNO;
  int PenWidth = 1, PenStyle = 0;
  TColor PenColor = 255;
  int CentX = 0, CentY = 0;
  int nCir = 3;
  int RectX = 50, RectY = 50;
  double CirRate[kRatios] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
  int Blink = 0;
  int SensityLen = 3, SensityGray = 30;
  int Width = 0, Height = 0;  // picture size, 0 until known
  int SensityNo = 2;
  int BytePerPixel = 4;
  double Angle = 0.0;
  int Cross[8] = {};  // line 1 x1 y1 x2 y2, line 2 x1 y1 x2 y2
  bool Mask[kChecks] = {false, true, true, true, true, true, true, true, true};
  tagFocusKind FocusKind = fkNone;
  int FocusX = 10, FocusY = 410, FocusW = 600, FocusH = 30;
  int FocusGridNo = 50;
  double FocusMax[2] = {1.0, 1.0};  // variance, gradient
};

TState GetState();
// Back to the state at program start, the sample points drawn from a
// generator seeded with seed (tests use this for repeatable sampling).
void Restart(unsigned seed = 1);
// The sample points (dx, dy) around the centre, and the byte offsets of the
// check points and samples in frames of the current geometry.
void GetSamplePoints(int dx[kSamples], int dy[kSamples]);

// --- settings
void SetPattern(int pattern);
void SetPen(int width, int style, TColor colour);
void SetCircle(int radius, int count);
void SetRectangle(int halfWidth, int halfHeight, int count);
void SetCircleCount(int count);
int SetCircleRatio(int index, double ratio);
void SetCenter(int x, int y, int width, int height);
void SetSensity(int grey, int length);
void SetPatternAngle(double degrees);
int SetBytePerPixel(int n);
void SetFocusKind(tagFocusKind kind);
void FocusReset();
void SetFocusArea(int x, int y, int width, int height);
// Direct changes of the sensitivity dialog.
void SetPenWidth(int width);
void SetSensityCount(int count);
void SetCheckMask(int index, bool on);

int SaveSensityFile(const std::string &file);
int LoadSensityFile(const std::string &file);
int SaveVideoIni(TIniFile &ini);
int LoadVideoIni(TIniFile &ini);

// --- drawing (the hooks and their parts)
void DrawOverlayAt(TCanvas &dc, const TBitmapView *frame, int width, int height);
void DrawOverlay(TCanvas &dc, const TBitmapView *frame, int width, int height);
void DrawRectangle(TCanvas &dc);
void DrawCircles(TCanvas &dc);
void DrawLines(TCanvas &dc);
void DrawFocusBar(TCanvas &dc, int percent);
// The focus bar of the chosen focus kind for frame (none for fkNone).
void DrawFocusAssist(TCanvas &dc, const TBitmapView *frame);
void DrawEditHints(TCanvas &dc, const TBitmapView *frame, int width, int height);

// --- measures on a frame (null: none). They read only the precomputed check
// and sample points, never outside the frame.
bool SenseEdge(const TBitmapView *frame);
double FocusVariance(const TBitmapView *frame);
double FocusGradient(const TBitmapView *frame);
// Sobel magnitude at a byte offset of the frame in one channel; 0 where the
// neighbourhood does not lie inside the frame.
double SobelMagnitude(long offset, const TBitmapView &frame, int channel);

}  // namespace Videoproc
