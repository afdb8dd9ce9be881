// The image view: the picture control on which the operator measures. It
// shows a window of the world (the part's plane, in the current length
// unit): the picture rendered from the calibration tables with the measured
// elements over it, a cross-hair cursor, marks and a rubber rectangle. It
// maps between its pixels and world coordinates, finds the element under a
// pixel (pick map), renders any world rectangle for reports, saves the
// shown picture and lets the user type a new world window.
//
// The widget holds the rendered picture as a QImage and is the image control
// of its image document (TDibImage): the document copies the picture into
// the control's bitmap and draws on the control's canvas over it.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "foundation/Point3D.h"
#include "foundation/Unit.h"
#include "video/Dib.h"

class TImgDoc;
class TImgPic;
class TImgTabVcl;
class TQtCanvas;
class TSolid;
class TSolidMap;
class TSolidObjVcl;

class TImgVcl : public QWidget, public TDibImage {
  Q_OBJECT
public:
  explicit TImgVcl(QWidget *owner = nullptr);
  ~TImgVcl() override;

  // Form loading: the unit setter only stores the unit meanwhile.
  void BeginLoad() { loading_ = true; }
  void Loaded() { loading_ = false; }

  // Links; when both are set the view shows all tables and elements. A null
  // link clears the document's pointer and renders nothing.
  void SetObjVcl(TSolidObjVcl *obj);
  void SetTabVcl(TImgTabVcl *tab);
  TSolidObjVcl *GetObjVcl() const { return ObjVcl; }
  TImgTabVcl *GetTabVcl() const { return TabVcl; }

  TImgDoc *GetImgDoc() const { return doc_.get(); }
  TImgPic *GetImg() const;
  mTRect GetRange() const;
  mTRect GetAllRange();
  // Renders rect into w x h pixels (rect re-centred to that proportion and
  // written back) and redraws everything; nothing without tables or when
  // both sizes are below 1.
  void RestoreImgView(mTRect &rect, int w, int h);
  void RestoreImgView1(mTRect &rect, float pixelSize);
  void ShowDoc();
  void AppendDraw();
  void Draw(TSolid *e);
  TSolid *Select(int x, int y) const;
  void DrawCursor(float x, float y);
  void RestoreCursor();
  void DrawMark(int x, int y);
  void DrawRect(int x, int y, int w, int h, int save);
  void RestoreRect();
  void TScrTo2D(int x, int y, float *wx, float *wy) const;
  TPoint2D TScrTo2D(const mTPoint &p) const;
  void T2DToScr(float x, float y, int *px, int *py) const;
  mTPoint T2DToScr(const TPoint2D &p) const;
  void ChangeScale(float f);
  std::unique_ptr<TImgPic> SubImg(int left, int top, int width, int height) const;
  // A picture of rect rendered into w x h pixels (h < 1: from the
  // proportion) with the elements drawn; the view is not changed, its
  // Resolution included. Null without anything to render.
  virtual QImage GetBitmap(mTRect rect, int w, int h);
  // .jpg/.jpeg as JPEG, any other name as BMP; false (the error shown) when
  // nothing is shown or the file cannot be written.
  bool SavePictureToFile(const std::string &fileName);
  // The world-window dialog; the modal result.
  int Setup();
  bool GetBackground() const;
  void SetBackground(bool on);
  tagUnit GetLengthUnit() const { return LengthUnit; }
  void SetLengthUnit(tagUnit u);

  // The picture as shown now (elements, cursor and marks included).
  const QImage &Shown();

  // TDibImage: the canvas over the shown picture and the repaint.
  TCanvas *Canvas() override;
  void Refresh() override;

  TImgTabVcl *TabVcl = nullptr;
  TSolidObjVcl *ObjVcl = nullptr;
  float Resolution = 1.0f;
  bool UseMap = false;
  tagUnit LengthUnit = unINCH;
  float WorldMinX = -1, WorldMinY = -1, WorldMaxX = 1, WorldMaxY = 1;
  float GridStep[3] = {0, 0, 0};

signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  void TakeBitmap();  // the document's new bitmap becomes the shown picture
  void LinkChanged();
  void BuildPickMap();

  std::unique_ptr<TImgDoc> doc_;
  std::unique_ptr<TSolidMap> map_;
  QImage shown_;
  std::unique_ptr<TQtCanvas> canvas_;
  bool loading_ = false;
};
