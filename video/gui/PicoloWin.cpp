/*
 * Builds the modal channel, standard and colour dialog and runs it, or the IV-400 one, for a
 * driver. Drivers get here through BoardDialogHook, which InstallBoardDialogs sets to Hook.
 * ShowBoardDialogQt then picks the dialog, binds the driver, loads its current values and waits
 * for the result, while each click is passed to the driver at once.
 */
#include "video/gui/PicoloWin.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "video/Video.h"
#include "video/boards/BoardDialogs.h"
#include "video/gui/IV400SrcWin.h"

QPointer<TPicoloDlg> PicoloDlg;
// While null, the dialogs run with their own exec().
int (*BoardDialogExecHook)(QDialog &dialog) = nullptr;

TPicoloDlg::TPicoloDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("PicoloDlg");
  setWindowTitle(QStringLiteral("頻道設定"));
  setModal(true);
  RadioGroup1 = new TRadioGroup(
      QStringLiteral("Channel"),
      {QStringLiteral("None   0"), QStringLiteral("SVideo MiniDin4 1"), QStringLiteral("BNC 2"),
       QStringLiteral("Video 2 DB9    3"), QStringLiteral("Video 3 DB9    4"),
       QStringLiteral("SVideo DB9   5"), QStringLiteral("None           6"),
       QStringLiteral("Luma MiniDin4 7")});
  RadioGroup1->setObjectName("RadioGroup1");
  // The index of an entry is cast to tagInputSource, so the order here must follow that enum.
  RadioGroup2 = new TRadioGroup(QStringLiteral("Format"), {"RS170", "NTSC", "PAL"});
  RadioGroup2->setObjectName("RadioGroup2");
  // Likewise cast by index, here to tagColorFormat.
  RadioGroup3 = new TRadioGroup(QStringLiteral("Color"), {"Gray", "RGB24", "RGB32"});
  RadioGroup3->setObjectName("RadioGroup3");
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK");
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  auto *l = new QHBoxLayout(this);
  l->addWidget(RadioGroup1);
  auto *right = new QVBoxLayout;
  right->addWidget(RadioGroup2);
  right->addWidget(RadioGroup3);
  right->addStretch();
  right->addWidget(BitBtn1, 0, Qt::AlignRight);
  l->addLayout(right);
  connect(RadioGroup1, &TRadioGroup::Click, this, &TPicoloDlg::RadioGroup1Click);
  connect(RadioGroup2, &TRadioGroup::Click, this, &TPicoloDlg::RadioGroup2Click);
  connect(RadioGroup3, &TRadioGroup::Click, this, &TPicoloDlg::RadioGroup3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TPicoloDlg::SetVideo(TVideo *video) {
  // Bound before the groups are set, so that their clicks reach this driver and not the one bound
  // earlier. A null driver leaves the groups as they are and makes later clicks do nothing.
  Video = video;
  if (!video) return;
  // The groups' clicks write the same values back, as the class library's do.
  RadioGroup1->SetItemIndex(video->GetChannel());
  RadioGroup2->SetItemIndex(video->GetInputSource());
  RadioGroup3->SetItemIndex(video->GetColorFormat());
}

void TPicoloDlg::RadioGroup1Click() {
  if (Video && RadioGroup1->ItemIndex() >= 0) Video->SetChannel(RadioGroup1->ItemIndex());
}

void TPicoloDlg::RadioGroup2Click() {
  if (Video && RadioGroup2->ItemIndex() >= 0)
    Video->SetInputSource(static_cast<tagInputSource>(RadioGroup2->ItemIndex()));
}

void TPicoloDlg::RadioGroup3Click() {
  if (Video && RadioGroup3->ItemIndex() >= 0)
    Video->SetColorFormat(static_cast<tagColorFormat>(RadioGroup3->ItemIndex()));
}

namespace {
int Run(QDialog &d) { return BoardDialogExecHook ? BoardDialogExecHook(d) : d.exec(); }

// Adapts the signature: a function pointer needs the exact parameter type, and ShowBoardDialogQt
// takes an int.
int Hook(TVideo &driver, tagBoardDialog dialog) { return ShowBoardDialogQt(driver, dialog); }
}  // namespace

int ShowBoardDialogQt(TVideo &driver, int dialog) {
  // Any dialog number other than bdIV400Source gets the Picolo dialog.
  if (dialog == bdIV400Source) {
    // Created once without a parent and used again by later calls for whichever driver asks.
    if (!IV400SrcDlg) IV400SrcDlg = new TIV400SrcDlg(nullptr);
    IV400SrcDlg->Video = &driver;
    IV400SrcDlg->RadioGroup1->SetItemIndex(driver.GetChannel());
    return Run(*IV400SrcDlg);
  }
  if (!PicoloDlg) PicoloDlg = new TPicoloDlg(nullptr);
  PicoloDlg->SetVideo(&driver);
  return Run(*PicoloDlg);
}

void InstallBoardDialogs() { BoardDialogHook = Hook; }
