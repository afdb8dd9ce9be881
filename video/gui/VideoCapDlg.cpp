#include "video/gui/VideoCapDlg.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/numtext.h"
#include "video/VideoCap.h"

namespace {

int SourceDialog(TVideoCap &cap) {
  QDialog dlg(QApplication::activeWindow());
  dlg.setWindowTitle("Video Source");
  dlg.setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *form = new QFormLayout;
  const std::vector<TVideoControl> controls = cap.Controls();
  for (const TVideoControl &c : controls) {
    const std::uint32_t id = c.id;
    const QString name = QStr(c.name);
    if (c.type == TVideoControl::ctBoolean) {
      auto *box = new QCheckBox;
      box->setChecked(c.value != 0);
      QObject::connect(box, &QCheckBox::toggled, &dlg, [&cap, id](bool on) { cap.SetControl(id, on); });
      form->addRow(name, box);
    } else if (c.type == TVideoControl::ctMenu) {
      auto *combo = new QComboBox;
      for (const auto &[value, text] : c.items) {
        combo->addItem(QStr(text), value);
        if (value == c.value) combo->setCurrentIndex(combo->count() - 1);
      }
      QObject::connect(combo, &QComboBox::activated, &dlg,
                       [&cap, id, combo](int i) { cap.SetControl(id, combo->itemData(i).toInt()); });
      form->addRow(name, combo);
    } else {
      auto *slider = new QSlider(Qt::Horizontal);
      slider->setRange(c.minimum, c.maximum);
      slider->setSingleStep(c.step);
      slider->setValue(c.value);
      QObject::connect(slider, &QSlider::valueChanged, &dlg, [&cap, id](int v) { cap.SetControl(id, v); });
      form->addRow(name, slider);
    }
  }
  if (controls.empty()) form->addRow(new QLabel("This camera has no picture controls."));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  auto *layout = new QVBoxLayout(&dlg);
  layout->addLayout(form);
  layout->addWidget(buttons);
  dlg.exec();
  return 1;
}

int FormatDialog(TVideoCap &cap) {
  QDialog dlg(QApplication::activeWindow());
  dlg.setWindowTitle("Video Format");
  auto *layout = new QVBoxLayout(&dlg);
  layout->addWidget(new QLabel(QStr(
      Format("%d x %d, %s", cap.FrameWidth(), cap.FrameHeight(), cap.FormatName().c_str()))));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  layout->addWidget(buttons);
  dlg.exec();
  return 1;
}

}  // namespace

int ShowVideoCapDialog(TVideoCap &driver, int kind) {
  switch (kind) {
    case 0: return SourceDialog(driver);
    case 2: return FormatDialog(driver);
    default: return 0;
  }
}

void InstallVideoCapDialogs() {
  if (!VideoCapDialogHook) VideoCapDialogHook = &ShowVideoCapDialog;
}
