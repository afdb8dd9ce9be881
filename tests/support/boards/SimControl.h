// The control entries every simulated board library exports besides the
// board's own calls. Tests reach them through TBoardSim (BoardSim.h).
#pragma once

extern "C" {
// Back to the defaults: results, sizes, log and faults cleared, free-running
// frames.
using TSimReset = void (*)();
// Sets a value the library answers with (see each library for its keys).
using TSimSet = void (*)(const char *key, long value);
using TSimGet = long (*)(const char *key);
// The call log ("Name(a,b,...)" lines) and the driver faults seen, each into
// buf (cut to size); return the full length.
using TSimText = int (*)(char *buf, int size);
// Delivers frames frames on the library's thread and waits for them (at most
// timeoutMs); returns the number delivered. Stops free running.
using TSimDeliver = int (*)(int frames, int timeoutMs);
// Frames from a 24-bit bitmap file instead of the test pattern ("" back to the
// pattern); 0 when the file cannot be read.
using TSimSetPicture = int (*)(const char *file);
}
