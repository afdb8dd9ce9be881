// The progress and cancel hook of long operations. Each step may look for an
// Escape key press and then asks "ESC press ! Cancel ??"; a confirmed cancel
// makes the steps of that operation answer false until it ends.
#pragma once

struct TProgressHook {
  unsigned char enabled = 1;
  unsigned char cancelled = 0;
  unsigned char checkEsc = 1;
  unsigned char processMessages = 0;
  // The window whose input is looked at; none means every window.
  void *window = nullptr;
  int (*begin)(const char *name, int total, int extra);
  bool (*step)(int i, int n);
  int (*end)();
};

int ProgressBeginDefault(const char *name, int total, int extra);
bool ProgressStepDefault(int i, int n);
int ProgressEndDefault();

extern TProgressHook ProgressHook;

// Sets the enabled flag and returns the previous one.
bool ProgressEnable(bool flag);
// 0 when not enabled, else the begin callback's answer. A new operation starts
// uncancelled.
int ProgressBegin(const char *name, int total, int extra);
// false once the operation was cancelled; true while the hook is disabled.
bool ProgressStep(int i, int n);
// 0 when not enabled, else the end callback's answer; ends a cancel.
int ProgressEnd();
