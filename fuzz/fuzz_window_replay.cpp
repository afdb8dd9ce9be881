// The main window replaying a part program in demo mode over the shipped
// sample plate: the input is the .aut file. A refused file leaves the program
// as it was; one that is read writes back the same; the replay adds no step,
// keeps the views finite and no larger than the screen or the window, and
// every text the window holds is UTF-8. Points the program waits for are
// clicked at the view's middle.
#include <cstdio>
#include <string>

#include "fuzz/WindowFuzz.h"
#include "machine/PointsBuf.h"
#include "workspace/AutFile.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgVcl.h"

namespace {

// At most this many steps of a program are replayed: every one may render
// the views.
constexpr int kMaxSteps = 64;

TDataToolDlg &ReplayWindow() {
  static TDataToolDlg *w = [] {
    TDataToolDlg &window = FuzzWindow();
    window.LoadTableFile(ORBISK_SAMPLES_DIR "/plate.scn");
    window.Doc->RestoreImage();
    TMapImgDocVCL *doc = window.Doc;
    doc->WaitForEvents = [doc](int) {
      doc->IPoint(doc->IMEAVcl->width() / 2, doc->IMEAVcl->height() / 2);
      SetNewPointFlag(1);
    };
    return &window;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TDataToolDlg &w = ReplayWindow();
  TMapImgDocVCL &doc = *w.Doc;
  const std::string file = FuzzFile(data, size, ".aut");
  w.PrgVcl->Flush();
  if (!w.PrgVcl->Open(file.c_str())) {
    FUZZ_CHECK(w.PrgVcl->GetItemNo() == 0);
    return 0;
  }
  {
    const std::string bytes = w.PrgVcl->GetFile()->SaveBytes();
    const std::string again = FuzzFile(bytes, ".again.aut");
    TAutFile back;
    FUZZ_CHECK(back.Open(again.c_str()) == 1);
    FUZZ_CHECK(back.SaveBytes() == bytes);
    std::remove(again.c_str());
  }
  while (w.PrgVcl->GetItemNo() > kMaxSteps) w.PrgVcl->Detach(w.PrgVcl->GetItemNo() - 1);
  w.ListBox1->RefreshList();
  const int steps = w.PrgVcl->GetItemNo();

  doc.IsRecording = true;  // a replay records nothing even so
  doc.IsDemo = true;
  doc.DemoDelay = 0;
  doc.IsUserBreak = false;
  doc.RunPrg(0);
  doc.IsRecording = false;
  FUZZ_CHECK(w.PrgVcl->GetItemNo() == steps);
  FuzzPump();
  CheckWindowTexts(w);
  CheckViews(w);

  // The next program starts on an empty document and the whole plate.
  doc.DeleteAll();
  doc.CancelInput();
  doc.SetInputMethod(imPoint);
  doc.SetInputData(1);
  doc.RestoreImage();
  return 0;
}
