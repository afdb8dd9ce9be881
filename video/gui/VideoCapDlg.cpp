/*
 * Builds the camera's modal dialogs from what the driver reports and writes each choice straight
 * back to it. ShowVideoCapDialog picks the builder for a dialog kind, and InstallVideoCapDialogs
 * puts that function into the driver's hook. The handlers hold the driver by reference, so it must
 * outlive the open dialog. There is nothing to cancel: OK only closes the window.
 */
#include "video/gui/VideoCapDlg.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSize>
#include <QSlider>
#include <QVBoxLayout>
#include <vector>

#include "platform/numtext.h"
#include "video/VideoCap.h"

namespace {

// The camera-class controls (source) or the picture controls (display).
int ControlsDialog(TVideoCap &cap, bool camera) {
  QDialog dlg(QApplication::activeWindow());
  dlg.setObjectName(camera ? "VideoSourceDlg" : "VideoDisplayDlg");
  dlg.setWindowTitle(camera ? "Video Source" : "Video Display");
  dlg.setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *form = new QFormLayout;
  std::vector<TVideoControl> controls = cap.Controls();
  // The list is a local copy, so dropping the other class of controls does not touch the driver.
  std::erase_if(controls, [camera](const TVideoControl &c) { return c.camera != camera; });
  for (const TVideoControl &c : controls) {
    const std::uint32_t id = c.id;
    const QString name = QStr(c.name);
    if (c.type == TVideoControl::ctBoolean) {
      auto *box = new QCheckBox;
      // Set before the connection is made, so that showing the present value does not write it
      // back to the driver.
      box->setChecked(c.value != 0);
      QObject::connect(box, &QCheckBox::toggled, &dlg, [&cap, id](bool on) { cap.SetControl(id, on); });
      form->addRow(name, box);
    } else if (c.type == TVideoControl::ctMenu) {
      auto *combo = new QComboBox;
      for (const auto &[value, text] : c.items) {
        combo->addItem(QStr(text), value);
        // With no matching item the box stays on its first entry.
        if (value == c.value) combo->setCurrentIndex(combo->count() - 1);
      }
      // The row is not the value: with items valued 0 and 3, choosing row 1 sends 3, taken from
      // the item data.
      QObject::connect(combo, &QComboBox::activated, &dlg,
                       [&cap, id, combo](int i) { cap.SetControl(id, combo->itemData(i).toInt()); });
      form->addRow(name, combo);
    } else {
      auto *slider = new QSlider(Qt::Horizontal);
      // The range must come before the value, because a slider clips to its current range. With
      // the default 0 to 99, a value of 180 would end up as 99.
      slider->setRange(c.minimum, c.maximum);
      slider->setSingleStep(c.step);
      slider->setValue(c.value);
      QObject::connect(slider, &QSlider::valueChanged, &dlg, [&cap, id](int v) { cap.SetControl(id, v); });
      form->addRow(name, slider);
    }
  }
  if (controls.empty()) form->addRow(new QLabel("This camera has no such controls."));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  auto *layout = new QVBoxLayout(&dlg);
  // Adding the form to the dialog's layout also gives its widgets their parent, so they go when
  // dlg leaves scope.
  layout->addLayout(form);
  layout->addWidget(buttons);
  dlg.exec();
  return 1;
}

// The frame sizes the camera offers; choosing one sets it at once.
int FormatDialog(TVideoCap &cap) {
  QDialog dlg(QApplication::activeWindow());
  dlg.setObjectName("VideoFormatDlg");
  dlg.setWindowTitle("Video Format");
  dlg.setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *layout = new QVBoxLayout(&dlg);
  auto *current = new QLabel;
  current->setObjectName("lblFormat");
  // Reads the size back from the driver, so after a change the label shows what the driver
  // reports, not what was chosen.
  auto showCurrent = [&cap, current] {
    current->setText(QStr(Format("%d x %d, %s", cap.FrameWidth(), cap.FrameHeight(), cap.FormatName().c_str())));
  };
  showCurrent();
  layout->addWidget(current);
  auto *sizes = new QComboBox;
  sizes->setObjectName("cmbSize");
  const TFrameSize asked = cap.RequestedSize();
  for (const TFrameSize &f : cap.FrameSizes()) {
    sizes->addItem(QStr(Format("%d x %d", f.width, f.height)), QSize(f.width, f.height));
    if (f == asked) sizes->setCurrentIndex(sizes->count() - 1);
  }
  // Only a choice by the user raises activated; the preselection above does not set the size
  // again.
  QObject::connect(sizes, &QComboBox::activated, &dlg, [&cap, sizes, showCurrent](int i) {
    const QSize s = sizes->itemData(i).toSize();
    cap.SetFrameSize(s.width(), s.height());
    showCurrent();
  });
  layout->addWidget(sizes);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  layout->addWidget(buttons);
  dlg.exec();
  return 1;
}

}  // namespace

int ShowVideoCapDialog(TVideoCap &driver, int kind) {
  switch (kind) {
    case 0: return ControlsDialog(driver, true);
    case 1: return ControlsDialog(driver, false);
    case 2: return FormatDialog(driver);
    default: return 0;
  }
}

void InstallVideoCapDialogs() {
  // A hook that is already set stays, so repeated calls change nothing.
  if (!VideoCapDialogHook) VideoCapDialogHook = &ShowVideoCapDialog;
}
