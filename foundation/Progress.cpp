/*
 * Routes the progress calls of long operations through the callbacks in the shared ProgressHook
 * and turns Escape into a cancel. ProgressBegin clears the cancel flag, ProgressStep sets it once
 * the user confirms, and ProgressEnd clears it again. There is one flag, so nested operations
 * share it.
 */
#include "foundation/Progress.h"

#include "platform/host.h"

int ProgressBeginDefault(const char *, int, int) { return 1; }
bool ProgressStepDefault(int, int) { return true; }
int ProgressEndDefault() { return 1; }

TProgressHook ProgressHook = {1, 0, 1, 0, nullptr, ProgressBeginDefault, ProgressStepDefault,
                              ProgressEndDefault};

bool ProgressEnable(bool flag) {
  const bool old = ProgressHook.enabled != 0;
  ProgressHook.enabled = flag ? 1 : 0;
  return old;
}

int ProgressBegin(const char *name, int total, int extra) {
  if (!ProgressHook.enabled) return 0;
  ProgressHook.cancelled = 0;
  return ProgressHook.begin ? ProgressHook.begin(name, total, extra) : 1;
}

bool ProgressStep(int i, int n) {
  if (!ProgressHook.enabled) return true;
  if (ProgressHook.cancelled) return false;
  // A false from the callback is passed on but does not set the cancel flag, so the next step
  // calls it again.
  const bool r = ProgressHook.step ? ProgressHook.step(i, n) : true;
  // Without message processing only an Escape press is looked for: the
  // program's timers and handlers do not run inside the operation.
  if (ProgressHook.checkEsc &&
      (ProgressHook.processMessages ? TakeEscapePress() : PeekEscapePress())) {
    if (MessageBox("ESC press ! Cancel ??", "Cancel", mbYesNo, miQuestion) == mrYes) {
      ProgressHook.cancelled = 1;
      return false;
    }
    return r;
  }
  if (ProgressHook.processMessages) ProcessMessages();
  return r;
}

int ProgressEnd() {
  // Cleared before the enabled test, so a cancel does not linger when the hook was disabled
  // meanwhile.
  ProgressHook.cancelled = 0;
  if (!ProgressHook.enabled) return 0;
  return ProgressHook.end ? ProgressHook.end() : 1;
}
