// The main window's output commands (Word, Excel, print), its 3D view page,
// the language switch, the splash and the setup-password gate.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QToolButton>

#include "machine/gui/MachineXYZ.h"
#include "platform/qt/Automation.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtText.h"
#include "video/Videoproc.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/Logo.h"
#include "workspace/gui/OpenGLObj.h"
#include "workspace/gui/PasswdDlg.h"
#include "workspace/gui/PrintReport.h"
#include "workspace/document/SolidObjVcl.h"
#include "elements/MeaFile.h"


void TDataToolDlg::InstallOutputParts() {
  // The 3D page: the view fills it below its direction buttons. Platforms that
  // draw without a window system (offscreen, minimal) have no OpenGL widgets.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    auto *place = new QLabel(QStringLiteral("OpenGL"), Tab3D);
    place->setAlignment(Qt::AlignCenter);
    PutInViewPlace(place);
  } else {
    InstallView3D();
  }

  // Output buttons and menu entries.
  const std::pair<const char *, void (TDataToolDlg::*)()> outs[] = {{"spdWord", &TDataToolDlg::TranWordExecute},
                                                                    {"spdExcel", &TDataToolDlg::TranExcelExecute}};
  for (const auto &[name, handler] : outs)
    if (TSpeedButton *b = Button(name)) {
      b->setEnabled(true);
      connect(b, &QToolButton::clicked, this, handler);
    }
  if (TSpeedButton *b = Button("spdPrint")) {
    b->setEnabled(true);
    connect(b, &QToolButton::clicked, this, [this, b] { spdPrintClick(b); });
  }
  // Menu "轉換": Word and Excel beside DXF.
  if (auto *menu = menuBar()->findChild<QMenu *>(QStringLiteral("mnuTran"))) {
    menu->addAction(Act("TranWord", QStringLiteral("Word轉換"), {}, &TDataToolDlg::TranWordExecute));
    menu->addAction(Act("TranExcel", QStringLiteral("Excel轉換"), {}, &TDataToolDlg::TranExcelExecute));
  }

  // The video panel's popup: save its picture, reset the focus measure.
  Video->setContextMenuPolicy(Qt::ActionsContextMenu);
  QAction *save = new QAction(QStringLiteral("另存新圖"), Video);
  save->setObjectName(QStringLiteral("MenuItem4"));
  connect(save, &QAction::triggered, this, &TDataToolDlg::MenuItem4Click);
  QAction *focus = new QAction(QStringLiteral("FocusReset"), Video);
  focus->setObjectName(QStringLiteral("actFocusReset"));
  connect(focus, &QAction::triggered, this, &TDataToolDlg::actFocusResetExecute);
  Video->addAction(save);
  Video->addAction(focus);
  Actions["actFocusReset"] = focus;

  // The setup password, the language switch and the splash.
  CreatePasswordDialogs(this);
  SetupPasswordHook = [] { return SetupPasswordGate(); };
  LanguageVcl1 = new TLanguageVcl(this);
  LanguageVcl1->setObjectName(QStringLiteral("LanguageVcl1"));
  SwitchLanguageHook = [this](int tag) {
    if (tag < TLanguageVcl::lgTaiwan || tag > TLanguageVcl::lgJapan) return false;
    const TLanguageVcl::tagLang before = LanguageVcl1->Language();
    LanguageVcl1->SwitchLanguage(static_cast<TLanguageVcl::tagLang>(tag));
    return LanguageVcl1->Language() != before || tag == before;
  };
  Logo1 = new TLogo(this);
  Logo1->setObjectName(QStringLiteral("Logo1"));
  Logo1->FileName = "desktop.bmp";
  Logo1->WavName = "Head.wav";
  Logo1->Enabled = true;  // shown by the program's start (Logo1->Loaded())
}

// The 3D page's view takes the place held for it above the direction buttons.
void TDataToolDlg::PutInViewPlace(QWidget *view) {
  auto *lay = qobject_cast<QBoxLayout *>(Tab3D->layout());
  if (!lay) return;
  for (int i = 0; i < lay->count(); ++i)
    if (lay->itemAt(i)->spacerItem()) {
      delete lay->takeAt(i);
      lay->insertWidget(i, view, 1);
      return;
    }
  lay->insertWidget(0, view, 1);
}

void TDataToolDlg::InstallView3D() {
  OpenGLObj1 = new TOpenGLObj(Tab3D);
  OpenGLObj1->setObjectName(QStringLiteral("OpenGLObj1"));
  OpenGLObj1->SetColor(Qt::white);
  OpenGLObj1->SetColorUsedForBackground(true);
  OpenGLObj1->SetGLFlags(GLFlag(f_DOUBLEBUFFER) | GLFlag(f_DRAW_TO_WINDOW) | GLFlag(f_SUPPORT_OPENGL));
  OpenGLObj1->SetPixelsPerInch(96);
  OpenGLObj1->SetSolidObj(SolidObjVcl1);
  PutInViewPlace(OpenGLObj1);
}

void TDataToolDlg::TranWordExecute() {
  TVideoOffScope off(Video);  // the report copies the measuring view
  try {
    SolidObjVcl1->WordOut(ImageMea);
  } catch (const EOleError &e) {
    ShowApplicationError(e.what());
  }
}

void TDataToolDlg::TranExcelExecute() {
  TVideoOffScope off(Video);  // the report copies the measuring view
  try {
    SolidObjVcl1->ExcelOut(ImageMea);
  } catch (const EOleError &e) {
    ShowApplicationError(e.what());
  }
}

void TDataToolDlg::spdPrintClick(QObject *) {
  static QPrinter *printer = nullptr;  // one print setup for the program's run
  if (!printer) printer = new QPrinter(QPrinter::HighResolution);
  UsePdfWhenNoPrinter(*printer);  // without a printer, a PDF of its own for each print
  TMeaFile *file = SolidObjVcl1->GetFile();
  // The picture takes the overview's proportions.
  const QSize overview = WholeImg && WholeImg->width() > 0 ? WholeImg->size() : QSize(640, 480);
  PrintMeasurement(this, *printer, *file, file->SolidObj, overview.width(), overview.height());
}

void TDataToolDlg::actKeyShowExecute() { MachineXYZ1->KeyInShow(); }

void TDataToolDlg::actFocusResetExecute() { Videoproc::FocusReset(); }
