#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/Shipped.h"
#include "workspace/gui/OpenGLObj.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "elements/Axis.h"
#include "elements/DrawContext.h"
#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "foundation/Point3D.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/gui/DlgMachineXYZ.h"
#include "machine/gui/MachineDialogs.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SerialPortQt.h"
#include "platform/strtable.h"
#include "video/Videoproc.h"
#include "video/gui/Image.h"
#include "video/gui/VideoDock.h"
#include "video/gui/VideoVCL.h"
#include "workspace/PointInput.h"
#include "workspace/SetupPassword.h"
#include "workspace/gui/BSLed.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/ImageViews.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"
#include "workspace/gui/SpcPage.h"

QPointer<TDataToolDlg> DataToolDlg;
int TDataToolDlg::LastGlyphUnit = 4;

namespace {

QIcon IconOf(const QString &name) {
  const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

// A text of the forms in the language they are read in.
QString FormText(const QString &chinese) {
  if (GetLanguage() != lgEnglish) return chinese;
  const QString en = TranslateText(chinese, true);
  return en.isEmpty() ? chinese : en;
}

QFrame *Bar(QWidget *parent, const char *name) {
  auto *f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

}  // namespace

// ====================================================================== start

TDataToolDlg::TDataToolDlg(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("DataToolDlg"));
  setWindowTitle(QStringLiteral("Veltrix 2.5D"));
  DataToolDlg = this;

  // Components, in form order.
  SolidObjVcl1 = new TSolidObjVcl(this);
  SolidObjVcl1->setObjectName(QStringLiteral("SolidObjVcl1"));
  SolidObjVcl1->SetLengthUnit(unMM);
  PrgVcl = new TPrgVcl(this);
  PrgVcl->setObjectName(QStringLiteral("PrgVcl"));
  PrgVcl->SetRunIndex(-1);

  Comm1 = new TSerialPortQt(this);
  Comm1->setObjectName(QStringLiteral("Comm1"));
  {
    TSerialSettings &s = Comm1->Settings();
    s.Port = 0;
    s.BaudRate = SerialBaudIndex(9600);
    s.DataBits = 3;
    s.ParityBits = 0;
    s.StopBits = 0;
  }
  ComFoot = new TSerialPortQt(this);
  ComFoot->setObjectName(QStringLiteral("ComFoot"));
  {
    TSerialSettings &s = ComFoot->Settings();
    s.Port = 1;
    s.BaudRate = SerialBaudIndex(1200);
    s.DataBits = 3;
    s.OutCtsFlow = true;
    s.ControlRts = 2;
  }
  MachineXYZ1 = new TMachineXYZ(this);
  MachineXYZ1->setObjectName(QStringLiteral("MachineXYZ1"));
  MachineXYZ1->BeginLoad();
  MachineXYZ1->SetComm(Comm1);
  MachineXYZ1->SetFootSwitchComm(ComFoot);
  MachineXYZ1->SetDigNo(4);
  MachineXYZ1->SetInterval(200);
  // The settings file is read by the idle start-up (one file, ORBISK.INI).
  MachineXYZ1->Loaded();

  BuildLayout();

  Video = new TVideoVCL(ScrollBox4);
  Video->setObjectName(QStringLiteral("Video"));
  Video->BeginLoading();
  Video->OverlayPen.Color = clRed;
  Video->Overlay = false;
  Video->OverlayPattern = opCROSS;
  Video->InputSource = isNTSC;
  Video->VideoColorFormat = cfRGB32;
  Video->Channel = 5;
  Video->OverlayCentX = 250;
  Video->OverlayCentY = 250;
  Video->OverlayRectX = 50;
  Video->OverlayRectY = 50;
  Video->OverlayCirR = 50;
  Video->OverlaynCir = 2;
  Video->OverlayAngle = 45;
  Video->UseThread = true;
  Video->Interval = 50;
  Video->OverlayFocusKind = fkVariant;
  Video->Loaded();
  Video->setMinimumSize(640, 480);
  ScrollBox4->setWidget(Video);
  new TVideoDock(Video, ScrollBox4);  // starts docked

  Doc = new TMapImgDocVCL(this);
  Doc->BeginLoad();
  Doc->SetImageTmp(ImageTmp);
  Doc->SetObjVcl(SolidObjVcl1);
  Doc->SetPrgVcl(PrgVcl);
  Doc->SetPrgListBox(ListBox1);
  ListBox1->SetPrgVcl(PrgVcl);
  Doc->SetIsSoundEcho(true);
  Doc->SetIsAxisCursorDraw(true);
  Doc->SetIsDrawText(true);
  Doc->SetIsDrawMark(true);
  Doc->SetThreshold(200);
  Doc->SetImgSample(1);
  Doc->SetImgDilateErode(2, 2);
  Doc->SetImgInverse(true);
  Doc->SetLengthUnit(unMM);
  Doc->SetInputData(1);
  Doc->SpcDemoRnd = 10;
  Doc->Resolution = 0.05;
  Doc->Loaded();
  LinkImageViews(*this);

  BuildActions();
  BuildMenus();
  LinkComponents();
  InstallSpcPage(*this);

  // The button tables.
  const char *axis[] = {nullptr,          "spdAxisTriXY",     "spdAxisTriOrg", "spdAxisMidPP",
                        "spdAxisLinLin",  "spdAxisTranslate", "spdAxisRotate", "spdAxisOringe"};
  for (int i = 1; i <= 7; ++i) AxisButtons[i] = Button(axis[i]);
  const std::pair<int, const char *> data[] = {
      {1, "spdPoint"},       {2, "spdMidPP"},      {3, "spdMidPLin"},   {5, "spdLeastCircle"},
      {6, "spdCirCir"},      {7, "spdLine"},       {8, "spdLinLin"},    {9, "spdLinCir"},
      {10, "spdArc"},        {11, "spdLine"},      {12, "spdRectangle"}, {13, "spdCirCirL"},
      {14, "spdSpline"},     {15, "spdLeastCircle"}, {16, "spdLeastLine"}, {17, "spdSphere"},
      {18, "spdPlane"},      {20, "spdPointCir"},  {21, "spdLinCir1"},  {22, "spdIILine"},
      {23, "spdLinLinMid"}};
  for (const auto &[code, name] : data) InputDataButtons[code] = Button(name);
  const char *methods[] = {"spdDotPoint",   "spdSqrPoint",   "spdSqrCircle",   "spdPastRead",
                           "spdZoomIn",     "spdZoomOut",    "spdPan",         "spdZoomAll",
                           "spdZoomWindow", "spdSqrPoint1",  "spdSqrCircle1",  "spdCorrectSetH",
                           "spdCorrectSetV", "spdSqrBSpline", "spdSqrLine"};
  for (int i = 0; i < 15; ++i) InputMethodButtons[i] = Button(methods[i]);


  ForceInputHook = ForceInputCallback;
  LengthUnitHook = SetLengthUnitCallback;
  InstallOutputParts();
  InstallDeviceCommands();
  RefreshDegGlyph();
  FormCreate();
}

TDataToolDlg::~TDataToolDlg() {
  // The components go first, while the window they report to is whole: the
  // machine reader reports its disconnection on the way out.
  for (QObject *c : std::initializer_list<QObject *>{MachineXYZ1, Doc, Video, SolidObjVcl1, PrgVcl})
    if (c) c->disconnect(this);
  delete MachineXYZ1;
  MachineXYZ1 = nullptr;
  delete Doc;
  Doc = nullptr;
  if (ForceInputHook == ForceInputCallback) ForceInputHook = nullptr;
  if (LengthUnitHook == SetLengthUnitCallback) LengthUnitHook = nullptr;
  // The readout belongs to this window; the machine dialogs that no widget
  // owns go with it.
  FreeMachineDialogs();
  RemoveTempDir(tempDir_);
}

void TDataToolDlg::FormCreate() {
  // The idle start-up runs from a zero timer after every settings load.
}

void TDataToolDlg::ForceInputCallback() {
  if (DataToolDlg && DataToolDlg->Doc) DataToolDlg->Doc->ForceInput();
}

void TDataToolDlg::SetLengthUnitCallback(tagUnit unit) {
  if (!DataToolDlg || !DataToolDlg->Doc) return;
  SetDefaultUnit(unit);
  DataToolDlg->Doc->SetLengthUnit(unit);
  DataToolDlg->RefreshUnitGlyph();
}

TSpeedButton *TDataToolDlg::Button(const std::string &name) const {
  const auto it = Buttons.find(name);
  return it == Buttons.end() ? nullptr : it->second;
}

QAction *TDataToolDlg::Action(const std::string &name) const {
  const auto it = Actions.find(name);
  return it == Actions.end() ? nullptr : it->second;
}

TSpeedButton *TDataToolDlg::Speed(QToolBar *bar, const char *name, const QString &hint, int group,
                                  void (TDataToolDlg::*handler)()) {
  auto *b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIconSize(QSize(28, 28));
  const QIcon icon = IconOf(QString::fromLatin1(name));
  if (icon.isNull()) b->setText(QString::fromLatin1(name).mid(3, 4));
  else b->setIcon(icon);
  if (group > 0) {
    b->setCheckable(true);
    group_[b] = group;
    connect(b, &QToolButton::clicked, this, [this, b](bool down) { GroupToggled(b, down); });
  }
  if (handler) connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  QAction *place = bar->addWidget(b);
  // A hidden button hides its place on the bar.
  b->setProperty("place", QVariant::fromValue(static_cast<QObject *>(place)));
  Buttons[name] = b;
  return b;
}

QAction *TDataToolDlg::Act(const char *name, const QString &caption, const QKeySequence &key,
                           void (TDataToolDlg::*handler)()) {
  auto *a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  addAction(a);
  Actions[name] = a;
  return a;
}

// Buttons of one group: at most one down, all may be up.
void TDataToolDlg::GroupToggled(TSpeedButton *b, bool down) {
  if (!down) return;
  const int g = group_[b];
  for (auto &[other, og] : group_)
    if (other != b && og == g && other->isChecked()) other->setChecked(false);
}

void TDataToolDlg::Press(TSpeedButton *b) {
  if (!b || b->isChecked()) return;
  if (!b->isCheckable()) return;  // a button without a group cannot stay down
  b->setChecked(true);
  GroupToggled(b, true);
}

void TDataToolDlg::Release(TSpeedButton *b) {
  if (b && b->isChecked()) b->setChecked(false);
}

void TDataToolDlg::HideButton(TSpeedButton *b, bool hide) {
  if (auto *place = qobject_cast<QAction *>(b->property("place").value<QObject *>())) place->setVisible(!hide);
}

void TDataToolDlg::SetGlyph(TSpeedButton *b, int glyph) {
  if (!b) return;
  glyph_[b] = glyph;
  const QIcon icon = IconOf(QStringLiteral("glyph%1").arg(glyph, 2, 10, QLatin1Char('0')));
  if (!icon.isNull()) b->setIcon(icon);
}

int TDataToolDlg::GlyphOf(TSpeedButton *b) const {
  const auto it = glyph_.find(b);
  return it == glyph_.end() ? -1 : it->second;
}

// ===================================================================== layout

void TDataToolDlg::BuildLayout() {
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("Central"));
  auto *top = new QVBoxLayout(central);
  top->setContentsMargins(2, 2, 2, 2);
  top->setSpacing(2);

  // Calculation tool bar: coordinate systems, least number, elements.
  ctrBarCal = Bar(central, "ctrBarCal");
  auto *calLay = new QHBoxLayout(ctrBarCal);
  calLay->setContentsMargins(0, 0, 0, 0);
  toolCal = new QToolBar(QStringLiteral("量測工具"), ctrBarCal);
  toolCal->setObjectName(QStringLiteral("toolCal"));
  calLay->addWidget(toolCal);
  toolCal->addWidget(new QLabel(QStringLiteral(" 定位 "), toolCal));
  const QString dbl = QStringLiteral("(連按滑鼠左鍵兩次可設定參數)");
  Speed(toolCal, "spdAxisTriXY", QStringLiteral("三點定座標系") + dbl, 2, &TDataToolDlg::AxisTriXYExecute);
  Speed(toolCal, "spdAxisTriOrg", QStringLiteral("三點定座標系第一點為原點") + dbl, 2,
        &TDataToolDlg::AxisTriOrgExecute);
  Speed(toolCal, "spdAxisMidPP", QStringLiteral("兩點中點為座標原點") + dbl, 2,
        &TDataToolDlg::AxisTwoPointExecute);
  Speed(toolCal, "spdAxisLinLin", QStringLiteral("兩線交點為原點") + dbl, 2, &TDataToolDlg::AxisTwoLineExecute);
  Speed(toolCal, "spdAxisTranslate", QStringLiteral("單點平移至原點"), 2, &TDataToolDlg::AxisTranslationExecute);
  Speed(toolCal, "spdAxisRotate", QStringLiteral("擺正") + dbl, 2, &TDataToolDlg::AxisRotateExecute);
  Speed(toolCal, "spdAxisOringe", QStringLiteral("回機械原點"), 2, &TDataToolDlg::AxisOringeExecute);
  for (const char *n : {"spdAxisTriXY", "spdAxisTriOrg", "spdAxisMidPP", "spdAxisLinLin", "spdAxisRotate"})
    Button(n)->installEventFilter(this);
  toolCal->addSeparator();
  toolCal->addWidget(new QLabel(QStringLiteral(" 點數 "), toolCal));
  edtLeast = new QLineEdit(QStringLiteral("3"), toolCal);
  edtLeast->setObjectName(QStringLiteral("edtLeast"));
  edtLeast->setToolTip(QStringLiteral("回歸輸入點數設定"));
  edtLeast->setFixedWidth(48);
  toolCal->addWidget(edtLeast);
  UpDown1 = new QSpinBox(toolCal);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setRange(3, 1000);
  UpDown1->setValue(3);
  UpDown1->setFixedWidth(20);
  UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  toolCal->addWidget(UpDown1);
  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
    edtLeast->setText(QString::number(v));
    edtLeastChange();
  });
  connect(edtLeast, &QLineEdit::editingFinished, this, &TDataToolDlg::edtLeastChange);
  toolCal->addSeparator();
  toolCal->addWidget(new QLabel(QStringLiteral(" 計算 "), toolCal));
  Speed(toolCal, "spdPoint", QStringLiteral("單點輸入"), 2, &TDataToolDlg::CalPointExecute);
  Speed(toolCal, "spdMidPP", QStringLiteral("兩點中點"), 2, &TDataToolDlg::CalMidPPExecute);
  Speed(toolCal, "spdMidPLin", QStringLiteral("點線距離"), 2, &TDataToolDlg::CalMidPLinExecute);
  Speed(toolCal, "spdLine", QStringLiteral("線輸入"), 2, &TDataToolDlg::CalLineExecute);
  Speed(toolCal, "spdLeastLine", QStringLiteral("真直線"), 2, &TDataToolDlg::actLeastLineExecute);
  Speed(toolCal, "spdLeastCircle", QStringLiteral("多點迴歸圓"), 2, &TDataToolDlg::CalLeastCircleExecute);
  Speed(toolCal, "spdArc", QStringLiteral("多點弧"), 2, &TDataToolDlg::CalArcExecute);
  Speed(toolCal, "spdSpline", QStringLiteral("BSpline迴歸曲線(連按滑鼠左鍵兩次可設定參數)"), 2,
        &TDataToolDlg::CalBSplineExecute);
  Button("spdSpline")->installEventFilter(this);
  Speed(toolCal, "spdSphere", QStringLiteral("迴歸球"), 2, &TDataToolDlg::actSphereExecute);
  Speed(toolCal, "spdLinLin", QStringLiteral("兩線交點"), 2, &TDataToolDlg::CalLinLinExecute);
  Speed(toolCal, "spdLinCir", QStringLiteral("線圓交點"), 2, &TDataToolDlg::CalLinCirExecute);
  Speed(toolCal, "spdCirCir", QStringLiteral("兩圓交點"), 2, &TDataToolDlg::CalCirCirExecute);
  Speed(toolCal, "spdCirCirL", QStringLiteral("兩圓圓心距"), 2, &TDataToolDlg::CalCirCirLExecute);
  Speed(toolCal, "spdRectangle", QStringLiteral("長方形中點"), 2, &TDataToolDlg::CalRectangleExecute);
  Speed(toolCal, "spdPointCir", QStringLiteral("點圓切線"), 2, &TDataToolDlg::actPointCirExecute);
  Speed(toolCal, "spdLinCir1", QStringLiteral("線圓距"), 2, &TDataToolDlg::actLinCir1Execute);
  Speed(toolCal, "spdIILine", QStringLiteral("平行線距"), 2, &TDataToolDlg::spdIILineClick);
  Speed(toolCal, "spdLinLinMid", QStringLiteral("中分線"), 2, &TDataToolDlg::spdLinLinMidClick);
  // Hidden: the plane has no command.
  HideButton(Speed(toolCal, "spdPlane", QString(), 2, nullptr));
  Press(Button("spdPoint"));
  top->addWidget(ctrBarCal);

  auto *split = new QSplitter(Qt::Horizontal, central);
  split->setObjectName(QStringLiteral("Splitter1"));
  top->addWidget(split, 1);

  // ---------------------------------------------------------- left pages
  PageControlLeft = new QTabWidget(split);
  PageControlLeft->setObjectName(QStringLiteral("PageControlLeft"));
  tabMea = new QWidget;
  tabMea->setObjectName(QStringLiteral("tabMea"));
  auto *meaLay = new QVBoxLayout(tabMea);
  meaLay->setContentsMargins(0, 0, 0, 0);
  ScrollBox2 = new QScrollArea(tabMea);
  ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
  ScrollBox2->setWidgetResizable(true);
  ImageMea = new TImgVcl;
  ScrollBox2->setWidget(ImageMea);
  meaLay->addWidget(ScrollBox2, 1);
  ctrBarMea = Bar(tabMea, "ctrBarMea");
  auto *barLay = new QVBoxLayout(ctrBarMea);  // the display tools above the picture tools
  barLay->setContentsMargins(0, 0, 0, 0);
  pagDsp = new QWidget(ctrBarMea);
  pagDsp->setObjectName(QStringLiteral("pagDsp"));
  auto *dspLay = new QHBoxLayout(pagDsp);
  dspLay->setContentsMargins(0, 0, 0, 0);
  toolDsp = new QToolBar(QStringLiteral("顯示工具"), pagDsp);
  toolDsp->setObjectName(QStringLiteral("toolDsp"));
  dspLay->addWidget(toolDsp);
  toolDsp->addWidget(new QLabel(QStringLiteral(" 顯示 "), toolDsp));
  Speed(toolDsp, "spdDotPoint", QStringLiteral("指定輸入(等待輸入)"), 1, &TDataToolDlg::InpAssignExecute);
  Speed(toolDsp, "spdPastRead", QStringLiteral("呼出(加按Shift)"), 1, &TDataToolDlg::DspMemOutExecute);
  Speed(toolDsp, "spdZoomWindow", QStringLiteral("視窗放大"), 1, &TDataToolDlg::DspWindowExecute);
  Speed(toolDsp, "spdZoomIn", QStringLiteral("放大"), 1, &TDataToolDlg::DspZoomInExecute);
  Speed(toolDsp, "spdZoomOut", QStringLiteral("縮小"), 1, &TDataToolDlg::DspZoomOutExecute);
  Speed(toolDsp, "spdPan", QStringLiteral("平移"), 1, &TDataToolDlg::DspPanExecute);
  Speed(toolDsp, "spdZoomAll", QStringLiteral("預覽全部"), 0, &TDataToolDlg::DspZoomAllExecute);
  Press(Button("spdDotPoint"));
  toolDsp->addSeparator();
  toolDsp->addWidget(new QLabel(QStringLiteral(" 轉換 "), toolDsp));
  Speed(toolDsp, "spdDxf", QStringLiteral("將量測資料轉至DXF格式"), 0, &TDataToolDlg::TranDxfExecute);
  Speed(toolDsp, "spdWord", QStringLiteral("將量測資料轉至Word編輯"), 0, nullptr)->setEnabled(false);
  Speed(toolDsp, "spdExcel", QStringLiteral("將量測資料轉至Excel編輯"), 0, nullptr)->setEnabled(false);
  Speed(toolDsp, "spdPrint", QStringLiteral("印表"), 0, nullptr)->setEnabled(false);
  toolDsp->addSeparator();
  toolDsp->addWidget(new QLabel(QStringLiteral(" 設定 "), toolDsp));
  SetGlyph(Speed(toolDsp, "spdSound", QStringLiteral("聲音切換"), 0, &TDataToolDlg::CfgSoundExecute), 6);
  SetGlyph(Speed(toolDsp, "spdPixelSize", QStringLiteral("座標軸與方格顯示"), 0, &TDataToolDlg::CfgPixelSizeExecute), 26);
  SetGlyph(Speed(toolDsp, "spdTextDraw", QStringLiteral("是否顯示文字"), 0, &TDataToolDlg::SetupTextDrawExecute), 0);
  SetGlyph(Speed(toolDsp, "spdMark", QStringLiteral("是否顯示十字"), 0, &TDataToolDlg::SetupMarkExecute), 22);
  SetGlyph(Speed(toolDsp, "spdMouseDsp", QStringLiteral("顯示器顯示滑鼠位置座標"), 0, &TDataToolDlg::spdMouseDspClick), 24);
  Speed(toolDsp, "spdKeyIn", QStringLiteral("手動輸入"), 0, &TDataToolDlg::spdKeyInClick);
  barLay->addWidget(pagDsp);
  pagImg = new QWidget(ctrBarMea);
  pagImg->setObjectName(QStringLiteral("pagImg"));
  auto *imgLay = new QHBoxLayout(pagImg);
  imgLay->setContentsMargins(0, 0, 0, 0);
  toolSetup = new QToolBar(QStringLiteral("設定工具"), pagImg);
  toolSetup->setObjectName(QStringLiteral("toolSetup"));
  imgLay->addWidget(toolSetup);
  toolSetup->addWidget(new QLabel(QStringLiteral(" 影像 "), toolSetup));
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "spdTab" + std::to_string(i);
    Speed(toolSetup, n.c_str(), QStringLiteral("校正檔%1").arg(i), 0, nullptr)->setProperty("Tag", i);
  }
  Speed(toolSetup, "spdTabLoad", QStringLiteral("載入校正檔"), 0, nullptr);
  Speed(toolSetup, "spdTabSave", QStringLiteral("儲存校正檔"), 0, nullptr);
  Speed(toolSetup, "spdCorrectSet", QStringLiteral("圖素校正"), 0, nullptr);
  Speed(toolSetup, "spdCorrectSetH", QStringLiteral("水平局部圖素校正"), 1, &TDataToolDlg::spdCorrectSetHClick);
  Speed(toolSetup, "spdCorrectSetV", QStringLiteral("垂直局部圖素校正"), 1, &TDataToolDlg::spdCorrectSetVClick);
  Speed(toolSetup, "spdCorrectVideo", QStringLiteral("影像處理自動圖素校正"), 0, &TDataToolDlg::spdCorrectVideoClick);
  Speed(toolSetup, "spdLoadPic", QStringLiteral("由檔案載入圖片"), 0, nullptr);
  Speed(toolSetup, "spdBackground", QStringLiteral("背景圖片切換"), 0, nullptr);
  Speed(toolSetup, "spdSqrPoint", QStringLiteral("影像十字線交點"), 1, &TDataToolDlg::spdSqrPointClick);
  Speed(toolSetup, "spdSqrPoint1", QStringLiteral("影像十字線交點"), 1, &TDataToolDlg::spdSqrPoint1Click);
  HideButton(Speed(toolSetup, "spdSqrCircle1", QStringLiteral("影像圓心"), 1, &TDataToolDlg::spdSqrCircle1Click));
  barLay->addWidget(pagImg);
  meaLay->addWidget(ctrBarMea);
  PageControlLeft->addTab(tabMea, QStringLiteral("量測"));

  tabCapVideo = new QWidget;
  tabCapVideo->setObjectName(QStringLiteral("tabCapVideo"));
  auto *vidLay = new QVBoxLayout(tabCapVideo);
  vidLay->setContentsMargins(0, 0, 0, 0);
  ScrollBox4 = new QScrollArea(tabCapVideo);
  ScrollBox4->setObjectName(QStringLiteral("ScrollBox4"));
  ScrollBox4->installEventFilter(this);
  ScrollBox4->viewport()->installEventFilter(this);
  vidLay->addWidget(ScrollBox4);
  PageControlLeft->addTab(tabCapVideo, QStringLiteral("影像"));

  tabSpc = new QWidget;
  tabSpc->setObjectName(QStringLiteral("tabSpc"));
  auto *spcLay = new QVBoxLayout(tabSpc);
  spcLay->addWidget(new QLabel(QStringLiteral("SPC"), tabSpc), 0, Qt::AlignCenter);
  PageControlLeft->addTab(tabSpc, QStringLiteral("SPC統計"));

  Tab3D = new QWidget;
  Tab3D->setObjectName(QStringLiteral("Tab3D"));
  auto *lay3d = new QVBoxLayout(Tab3D);
  ToolBar3 = new QToolBar(Tab3D);
  ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
  ToolBar3->setIconSize(QSize(28, 28));
  const char *views[] = {"Front",    "Rear",     "Left",     "Right",    "Top",      "Bottom",
                         "YXEqualA", "YXEqualB", "YXEqualC", "YXEqualD", "ZXEqualA", "ZXEqualB",
                         "ZXEqualC", "ZXEqualD", "Equal2A",  "Equal2B",  "Equal2C",  "Equal2D"};
  for (int i = 0; i < 18; ++i) {
    const std::string n = "ToolButton" + std::to_string(i + 1);
    TSpeedButton *b = Speed(ToolBar3, n.c_str(), QString::fromLatin1(views[i]), 0, nullptr);
    b->setProperty("Tag", i);
    connect(b, &QToolButton::clicked, this, [this, b] { ToolButton1Click(b); });
  }
  lay3d->addStretch(1);  // the 3D view goes above when the page is first shown
  lay3d->addWidget(ToolBar3);
  PageControlLeft->addTab(Tab3D, QStringLiteral("3D"));

  // --------------------------------------------------------- right pages
  Panel2 = new QWidget(split);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setMinimumWidth(300);
  auto *rightLay = new QVBoxLayout(Panel2);
  rightLay->setContentsMargins(0, 0, 0, 0);
  PageControlRight = new QTabWidget(Panel2);
  PageControlRight->setObjectName(QStringLiteral("PageControlRight"));
  rightLay->addWidget(PageControlRight, 1);

  tabResult = new QWidget;
  tabResult->setObjectName(QStringLiteral("tabResult"));
  auto *resLay = new QVBoxLayout(tabResult);
  resLay->setContentsMargins(0, 0, 0, 0);
  toolObj = new QToolBar(QStringLiteral("計算結果工具"), tabResult);
  toolObj->setObjectName(QStringLiteral("toolObj"));
  Speed(toolObj, "spdLoadObj", QStringLiteral("載入量測資料"), 0, &TDataToolDlg::ObjOpenExecute);
  Speed(toolObj, "spdSaveObj", QStringLiteral("儲存量測資料"), 0, &TDataToolDlg::ObjSaveExecute);
  Speed(toolObj, "spdClearObj", QStringLiteral("清除全部量測資料"), 0, &TDataToolDlg::ObjClearExecute);
  Speed(toolObj, "spdObjDelete", QStringLiteral("刪除選取資料"), 0, &TDataToolDlg::ObjDeleteExecute);
  Speed(toolObj, "spdMMInch", QStringLiteral("單位切換"), 0, &TDataToolDlg::UnitChangeExecute);
  Speed(toolObj, "spdAngle", QStringLiteral("角度切換(度 / 度分秒)"), 0, &TDataToolDlg::DegChangeExecute);
  Speed(toolObj, "spdFormData", QStringLiteral("抬頭資料"), 0, &TDataToolDlg::HeadDataExecute);
  resLay->addWidget(toolObj);  // the object tree follows below it
  PageControlRight->addTab(tabResult, QStringLiteral("結果"));

  tabMacro = new QWidget;
  tabMacro->setObjectName(QStringLiteral("tabMacro"));
  auto *macLay = new QVBoxLayout(tabMacro);
  macLay->setContentsMargins(0, 0, 0, 0);
  toolAut = new QToolBar(QStringLiteral("巨集工具"), tabMacro);
  toolAut->setObjectName(QStringLiteral("toolAut"));
  Speed(toolAut, "spdPlay", QStringLiteral("執行巨集"), 3, &TDataToolDlg::AutPlayExecute);
  Speed(toolAut, "spdContinuous", QStringLiteral("連續重複執行直到按下Stop鈕為止"), 3, &TDataToolDlg::AutPlayNoStopExecute);
  Speed(toolAut, "spdStop", QStringLiteral("停止"), 3, &TDataToolDlg::AutStopExecute);
  Speed(toolAut, "spdRecording", QStringLiteral("錄製巨集"), 3, &TDataToolDlg::AutRecordingExecute);
  Speed(toolAut, "spdClear", QStringLiteral("清除巨集"), 3, &TDataToolDlg::AutClearExecute);
  Speed(toolAut, "spdRewind", QStringLiteral("刪除最後一筆巨集"), 0, &TDataToolDlg::AutDeleteExecute);
  SetGlyph(Speed(toolAut, "spdDemo", QStringLiteral("展示程式功能"), 0, &TDataToolDlg::AutDemoExecute), 5);
  Button("spdDemo")->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // the demo run count beside its glyph
  Press(Button("spdStop"));
  macLay->addWidget(toolAut);
  toolAutFile = new QToolBar(QStringLiteral("巨集檔案"), tabMacro);
  toolAutFile->setObjectName(QStringLiteral("toolAutFile"));
  Speed(toolAutFile, "spdLoadPrg", QStringLiteral("載入巨集"), 0, &TDataToolDlg::AutOpenExecute);
  Speed(toolAutFile, "spdSavePrg", QStringLiteral("儲存巨集"), 0, &TDataToolDlg::AutSaveExecute);
  macLay->addWidget(toolAutFile);
  trkDemoDelay = new QSlider(Qt::Horizontal, tabMacro);
  trkDemoDelay->setObjectName(QStringLiteral("trkDemoDelay"));
  trkDemoDelay->setVisible(false);
  trkDemoDelay->setRange(0, 2000);  // milliseconds after each step
  trkDemoDelay->setPageStep(100);
  connect(trkDemoDelay, &QSlider::valueChanged, this, &TDataToolDlg::trkDemoDelayChange);
  macLay->addWidget(trkDemoDelay);
  ListBox1 = new TPrgListBox(tabMacro);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  macLay->addWidget(ListBox1, 1);
  PageControlRight->addTab(tabMacro, QStringLiteral("巨集"));

  tabZoomAll = new QWidget;
  tabZoomAll->setObjectName(QStringLiteral("tabZoomAll"));
  auto *wholeLay = new QVBoxLayout(tabZoomAll);
  auto *scrWhole = new QScrollArea(tabZoomAll);
  scrWhole->setObjectName(QStringLiteral("scrWhole"));
  wholeLay->addWidget(scrWhole);
  PageControlRight->addTab(tabZoomAll, QStringLiteral("全覽"));

  tabImgProc = new QWidget;
  tabImgProc->setObjectName(QStringLiteral("tabImgProc"));
  auto *procLay = new QVBoxLayout(tabImgProc);
  auto row = [&](const QString &label, QScrollBar *&bar, const char *barName, int lo, int hi, int at,
                 QLineEdit *&edit, const char *editName) {
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(label, tabImgProc));
    bar = new QScrollBar(Qt::Horizontal, tabImgProc);
    bar->setObjectName(QString::fromLatin1(barName));
    bar->setRange(lo, hi);
    bar->setValue(at);
    line->addWidget(bar, 1);
    edit = new QLineEdit(QString::number(at), tabImgProc);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setFixedWidth(48);
    line->addWidget(edit);
    procLay->addLayout(line);
  };
  row(QStringLiteral("灰階"), scrThreshold, "scrThreshold", 0, 255, 100, edtThreshold, "edtThreshold");
  row(QStringLiteral("取樣"), scrImgSample, "scrImgSample", 1, 200, 1, edtImgSample, "edtImgSample");
  edtImgDataNo = new QLineEdit(QStringLiteral("1"), tabImgProc);
  edtImgDataNo->setObjectName(QStringLiteral("edtImgDataNo"));
  procLay->addWidget(edtImgDataNo);
  row(QStringLiteral("補洞"), scrDilateErode, "scrDilateErode", 0, 10, 2, edtDilateErode, "edtDilateErode");
  connect(scrThreshold, &QScrollBar::valueChanged, this, [this](int v) {
    Doc->SetThreshold(v);
    edtThreshold->setText(QString::number(Doc->GetThreshold()));
  });
  connect(scrImgSample, &QScrollBar::valueChanged, this, [this](int v) {
    edtImgSample->setText(QString::number(v));
    if (Doc->GetImgSample() != v) {
      Doc->SetImgSample(v);
      edtImgDataNo->setText(QString::number(Doc->GetImgDataNo()));
    }
  });
  connect(scrDilateErode, &QScrollBar::valueChanged, this, [this](int v) {
    Doc->SetImgDilateErode(v, v);
    edtDilateErode->setText(QString::number(Doc->GetImgErode()));
  });
  ToolBar1 = new QToolBar(tabImgProc);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  Speed(ToolBar1, "spdSqrCircle", QStringLiteral("影像圓心"), 1, &TDataToolDlg::InpCircleExecute);
  Speed(ToolBar1, "spdSqrLine", QStringLiteral("影像直線"), 1, &TDataToolDlg::actInpLeastLineExecute);
  Speed(ToolBar1, "spdSqrBSpline", QStringLiteral("影像曲線"), 1, &TDataToolDlg::actInpBSplineExecute);
  Speed(ToolBar1, "spdSqrRun", QStringLiteral("影像輸入"), 0, &TDataToolDlg::actImgRunExecute)->setEnabled(false);
  Speed(ToolBar1, "spdSqrRunTest", QStringLiteral("測試影像輸入結果"), 0, &TDataToolDlg::actImgRunTestExecute);
  Speed(ToolBar1, "spdSqrInverse", QStringLiteral("影像反相"), 0, &TDataToolDlg::actImgInverseExecute);
  Button("spdSqrInverse")->setCheckable(true);
  Button("spdSqrInverse")->setChecked(true);
  procLay->addWidget(ToolBar1);
  ImageTmp = new TImage(tabImgProc);
  ImageTmp->setObjectName(QStringLiteral("ImageTmp"));
  ImageTmp->setMinimumSize(160, 120);
  InstallImageTmpMenu();
  procLay->addWidget(ImageTmp, 1);
  PageControlRight->addTab(tabImgProc, QStringLiteral("影像"));

  // ------------------------------------------------------ readout panel
  panMachineDisplay = new QFrame(Panel2);
  panMachineDisplay->setObjectName(QStringLiteral("panMachineDisplay"));
  auto *pan = new QGridLayout(panMachineDisplay);
  pan->setContentsMargins(4, 4, 4, 4);
  Panel1 = new QWidget(panMachineDisplay);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto *p1 = new QHBoxLayout(Panel1);
  p1->setContentsMargins(0, 0, 0, 0);
  auto *p1bar = new QToolBar(Panel1);
  spdMachineConnect = new TBSLed(p1bar);
  spdMachineConnect->setObjectName(QStringLiteral("spdMachineConnect"));
  spdMachineConnect->SetHint(QStringLiteral("顯示器連線"));
  spdMachineConnect->setCursor(Qt::PointingHandCursor);
  spdMachineConnect->SetBackColor(QColor(0xBF, 0xCD, 0xDB));  // the inactive caption's grey blue
  spdMachineConnect->SetBorderWidth(1);
  spdMachineConnect->setFixedSize(15, 15);
  spdMachineConnect->OnClick = [this](TBSLed *) { actMachineConnectExecute(); };
  p1bar->addWidget(spdMachineConnect);
  Speed(p1bar, "spdForce", QStringLiteral("強迫輸入資料"), 0, &TDataToolDlg::actMarkInputExecute);
  Speed(p1bar, "spdCancel", QStringLiteral("清除輸入點數"), 0, &TDataToolDlg::actCancelInputExecute);
  Speed(p1bar, "spdGrab", QStringLiteral("由影像卡取像"), 0, &TDataToolDlg::spdGrabClick);
  p1->addWidget(p1bar);
  p1bar->setIconSize(QSize(28, 28));
  edtDlgNo = new QLineEdit(QStringLiteral("0"), Panel1);
  edtDlgNo->setObjectName(QStringLiteral("edtDlgNo"));
  edtDlgNo->setEnabled(false);
  edtDlgNo->setFixedWidth(64);
  p1->addWidget(edtDlgNo);
  p1->addStretch(1);
  pan->addWidget(Panel1, 0, 0, 1, 2);
  QLabel **labels[] = {&StaticText1, &StaticText2, &StaticText5, &StaticText6, &StaticText7};
  QLabel **edits[] = {&edtX, &edtY, &edtZ, &edtR, &edtA};
  const char *labelNames[] = {"StaticText1", "StaticText2", "StaticText5", "StaticText6", "StaticText7"};
  const char *editNames[] = {"edtX", "edtY", "edtZ", "edtR", "edtA"};
  const char *axes[] = {"X", "Y", "Z", "R", "A"};
  QFont big = font();
  big.setPointSize(16);
  big.setBold(true);
  for (int i = 0; i < 5; ++i) {
    auto *l = new QLabel(QString::fromLatin1(axes[i]), panMachineDisplay);
    l->setObjectName(QString::fromLatin1(labelNames[i]));
    l->setFont(big);
    l->installEventFilter(this);
    *labels[i] = l;
    auto *e = new QLabel(QStringLiteral("000.0000"), panMachineDisplay);
    e->setObjectName(QString::fromLatin1(editNames[i]));
    e->setFont(big);
    e->setToolTip(QStringLiteral("按左鍵可放大顯示"));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFrameShape(QFrame::Panel);
    e->setFrameShadow(QFrame::Sunken);
    e->setStyleSheet(QStringLiteral("background:black;color:#00ff00;padding:2px"));
    e->installEventFilter(this);
    *edits[i] = e;
    pan->addWidget(l, i + 1, 0);
    pan->addWidget(e, i + 1, 1);
  }
  rightLay->addWidget(panMachineDisplay);

  split->addWidget(PageControlLeft);
  split->addWidget(Panel2);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  setCentralWidget(central);
}

void TDataToolDlg::BuildActions() {
  Act("actMarkInput", QStringLiteral("強迫輸入資料"), QKeySequence(Qt::Key_F5), &TDataToolDlg::actMarkInputExecute);
  Act("actForceInput", QStringLiteral("強迫讀取"), QKeySequence(Qt::Key_Space), &TDataToolDlg::actForceInputExecute);
  Act("actCancelInput", QStringLiteral("清除輸入點數"), {}, &TDataToolDlg::actCancelInputExecute);
  Act("actRS232Monitor", QStringLiteral("RS232 Monitor"), QKeySequence(QStringLiteral("Ctrl+Alt+M")),
      &TDataToolDlg::actRS232MonitorExecute);
  struct TOverlayKey {
    const char *name;
    const char *key;
    int rx, ry, cx, cy;
  };
  const TOverlayKey keys[] = {
      {"actRectSizeX", "Ctrl+Q", 1, 0, 0, 0},   {"actRectSizeXm", "Ctrl+Z", -1, 0, 0, 0},
      {"actRectSizeY", "Ctrl+E", 0, 1, 0, 0},   {"actRectSizeYm", "Ctrl+C", 0, -1, 0, 0},
      {"actRectSizeXY", "Ctrl+R", 1, 1, 0, 0},  {"actRectSizeXYm", "Ctrl+F", -1, -1, 0, 0},
      {"actCentX", "Ctrl+D", 0, 0, 1, 0},       {"actCentXm", "Ctrl+A", 0, 0, -1, 0},
      {"actCentY", "Ctrl+X", 0, 0, 0, 1},       {"actCentYm", "Ctrl+W", 0, 0, 0, -1},
  };
  for (const TOverlayKey &k : keys) {
    QAction *a = Act(k.name, QString::fromLatin1(k.name), QKeySequence(QString::fromLatin1(k.key)), nullptr);
    connect(a, &QAction::triggered, this, [this, k] { OverlayStep(k.rx, k.ry, k.cx, k.cy); });
  }
  Act("actSquarVideo", QStringLiteral("actSquarVideo"), QKeySequence(QStringLiteral("Ctrl+S")),
      &TDataToolDlg::actSquarVideoExecute);
}

void TDataToolDlg::BuildMenus() {
  QMenuBar *bar = menuBar();
  auto add = [this](QMenu *m, const char *name, const QString &caption, void (TDataToolDlg::*h)()) {
    QAction *a = Action(name);
    if (!a) a = Act(name, caption, {}, h);
    m->addAction(a);
    return a;
  };
  QMenu *mea = bar->addMenu(QStringLiteral("量測"));
  add(mea, "ObjOpen", QStringLiteral("載入量測資料"), &TDataToolDlg::ObjOpenExecute);
  add(mea, "ObjSave", QStringLiteral("儲存量測資料"), &TDataToolDlg::ObjSaveExecute);
  add(mea, "ObjClear", QStringLiteral("清除量測資料"), &TDataToolDlg::ObjClearExecute);
  add(mea, "ObjDelete", QStringLiteral("刪除"), &TDataToolDlg::ObjDeleteExecute);
  mea->addSeparator();
  add(mea, "UnitChange", QStringLiteral("單位切換"), &TDataToolDlg::UnitChangeExecute);
  add(mea, "DegChange", QStringLiteral("角度切換"), &TDataToolDlg::DegChangeExecute);
  add(mea, "HeadData", QStringLiteral("抬頭資料"), &TDataToolDlg::HeadDataExecute);

  QMenu *cal = bar->addMenu(QStringLiteral("計算"));
  add(cal, "CalPoint", QStringLiteral("單點輸入"), &TDataToolDlg::CalPointExecute);
  add(cal, "CalMidPP", QStringLiteral("兩點中點"), &TDataToolDlg::CalMidPPExecute);
  add(cal, "CalMidPLin", QStringLiteral("點線距離"), &TDataToolDlg::CalMidPLinExecute);
  add(cal, "CalLine", QStringLiteral("線輸入"), &TDataToolDlg::CalLineExecute);
  add(cal, "mnuLeastLine", QStringLiteral("真直線"), &TDataToolDlg::actLeastLineExecute);
  add(cal, "CalLeastCircle", QStringLiteral("多點迴歸圓"), &TDataToolDlg::CalLeastCircleExecute);
  add(cal, "CalArc", QStringLiteral("多點弧"), &TDataToolDlg::CalArcExecute);
  add(cal, "CalBSpline", QStringLiteral("BSpline"), &TDataToolDlg::CalBSplineExecute);
  add(cal, "actSphere", QStringLiteral("迴歸球"), &TDataToolDlg::actSphereExecute);
  add(cal, "CalLinLin", QStringLiteral("兩線交點"), &TDataToolDlg::CalLinLinExecute);
  add(cal, "CalLinCir", QStringLiteral("線圓交點"), &TDataToolDlg::CalLinCirExecute);
  add(cal, "CalCirCir", QStringLiteral("兩圓交點"), &TDataToolDlg::CalCirCirExecute);
  add(cal, "CalCirCirL", QStringLiteral("兩圓圓心距"), &TDataToolDlg::CalCirCirLExecute);
  add(cal, "CalRectangle", QStringLiteral("長方形中點"), &TDataToolDlg::CalRectangleExecute);

  QMenu *axis = bar->addMenu(QStringLiteral("定位"));
  add(axis, "AxisTriXY", QStringLiteral("三點定座標系(XY軸)"), &TDataToolDlg::AxisTriXYExecute);
  add(axis, "AxisTriOrg", QStringLiteral("三點座標系(原點)"), &TDataToolDlg::AxisTriOrgExecute);
  add(axis, "AxisTwoPoint", QStringLiteral("兩點中點"), &TDataToolDlg::AxisTwoPointExecute);
  add(axis, "AxisTwoLine", QStringLiteral("兩線原點"), &TDataToolDlg::AxisTwoLineExecute)
      ->setText(QStringLiteral("兩線交點"));  // the menu entry's own caption
  add(axis, "AxisTranslation", QStringLiteral("單點平移"), &TDataToolDlg::AxisTranslationExecute);
  add(axis, "AxisRotate", QStringLiteral("座標旋轉"), &TDataToolDlg::AxisRotateExecute);
  add(axis, "AxisOringe", QStringLiteral("回機械原點"), &TDataToolDlg::AxisOringeExecute);
  add(axis, "SetupAxisCountKind", QStringLiteral("座標軸方向"), &TDataToolDlg::SetupAxisCountKindExecute);

  QMenu *dsp = bar->addMenu(QStringLiteral("顯示"));
  add(dsp, "InpAssign", QStringLiteral("指定輸入"), &TDataToolDlg::InpAssignExecute);
  add(dsp, "DspMemOut", QStringLiteral("呼出"), &TDataToolDlg::DspMemOutExecute);
  add(dsp, "DspZoomIn", QStringLiteral("放大"), &TDataToolDlg::DspZoomInExecute);
  add(dsp, "DspZoomOut", QStringLiteral("縮小"), &TDataToolDlg::DspZoomOutExecute);
  add(dsp, "DspPan", QStringLiteral("平移"), &TDataToolDlg::DspPanExecute);
  add(dsp, "DspWindow", QStringLiteral("顯示視窗"), &TDataToolDlg::DspWindowExecute);
  add(dsp, "DspZoomAll", QStringLiteral("預覽全部"), &TDataToolDlg::DspZoomAllExecute);
  dsp->addSeparator();
  dsp->addAction(Action("actMarkInput"));
  dsp->addAction(Action("actForceInput"));
  dsp->addAction(Action("actCancelInput"));

  QMenu *tran = bar->addMenu(QStringLiteral("轉換"));
  tran->setObjectName(QStringLiteral("mnuTran"));
  add(tran, "TranDxf", QStringLiteral("DXF轉換"), &TDataToolDlg::TranDxfExecute);
  BuildPrgMenu(bar);

  QMenu *setup = bar->addMenu(QStringLiteral("設定"));
  add(setup, "actSaveSetup", QStringLiteral("儲存設定"), &TDataToolDlg::actSaveSetupExecute);
  add(setup, "actLoadSetup", QStringLiteral("載入設定"), &TDataToolDlg::actLoadSetupExecute);
  setup->addSeparator();
  add(setup, "CfgSound", QStringLiteral("聲音切換"), &TDataToolDlg::CfgSoundExecute);
  add(setup, "CfgPixelSize", QStringLiteral("座標方格"), &TDataToolDlg::CfgPixelSizeExecute);
  add(setup, "SetupTextDraw", QStringLiteral("字標示"), &TDataToolDlg::SetupTextDrawExecute);
  add(setup, "SetupMark", QStringLiteral("點標示"), &TDataToolDlg::SetupMarkExecute);
  setup->addSeparator();
  add(setup, "SetupVideo", QStringLiteral("介面卡"), &TDataToolDlg::SetupVideoExecute)
      ->setToolTip(QStringLiteral("Video影像輸入介面選取"));
  add(setup, "SetuoSensity", QStringLiteral("感應度"), &TDataToolDlg::SetuoSensityExecute);
  add(setup, "SetupMachine", QStringLiteral("儀器"), &TDataToolDlg::SetupMachineExecute);
  add(setup, "actMachineLookup", QStringLiteral("光學尺補償"), &TDataToolDlg::actMachineLookupExecute);
  QAction *connectAct = add(setup, "actMachineConnect", QStringLiteral("儀器連線"), &TDataToolDlg::actMachineConnectExecute);
  connectAct->setCheckable(true);
  setup->addAction(Action("actRS232Monitor"));

  QMenu *manual = bar->addMenu(QStringLiteral("手動"));
  manual->setObjectName(QStringLiteral("mnuManual"));
  const std::tuple<const char *, const char *, void (TDataToolDlg::*)()> kinds[] = {
      {"KorvelXY1", "Korvel XY", &TDataToolDlg::KorvelXY1Click},
      {"KorvelYZ1", "Korvel YZ", &TDataToolDlg::KorvelYZ1Click},
      {"KorvelZX1", "KorvelZX", &TDataToolDlg::KorvelZX1Click},
      {"FagorXY1", "Fagor XY", &TDataToolDlg::FagorXY1Click},
      {"FagorYZ1", "Fagor YZ", &TDataToolDlg::FagorYZ1Click},
      {"FagorZX1", "Fagor ZX", &TDataToolDlg::FagorZX1Click},
      {"ES53AxisXY1", "ES_5  XY", &TDataToolDlg::ES53AxisXY1Click},
      {"ES5YZ1", "ES_5 YZ", &TDataToolDlg::ES5YZ1Click},
      {"ES5ZX1", "ES_5 ZX", &TDataToolDlg::ES5ZX1Click}};
  for (const auto &[name, caption, handler] : kinds) add(manual, name, QString::fromLatin1(caption), handler);
  manual->addSeparator();
  add(manual, "actKeyShow", QStringLiteral("手動輸入"), &TDataToolDlg::actKeyShowExecute)
      ->setToolTip(QStringLiteral("手動輸入座標值"));

  QMenu *lang = bar->addMenu(QStringLiteral("語言"));
  const char *langs[] = {"中文(台灣)", "英文(美國)", "中文(大陸)", "中文(香港)", "中文(新加坡)", "日文(日本)"};
  for (int tag = 0; tag < 6; ++tag)
    lang->addAction(QString::fromUtf8(langs[tag]), this, [this, tag] { actLanguageExecute(tag); });

  QMenu *tools = bar->addMenu(QStringLiteral("工具箱"));
  auto check = [&](const char *name, const QString &caption, void (TDataToolDlg::*h)()) {
    QAction *a = add(tools, name, caption, h);
    a->setCheckable(true);
    a->setChecked(true);
  };
  check("tbrCal", QStringLiteral("計算工具"), &TDataToolDlg::tbrCalClick);
  check("tbrObj", QStringLiteral("量測工具"), &TDataToolDlg::tbrObjClick);
  check("tbrDsp", QStringLiteral("顯示工具"), &TDataToolDlg::tbrDspClick);
  check("tbrAut", QStringLiteral("巨集工具"), &TDataToolDlg::tbrAutClick);
  check("tbrSetup", QStringLiteral("設定工具"), &TDataToolDlg::tbrSetupClick);
  check("actMachineDisplay", QStringLiteral("顯示器"), &TDataToolDlg::actMachineDisplayExecute);
  add(tools, "actResultDisplay", QStringLiteral("結果對話盒"), &TDataToolDlg::actResultDisplayExecute);

  auto dialog = [](TFileDialog::TKind kind, const QString &filter, const QString &ext, const QString &dir) {
    auto d = std::make_unique<TFileDialog>(kind);
    d->Filter = filter;
    d->DefaultExt = ext;
    d->InitialDir = QStr(HomeFile(StdStr(dir)));
    d->MustExist = kind == TFileDialog::fdOpen;
    d->OverwritePrompt = kind == TFileDialog::fdSave;
    return d;
  };
  OpenAutDlg = dialog(TFileDialog::fdOpen, QStringLiteral("巨集(*.aut)|*.aut"), QStringLiteral("aut"), QStringLiteral("Aut"));
  SaveAutDlg = dialog(TFileDialog::fdSave, QStringLiteral("巨集(*.aut)|*.aut"), QStringLiteral("aut"), QStringLiteral("Aut"));
  OpenMeaDlg = dialog(TFileDialog::fdOpen, QStringLiteral("*.mea|*.mea"), QStringLiteral("mea"), QStringLiteral("MEA"));
  SaveMeaDlg = dialog(TFileDialog::fdSave, QStringLiteral("*.mea|*.mea"), QStringLiteral("mea"), QStringLiteral("MEA"));
  IniOpenDialog = dialog(TFileDialog::fdOpen, QStringLiteral("系統設定檔(*.ini)|*.ini"), QStringLiteral("ini"), QStringLiteral("Ini"));
  IniSaveDialog = dialog(TFileDialog::fdSave, QStringLiteral("系統設定檔(*.ini)|*.ini"), QStringLiteral("INI"), QStringLiteral("Ini"));
  SaveDialogDxf = dialog(TFileDialog::fdSave, QStringLiteral("Autocad圖形交換檔(*.dxf)|*.dxf"), QStringLiteral("dxf"), QString());
  SaveDialogDxf->InitialDir.clear();
}

void TDataToolDlg::LinkComponents() {
  connect(Doc, &TMapImgDocVCL::OnInputData, this, &TDataToolDlg::DocInputData);
  connect(Doc, &TMapImgDocVCL::OnInputMethod, this, &TDataToolDlg::DocInputMethod);
  connect(Doc, &TMapImgDocVCL::OnLeastNo, this, &TDataToolDlg::DocLeastNo);
  connect(Doc, &TMapImgDocVCL::OnDemoIndex, this, &TDataToolDlg::DocDemoIndex);
  connect(Doc, &TMapImgDocVCL::OnPushPoint, this, &TDataToolDlg::DocPushPoint);
  connect(Doc, &TMapImgDocVCL::OnPopPoint, this, &TDataToolDlg::DocPopPoint);
  connect(Doc, &TMapImgDocVCL::OnBnkPoint, this, &TDataToolDlg::DocBnkPoint);
  connect(Doc, &TMapImgDocVCL::OnCheckInput, this, &TDataToolDlg::DocCheckInput);
  connect(Doc, &TMapImgDocVCL::OnImgProcess, this, &TDataToolDlg::DocImgProcess);
  connect(Doc, &TMapImgDocVCL::OnSoundSwitch, this, &TDataToolDlg::DocSoundSwitch);
  connect(Doc, &TMapImgDocVCL::OnAxisCursorSwitch, this, &TDataToolDlg::DocAxisCursorSwitch);
  connect(Doc, &TMapImgDocVCL::OnDrawTextSwitch, this, &TDataToolDlg::DocDrawTextSwitch);
  connect(Doc, &TMapImgDocVCL::OnDrawMarkSwitch, this, &TDataToolDlg::DocDrawMarkSwitch);
  connect(Doc, &TMapImgDocVCL::OnWorldDisplay, this, &TDataToolDlg::DocWorldDisplay);
  connect(Doc, &TMapImgDocVCL::OnPastRead, this, &TDataToolDlg::DocPastRead);
  // The controller has redrawn the views and the tree; the 3D view follows.
  connect(Doc, &TMapImgDocVCL::DocumentChanged, this, [this] {
    if (OpenGLObj1) OpenGLObj1->update();
  });
  connect(Doc, &TMapImgDocVCL::ElementAppended, this, [this] {
    if (OpenGLObj1) OpenGLObj1->update();
  });
  connect(Doc, &TMapImgDocVCL::SelectionChanged, ImageMea, qOverload<>(&QWidget::update));
  connect(MachineXYZ1, &TMachineXYZ::OnPositionSet, this, &TDataToolDlg::MachineXYZ1PositionSet);
  connect(MachineXYZ1, &TMachineXYZ::OnConnected, this, &TDataToolDlg::MachineXYZ1Connected);
  connect(MachineXYZ1, &TMachineXYZ::OnMachineXYZRx, this, [this] { Comm1RxChar(); });
  connect(MachineXYZ1, &TMachineXYZ::OnFootSwitchRx, this, [this] { Comm1RxChar(); });
  InstallMachineDialogs(this);
}

// ============================================================ first show

void TDataToolDlg::showEvent(QShowEvent *e) {
  QMainWindow::showEvent(e);
  FormShow();
}

void TDataToolDlg::FormShow() {
  if (IsShown) return;
  IsShown = true;
  const std::string notice = InstallShippedDefaults();
  const std::string unwritable = SettingsWriteNotice();
  LoadSetup(SettingsFileName());
  if (!notice.empty()) ShowMessage(notice);
  // Said at start, not first when the closing cannot save.
  if (!unwritable.empty()) ShowMessage(unwritable);
}

std::string InstallShippedDefaults() {
  const std::string ini = SettingsFileName();
  const tagSettingsState state = SettingsFileState(ini);
  if (state == ssGood) return "";
  std::string notice;
  if (state == ssEmpty) {
    notice = LoadMessage(9890, {ini, LoadStr(9891)});
  } else if (state == ssDamaged) {
    const std::string kept = ini + ".bad";
    std::rename(ini.c_str(), kept.c_str());
    notice = LoadMessage(9890, {ini, LoadMessage(9892, {kept})});
  } else if (state == ssUnreadable) {
    // Not damaged: it stays as it is, and the defaults are not put over it.
    return LoadMessage(9890, {ini, LoadStr(9893)});
  }
  // Every shipped default that is not in the home folder yet.
  CopyShipped("ORBISK.INI", ini);
  return notice;
}

std::string SettingsWriteNotice() {
  const std::string ini = SettingsFileName();
  std::string reason;
  return SettingsWritable(ini, reason) ? std::string() : LoadMessage(9897, {ini, reason});
}

// ============================================================== settings

bool TDataToolDlg::LoadSetup(const std::string &fileName) {
  IniFileName = fileName;
  TDesktopSetup s;
  s.IsUseSetupPasswd = IsUseSetupPasswd;
  {
    TIniFile ini(fileName);
    if (Video->GetConnected()) Video->SetConnected(false);
    if (MachineXYZ1->Enabled()) MachineXYZ1->SetEnabled(false);
    ReadDesktopSetup(ini, s);
    ImgTab->LoadSetupIni(&ini);
    MinInputNoCircle = s.MinInputNoCircle;
    MinInputNoArc = s.MinInputNoArc;
    MinInputNoLine = s.MinInputNoLine;
    MinInputNoSphere = s.MinInputNoSphere;
    MinInputNoPlane = s.MinInputNoPlane;
    for (int i = 0; i < 5; ++i) {
      TableName[i] = s.TableName[i];
      if (TSpeedButton *b = Button("spdTab" + std::to_string(i + 1)))
        b->setToolTip(QStr(TableName[i]));
    }
    ProgramName = s.ProgramName;
    setWindowTitle(QStr(ProgramName));
    const std::string table = DesktopFileOfKey(ini, fileName, "Table", ".scn");
    if (FileExists(table)) LoadTableFile(table);
    const std::string object = DesktopFileOfKey(ini, fileName, "Object", ".mea");
    if (FileExists(object)) LoadSettingsFile(object, false);
    const std::string program = DesktopFileOfKey(ini, fileName, "AutoMea", ".aut");
    if (FileExists(program)) LoadSettingsFile(program, true);
    PageControlLeft->setCurrentWidget(LeftPageOfSetting(s.ActivePageLeft) == 1 ? tabCapVideo : tabMea);
    const int right = RightPageOfSetting(s.ActivePageRight);
    PageControlRight->setCurrentWidget(right == 0 ? tabResult : right == 1 ? tabMacro : tabZoomAll);
    // The lock follows the home folder's settings only, never a loaded file.
    IsUseSetupPasswd = ::IsUseSetupPasswd(SettingsFileName());
  }
  IsShown = true;
  drawBackImg_ = s.DrawBackImg;
  SetViewsBackground(*this, s.DrawBackImg);
  SetPageVisible(s.DrawBackImg);
  Doc->LoadIniFile(fileName.c_str(), "Desktop");
  {
    const QSignalBlocker b1(scrThreshold), b2(scrDilateErode), b3(scrImgSample);
    scrThreshold->setValue(Doc->GetThreshold());
    edtThreshold->setText(QString::number(Doc->GetThreshold()));
    scrDilateErode->setValue(Doc->GetImgErode());
    edtDilateErode->setText(QString::number(Doc->GetImgErode()));
    scrImgSample->setValue(Doc->GetImgSample());
    edtImgSample->setText(QString::number(Doc->GetImgSample()));
  }
  IsIdleDone = false;
  QTimer::singleShot(0, this, &TDataToolDlg::AppIdle);
  return true;
}

void TDataToolDlg::AppIdle() {
  if (IsIdleDone) return;
  IsIdleDone = true;
  if (FileExists(IniFileName)) {
    Doc->RestoreImage();
    RefreshUnitGlyph();
    if (ObjTree1) ObjTree1->RefreshTree(nullptr);
    MachineXYZ1->LoadIniFile(IniFileName, "MachineXYZ");
    SetValueDecimals(MachineXYZ1->DigNo());
    Video->LoadIniFile(IniFileName, "Video");
  }
  // All the language switch kept in its folder is read back now.
  if (!tempDir_.empty() && IniFileName.rfind(tempDir_, 0) == 0) {
    RemoveTempDir(tempDir_);
    tempDir_.clear();
  }
}

bool TDataToolDlg::SaveSetup(const std::string &fileName, bool exiting) {
  const bool wasEnabled = MachineXYZ1->Enabled();
  const bool wasConnected = Video->GetConnected();
  if (wasConnected) Video->SetConnected(false);
  if (wasEnabled) MachineXYZ1->SetEnabled(false);
  bool ok;
  {
    TIniFile ini(fileName);
    ini.BeginUpdate();
    SaveTableFile(DesktopFileOfKey(ini, fileName, "Table", ".scn"));
    SaveObjectFile(DesktopFileOfKey(ini, fileName, "Object", ".mea"));
    SaveProgramFile(DesktopFileOfKey(ini, fileName, "AutoMea", ".aut"));
    MachineXYZ1->SaveSetupIni(&ini, "MachineXYZ");
    Video->SaveSetupIni(ini, "Video");
    ImgTab->SaveSetupIni(&ini);
    TDesktopSetup s;
    s.ActivePageLeft = PageControlLeft->currentWidget() == tabMea ? 0 : 1;
    const QWidget *right = PageControlRight->currentWidget();
    s.ActivePageRight = right == tabResult ? 0 : right == tabMacro ? 1 : 2;
    s.DrawBackImg = ImageMea->GetBackground();
    s.MinInputNoCircle = MinInputNoCircle;
    s.MinInputNoArc = MinInputNoArc;
    s.MinInputNoLine = MinInputNoLine;
    s.MinInputNoSphere = MinInputNoSphere;
    s.MinInputNoPlane = MinInputNoPlane;
    for (int i = 0; i < 5; ++i) s.TableName[i] = TableName[i];
    WriteDesktopSetup(ini, s);
    ini.WriteBool("MachineXYZ", "Enabled", wasEnabled);
    ini.WriteBool("Video", "Connected", wasConnected);
    ok = ini.EndUpdate();
  }
  if (!ok) {
    // The rest is skipped; the devices stay off.
    ShowErrorBox(LoadMessage(9894, {fileName}), "Veltrix 2.5D");
    return false;
  }
  Doc->SaveIniFile(fileName.c_str(), "Desktop");
  if (!exiting) {
    if (wasConnected) Video->SetConnected(true);
    if (wasEnabled) MachineXYZ1->SetEnabled(true);
  }
  return true;
}

int TDataToolDlg::LoadTableFile(const std::string &fileName) {
  const int r = Doc->LoadTable(fileName.c_str());
  RefreshUnitGlyph();
  return r;
}

// The calibration tables come with their component.
void TDataToolDlg::SaveTableFile(const std::string &fileName) { ImgTab->SaveTable(fileName.c_str()); }

bool TDataToolDlg::LoadObjectFile(const std::string &fileName) {
  const bool ok = Doc->LoadObjectFile(fileName);
  RefreshUnitGlyph();
  RefreshDegGlyph();
  return ok;
}

bool TDataToolDlg::SaveObjectFile(const std::string &fileName) {
  return SolidObjVcl1->SaveAs(fileName.c_str()) != 0;
}

bool TDataToolDlg::LoadProgramFile(const std::string &fileName) {
  PrgVcl->Flush();
  const int ok = PrgVcl->Open(fileName.c_str());
  RefreshProgramList();
  if (!ok) ShowErrorBox(PrgVcl->GetFile()->LastError, "Veltrix 2.5D");
  return ok != 0;
}

// The elements or the program the settings name. A file refused is kept as
// NAME.bad before anything can be saved under its name (the closing saves the
// empty document there), and the one message says so.
void TDataToolDlg::LoadSettingsFile(const std::string &fileName, bool program) {
  std::string error, caption = "Veltrix 2.5D", read;
  if (program) {
    PrgVcl->Flush();
    const int ok = PrgVcl->Open(fileName.c_str());
    RefreshProgramList();
    if (ok) return;
    error = PrgVcl->GetFile()->LastError;
    read = AutFileName(fileName);
  } else {
    TMeaFile *file = SolidObjVcl1->GetFile();
    file->ShowErrors = false;
    const bool ok = LoadObjectFile(fileName);
    file->ShowErrors = true;
    if (ok) return;
    error = Doc->LoadError;
    caption = LoadStr(9730);
    read = MeaFileName(fileName);
  }
  const std::string kept = read + ".bad";
  if (FileExists(read) && std::rename(read.c_str(), kept.c_str()) == 0) error += "\n" + LoadMessage(9898, {kept});
  ShowErrorBox(error, caption);
}

bool TDataToolDlg::SaveProgramFile(const std::string &fileName) {
  const int ok = PrgVcl->SaveAs(fileName.c_str());
  if (!ok) ShowErrorBox(PrgVcl->GetFile()->LastError, "Veltrix 2.5D");
  return ok != 0;
}

void TDataToolDlg::RefreshProgramList() {
  if (ListBox1) ListBox1->RefreshList();
}

void TDataToolDlg::RefreshUnitGlyph() {
  const int unit = SolidObjVcl1->GetLengthUnit();
  if (unit == LastGlyphUnit) return;
  LastGlyphUnit = unit;
  const int glyphs[] = {9, 8, 38, 37};
  if (unit >= 0 && unit < 4) SetGlyph(Button("spdMMInch"), glyphs[unit]);
}

void TDataToolDlg::SetPageVisible(bool show) {
  for (const char *n : {"spdTab1", "spdTab2", "spdTab3", "spdTab4", "spdTab5", "spdCorrectSet",
                        "spdCorrectSetH", "spdCorrectSetV", "spdCorrectVideo", "spdLoadPic", "spdSqrPoint",
                        "spdSqrPoint1"})
    if (TSpeedButton *b = Button(n)) b->setEnabled(show);
  if (TSpeedButton *b = Button("spdGrab")) HideButton(b, !show);
  PageControlRight->setTabVisible(PageControlRight->indexOf(tabImgProc), show);
}

void TDataToolDlg::DrawCursorBoth(float x, float y) { DrawCursorViews(*this, x, y); }

// ================================================================ closing

void TDataToolDlg::closeEvent(QCloseEvent *e) {
  if (FormClose()) {
    e->accept();
  } else {
    e->ignore();
  }
}

bool TDataToolDlg::FormClose() {
  const int answer = MessageBox("Discard config data before EXIT?", "Information", mbYesNoCancel, miQuestion);
  if (answer == mrCancel || answer == mrNone) return false;
  if (answer == mrNo && !SaveSetup(SettingsFileName(), true)) return false;
  Video->Terminate();
  MachineXYZ1->Terminate();
  return true;
}

// =================================================== settings commands

void TDataToolDlg::actSaveSetupExecute() {
  if (IniSaveDialog->Execute(this)) SaveSetup(StdStr(IniSaveDialog->FileName), false);
}

void TDataToolDlg::actLoadSetupExecute() {
  if (IniOpenDialog->Execute(this)) LoadSetup(StdStr(IniOpenDialog->FileName));
}

void TDataToolDlg::actLanguageExecute(int tag) {
  if (Video->GetConnected()) Video->SetConnected(false);
  if (MachineXYZ1->Enabled()) MachineXYZ1->SetEnabled(false);
  // The settings, elements and program go through a folder of our own.
  if (tempDir_.empty()) tempDir_ = MakePrivateTempDir();
  if (tempDir_.empty()) return;
  const std::string tmp = tempDir_ + "_tmp_.ini";
  SaveSetup(tmp, false);
  if (SwitchLanguageHook) {
    SwitchLanguageHook(tag);
  } else {
    SetLanguage(tag == 1 ? lgEnglish : lgChinese);
  }
  RefreshProgramList();
  setFocus();
  LoadSetup(tmp);
  IsIdleDone = false;
}

// A bar's own visibility, whichever page is in front: a bar on a hidden page
// is not visible, yet not hidden either.
static void ToggleVisible(QWidget *w, QAction *a) {
  w->setVisible(w->isHidden());
  if (a) a->setChecked(!w->isHidden());
}

void TDataToolDlg::tbrCalClick() { ToggleVisible(ctrBarCal, Action("tbrCal")); }
void TDataToolDlg::tbrObjClick() { ToggleVisible(toolObj, Action("tbrObj")); }
void TDataToolDlg::tbrDspClick() { ToggleVisible(pagDsp, Action("tbrDsp")); }
void TDataToolDlg::tbrAutClick() { ToggleVisible(toolAut, Action("tbrAut")); }

void TDataToolDlg::tbrSetupClick() {
  if (pagImg->isHidden() && !Unlocked()) {
    Action("tbrSetup")->setChecked(false);
    return;
  }
  ToggleVisible(pagImg, Action("tbrSetup"));
}

void TDataToolDlg::actMachineDisplayExecute() { ToggleVisible(panMachineDisplay, Action("actMachineDisplay")); }
void TDataToolDlg::actResultDisplayExecute() { ToggleVisible(PageControlRight, nullptr); }

bool TDataToolDlg::Unlocked() {
  if (!IsUseSetupPasswd || !SetupPasswordHook) return true;
  return SetupPasswordHook();
}

// ================================================ element and axis tools

void TDataToolDlg::CalPointExecute() { Doc->SetInputData(1); }
void TDataToolDlg::CalMidPPExecute() { Doc->SetInputData(2); }
void TDataToolDlg::CalMidPLinExecute() { Doc->SetInputData(3); }
void TDataToolDlg::CalLeastCircleExecute() { Doc->SetInputData(5); }
void TDataToolDlg::CalCirCirExecute() { Doc->SetInputData(6); }
void TDataToolDlg::CalLineExecute() { Doc->SetInputData(7); }
void TDataToolDlg::CalLinLinExecute() { Doc->SetInputData(8); }
void TDataToolDlg::CalLinCirExecute() { Doc->SetInputData(9); }
void TDataToolDlg::CalArcExecute() { Doc->SetInputData(10); }
void TDataToolDlg::CalRectangleExecute() { Doc->SetInputData(12); }
void TDataToolDlg::CalCirCirLExecute() { Doc->SetInputData(13); }
void TDataToolDlg::CalBSplineExecute() { Doc->SetInputData(14); }
void TDataToolDlg::actLeastLineExecute() { Doc->SetInputData(16); }
void TDataToolDlg::actSphereExecute() { Doc->SetInputData(17); }
void TDataToolDlg::actPointCirExecute() { Doc->SetInputData(20); }
void TDataToolDlg::actLinCir1Execute() { Doc->SetInputData(21); }
void TDataToolDlg::spdIILineClick() { Doc->SetInputData(22); }
void TDataToolDlg::spdLinLinMidClick() { Doc->SetInputData(23); }
void TDataToolDlg::AxisTriXYExecute() { Doc->SetInputData(257); }
void TDataToolDlg::AxisTriOrgExecute() { Doc->SetInputData(258); }
void TDataToolDlg::AxisTwoPointExecute() { Doc->SetInputData(259); }
void TDataToolDlg::AxisTwoLineExecute() { Doc->SetInputData(260); }
void TDataToolDlg::AxisTranslationExecute() { Doc->SetInputData(261); }
void TDataToolDlg::AxisRotateExecute() { Doc->SetInputData(262); }

void TDataToolDlg::AxisOringeExecute() {
  const int data = Doc->GetInputData();
  Doc->SetInputData(263);
  Doc->SetInputData(data);
}

void TDataToolDlg::SetupAxisCountKindExecute() {
  AxisCountKind = AxisCountKind == 1 ? 0 : 1;
  const bool one = AxisCountKind == 1;
  SetGlyph(Button("spdAxisTriXY"), one ? 21 : 20);
  SetGlyph(Button("spdAxisTriOrg"), one ? 19 : 18);
  SetGlyph(Button("spdAxisMidPP"), one ? 15 : 14);
  SetGlyph(Button("spdAxisLinLin"), one ? 13 : 12);
  SetGlyph(Button("spdAxisRotate"), one ? 17 : 16);
}

// The focus-measure area: a strip along the bottom of the visible video.
void TDataToolDlg::ScrollBox4Resize() {
  const int h = ScrollBox4->viewport()->height(), wd = ScrollBox4->viewport()->width();
  Videoproc::SetFocusArea(2, ScrollBox4->verticalScrollBar()->value() + h - 50,
               wd - 22 - ScrollBox4->horizontalScrollBar()->value(), 20);
}

bool TDataToolDlg::eventFilter(QObject *watched, QEvent *e) {
  if ((watched == ScrollBox4 && e->type() == QEvent::Resize) ||
      (watched == ScrollBox4->viewport() && e->type() == QEvent::MouseButtonPress)) {
    ScrollBox4Resize();
    return QMainWindow::eventFilter(watched, e);
  }
  if (e->type() == QEvent::MouseButtonDblClick) {
    const QString n = watched->objectName();
    if (n == QLatin1String("spdSpline")) {
      SolidObjVcl1->SetupBSpline();
      return true;
    }
    if (n.startsWith(QLatin1String("spdAxis"))) {
      SetupAxisCountKindExecute();
      return true;
    }
    if (n.startsWith(QLatin1String("StaticText"))) {
      StaticText1DblClick();
      return true;
    }
  } else if (e->type() == QEvent::MouseButtonPress && watched->objectName().startsWith(QLatin1String("edt"))) {
    edtX1Click();
  }
  return QMainWindow::eventFilter(watched, e);
}

// ========================================================= input methods

void TDataToolDlg::InpAssignExecute() {
  Doc->SetInputMethod(imPoint);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::CrossCursor);
}
void TDataToolDlg::DspMemOutExecute() {
  Doc->SetInputMethod(imRecall);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::ArrowCursor);
}
void TDataToolDlg::DspZoomInExecute() {
  Doc->SetInputMethod(imZoomIn);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::ArrowCursor);
}
void TDataToolDlg::DspZoomOutExecute() {
  Doc->SetInputMethod(imZoomOut);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::ArrowCursor);
}
void TDataToolDlg::DspPanExecute() {
  Doc->SetInputMethod(imPan);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::PointingHandCursor);
}
void TDataToolDlg::DspWindowExecute() {
  Doc->SetInputMethod(imZoomWindow);
  ImageMea->RestoreCursor();
  ImageMea->setCursor(Qt::ArrowCursor);
}
void TDataToolDlg::DspZoomAllExecute() {
  ImageMea->RestoreCursor();
  Doc->ZoomAll();
}
void TDataToolDlg::spdSqrPointClick() { Doc->SetInputMethod(imCrossPoint); }
void TDataToolDlg::spdSqrPoint1Click() { Doc->SetInputMethod(imCrossPointB); }
void TDataToolDlg::spdSqrCircle1Click() { Doc->SetInputMethod(imCircleCenterB); }
void TDataToolDlg::spdCorrectSetHClick() { Doc->SetInputMethod(imCorrectH); }
void TDataToolDlg::spdCorrectSetVClick() { Doc->SetInputMethod(imCorrectV); }
void TDataToolDlg::InpCircleExecute() {
  Doc->SetInputData(5);
  Doc->SetInputMethod(imImgCircle);
}
void TDataToolDlg::actInpLeastLineExecute() {
  Doc->SetInputData(16);
  Doc->SetInputMethod(imImgLeastLine);
}
void TDataToolDlg::actInpBSplineExecute() {
  Doc->SetInputData(14);
  Doc->SetInputMethod(imImgBSpline);
}
// Image input on the window dragged last; calibration from a grid picture.
void TDataToolDlg::actImgRunExecute() { Doc->ImgRun(); }
void TDataToolDlg::actImgRunTestExecute() { Doc->ImgRunTest(); }

// ================================================================= points

void TDataToolDlg::actMarkInputExecute() { Doc->CheckInput(1); }

void TDataToolDlg::actForceInputExecute() {
  MachineXYZ1->ForceRead();
  Doc->CheckInput(0);
}

void TDataToolDlg::actCancelInputExecute() { Doc->CancelInput(); }

void TDataToolDlg::edtLeastChange() {
  bool ok = false;
  const int n = edtLeast->text().trimmed().toInt(&ok);
  if (!ok) {
    ShowApplicationError("'" + StdStr(edtLeast->text()) + "' is not a valid integer value");
    return;
  }
  Doc->SetLeastNo(n);
}

// ====================================================== display switches

void TDataToolDlg::CfgSoundExecute() { Doc->SetIsSoundEcho(!Doc->GetIsSoundEcho()); }
void TDataToolDlg::CfgPixelSizeExecute() { Doc->SetIsAxisCursorDraw(!Doc->GetIsAxisCursorDraw()); }
void TDataToolDlg::SetupTextDrawExecute() { Doc->SetIsDrawText(!Doc->GetIsDrawText()); }
void TDataToolDlg::SetupMarkExecute() { Doc->SetIsDrawMark(!Doc->GetIsDrawMark()); }

void TDataToolDlg::spdMouseDspClick() {
  IsMouseDisplay = !IsMouseDisplay;
  SetGlyph(Button("spdMouseDsp"), IsMouseDisplay ? 24 : 25);
}

void TDataToolDlg::DocSoundSwitch(bool set) { SetGlyph(Button("spdSound"), set ? 6 : 7); }

void TDataToolDlg::DocAxisCursorSwitch(bool set) {
  SetGlyph(Button("spdPixelSize"), set ? 26 : 27);
  RedrawViews(*this);
}

void TDataToolDlg::DocDrawTextSwitch(bool set) {
  SetGlyph(Button("spdTextDraw"), set ? 0 : 1);
  RedrawViews(*this);
}

void TDataToolDlg::DocDrawMarkSwitch(bool set) {
  SetGlyph(Button("spdMark"), set ? 22 : 23);
  RedrawViews(*this);
}

// ============================================================ overlay keys

void TDataToolDlg::OverlayStep(int rectX, int rectY, int centX, int centY) {
  if (rectX) Video->SetRectX(Video->OverlayRectX + rectX);
  if (rectY) Video->SetRectY(Video->OverlayRectY + rectY);
  if (centX) Video->SetCentX(Video->OverlayCentX + centX);
  if (centY) Video->SetCentY(Video->OverlayCentY + centY);
}

void TDataToolDlg::actSquarVideoExecute() { Video->SetCirR(Video->OverlayRectX); }

void TDataToolDlg::ToolButton1Click(QObject *sender) {
  auto *b = qobject_cast<QToolButton *>(sender);
  if (!b) return;
  FigKind3D = b->property("Tag").toInt();
  if (OpenGLObj1) OpenGLObj1->SetFigKind(FigKind3D);
}

// ============================================================== document

void TDataToolDlg::ObjOpenExecute() {
  if (OpenMeaDlg->Execute(this)) LoadObjectFile(StdStr(OpenMeaDlg->FileName));
}

void TDataToolDlg::ObjSaveExecute() {
  if (SaveMeaDlg->Execute(this)) SaveObjectFile(StdStr(SaveMeaDlg->FileName));
}

void TDataToolDlg::ObjClearExecute() {
  if (MessageBox(LoadStr(9781), LoadStr(9780), mbYesNo, miWarning) != mrYes) return;
  Doc->DeleteAll();
  while (Doc->BnkPointNo() != 0) {
    const int before = Doc->BnkPointNo();
    Doc->CancelInput();
    if (Doc->BnkPointNo() >= before) break;
  }
}

void TDataToolDlg::ObjDeleteExecute() { Doc->DeleteSelect(-1); }

void TDataToolDlg::UnitChangeExecute() {
  SetDefaultUnit(Doc->ChangeMMUnit());
  RefreshUnitGlyph();
  ImageMea->RestoreCursor();
}

void TDataToolDlg::DegChangeExecute() {
  Doc->ChangeDegUnit();
  RefreshDegGlyph();
}

// Glyph 10 while the elements show decimal degrees, 11 for D-M-S.
void TDataToolDlg::RefreshDegGlyph() {
  TSolidObj *g = SolidObjVcl1->GetObj();
  SetGlyph(Button("spdAngle"), g && g->DegUnit ? 10 : 11);
}

void TDataToolDlg::HeadDataExecute() { SolidObjVcl1->ShowHeadDataDlg(); }

void TDataToolDlg::TranDxfExecute() {
  TVideoOffScope off(Video);
  if (SaveDialogDxf->Execute(this)) SolidObjVcl1->DxfOut(StdStr(SaveDialogDxf->FileName).c_str());
}

void TDataToolDlg::AutOpenExecute() {
  if (OpenAutDlg->Execute(this)) LoadProgramFile(StdStr(OpenAutDlg->FileName));
}

void TDataToolDlg::AutSaveExecute() {
  if (SaveAutDlg->Execute(this)) SaveProgramFile(StdStr(SaveAutDlg->FileName));
}

void TDataToolDlg::AutRecordingExecute() {
  if (PrgVcl->GetIsRun()) AutStopExecute();
  Press(Button("spdRecording"));
  Doc->IsRecording = true;
  Doc->PrgStartIndex = SolidObjVcl1->GetItemNo();
}

void TDataToolDlg::AutStopExecute() {
  Doc->IsUserBreak = true;
  Doc->IsRecording = false;
  if (PrgVcl->GetIsRun()) PrgVcl->SetRunIndex(-1);
  Press(Button("spdStop"));
}

// =============================================================== devices

void TDataToolDlg::SetupVideoExecute() {
  if (Unlocked()) Video->Setup();
}

void TDataToolDlg::SetuoSensityExecute() {
  if (Unlocked()) Video->SetupSensity();
}

void TDataToolDlg::SetupMachineExecute() {
  if (!Unlocked()) return;
  MachineXYZ1->Setup();
  SetValueDecimals(MachineXYZ1->DigNo());
}

void TDataToolDlg::actMachineLookupExecute() {
  if (Unlocked()) MachineXYZ1->SetLookupTableDlg();
}

void TDataToolDlg::actMachineConnectExecute() {
  MachineXYZ1->SetEnabled(!MachineXYZ1->Enabled());
  setWindowTitle(QStr(ProgramName));
  QLabel *axes[] = {StaticText1, StaticText2, StaticText5};
  for (int i = 0; i < 3; ++i) {
    const QColor colour = !MachineXYZ1->Enabled() ? QColor(255, 0, 0)
                          : AxisPresent[i]        ? QColor(0, 255, 0)
                                                  : QColor(128, 128, 128);
    QPalette pal = axes[i]->palette();
    pal.setColor(QPalette::WindowText, colour);
    axes[i]->setPalette(pal);
  }
}

void TDataToolDlg::spdGrabClick() {
  if (!Video->GetConnected()) {
    ShowMessage(StdStr(FormText(QStringLiteral("請先影像連線"))));
    return;
  }
  Video->GrabImage();
  Doc->ReadImg();
}

void TDataToolDlg::spdKeyInClick() { MachineXYZ1->KeyInShow(); }

void TDataToolDlg::SetMachineKind(int kind) { MachineXYZ1->SetKind(kind); }

void TDataToolDlg::StaticText1DblClick() {
  if (MessageBox("Reset Counter ?", "Information", mbYesNo, miQuestion) == mrYes) MachineXYZ1->ResetCounter();
}

void TDataToolDlg::actRS232MonitorExecute() { MachineXYZ1->ShowRS232Monitor(); }

void TDataToolDlg::edtX1Click() {
  if (!MachineXYZDlg) MachineXYZDlg = new TMachineXYZDlg(this);
  MachineXYZDlg->show();
}

void TDataToolDlg::SetReadout(QLabel *l, int i, float v, const std::string &fmt) {
  if (v == LastReadout[i]) return;
  l->setText(QStr(FormatFloat(fmt, v)));
  LastReadout[i] = v;
}

void TDataToolDlg::MachineXYZ1PositionSet(QObject *, float x, float y, float z, float r, float a,
                                          const std::string &fmt) {
  if (MachineXYZDlg && MachineXYZDlg->PositionSet(x, y, z, r, a, fmt)) return;
  if ((x != LastReadout[0] || y != LastReadout[1]) && DrawMarkFlag) DrawCursorBoth(x, y);
  SetReadout(edtX, 0, x, fmt);
  SetReadout(edtY, 1, y, fmt);
  SetReadout(edtZ, 2, z, fmt);
  SetReadout(edtR, 3, r, fmt);
  SetReadout(edtA, 4, a, fmt);
}

void TDataToolDlg::MachineXYZ1Connected(QObject *, bool connected) {
  if (QAction *a = Action("actMachineConnect")) a->setChecked(connected);
  spdMachineConnect->SetLightOn(connected);
}

// The lamp: red while a reply comes in, green once all is sent, blue and lit
// when the line opens, dark when it closes.
void TDataToolDlg::Comm1RxChar() { spdMachineConnect->SetColor(QColor(255, 0, 0)); }

void TDataToolDlg::Comm1TxEmpty() { spdMachineConnect->SetColor(QColor(0, 255, 0)); }

void TDataToolDlg::Comm1Open() {
  spdMachineConnect->SetColor(QColor(0, 0, 255));
  spdMachineConnect->SetLightOn(true);
}

void TDataToolDlg::Comm1Close() { spdMachineConnect->SetLightOn(false); }

// ====================================================== controller events

void TDataToolDlg::SetInputDataButton(int code) {
  TSpeedButton *b = nullptr;
  if ((code & 0xFF00) == 0) {
    if (code >= 0 && code < 40) b = InputDataButtons[code];
  } else if ((code & 0xFF) < 40) {
    b = AxisButtons[code & 0xFF];
  }
  Press(b);
}

void TDataToolDlg::DocInputData(QObject *, int input) { SetInputDataButton(input); }

void TDataToolDlg::DocInputMethod(QObject *, int m) {
  if (LastInputMethod != m && LastInputMethod >= 0 && LastInputMethod < 40)
    Release(InputMethodButtons[LastInputMethod]);
  if (m >= 0 && m < 40) Press(InputMethodButtons[m]);
  LastInputMethod = m;
}

void TDataToolDlg::DocLeastNo(QObject *, int input) {
  bool ok = false;
  if (edtLeast->text().toInt(&ok) != input || !ok) edtLeast->setText(QString::number(input));
  const QSignalBlocker block(UpDown1);
  UpDown1->setValue(input);
}

void TDataToolDlg::DocDemoIndex(QObject *, int input) {
  if (TSpeedButton *b = Button("spdDemo")) b->setText(QString::number(input));
}

void TDataToolDlg::DocPushPoint(double x, double y) {
  ShowPosition(static_cast<float>(x), static_cast<float>(y));
}

void TDataToolDlg::DocPopPoint(double x, double y) {
  ShowPosition(static_cast<float>(x), static_cast<float>(y));
}

void TDataToolDlg::DocBnkPoint(QObject *, int index, int sel) {
  edtDlgNo->setText(QStringLiteral("%1/%2").arg(index).arg(sel));
}

void TDataToolDlg::DocCheckInput(QObject *, TSolid *p) {
  if (!p || dynamic_cast<TSAxis *>(p)) return;
  if (AddSpcTestAfterInput) AddSpcTestAfterInput(p);
}

void TDataToolDlg::DocImgProcess(QObject *, int n) {
  const int k = n / 3;
  TSpeedButton *run = Button("spdSqrRun");
  if (k >= 3) {
    run->setEnabled(true);
    scrImgSample->setMaximum(k);
    edtImgDataNo->setText(QString::number(Doc->GetImgDataNo()));
  } else {
    run->setEnabled(false);
  }
}

void TDataToolDlg::ShowPosition(float x, float y) {
  const TPoint3D s = ToSpherical(TPoint3D(x, y, 0));
  const float r = s.x;
  const float a = static_cast<float>(s.y * 57.29577951308232);
  const std::string &fmt = MachineXYZ1->DisplayFormat();
  const QString tx = QStr(FormatFloat(fmt, x)), ty = QStr(FormatFloat(fmt, y));
  const QString tr = QStr(FormatFloat(fmt, r)), ta = QStr(FormatFloat(fmt, a));
  if (!MachineXYZ1->Enabled() && IsMouseDisplay) {
    edtX->setText(tx);
    edtY->setText(ty);
    edtR->setText(tr);
    edtA->setText(ta);
  } else {
    setWindowTitle(QStr(ProgramName) + QStringLiteral(" X ") + tx + QStringLiteral(" Y ") + ty +
                   QStringLiteral(" R ") + tr + QStringLiteral(" A ") + ta);
  }
}
