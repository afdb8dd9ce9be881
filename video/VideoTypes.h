// Enumerations shared by the grabber drivers, the live video panel and the
// overlay (stored as one byte where a driver or the panel keeps them).
#pragma once

#include <cstdint>

enum tagCardKind : std::uint8_t { ckVFW, ckTEKCARD, ckIV400, ckPICOLO, ckPICOLOEZ };
enum tagInputSource : std::uint8_t { isRS170, isNTSC, isPAL };
enum tagColorFormat : std::uint8_t { cfGray, cfRGB24, cfRGB32 };
enum tagOverlayPattern : std::uint8_t {
  opNO, opTEN, opTENDOT, opTENMIX, opRECTANGLE, opCIRCLE, opCROSS
};
enum tagFocusKind : std::uint8_t { fkNone, fkVariant, fkSobel, fkMax };
