// The image view document: the engine behind the measuring view. It keeps
// the world-to-pixel transform of the view, the picture rendered for the
// visible world window through the calibration tables, the links to the
// tables and to the element group, and the state of the cross-hair cursor
// and of the rubber rectangle; it draws on the canvas of an image control.
//
// Views map world points (in the document's unit, y up) onto the pixels of
// the rendered picture: SetView makes the window fill the picture.
#pragma once

#include <memory>

#include "foundation/G3DMat.h"
#include "foundation/Point3D.h"
#include "platform/canvas.h"
#include "video/ImgPic.h"

class TImgTabs;
class TSolid;

// The view transform with the rendered picture.
class TImgWorld {
public:
  TImgWorld();
  virtual ~TImgWorld();
  TImgWorld(const TImgWorld &) = delete;
  TImgWorld &operator=(const TImgWorld &) = delete;

  // The picture's size, 0 without a picture.
  virtual int GetImageWidth();
  virtual int GetImageHeight();

  TG3DMat View;  // only its world window and pixel rectangle are set here
  std::unique_ptr<TImgPic> Picture;
};

class TSolidObj;

class TImgDoc : public TImgWorld {
public:
  TImgDoc();
  ~TImgDoc() override;

  // The world window (x0, y0)-(x1, y1) onto the picture's pixels (640 x 480
  // without a picture). A window of zero or non-finite width or height is
  // refused (false) and nothing changes.
  bool SetView(float x0, float y0, float x1, float y1);
  bool SetView(const mTRect &r) { return SetView(r.left, r.top, r.right, r.bottom); }
  mTRect GetRangeRect() const;
  mTPoint WorldToScreen(float x, float y) const;
  mTPoint WorldToScreen(const TPoint2D &p) const { return WorldToScreen(p.x, p.y); }
  TPoint2D ScreenToWorld(int x, int y) const;
  TPoint2D ScreenToWorld(const mTPoint &p) const { return ScreenToWorld(p.x, p.y); }
  // Scales the window about the world origin; 1.
  int ChangeScale(float factor);
  // World size of one pixel, 0 when the scale is 1e-5 pixels per unit or less.
  float GetUnitsPerPixel() const;
  // Pixels per world unit, 0 when a pixel is 1e-5 units or less.
  double GetPixelsPerUnit() const;
  // The tables' range (only while the background is drawn) and the
  // elements' bounding box, a degenerate box widened.
  mTRect GetAllRange();
  // The size of the image control (its canvas), 0 without one.
  int GetViewWidth();
  int GetViewHeight();

  // Renders the window through the tables into a new picture of w x h
  // pixels, the window re-centred to the picture's proportions.
  void RestoreImgView(mTRect &window, int w, int h);
  // The same at a given world size per pixel.
  void RestoreImgView1(mTRect &window, float pixelSize);
  // The picture into the image control's bitmap, the elements over it and
  // the cursor again.
  void ShowDoc(int screen);
  void AppendDraw();
  void Draw(TSolid *e, int index);
  // A red cross of half-size 5 pixels.
  void DrawMark(int x, int y);
  // The green cross hair (not-xor: painting twice restores the pixels).
  void DrawCursor(float x, float y);
  void PaintCursor();
  void RestoreCursor();
  // Rubber rectangle: drops saved pixels and the cursor, clamps to the view,
  // keeps the pixels under it when save is non-zero, frames it in red.
  void DrawRect(int x, int y, int width, int height, int save);
  void RestoreRect();

  float PixelSize = 0;
  TDibImage *Image = nullptr;               // not owned
  std::unique_ptr<TRgbPixels> SavedPixels;  // under the rubber rectangle
  int SavedX = 0, SavedY = 0, SavedWidth = 0, SavedHeight = 0;
  int CursorX = 0, CursorY = 0;
  int CursorShown = 0;
  TSolidObj *Elements = nullptr;        // not owned
  TImgTabs *Tables = nullptr;           // not owned
  unsigned char DrawBackground = 0;

private:
  TCanvas *Canvas() const;
};
