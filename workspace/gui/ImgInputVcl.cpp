// The measuring controller's image inputs: edge points of a window dragged
// over the measuring view become a regression circle, a curve or a line;
// the crossings of grid lines and the centres of dots in a window become
// queued points; the calibration is counted from a grid picture.
#include <QLineEdit>
#include <cmath>
#include <memory>

#include "platform/host.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "video/ImgDoc.h"
#include "video/gui/Image.h"
#include "workspace/ImgInput.h"
#include "workspace/PrgCode.h"
#include "workspace/gui/DlgGridUnit.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"

namespace {

constexpr int kCellNotPositive = 9835;

// The measuring view's picture, and the pixel window of the corners on it
// (cut to the picture); false without a picture or when nothing of the
// window lies on it.
bool ViewWindow(TImgVcl *view, float x0, float y0, float x1, float y1, TPixelWindow &w) {
  const TImgPic *pic = view ? view->GetImg() : nullptr;
  if (!pic) return false;
  return PictureWindow(view->GetImgDoc()->View, pic->GetWidth(), pic->GetHeight(), x0, y0, x1, y1, w);
}

// The window drawn as the rubber rectangle on the view and cut out of its
// picture; null (the rectangle removed) when there is nothing to cut.
std::unique_ptr<TImgPic> CutWindow(TImgVcl *view, float x0, float y0, float x1, float y1, TPixelWindow &w) {
  if (!ViewWindow(view, x0, y0, x1, y1, w)) return nullptr;
  view->DrawRect(w.left, w.top, w.width, w.height, 1);
  std::unique_ptr<TImgPic> cut = view->SubImg(w.left, w.top, w.width, w.height);
  if (!cut) view->RestoreRect();
  return cut;
}

// The window starts far outside every picture (corners at +-1e20): there is
// nothing to run on until one was dragged.
bool WindowWasSet(const mTRectF &w) {
  return std::fabs(w.left) < 1e19f && std::fabs(w.top) < 1e19f && std::fabs(w.right) < 1e19f &&
         std::fabs(w.bottom) < 1e19f;
}

}  // namespace

int TMapImgDocVCL::GetImgDataNo() const { return SampledCount(static_cast<int>(ImgPoints.size()), ImgSample); }

bool TMapImgDocVCL::ImgSizeSet(float x0, float y0, float x1, float y1) {
  ImgWindow = mTRectF{x0, y0, x1, y1};
  return ImgProcess(x0, y0, x1, y1);
}

bool TMapImgDocVCL::ImgProcess(float x0, float y0, float x1, float y1) {
  TPixelWindow w;
  std::unique_ptr<TImgPic> cut = CutWindow(IMEAVcl, x0, y0, x1, y1, w);
  if (!cut) return false;
  ImgWindowPicture = WindowTo24(*cut);
  cut.reset();
  TEdgeSettings s;
  s.threshold = GetThreshold();
  s.sample = ImgSample;
  s.dilate = ImgDilate;
  s.erode = ImgErode;
  s.below = BelowColor;
  s.above = AboveColor;
  TBmp24 work(ImgWindowPicture);
  TRGBPoints found;
  const int count = ProcessEdgeWindow(work, s, found);
  ImgPoints.clear();
  for (int i = 0; i < found.GetCount(); ++i) ImgPoints.push_back({found.At(i)->x, found.At(i)->y});
  IMEAVcl->RestoreRect();
  if (ImageTmp) {
    MarkEdgePoints(work, found, ImgSample);
    ShowPreview(work);
  }
  emit OnImgProcess(this, count);
  return GetImgDataNo() >= 3;
}

bool TMapImgDocVCL::ImgRun() {
  const mTRectF &w = ImgWindow;
  if (!WindowWasSet(w)) return false;
  switch (InputMethod) {
    case imImgCircle: return ICircle(w.left, w.top, w.right, w.bottom);
    case imImgBSpline: return IBSpline(w.left, w.top, w.right, w.bottom);
    case imImgLeastLine: return ILeastLine(w.left, w.top, w.right, w.bottom);
    default: return false;
  }
}

bool TMapImgDocVCL::ImgRunTest() {
  const mTRectF &w = ImgWindow;
  if (!WindowWasSet(w)) return false;
  return ImgProcess(w.left, w.top, w.right, w.bottom);
}

bool TMapImgDocVCL::RGBPointsInput(int data, float x0, float y0, float x1, float y1) {
  if (GetImgDataNo() < 3) return false;
  TPixelWindow w;
  if (!ViewWindow(IMEAVcl, x0, y0, x1, y1, w)) return false;
  if (InputData != data) SetInputData(data);
  const bool curve = InputData == 14;
  TRGBPoints points;
  for (const TEdgePoint &p : ImgPoints) points.Add(TRGBPoint(kBlackPixel, p.x, p.y));
  const std::vector<TPoint2D> world = EdgePointsToWorld(points, ImgSample, curve, w, IMEAVcl->GetImgDoc()->View);
  if (curve)
    for (int i = 0; i < points.GetCount(); ++i) ImgPoints[i] = {points.At(i)->x, points.At(i)->y};
  for (const TPoint2D &p : world) PushPoint2D(p);
  CheckInput(1);
  return true;
}

bool TMapImgDocVCL::EdgeInput(int data, int step, float x0, float y0, float x1, float y1) {
  if (!ImgSizeSet(x0, y0, x1, y1)) return false;
  if (!RGBPointsInput(data, x0, y0, x1, y1)) return false;
  if (!IsReplaying()) Record({TCode(step), TCode(x0), TCode(y0), TCode(x1), TCode(y1)});
  return true;
}

bool TMapImgDocVCL::ICircle(float x0, float y0, float x1, float y1) {
  return EdgeInput(5, pcCircle, x0, y0, x1, y1);
}
bool TMapImgDocVCL::IBSpline(float x0, float y0, float x1, float y1) {
  return EdgeInput(14, pcBSpline, x0, y0, x1, y1);
}
bool TMapImgDocVCL::ILeastLine(float x0, float y0, float x1, float y1) {
  return EdgeInput(16, pcLeastLine, x0, y0, x1, y1);
}

bool TMapImgDocVCL::FeatureInput(int kind, int step, float x0, float y0, float x1, float y1) {
  TPixelWindow w;
  std::unique_ptr<TImgPic> cut = CutWindow(IMEAVcl, x0, y0, x1, y1, w);
  if (!cut) return false;
  TBmp24 preview;
  const TMatrix found = DetectFeatures(*cut, static_cast<TFeatureKind>(kind), GetThreshold(),
                                       ImageTmp ? &preview : nullptr);
  if (ImageTmp) ShowPreview(preview);
  cut.reset();
  IMEAVcl->RestoreRect();
  for (const mTPoint &p : FeaturePixels(found, w)) {
    PushPoint2D(IMEAVcl->TScrTo2D(p));
    IMEAVcl->DrawMark(p.x, p.y);
  }
  if (!IsReplaying()) Record({TCode(step), TCode(x0), TCode(y0), TCode(x1), TCode(y1)});
  CheckInput(0);
  return true;
}

bool TMapImgDocVCL::IRectangle(float x0, float y0, float x1, float y1) {
  return FeatureInput(static_cast<int>(TFeatureKind::GridCrossings), pcRectangle, x0, y0, x1, y1);
}
bool TMapImgDocVCL::IRectangle1(float x0, float y0, float x1, float y1) {
  return FeatureInput(static_cast<int>(TFeatureKind::GridCrossingsDark), pcRectangle1, x0, y0, x1, y1);
}
bool TMapImgDocVCL::ICircle1(float x0, float y0, float x1, float y1) {
  return FeatureInput(static_cast<int>(TFeatureKind::DotCentresDark), pcCircle1, x0, y0, x1, y1);
}

void TMapImgDocVCL::CorrectVideo() {
  if (!GridUnitDlg) GridUnitDlg = new TGridUnitDlg(OwnerWidget(this));
  if (GridUnitDlg->exec() != QDialog::Accepted) return;
  CorrectVideoWith(StdStr(GridUnitDlg->edtGridUnit->text()));
}

bool TMapImgDocVCL::CorrectVideoWith(const std::string &cellText) {
  float cell = 0;
  switch (ParseCellSize(cellText, cell)) {
    case TCellSize::NotANumber: ShowApplicationError(NotAFloatMessage(cellText)); return false;
    case TCellSize::NotPositive: ShowMessage(LoadMessage(kCellNotPositive, {cellText})); return false;
    case TCellSize::Ok: break;
  }
  if (!ImgTabVcl || !IMEAVcl) return false;
  const int counted = ImgTabVcl->CountTable(cell, IMEAVcl, 1);
  RestoreImage();
  return counted != 0;
}
