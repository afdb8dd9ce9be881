// The camera's own dialogs: its camera controls (source), its picture controls
// (display) and its frame size (format).
#pragma once

class QWidget;
class TVideoCap;

// Installs the dialogs as the camera driver's dialog hook (once).
void InstallVideoCapDialogs();
// Shows dialog kind (0 source, 1 display, 2 format) for the driver; 0 for the
// others.
int ShowVideoCapDialog(TVideoCap &driver, int kind);
