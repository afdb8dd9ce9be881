// The controller's part-program recording and replay: every replayable
// operation notes its step through Record/AddPrgCode unless a replay runs,
// and the replay calls the same operations with the recorded arguments.
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "elements/Axis.h"
#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

constexpr int kStopBeep = 0x10;  // the stop-sign sound at the end of a replay
constexpr int kWaitBeep = 0x40;  // the information sound while waiting for a point

// One row of the replay: the command word, the items the action reads (the
// command word included), and the action.
struct TReplayRow {
  int command;
  int items;
  void (*run)(TMapImgDocVCL &doc, TPrgCode &step);
};

int Int(const TPrgCode &step, int i) { return step.GetValue(i); }
float Float(const TPrgCode &step, int i) { return step.GetFloat(i); }

void RunPoint(TMapImgDocVCL &doc, TPrgCode &step) {
  // A point without its pixel (a forced read) waits as in normal mode.
  if (!doc.IsDemo || step.GetCount() < 3) {
    doc.IWaitPoint();
    return;
  }
  const TDemoPoint p = DemoClick(Int(step, 1), Int(step, 2), doc.SpcDemoRnd, doc.DemoRandom);
  doc.IPoint(p.x, p.y);
}

void RunInputData(TMapImgDocVCL &doc, TPrgCode &step) {
  if (step.GetCount() >= 3) AxisCountKind = Int(step, 2) == 1 ? 1 : 0;
  doc.SetInputData(Int(step, 1));
  doc.SetLeastNo(step.LeastNo);
}

void RunLeastNo(TMapImgDocVCL &doc, TPrgCode &step) {
  // The kind is set again only when it differs: setting it cancels the points
  // queued so far, which the recording kept.
  if (step.GetCount() >= 3 && Int(step, 2) != doc.GetInputData()) doc.SetInputData(Int(step, 2));
  doc.SetLeastNo(Int(step, 1));
}

// A replayed index names an element of the document or none: a negative
// one (an element before the document's start) never falls back to the
// selected element, as a negative index given by the operator does.
void RunDeleteSelect(TMapImgDocVCL &doc, TPrgCode &step) {
  if (Int(step, 1) >= 0) doc.DeleteSelect(Int(step, 1));
}

void RunPastRead(TMapImgDocVCL &doc, TPrgCode &step) {
  const long long index = static_cast<long long>(Int(step, 1)) + doc.PrgStartIndex;
  if (index >= 0 && index <= 0x7fffffff) doc.PastRead(static_cast<int>(index), Int(step, 2));
}

constexpr int kViewSizeRefused = 9896;

// The view size a step recorded is used up to what the window can show: the
// screen's size, or the window's own when that is larger. Beyond it, or below
// one pixel, the step is refused with a message naming the program file.
bool RecordedSizeFits(TMapImgDocVCL &doc, int w, int h) {
  QSize most(0, 0);
  QWidget *view = doc.IMEAVcl;
  if (QScreen *screen = view ? view->screen() : QGuiApplication::primaryScreen()) most = screen->size();
  if (view) most = most.expandedTo(view->window()->size());
  if (w >= 1 && h >= 1 && w <= most.width() && h <= most.height()) return true;
  const std::string file = doc.PrgVcl ? doc.PrgVcl->GetFile()->FileName : std::string();
  ShowMessage(LoadMessage(kViewSizeRefused, {file, std::to_string(w), std::to_string(h),
                                             std::to_string(most.width()), std::to_string(most.height())}));
  return false;
}

void RunSetView(TMapImgDocVCL &doc, TPrgCode &step) {
  int x0 = Int(step, 1), y0 = Int(step, 2), x1 = Int(step, 3), y1 = Int(step, 4);
  const int w = Int(step, 5), h = step.GetCount() >= 7 ? Int(step, 6) : w;
  if (!RecordedSizeFits(doc, w, h)) return;
  doc.SetView(x0, y0, x1, y1, w, h);
}

void RunSetWorld(TMapImgDocVCL &doc, TPrgCode &step) {
  float x0 = Float(step, 1), y0 = Float(step, 2), x1 = Float(step, 3), y1 = Float(step, 4);
  const int w = Int(step, 5), h = step.GetCount() >= 7 ? Int(step, 6) : w;
  if (!RecordedSizeFits(doc, w, h)) return;
  doc.SetWorld(x0, y0, x1, y1, w, h);
  // The window as the view adjusted it goes back into the step.
  step.SetValue(1, TCode(x0));
  step.SetValue(2, TCode(y0));
  step.SetValue(3, TCode(x1));
  step.SetValue(4, TCode(y1));
}

const TReplayRow kReplay[] = {
    {pcPoint, 1, RunPoint},
    {pcForcePoint, 1, [](TMapImgDocVCL &d, TPrgCode &) { d.IWaitPoint(); }},
    {pcDeleteAll, 1, [](TMapImgDocVCL &d, TPrgCode &) { d.DeleteAll(); }},
    {pcCancel, 1, [](TMapImgDocVCL &d, TPrgCode &) { d.CancelInput(); }},
    {pcDeleteSelect, 2, RunDeleteSelect},
    {pcInputData, 2, RunInputData},
    {pcInputMethod, 2, [](TMapImgDocVCL &d, TPrgCode &s) { d.SetInputMethod(Int(s, 1)); }},
    {pcLeastNo, 2, RunLeastNo},
    {pcZoomAll, 1, [](TMapImgDocVCL &d, TPrgCode &) { d.ZoomAll(); }},
    {pcPastRead, 3, RunPastRead},
    {pcIPoint, 3, [](TMapImgDocVCL &d, TPrgCode &s) { d.IPoint(Int(s, 1), Int(s, 2)); }},
    {pcSetView, 6, RunSetView},
    {pcSetWorld, 6, RunSetWorld},
    // The mouse steps: the right button, no shift key, pixels.
    {pcMouseDown, 3, [](TMapImgDocVCL &d, TPrgCode &s) { d.MouseDown(Qt::RightButton, {}, Int(s, 1), Int(s, 2)); }},
    {pcMouseMove, 3, [](TMapImgDocVCL &d, TPrgCode &s) { d.MouseMove({}, Int(s, 1), Int(s, 2)); }},
    {pcMouseUp, 3,
     [](TMapImgDocVCL &d, TPrgCode &s) {
       d.MouseMove({}, Int(s, 1), Int(s, 2));
       d.MouseUp(Qt::RightButton, {}, Int(s, 1), Int(s, 2));
     }},
    // The image windows: world corners as floats.
    {pcRectangle, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.IRectangle(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    {pcCircle, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.ICircle(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    {pcRectangle1, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.IRectangle1(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    {pcCircle1, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.ICircle1(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    {pcBSpline, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.IBSpline(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    {pcLeastLine, 5, [](TMapImgDocVCL &d, TPrgCode &s) { d.ILeastLine(Float(s, 1), Float(s, 2), Float(s, 3), Float(s, 4)); }},
    // 0x20014, 0x20015 and unknown commands do nothing.
};

const TReplayRow *FindReplay(int command) {
  const auto row = std::find_if(std::begin(kReplay), std::end(kReplay),
                                [command](const TReplayRow &r) { return r.command == command; });
  return row == std::end(kReplay) ? nullptr : row;
}

}  // namespace

bool TMapImgDocVCL::IsReplaying() const { return PrgVcl && PrgVcl->GetIsRun(); }

void TMapImgDocVCL::Record(std::initializer_list<TCode> items, int leastNo) {
  StepCode.Clear();
  for (const TCode &c : items) StepCode.Add(c);
  if (leastNo >= 0) StepCode.LeastNo = static_cast<std::int16_t>(leastNo);
  AddPrgCode(StepCode);
}

bool TMapImgDocVCL::AddPrgCode(TPrgCode &step) {
  if (!IsRecording || !PrgVcl) return false;
  if (!PrgVcl->Add(step)) return false;
  if (PrgListBox) PrgListBox->AddLine(step);
  return true;
}

void TMapImgDocVCL::WaitForQtEvents(int ms) {
  // The timer bounds the wait; any event ends it sooner.
  QTimer bound;
  bound.setSingleShot(true);
  bound.start(std::max(1, ms));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TMapImgDocVCL::RunPrg(int repeat) {
  // One replay at a time: the play command chosen inside a replay does nothing.
  if (!PrgVcl || IsReplaying()) return true;
  PrgVcl->SetRunIndex(0);
  TSolidObjVcl *obj = GetObjVcl();
  PrgStartIndex = obj ? obj->GetItemNo() : 0;
  // The program can change while events are handled between the steps: its
  // length is read anew before every step and the step runs on a copy.
  for (int i = 0; PrgVcl && i < PrgVcl->GetItemNo(); ++i) {
    if (PrgListBox && i < PrgListBox->count()) {
      PrgListBox->setCurrentRow(i);
      PrgListBox->repaint();
    }
    ProcessMessages();
    if (IsUserBreak || !PrgVcl || !PrgVcl->GetIsRun() || i >= PrgVcl->GetItemNo()) break;
    const TPrgCode recorded(*PrgVcl->GetPrg()->At(PrgVcl->GetPrg()->GetBase() + i));
    TPrgCode step(recorded);
    RunPrgCode(step);
    // A step that adjusted its own items (the world window) keeps them, when
    // the program still holds it where it was.
    if (!(step == recorded) && PrgVcl && i < PrgVcl->GetItemNo()) {
      TPrgCode &stored = *PrgVcl->GetPrg()->At(PrgVcl->GetPrg()->GetBase() + i);
      if (stored == recorded) stored = step;
    }
  }
  if (repeat == 0) IsUserBreak = true;
  else if (IsDemo) SetDemoIndex(DemoIndex + 1);
  if (GetIsSoundEcho()) MessageBeep(kStopBeep);
  ProcessMessages();
  if (PrgVcl) PrgVcl->SetRunIndex(-1);
  return true;
}

bool TMapImgDocVCL::RunPrgCode(TPrgCode &step) {
  if (const TReplayRow *row = FindReplay(step.Command()))
    if (step.GetCount() >= row->items) row->run(*this, step);
  if (IsDemo) {
    // The pause after each step, with the window alive; stop ends it.
    const std::uint64_t end = TickMs() + static_cast<std::uint64_t>(std::max(0, DemoDelay));
    for (;;) {
      ProcessMessages();
      const std::uint64_t now = TickMs();
      if (IsUserBreak || now >= end) break;
      WaitForEvents(static_cast<int>(end - now));
    }
  }
  return true;
}

int TMapImgDocVCL::IWaitPoint() {
  SetInputMethod(imPoint);
  SetNewPointFlag(0);
  TWaitBeeps beeps(TickMs());
  while (!GetNewPointFlag() && !IsUserBreak) {
    if (beeps.Due() && GetIsSoundEcho()) MessageBeep(kWaitBeep);
    ProcessMessages();
    if (GetNewPointFlag() || IsUserBreak) break;
    WaitForEvents(beeps.MsToNext(TickMs()));
    beeps.Probe(TickMs());
  }
  CheckInput(0);
  return 1;
}
