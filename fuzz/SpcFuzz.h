// What the SPC targets share: every text a data set holds, and the bytes
// that a data set or a program writes.
#pragma once

#include <string>

#include "spc/SpcFile.h"

// True when every text of the data set is UTF-8.
bool SpcTextsAreUtf8(const TSpcObj &o);
// A program holding two codes, values and count rows, cycle length 3.
TSpcPrg SpcSampleProgram();
// The .spr bytes of a program.
std::string SprBytes(const TSpcPrg &p);
