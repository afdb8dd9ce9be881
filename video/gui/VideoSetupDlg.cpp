/*
 * Lets the user choose the grabber card, connection and display options of a video panel and
 * passes each change on at once. SetVideo binds a panel and loads its state into the controls;
 * without a panel the handlers change no video state. cmbCardChange does the main work: it
 * switches the card, refills the driver list and enables what that card supports.
 * UpdateSetupButtons runs after card, connection and setup changes, so the buttons match the
 * driver. The panel is not owned, and its QPointer turns null when it is deleted.
 */
#include "video/gui/VideoSetupDlg.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/boardlib.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "video/Video.h"
#include "video/VideoCap.h"
#include "video/gui/VideoVCL.h"

QPointer<TVideoSetupDlg> VideoSetupDlg;

// Shared by all instances of the dialog and replaceable; an empty function just leaves the device
// list empty.
std::function<bool(int, std::string &, std::string &)> TVideoSetupDlg::DriverDescription =
    VideoCapDriverDescription;

namespace {
// Returns the widget with its own type, so it can be created, named and stored in one expression.
template <class W>
W *Named(W *w, const char *name) {
  w->setObjectName(name);
  return w;
}
}  // namespace

TVideoSetupDlg::TVideoSetupDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("VideoSetupDlg");
  setWindowTitle("影像介面卡設定");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  Label1 = Named(new QLabel("影像介面卡"), "Label1");
  cmbCard = Named(new QComboBox, "cmbCard");
  // The order matters: an entry's position is cast to tagCardKind and also picks the row of
  // kOffered, so a new entry needs both to agree.
  cmbCard->addItems({"Korvel Video for Windows", "Korvel Veltrix Vornid", "Korvel Halvex",
                     "Korvel Draxen", "Korvel Draxen1"});
  Label2 = Named(new QLabel("驅動程式"), "Label2");
  cmbDriver = Named(new QComboBox, "cmbDriver");
  BitBtn1 = Named(new QPushButton("解析度"), "BitBtn1");
  BitBtn2 = Named(new QPushButton("來源"), "BitBtn2");
  BitBtn3 = Named(new QPushButton("顯示"), "BitBtn3");
  BitBtn5 = Named(new QPushButton("壓縮"), "BitBtn5");
  chkConnected = Named(new QCheckBox("連線"), "chkConnected");
  // The defaults are set before the signals are connected, so they run no handler.
  chkConnected->setChecked(true);
  chkPreview = Named(new QCheckBox("預覽"), "chkPreview");
  chkPreview->setChecked(true);
  chkScaled = Named(new QCheckBox("自動縮放"), "chkScaled");
  chkOverlay = Named(new QCheckBox("硬體加速"), "chkOverlay");
  chkOverlay->setChecked(true);
  // Hidden, but still filled by SetVideo and connected to its handler.
  chkOverlay->hide();
  Label4 = Named(new QLabel("顯示速度"), "Label4");
  Label4->hide();
  edtRate = Named(new QLineEdit("30"), "edtRate");
  edtRate->hide();
  BitBtn4 = Named(new QPushButton("OK"), "BitBtn4");
  BitBtn4->setDefault(true);

  auto *g = new QGridLayout(this);
  g->addWidget(Label1, 0, 0);
  g->addWidget(cmbCard, 0, 1, 1, 3);
  g->addWidget(Label2, 1, 0);
  g->addWidget(cmbDriver, 1, 1, 1, 3);
  g->addWidget(BitBtn1, 2, 0);
  g->addWidget(BitBtn2, 2, 1);
  g->addWidget(BitBtn3, 2, 2);
  g->addWidget(BitBtn5, 2, 3);
  g->addWidget(chkConnected, 3, 0);
  g->addWidget(chkPreview, 3, 1);
  g->addWidget(chkScaled, 3, 2);
  g->addWidget(chkOverlay, 3, 3);
  g->addWidget(Label4, 4, 0);
  g->addWidget(edtRate, 4, 1);
  g->addWidget(BitBtn4, 5, 3);

  // activated comes only from the user, while toggled below also fires when code changes a box.
  // That is why SetVideo calls cmbCardChange itself.
  connect(cmbCard, &QComboBox::activated, this, &TVideoSetupDlg::cmbCardChange);
  connect(BitBtn1, &QPushButton::clicked, this, &TVideoSetupDlg::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TVideoSetupDlg::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TVideoSetupDlg::BitBtn3Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TVideoSetupDlg::BitBtn5Click);
  connect(chkConnected, &QCheckBox::toggled, this, &TVideoSetupDlg::chkConnectedClick);
  connect(chkPreview, &QCheckBox::toggled, this, &TVideoSetupDlg::chkPreviewClick);
  connect(chkScaled, &QCheckBox::toggled, this, &TVideoSetupDlg::chkScaledClick);
  connect(chkOverlay, &QCheckBox::toggled, this, &TVideoSetupDlg::chkOverlayClick);
  connect(edtRate, &QLineEdit::editingFinished, this, &TVideoSetupDlg::edtRateChange);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::accept);
}

void TVideoSetupDlg::SetVideo(TVideoVCL *video) {
  // A null panel is ignored, and one bound earlier stays.
  if (!video) return;
  Video = video;
  // A card beyond the list selects nothing: with five entries, card 7 gives -1, and cmbCardChange
  // then leaves the panel's card as it is.
  cmbCard->setCurrentIndex(video->Card < cmbCard->count() ? video->Card : -1);
  cmbCardChange();
  // If the state differs, the box's handler runs and hands the panel the value just read from it.
  chkPreview->setChecked(video->GetPreview());
  chkOverlay->setChecked(video->GetOverlay());
  chkScaled->setChecked(video->GetScaled());
  chkConnected->setChecked(video->Connected);
  // setText does not raise editingFinished, so the rate is not sent back.
  edtRate->setText(QString::number(video->Rate));
}

void TVideoSetupDlg::cmbCardChange() {
  const int kind = cmbCard->currentIndex();
  if (Video) {
    // Choosing the present card again does not set it anew; neither does the call from SetVideo,
    // where both are equal.
    if (kind >= 0 && kind != Video->Card) Video->SetCard(static_cast<tagCardKind>(kind));
    // Read back after the card change, so the box shows the panel's actual connection.
    chkConnected->setChecked(Video->Connected);
  }
  cmbDriver->clear();
  bool rate = false, preview = false;
  switch (kind) {
    case ckVFW: {
      // All ten indexes are tried, so a gap does not end the list. The device index is kept as
      // item data because rows can differ from it: devices 0 and 2 fill rows 0 and 1, and Index 2
      // selects row 1.
      for (int i = 0; i < 10; ++i) {
        std::string name, version;
        if (DriverDescription && DriverDescription(i, name, version))
          cmbDriver->addItem(QStr(name + version + "[" + IntToStr(i) + "]"), i);
      }
      const int at = Video ? cmbDriver->findData(Video->Index) : -1;
      // With no panel or no matching device this is -1, which clears the selection that adding the
      // first item made.
      cmbDriver->setCurrentIndex(at);
      rate = preview = true;
      break;
    }
    case ckTEKCARD: cmbDriver->addItem("tekdci32.dll"); break;
    case ckIV400:
      cmbDriver->addItem(PlatformId() < 2 ? "IV4DLL95.DLL" : PlatformId() == 2 ? "IV4DLLNT.DLL" : "");
      break;
    case ckPICOLO: cmbDriver->addItem("Korvel Draxen"); break;
    case ckPICOLOEZ: cmbDriver->addItem("Korvel Draxen1"); break;
    default:
      // No known card is chosen, so the name comes from the panel's driver, if it has one.
      if (Video && Video->GetVideo())
        cmbDriver->addItem(QStr(Video->GetVideo()->GetDllName()));
      break;
  }
  // Video for Windows is left out so that its empty selection survives.
  if (kind != ckVFW && cmbDriver->count() > 0) cmbDriver->setCurrentIndex(0);
  edtRate->setEnabled(rate);
  chkPreview->setEnabled(preview);
  UpdateSetupButtons();
}

// The card chosen in the box decides which dialogs it has; one opens only
// while the driver of that card is connected and has something to set.
void TVideoSetupDlg::UpdateSetupButtons() {
  // Per card kind: source, display, format, compression.
  static const bool kOffered[5][4] = {{true, true, true, true},
                                      {false, false, false, false},
                                      {true, false, false, false},
                                      {true, false, false, false},
                                      {true, false, false, false}};
  // In the column order of the table, not in the order on screen: the format button BitBtn1 comes
  // third. The same number k is passed to HasSetup.
  QPushButton *buttons[4] = {BitBtn2, BitBtn3, BitBtn1, BitBtn5};
  const int kind = cmbCard->currentIndex();
  // The range check also guards the table: when ours is false, kOffered is not read, so a kind of
  // -1 never serves as an index.
  const bool ours = Video && kind >= 0 && kind < 5 && Video->DriverCard() == kind;
  for (int k = 0; k < 4; ++k) buttons[k]->setEnabled(ours && kOffered[kind][k] && Video->HasSetup(k));
}

void TVideoSetupDlg::BitBtn1Click() {
  if (!Video) return;
  Video->SetupFormat();
  // The setup call can change what the driver has to set, so the buttons are worked out again; the
  // other three setup handlers do the same.
  UpdateSetupButtons();
}
void TVideoSetupDlg::BitBtn2Click() {
  if (!Video) return;
  Video->SetupSource();
  UpdateSetupButtons();
}
void TVideoSetupDlg::BitBtn3Click() {
  if (!Video) return;
  Video->SetupDisplay();
  UpdateSetupButtons();
}
void TVideoSetupDlg::BitBtn5Click() {
  if (!Video) return;
  Video->SetupCompression();
  UpdateSetupButtons();
}
void TVideoSetupDlg::chkConnectedClick() {
  if (!Video) return;
  Video->SetConnected(chkConnected->isChecked());
  // A device that did not open leaves the panel disconnected.
  const QSignalBlocker quiet(chkConnected);
  // The signals are blocked because a box falling back to unchecked would otherwise raise toggled
  // and run this handler again, with a second SetConnected.
  chkConnected->setChecked(Video->Connected);
  UpdateSetupButtons();
}
void TVideoSetupDlg::chkPreviewClick() {
  if (Video) Video->SetPreview(chkPreview->isChecked());
}
void TVideoSetupDlg::chkScaledClick() {
  if (Video) Video->SetScaled(chkScaled->isChecked());
}
void TVideoSetupDlg::chkOverlayClick() {
  if (Video) Video->SetOverlay(chkOverlay->isChecked());
}

void TVideoSetupDlg::edtRateChange() {
  if (!Video) return;
  int rate;
  const std::string text = StdStr(edtRate->text());
  // Text that is no integer is reported and stays in the field, while the panel keeps its rate.
  if (!TryStrToInt(text, rate)) {
    ShowMessage("'" + text + "' is not a valid integer value");
    return;
  }
  Video->SetRate(rate);
}
