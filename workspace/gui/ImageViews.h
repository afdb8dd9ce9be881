// The image views and the calibration-table component in the main window:
// builds the calibration component and the overview, sets up both views as
// the window's form does, links them to the element document and to the
// measuring controller, forwards their mouse events, and binds the picture
// and table tools.
#pragma once

#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"

class TDataToolDlg;

void LinkImageViews(TDataToolDlg &w);
// DrawBackImg of the measuring view, then of the overview.
void SetViewsBackground(TDataToolDlg &w, bool on);
// Both views drawn again (the overview with the frame of the measuring view).
void RedrawViews(TDataToolDlg &w);
// The cross-hair cursor on both views at a world point.
void DrawCursorViews(TDataToolDlg &w, float x, float y);
