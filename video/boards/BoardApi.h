// The calls and records of the four grabber-board libraries, laid out for
// 64-bit Linux. The boards' own records are 32-bit: here every integer field
// keeps its byte offset, addresses and contexts are pointer-sized and placed
// after the integers. The drivers and our simulated libraries share this
// header; an entry is looked up by its plain name ("_PicoloStart@4" is
// PicoloStart).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// --- MultiCam library "BL32.DLL" (Picolo EZ)

// Surface descriptor of MultiCamSurfaceCreate: the library puts the address
// of the surface memory into Address.
struct TMcSurfaceDesc {
  std::int32_t StructSize;  // sizeof (TMcSurfaceDesc)
  std::int32_t Kind;        // 1
  std::int32_t Reserved0;   // 0
  std::int32_t Reserved1;
  std::int32_t Size;        // bytes
  std::int32_t Pitch;       // bytes per row
  std::int32_t Reserved2;   // 0
  std::int32_t Reserved3;
  void *Address;
};
static_assert(offsetof(TMcSurfaceDesc, Size) == 16 && offsetof(TMcSurfaceDesc, Address) == 32);

// One board record of MultiCamSystemGetBoardInfo (276 bytes).
struct TMcBoardInfo {
  std::int32_t Head[8];
  std::int32_t InputCount;  // offset 32
  std::int32_t Reserved;
  struct {
    std::int32_t Connector;  // offset 40 + 8 i
    std::int32_t Kind;
  } Input[29];
  std::int32_t Tail;
};
static_assert(sizeof(TMcBoardInfo) == 276 && offsetof(TMcBoardInfo, InputCount) == 32 &&
              offsetof(TMcBoardInfo, Input) == 40);
constexpr int kMcMaxInputs = 29;

// What a signal handler is given.
struct TMcSignalInfo {
  std::int32_t Signal;    // offset 0
  std::int32_t Reserved0;
  std::int32_t Surface;   // offset 8: the surface filled
  std::int32_t Reserved1;
  std::int32_t Status;    // offset 16: bit 0x4000, no video signal
  std::int32_t Reserved2;
  void *Context;          // the context given at registration
};
static_assert(offsetof(TMcSignalInfo, Surface) == 8 && offsetof(TMcSignalInfo, Status) == 16);
constexpr std::int32_t kMcNoSignal = 0x4000;
constexpr int kMcSurfaceFilled = 3, kMcError = 5;

using TMcHandler = void (*)(void *context, TMcSignalInfo *info);

using TMcChannelAddSurface = int (*)(int channel, int surface);
using TMcChannelCreate = int (*)(int zero, const char *board, int connector);
using TMcChannelDelete = int (*)(int channel);
using TMcChannelGetParameterFloat = int (*)(int channel, int param, double *value);
using TMcChannelGetParameterInt = int (*)(int channel, int param, int *value);
using TMcChannelSave = int (*)(int channel);
using TMcChannelSetParameterFloat = int (*)(int channel, int param, double value);
using TMcChannelSetParameterInt = int (*)(int channel, int param, int value);
using TMcSignalMask = int (*)(int signal, int on);
using TMcSignalRegister = int (*)(int signal, TMcHandler handler, void *context);
using TMcSignalTrigger = int (*)(int signal);
using TMcSignalUnregister = int (*)(int signal);
using TMcSignalWait = int (*)(int signal);
using TMcSurfaceCreate = int (*)(TMcSurfaceDesc *desc);
using TMcSurfaceDelete = int (*)(int surface);
using TMcSystemAcquisitionStart = int (*)();
using TMcSystemAcquisitionStop = int (*)();
using TMcSystemGetBoardInfo = int (*)(TMcBoardInfo *info, int max, int *count);
using TMcSystemInitialize = int (*)();
using TMcSystemSetBoardName = int (*)(int board, const char *name);
using TMcSystemTerminate = int (*)();

// --- Picolo library "picolo32.DLL"

using TPicoloFrameHandler = void (*)(void *context);

using TPicoloStart = int (*)(int board);
using TPicoloStop = int (*)(int board);
using TPicoloSelectVideoInput = int (*)(int board, int channel, int standard);
using TPicoloSelectImageFormat = int (*)(int board, int format);
using TPicoloGetImageSize = int (*)(int board, int *width, int *height);
using TPicoloGetImageBufferSize = int (*)(int board, int *size);
// Lends memory of size bytes; *address gets where the pixels go inside it
// (aligned to align bytes). Returns the buffer identifier, negative when
// refused.
using TPicoloSetImageBuffer = int (*)(int board, void *memory, int size, int align,
                                      void **address);
using TPicoloReleaseImageBuffer = int (*)(int board, int buffer);
using TPicoloAcquire = int (*)(int board, int mode, int count);
using TPicoloWaitAcquisitionEnd = int (*)(int board);
using TPicoloRegisterAcquisitionCallback = int (*)(int board, TPicoloFrameHandler handler,
                                                   void *context);
using TPicoloUnregisterAcquisitionCallback = int (*)(int board);
constexpr int kPicoloAlreadyStarted = -2, kPicoloNoBoard = -3;

// --- IV-4XX library "IV4DLL95.DLL" / "IV4DLLNT.DLL"
// Sizes and screen coordinates are 16-bit. A pixel read back is 4 bytes:
// Y, U, V (offset by 128) and 0.

using TIV4Open = int (*)(int config);
using TIV4Init = int (*)(void *config);
using TIV4Close = int (*)();
using TIV4SetTVStandard = int (*)(int standard);
using TIV4SetChannel = int (*)(std::uint8_t channel);
using TIV4StartGrab = int (*)(int mode);
using TIV4StopGrab = int (*)();
using TIV4SetOverlayMode = int (*)(std::uint32_t mode);
using TIV4SetVideoFrame = int (*)(int a, int b, int c, int d);
using TIV4SetImageFrameOnVideoFrame = int (*)(std::int16_t x, std::int16_t y, std::int16_t w,
                                              std::int16_t h);
using TIV4SetImageWndOnScreen = int (*)(std::int16_t x, std::int16_t y);
using TIV4SetGrabWindow = int (*)(int flags, std::int16_t x, std::int16_t y, std::int16_t w,
                                  std::int16_t h);
using TIV4SetRGBColorKey = int (*)(std::uint8_t r, std::uint8_t g, std::uint8_t b);
using TIV4RdPixelRect = int (*)(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                                void *buffer, int mode);
using TIV4Yuv2Rgb = int (*)(const void *yuv, void *rgb, long count, int bits, int mode);
using TIV4BMPSave = int (*)(const char *file, std::int16_t x, std::int16_t y, std::int16_t w,
                            std::int16_t h, int mode);
constexpr std::uint32_t kIV4OverlayKey = 0x5000000, kIV4OverlayOff = 0x1000000;

// --- TEK library "tekdci32.DLL"
// The grab buffer is the output window's size, 3 bytes per pixel (blue,
// green, red), rows top to bottom.

using TTekDetectHW = int (*)();
using TTekInit = int (*)();
using TTekDeInit = int (*)(int board);
using TTekGetVideoColor = int (*)(int board, int component, int *value, int *upper, int *lower);
using TTekSetVideoColor = int (*)(int board, int component, int value);
using TTekSetActiveSource = int (*)(int board, int source);
using TTekSetOutputWindow = int (*)(int board, void *window, int *x, int *y, int *width,
                                    int *height);
using TTekFreeze = int (*)(int board);
using TTekUnFreeze = int (*)(int board);
using TTekFreezeAndGrabFrame = int (*)(int board, int mode);
using TTekSetPreviewMode = int (*)(int board, int mode);
using TTekSetCaptureImgType = int (*)(int board, int type);
using TTekStartGrabWithoutStopping = int (*)(int board);
using TTekGetGrabBufPointer = std::uint8_t *(*)(int board);
using TTekStopGrab = int (*)(int board);
using TTekGrabFrameToFile = int (*)(int board, const char *file);
using TTekSetUserMask = int (*)(int board, const void *mask, int width, int height, int stride);

}  // extern "C"
