// The places where a dialog edits a value for the element code: a text input
// (caption, prompt, the text to edit and its room) and a tolerance input
// (nominal, upper deviation, lower deviation). Each answers 1 when the user
// confirmed and the values were changed, 0 when cancelled. The program sets
// them to its dialogs; until then both answer 0 at once and change nothing.
#pragma once

#include <string>

using TTextInputHook = int (*)(const std::string &caption, const std::string &prompt,
                               char *buffer, int length);
using TToleranceInputHook = int (*)(float *nominal, float *upper, float *lower);

extern TTextInputHook TextInputHook;
extern TToleranceInputHook ToleranceInputHook;

// The hooks in force at start (both answer 0).
int NoTextInput(const std::string &caption, const std::string &prompt, char *buffer, int length);
int NoToleranceInput(float *nominal, float *upper, float *lower);
