// libjpeg error handling for the JPEG readers and writers of this folder: an
// error keeps its message and jumps back to the caller's setjmp, so a bad
// stream never ends the process. Include only where libjpeg is linked.
#pragma once

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Sets up e for a codec (cinfo.err = &e.mgr). Strict: warnings that mean lost
// picture data (early end of the stream, a marker or resync in the data) are
// errors too and the others are ignored; not strict: every warning is ignored.
void InitJpegError(TJpegError &e, bool strict = true);
