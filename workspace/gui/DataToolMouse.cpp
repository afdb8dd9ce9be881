// The main window's handlers of the mouse on the measuring view and on the
// overview: forwarded to the measuring controller; moving over the measuring
// view also shows the mouse's world point, the grid size, the pixel size and
// the grey value under the cursor. The image-processing panel's inversion
// switch and the preview's popup.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include "machine/gui/MachineXYZ.h"
#include "platform/host.h"
#include "platform/qt/FormKit.h"
#include "platform/strtable.h"
#include "video/FrameFile.h"
#include "video/gui/Image.h"
#include "platform/numtext.h"
#include "platform/qt/QtText.h"
#include "video/ImgPic.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"

void TDataToolDlg::ImageMeaMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Doc->MouseDown(button, shift, x, y);
}

void TDataToolDlg::ImageMeaMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Doc->MouseUp(button, shift, x, y);
}

void TDataToolDlg::ImageMeaMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
  const TPoint2D p = ImageMea->TScrTo2D(mTPoint(x, y));
  ShowPosition(p.x, p.y);
  const QString grid = QStringLiteral(" GridSize ") + QStr(FloatToStr(ImageMea->GridStep[0]));
  // The grey value only on the rendered picture, and only when there is one.
  const TImgPic *picture = ImageMea->GetImg();
  if (!ImageMea->GetBackground() || !picture || x < 0 || y < 0 || x >= picture->GetWidth() ||
      y >= picture->GetHeight()) {
    setWindowTitle(QStr(ProgramName) + grid);
  } else {
    const int grey = picture->GetPixelRGB(x, y).Gray();
    const QString prefix = MachineXYZ1->Enabled() ? windowTitle() : QStr(ProgramName);
    setWindowTitle(prefix + grid + QStringLiteral(" PixelSize ") + QStr(FloatToStr(ImageMea->Resolution)) +
                   QStringLiteral(" Gray ") + QString::number(grey));
  }
  Doc->MouseMove(shift, x, y);
  if (!MachineXYZ1->Enabled() && WholeImg) WholeImg->DrawCursor(p.x, p.y);
}

void TDataToolDlg::WholeImgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Doc->MouseDown1(button, shift, x, y);
}

void TDataToolDlg::WholeImgMouseMove(Qt::KeyboardModifiers shift, int x, int y) { Doc->MouseMove1(shift, x, y); }

void TDataToolDlg::WholeImgMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Doc->MouseUp1(button, shift, x, y);
}

// ------------------------------------------------ the image-processing panel

void TDataToolDlg::actImgInverseExecute() {
  Doc->SetImgInverse(!Doc->GetImgInverse());
  TSpeedButton *b = Button("spdSqrInverse");
  b->setChecked(Doc->GetImgInverse());
  // Image 1 of the inversion pictures while inverted, image 0 otherwise.
  const int image = Doc->GetImgInverse() ? 1 : 0;
  b->setProperty("InvImage", image);
  const QString icon = QStringLiteral(":/icons/spdSqrInv%1.svg").arg(image);
  if (QFile::exists(icon)) b->setIcon(QIcon(icon));
}

void TDataToolDlg::InstallImageTmpMenu() {
  auto *menu = new QMenu(ImageTmp);
  menu->setObjectName(QStringLiteral("mnuImageTmp"));
  QAction *save = menu->addAction(QStringLiteral("儲存圖片"), this, &TDataToolDlg::N38Click);
  save->setObjectName(QStringLiteral("N38"));
  ImageTmp->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ImageTmp, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint &p) { menu->popup(ImageTmp->mapToGlobal(p)); });
  SavePictureDialog1 = std::make_unique<TFileDialog>(TFileDialog::fdSave);
  SavePictureDialog1->Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg;*.jpeg");
  SavePictureDialog1->DefaultExt = QStringLiteral("bmp");
  SavePictureDialog1->OverwritePrompt = true;
}

void TDataToolDlg::N38Click() {
  if (!SavePictureDialog1->Execute(this)) return;
  const std::string name = StdStr(SavePictureDialog1->FileName);
  if (ImageTmp->Empty()) return;  // no preview yet: nothing to save
  if (!SaveFrameFile(name, ImageTmp->Picture()))
    ShowErrorBox(LoadMessage(9851, {name, LoadStr(9804)}), "Veltrix 2.5D");
}
