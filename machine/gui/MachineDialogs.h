// Wires the dialogs of the machine input into the reader component and the
// serial lines: the setup dialog, the numeric entry and the compensation
// table (TMachineXYZ::Setup, KeyInShow, SetLookupTableDlg), the serial
// monitor (TCOM::ShowMonitor) and the port settings form (TCOM::ShowSetup).
// Each dialog is created on first use, owned by the component's owner widget
// (or by owner when the component has none), and kept.
#pragma once

class QWidget;

void InstallMachineDialogs(QWidget *owner = nullptr);
// Deletes the dialogs that no widget owns (at the end of a test or before
// the application goes).
void FreeMachineDialogs();
