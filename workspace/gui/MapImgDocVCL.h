// The measuring controller: the non-visual component between the operator's
// input and the measurement document. It holds the input state (the element
// kind being measured, the input method, the least numbers), takes points
// into the point queue and turns them into elements of the document, keeps
// the image-processing settings and the display switches, governs the world
// window of the views, notes every replayable operation as a part-program
// step, and loads and saves its settings. It links the components it works
// with and owns none of them; a link whose component goes away becomes null.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Code.h"
#include "foundation/Point3D.h"
#include "foundation/Unit.h"
#include "platform/pixelpoint.h"
#include "video/Bmp24.h"
#include "video/ImgPic.h"
#include "workspace/PrgCode.h"
#include "workspace/PrgRun.h"

class TImage;
class TSolid;
class TSolidObjVcl;
// Components that the program links once they are there.
class TImgVcl;
class TImgTabVcl;
class TObjTree;
class TPrgListBox;
class TPrgVcl;
class TPrgSpcVcl;
class QTreeWidgetItem;

// Input methods of the measuring views.
enum tagInputMethod {
  imPoint = 0,
  imCrossPoint = 1,
  imImgCircle = 2,
  imRecall = 3,
  imZoomIn = 4,
  imZoomOut = 5,
  imPan = 6,
  imZoomWindow = 8,
  imCrossPointB = 9,
  imCircleCenterB = 10,
  imCorrectH = 11,
  imCorrectV = 12,
  imImgBSpline = 13,
  imImgLeastLine = 14,
};

// A world rectangle: left, top the minimum X and Y, right, bottom the maximum.
struct mTRectF {
  float left, top, right, bottom;
};

class TMapImgDocVCL : public QObject {
  Q_OBJECT
public:
  explicit TMapImgDocVCL(QObject *owner = nullptr);
  ~TMapImgDocVCL() override;

  // Form loading: between BeginLoad and Loaded the setters only store and no
  // event fires.
  void BeginLoad() { loading_ = true; }
  void Loaded() { loading_ = false; }
  bool Loading() const { return loading_; }

  // ---- links (not owned; cleared when the linked component goes away)
  void SetImgTabVcl(TImgTabVcl *p) { ImgTabVcl = p; }
  void SetImageSrc(TImage *p);
  void SetImageTmp(TImage *p);
  void SetIMEAVcl(TImgVcl *p) { IMEAVcl = p; }
  void SetImgWholeVcl(TImgVcl *p) { ImgWholeVcl = p; }
  void SetPrgSpcVcl(TPrgSpcVcl *p) { PrgSpcVcl = p; }
  void SetObjTree(TObjTree *p) { ObjTree = p; }
  void SetPrgListBox(TPrgListBox *p);
  void SetObjVcl(TSolidObjVcl *p);
  void SetPrgVcl(TPrgVcl *p);
  TSolidObjVcl *GetObjVcl() const;
  // The removal notice: every link that names the component becomes null.
  void Notification(QObject *component, bool removing);

  // ---- display switches (globals read by drawing and the point queue)
  bool GetIsSoundEcho();
  void SetIsSoundEcho(bool b);
  bool GetIsAxisCursorDraw();
  void SetIsAxisCursorDraw(bool b);
  bool GetIsDrawText();
  void SetIsDrawText(bool b);
  bool GetIsDrawMark();
  void SetIsDrawMark(bool b);

  // ---- image-processing settings and their previews
  int GetThreshold();
  void SetThreshold(int v);
  int GetImgSample() const { return ImgSample; }
  void SetImgSample(int v);  // kept at 1 or more
  int GetImgErode() const { return ImgErode; }
  void SetImgErode(int v);
  int GetImgDilate() const { return ImgDilate; }
  void SetImgDilate(int v);
  bool GetImgInverse() const { return ImgInverse; }
  void SetImgInverse(bool b);
  void SetImgDilateErode(int dilate, int erode);
  void SetDemoIndex(int v);
  int GetDemoIndex() const { return DemoIndex; }

  // ---- tables, picture and views
  int LoadTable(const char *fileName);
  void ReadImg();
  int RestoreImage();
  int RestoreImageAxis() { return RestoreImage(); }
  void RedrawObj();
  void RefreshObjTree();
  void WorldDisplay();
  int SetWorld(float &x0, float &y0, float &x1, float &y1, int w, int h);
  int SetView(int &x0, int &y0, int &x1, int &y1, int w, int h);
  int ZoomAll();

  // ---- mouse on the measuring view and (the ...1 events) on the overview,
  // in the view's pixels (MapImgDocViews.cpp)
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove1(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // The pixel of the measuring view as an input point: marked, queued at its
  // world point, the input checked, and noted as the step -1 [x, y] (the
  // pixel, not the world point). Always true.
  bool IPoint(int x, int y);
  TSolid *Select(int x, int y, bool recall);
  // Both views' windows and the calibration tables take a new length unit.
  void UnitToViews(tagUnit u);
  mTPoint DragStart{0, 0}, DragEnd{0, 0}, DragOrigin{0, 0}, DragSize{0, 0};
  bool Dragging = false;
  // The image inputs of a dragged window (cross points, circle centres,
  // edges): the method and the window's world corners, the window cut to
  // the picture.
  std::function<void(int method, const TPoint2D &p0, const TPoint2D &p1)> ImageWindowHook;
  // The pixel lies on the measuring view's rendered picture (on the view
  // while there is none).
  bool InsidePicture(int x, int y) const;

  // ---- point collection and element creation
  int GetInputData() const { return InputData; }
  void SetInputData(int d);
  int GetInputMethod() const { return InputMethod; }
  void SetInputMethod(int m);
  int GetLeastNo() const;
  void SetLeastNo(int n);
  int PushPoint2D(const TPoint2D &p);
  TPoint2D PopPoint2D();
  int BnkPointNo() const;
  void CheckInput(int force);
  void AddTreeObj(TSolid *p);
  void NodeChange(QTreeWidgetItem *node);
  // The world point of a pixel of the measuring view when no view is linked
  // (the pixel itself without a hook either).
  std::function<TPoint2D(int x, int y)> ScreenToWorldHook;
  // Until the object tree is there: the element of the document at index
  // (none for an index outside it) becomes the selected one, marked and
  // drawn as such.
  void SelectIndex(int index);
  void ForceInput();
  int CancelInput();
  void ForceReadNum();
  void DeleteAll();
  void DeleteSelect(int i);
  void PastRead(int i, int v);
  tagUnit GetLengthUnit();
  void SetLengthUnit(tagUnit u);
  tagUnit ChangeMMUnit();
  int ChangeDegUnit();

  // ---- settings and document loading
  bool SaveIniFile(const char *fileName, const char *section);
  bool LoadIniFile(const char *fileName, const char *section);
  // Reads the measurement file first; only a file read whole replaces the
  // document (queued points cancelled, views and tree redrawn). False, with
  // the document as it was, when it cannot be read (LoadError says why).
  bool LoadObjectFile(const std::string &fileName);
  std::string LoadError;

  // ---- part-program recording and replay (PrgRunVcl.cpp)
  // While recording, a copy of the step becomes the last step of the part
  // program and a line of the step list; false when it was not kept.
  bool AddPrgCode(TPrgCode &step);
  // Replays the whole program once (repeat 0 ends with IsUserBreak set; any
  // other value is one run of a series); always true.
  bool RunPrg(int repeat);
  // Replays one step; a step with fewer items than its command reads, or an
  // unknown command, does nothing. Always true.
  bool RunPrgCode(TPrgCode &step);
  // Waits, handling events, until a point is taken or IsUserBreak is set;
  // beeps while waiting when the sound is on. Then the input check. 1.
  int IWaitPoint();
  // True while a part program is replayed (no step is then noted).
  bool IsReplaying() const;
  // The jitter of demo clicks (seed it for known clicks).
  TDemoRandom DemoRandom;
  // Blocks until an event is handled or ms milliseconds have passed (the
  // waits of the replay; tests put a fake clock here).
  static void WaitForQtEvents(int ms);
  std::function<void(int ms)> WaitForEvents = &TMapImgDocVCL::WaitForQtEvents;

  // Edge points of the last image window and its unprocessed picture.
  struct TEdgePoint {
    int x, y;
  };
  std::vector<TEdgePoint> ImgPoints;
  TBmp24 ImgWindowPicture;
  mTRectF ImgWindow{1e20f, 1e20f, -1e20f, -1e20f};

  // ---- links
  QPointer<QObject> ImgTabVclObject;  // the calibration component while it is a QObject
  TImgTabVcl *ImgTabVcl = nullptr;
  QPointer<TImage> ImageSrc;
  QPointer<TImage> ImageTmp;
  TImgVcl *IMEAVcl = nullptr;
  TImgVcl *ImgWholeVcl = nullptr;
  TPrgSpcVcl *PrgSpcVcl = nullptr;
  TObjTree *ObjTree = nullptr;
  QPointer<TPrgListBox> PrgListBox;
  QPointer<TPrgVcl> PrgVcl;

  // ---- state
  bool IsSoundEcho = true;
  bool IsAxisCursorDraw = true;
  bool IsDrawText = true;
  bool IsDrawMark = true;
  int Threshold = 100;
  int ImgSample = 1;
  int ImgErode = 2;
  int ImgDilate = 2;
  bool ImgInverse = true;
  TRGBPixel BelowColor{255, 255, 255};
  TRGBPixel AboveColor{0, 0, 0};
  tagUnit LengthUnit = unINCH;
  int InputMethod = imPoint;
  int InputData = 1;
  int DemoDelay = 0;
  bool IsDemo = false;
  int DemoIndex = 0;
  bool IsRecording = false;
  int PrgStartIndex = 0;
  bool IsUserBreak = false;
  int SpcDemoRnd = 10;
  double Resolution = 0.05;
  TPrgCode StepCode;
  TSolid *SelectedSolid = nullptr;

signals:
  void OnPushPoint(double x, double y);
  void OnPopPoint(double x, double y);
  void OnCheckInput(QObject *sender, TSolid *p);
  void OnWorldDisplay(QObject *sender, double left, double top, double right, double bottom);
  void OnInputData(QObject *sender, int input);
  void OnInputMethod(QObject *sender, int input);
  void OnLeastNo(QObject *sender, int input);
  void OnDemoIndex(QObject *sender, int input);
  void OnPastRead(QObject *sender, int index, int sel);
  void OnBnkPoint(QObject *sender, int index, int sel);
  void OnImgProcess(QObject *sender, int input);
  void OnSoundSwitch(bool set);
  void OnAxisCursorSwitch(bool set);
  void OnDrawTextSwitch(bool set);
  void OnDrawMarkSwitch(bool set);
  // The document or the part-coordinate system changed (views and tree have
  // been redrawn).
  void DocumentChanged();
  // One element was appended to the document (drawn and in the tree).
  void ElementAppended(TSolid *p);
  // Another element (or none) is selected.
  void SelectionChanged();

private:
  void FireBnkPoint();
  void Record(std::initializer_list<TCode> items, int leastNo = -1);
  void ThresholdPreview();
  void ShapePreview();
  void SamplePreview();
  void ShowPreview(const TBmp24 &picture);
  int SelectedIndex();
  // Draws the element again on each linked view, or on each one that is
  // shown (its selection flag decides how).
  void DrawOnViews(TSolid *e, bool visibleOnly);
  bool InDocument(TSolid *e);
  bool ClipToPicture();
  // The length between the drag's ends corrected through the dialog; the
  // calibration scaled by the ratio.
  void CorrectLength(bool horizontal);

public:
  // ---- image inputs on the measuring view's picture (ImgInputVcl.cpp):
  // edge points of a window, grid crossings and dot centres, calibration
  // from a grid picture. Windows are two opposite world corners in any
  // order; a window is cut to the picture first and refused when nothing of
  // it lies on the picture.
  bool ImgSizeSet(float x0, float y0, float x1, float y1);
  bool ImgProcess(float x0, float y0, float x1, float y1);
  // Refused (false, nothing done) until a window was set.
  bool ImgRun();
  bool ImgRunTest();
  bool RGBPointsInput(int data, float x0, float y0, float x1, float y1);
  bool ICircle(float x0, float y0, float x1, float y1);
  bool IBSpline(float x0, float y0, float x1, float y1);
  bool ILeastLine(float x0, float y0, float x1, float y1);
  bool IRectangle(float x0, float y0, float x1, float y1);
  bool IRectangle1(float x0, float y0, float x1, float y1);
  bool ICircle1(float x0, float y0, float x1, float y1);
  int GetImgDataNo() const;
  // Asks for the grid cell size, then CorrectVideoWith the typed text.
  void CorrectVideo();
  // Counts the calibration tables from the grid with the typed cell size and
  // redraws; a text that is no number above 0 is refused with a message.
  bool CorrectVideoWith(const std::string &cellText);

private:
  bool EdgeInput(int data, int step, float x0, float y0, float x1, float y1);
  bool FeatureInput(int kind, int step, float x0, float y0, float x1, float y1);

  QPointer<TSolidObjVcl> objVcl_;
  bool loading_ = false;
};
