// The main window "Veltrix 2.5D": the measuring view and the video, SPC and
// 3D pages on the left, the result, macro, overview and image-processing
// pages on the right, the readout panel, the tool bars and menus. It owns the
// components (measuring controller, element document, machine reader, serial
// lines, video panel), links them, loads and saves all settings, runs the
// idle start-up that connects the machine reader and the video panel, and
// asks the closing question. Components that are not there yet (object tree,
// image views, SPC, calibration tables, language
// switch) are null links; their pages hold a place for them.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit.h"
#include "workspace/DesktopSetup.h"
#include "workspace/gui/MapImgDocVCL.h"  // the links of the later components

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QScrollArea;
class QScrollBar;
class QSpinBox;
class QSlider;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class QWidget;
class TBSLed;
class TImage;
class TMachineXYZ;
class TMapImgDocVCL;
class TSerialPortQt;
class TSolid;
class TSolidObjVcl;
class TOpenGLObj;
class TLanguageVcl;
class TLogo;
class TVideoVCL;
class TFileDialog;

using TSpeedButton = QToolButton;

class TDataToolDlg : public QMainWindow {
  Q_OBJECT
public:
  explicit TDataToolDlg(QWidget *parent = nullptr);
  ~TDataToolDlg() override;

  // ---- form events
  void FormCreate();
  void FormShow();
  void FormActivate() {}
  // Answers the closing question; false keeps the program running.
  bool FormClose();
  void AppIdle();

  // ---- settings
  bool LoadSetup(const std::string &fileName);
  bool SaveSetup(const std::string &fileName, bool exiting);
  int LoadTableFile(const std::string &fileName);
  void SaveTableFile(const std::string &fileName);
  bool LoadObjectFile(const std::string &fileName);
  bool SaveObjectFile(const std::string &fileName);
  bool LoadProgramFile(const std::string &fileName);
  // The elements (program false) or the part program a settings file names,
  // a refused file kept as NAME.bad.
  void LoadSettingsFile(const std::string &fileName, bool program);
  bool SaveProgramFile(const std::string &fileName);
  void RefreshProgramList();
  void RefreshUnitGlyph();
  void RefreshDegGlyph();
  void SetPageVisible(bool show);
  void DrawCursorBoth(float x, float y);
  void ShowPosition(float x, float y);
  void SetInputDataButton(int code);

  // ---- settings, language and layout commands
  void actSaveSetupExecute();
  void actLoadSetupExecute();
  void actLanguageExecute(int tag);
  void tbrCalClick();
  void tbrObjClick();
  void tbrDspClick();
  void tbrAutClick();
  void tbrSetupClick();
  void actMachineDisplayExecute();
  void actResultDisplayExecute();

  // ---- element and coordinate-system tools
  void CalPointExecute();
  void CalMidPPExecute();
  void CalMidPLinExecute();
  void CalLeastCircleExecute();
  void CalCirCirExecute();
  void CalLineExecute();
  void CalLinLinExecute();
  void CalLinCirExecute();
  void CalArcExecute();
  void CalRectangleExecute();
  void CalCirCirLExecute();
  void CalBSplineExecute();
  void actLeastLineExecute();
  void actSphereExecute();
  void actPointCirExecute();
  void actLinCir1Execute();
  void spdIILineClick();
  void spdLinLinMidClick();
  void AxisTriXYExecute();
  void AxisTriOrgExecute();
  void AxisTwoPointExecute();
  void AxisTwoLineExecute();
  void AxisTranslationExecute();
  void AxisRotateExecute();
  void AxisOringeExecute();
  void SetupAxisCountKindExecute();

  // ---- input methods and display
  void InpAssignExecute();
  void DspMemOutExecute();
  void DspZoomInExecute();
  void DspZoomOutExecute();
  void DspPanExecute();
  void DspWindowExecute();
  void DspZoomAllExecute();
  void spdSqrPointClick();
  void spdSqrPoint1Click();
  void spdSqrCircle1Click();
  void spdCorrectSetHClick();
  void spdCorrectSetVClick();
  void InpCircleExecute();
  void actInpLeastLineExecute();
  void actInpBSplineExecute();
  void actImgRunExecute();
  void actImgRunTestExecute();

  // ---- mouse on the measuring view and the overview (DataToolMouse.cpp)
  void ImageMeaMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void ImageMeaMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void ImageMeaMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void WholeImgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void WholeImgMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void WholeImgMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // The image-processing panel: the inversion switch and the preview's
  // popup "儲存圖片" (N38) saving the preview picture.
  void actImgInverseExecute();
  void N38Click();
  void InstallImageTmpMenu();
  std::unique_ptr<TFileDialog> SavePictureDialog1;

  // ---- points
  void actMarkInputExecute();
  void actForceInputExecute();
  void actCancelInputExecute();
  void edtLeastChange();

  // ---- display switches
  void CfgSoundExecute();
  void CfgPixelSizeExecute();
  void SetupTextDrawExecute();
  void SetupMarkExecute();
  void spdMouseDspClick();

  // ---- overlay keys of the live picture
  void OverlayStep(int rectX, int rectY, int centX, int centY);
  void actSquarVideoExecute();

  // ---- 3D directions
  void ToolButton1Click(QObject *sender);

  // ---- measurement document
  void ObjOpenExecute();
  void ObjSaveExecute();
  void ObjClearExecute();
  void ObjDeleteExecute();
  void UnitChangeExecute();
  void DegChangeExecute();
  void HeadDataExecute();
  void TranDxfExecute();
  // Object tree and its popup (DataToolDevices.cpp).
  void TreeView1Change(QTreeWidgetItem *node);
  void N6Click();
  void N7Click();
  void N9Click();

  // ---- calibration tables and pictures (DataToolDevices.cpp)
  void spdTab1Click(QObject *sender);
  void spdTab1DblClick(QObject *sender);
  void spdCorrectVideoClick();
  void spdZoomSizeClick();
  void actBackgroundExecute();
  void MenuItem2Click();
  std::unique_ptr<TFileDialog> OpenTabDlg;

  // ---- output, 3D view, language, splash and setup password (DataToolOutput.cpp)
  void InstallOutputParts();
  void InstallView3D();
  void PutInViewPlace(QWidget *view);
  void TranWordExecute();
  void TranExcelExecute();
  void spdPrintClick(QObject *sender);
  void actKeyShowExecute();
  void actFocusResetExecute();
  void MenuItem4Click();
  TOpenGLObj *OpenGLObj1 = nullptr;
  TLanguageVcl *LanguageVcl1 = nullptr;
  TLogo *Logo1 = nullptr;

  // ---- part program
  void AutOpenExecute();
  void AutSaveExecute();
  void AutRecordingExecute();
  void AutStopExecute();
  // Replay and program editing (PrgRunDlg.cpp).
  void AutPlayExecute();
  void AutPlayNoStopExecute();
  void AutClearExecute();
  void AutDeleteExecute();
  void AutDemoExecute();
  void trkDemoDelayChange();
  // The commands that change the program (open, clear, delete the last
  // step) and the play commands: off while a replay runs.
  void SetPrgEditing(bool enabled);
  void EndOfReplay();
  // The menu "巨集" with the part-program actions.
  void BuildPrgMenu(QMenuBar *bar);

  // ---- devices
  void SetupVideoExecute();
  void SetuoSensityExecute();
  void SetupMachineExecute();
  void actMachineLookupExecute();
  void actMachineConnectExecute();
  void spdGrabClick();
  void spdKeyInClick();
  void SetMachineKind(int kind);
  void StaticText1DblClick();
  void actRS232MonitorExecute();
  void edtX1Click();
  void MachineXYZ1PositionSet(QObject *sender, float x, float y, float z, float r, float a,
                              const std::string &fmt);
  void MachineXYZ1Connected(QObject *sender, bool connected);
  void Comm1RxChar();
  void Comm1TxEmpty();
  void Comm1Open();
  void Comm1Close();
  // Counter-kind menu "手動" (DataToolDevices.cpp).
  void KorvelXY1Click();
  void KorvelYZ1Click();
  void KorvelZX1Click();
  void FagorXY1Click();
  void FagorYZ1Click();
  void FagorZX1Click();
  void ES53AxisXY1Click();
  void ES5YZ1Click();
  void ES5ZX1Click();
  // The commands above bound to their buttons, menus and events.
  void InstallDeviceCommands();
  void ScrollBox4Resize();

  // ---- handlers of the controller's events
  void DocInputData(QObject *sender, int input);
  void DocInputMethod(QObject *sender, int input);
  void DocLeastNo(QObject *sender, int input);
  void DocDemoIndex(QObject *sender, int input);
  void DocPushPoint(double x, double y);
  void DocPopPoint(double x, double y);
  void DocBnkPoint(QObject *sender, int index, int sel);
  void DocCheckInput(QObject *sender, TSolid *p);
  void DocImgProcess(QObject *sender, int input);
  void DocSoundSwitch(bool set);
  void DocAxisCursorSwitch(bool set);
  void DocDrawTextSwitch(bool set);
  void DocDrawMarkSwitch(bool set);
  void DocWorldDisplay(QObject *, double, double, double, double) {}
  void DocPastRead(QObject *, int, int) {}

  // The callbacks of the machine input.
  static void ForceInputCallback();
  static void SetLengthUnitCallback(tagUnit unit);

  // Hooks: the language switch (true when switched; until the language
  // component is there the string table is switched), the setup-password
  // gate (true when confirmed) and the SPC values of a new element.
  std::function<bool(int tag)> SwitchLanguageHook;
  std::function<bool()> SetupPasswordHook;
  std::function<void(TSolid *)> AddSpcTestAfterInput;

  // ---- owned components
  TMapImgDocVCL *Doc;
  TSolidObjVcl *SolidObjVcl1;
  TMachineXYZ *MachineXYZ1;
  TSerialPortQt *Comm1;
  TSerialPortQt *ComFoot;
  TVideoVCL *Video;
  int FigKind3D = 0;  // the view preset the direction buttons chose last
  TPrgVcl *PrgVcl;
  // Not there yet.
  TImgTabVcl *ImgTab = nullptr;
  TPrgSpcVcl *PrgSpcVcl1 = nullptr;
  TObjTree *ObjTree1 = nullptr;
  TImgVcl *WholeImg = nullptr;

  // ---- controls
  QWidget *ctrBarCal;
  QToolBar *toolCal;
  QLineEdit *edtLeast;
  QSpinBox *UpDown1;
  QTabWidget *PageControlLeft;
  QWidget *tabMea, *tabCapVideo, *tabSpc, *Tab3D;
  QScrollArea *ScrollBox2, *ScrollBox4;
  TImgVcl *ImageMea;
  QWidget *ctrBarMea;
  QToolBar *toolDsp, *toolSetup, *ToolBar3, *ToolBar1, *toolObj, *toolAut, *toolAutFile;
  QWidget *pagDsp, *pagImg;
  QWidget *Panel2;
  QTabWidget *PageControlRight;
  QWidget *tabResult, *tabMacro, *tabZoomAll, *tabImgProc;
  TPrgListBox *ListBox1;
  QSlider *trkDemoDelay;
  QScrollBar *scrThreshold, *scrImgSample, *scrDilateErode;
  QLineEdit *edtThreshold, *edtImgSample, *edtImgDataNo, *edtDilateErode;
  TImage *ImageTmp;
  QWidget *panMachineDisplay, *Panel1;
  TBSLed *spdMachineConnect;
  QLabel *StaticText1, *StaticText2, *StaticText5, *StaticText6, *StaticText7;
  QLabel *edtX, *edtY, *edtZ, *edtR, *edtA;
  QLineEdit *edtDlgNo;
  std::map<std::string, TSpeedButton *> Buttons;  // every speed button by name
  std::map<std::string, QAction *> Actions;       // every action by name
  TSpeedButton *Button(const std::string &name) const;
  QAction *Action(const std::string &name) const;

  std::unique_ptr<TFileDialog> OpenAutDlg, SaveAutDlg, OpenMeaDlg, SaveMeaDlg, IniOpenDialog, IniSaveDialog, SaveDialogDxf;

  // ---- state
  int LastInputMethod = 0;
  bool IsMouseDisplay = true;
  bool IsSpcRefresh = true;
  TSpeedButton *AxisButtons[40] = {};
  TSpeedButton *InputDataButtons[40] = {};
  TSpeedButton *InputMethodButtons[40] = {};
  std::string ProgramName;
  std::string TableName[5];
  bool IsShown = false;
  bool IsUseSetupPasswd = true;
  bool IsIdleDone = true;
  std::string IniFileName;
  float LastReadout[5] = {0, 0, 0, 0, 0};
  static int LastGlyphUnit;
  int GlyphOf(TSpeedButton *b) const;  // the glyph a switch button shows (-1 none)

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  void BuildLayout();
  void BuildActions();
  void BuildMenus();
  void LinkComponents();
  TSpeedButton *Speed(QToolBar *bar, const char *name, const QString &hint, int group,
                      void (TDataToolDlg::*handler)());
  QAction *Act(const char *name, const QString &caption, const QKeySequence &key,
               void (TDataToolDlg::*handler)());
  void SetGlyph(TSpeedButton *b, int glyph);
  void HideButton(TSpeedButton *b, bool hide = true);
  void Press(TSpeedButton *b);
  void Release(TSpeedButton *b);
  void GroupToggled(TSpeedButton *b, bool down);
  bool Unlocked();
  void SetReadout(QLabel *l, int i, float v, const std::string &fmt);

  std::map<TSpeedButton *, int> group_;
  std::map<TSpeedButton *, int> glyph_;
  std::string tempDir_;
  bool drawBackImg_ = false;
};

extern QPointer<TDataToolDlg> DataToolDlg;

// Copies the shipped default settings into the home folder when it holds no
// ORBISK.INI; a damaged or empty one is kept beside as ORBISK.INI.bad and
// replaced by the defaults. Returns the text to say once ("" when all was
// well).
std::string InstallShippedDefaults();
// The text to say once at start when the settings of the home folder cannot
// be written ("" when they can).
std::string SettingsWriteNotice();
