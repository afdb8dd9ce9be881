/*
 * Points both hooks at functions that just answer 0, so callers need no null test.
 */
#include "elements/InputHooks.h"

int NoTextInput(const std::string &, const std::string &, char *, int) { return 0; }

int NoToleranceInput(float *, float *, float *) { return 0; }

TTextInputHook TextInputHook = NoTextInput;
TToleranceInputHook ToleranceInputHook = NoToleranceInput;
