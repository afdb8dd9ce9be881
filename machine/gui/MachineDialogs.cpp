/*
 * Fills the static dialog hooks of TMachineXYZ, so the component opens its dialogs without knowing
 * their classes, and hands the owner on to the serial modules. A hook builds its dialog when the
 * pointer is null, then blocks in exec(). The setup and numeric dialogs are bound again at each
 * call, since a kept dialog may be opened for another component.
 */
#include "machine/gui/MachineDialogs.h"

#include <QPointer>
#include <QWidget>

#include "machine/gui/ComSetupDlg.h"
#include "machine/gui/DlgMachineLookup.h"
#include "machine/gui/DlgMachineXYZ.h"
#include "platform/qt/FormKit.h"
#include "machine/gui/MachineXYZ.h"
#include "machine/gui/NumDspTool.h"
#include "machine/gui/PosSetupWin.h"
#include "machine/gui/RS232Monitor.h"

namespace {

QPointer<QWidget> g_owner;

QWidget *Owner(TMachineXYZ *m) {
  QWidget *w = OwnerWidget(m);
  return w ? w : g_owner.data();
}

// A dialog with a parent is left for that parent to delete; only the pointer is cleared.
template <class T>
void FreeUnowned(QPointer<T> &p) {
  if (p && !p->parent()) delete p.data();
  p = nullptr;
}

}  // namespace

void InstallMachineDialogs(QWidget *owner) {
  g_owner = owner;
  TMachineXYZ::ShowPosSetupDlg = [](TMachineXYZ *m) {
    if (!PosSetupDlg) PosSetupDlg = new TPosSetupDlg(Owner(m));
    PosSetupDlg->SetMachineXYZ(m);
    return PosSetupDlg->exec();
  };
  TMachineXYZ::ShowNumDspDlg = [](TMachineXYZ *m) {
    if (!NumDspDlg) NumDspDlg = new TNumDspDlg(Owner(m));
    NumDspDlg->SetMachineXYZ(m);
    return NumDspDlg->exec();
  };
  TMachineXYZ::ShowMachineLookupDlg = [](TMachineXYZ *m) {
    if (!MachineLookupDlg) MachineLookupDlg = new TMachineLookupDlg(Owner(m));
    return MachineLookupDlg->exec();
  };
  InstallRS232Monitor(owner);
  InstallComSetupDlg(owner);
}

void FreeMachineDialogs() {
  FreeUnowned(PosSetupDlg);
  FreeUnowned(NumDspDlg);
  FreeUnowned(MachineLookupDlg);
  FreeUnowned(MachineXYZDlg);
  FreeUnowned(ComSetupDlg);
}
