/*
 * Lends a block of the card's own memory to the Picolo library, which acquires frames into it and
 * calls PicoloFrameHandler to have them painted. Open starts the board and goes through
 * SetColorFormat to SetImageBuffer, which sizes, lends and describes the block and then registers
 * the handler. A new colour format or video standard stops the acquisition and repeats that path
 * with a new block. FreeImageBuffer takes it all down in the opposite direction, so that neither
 * the library nor a paint still uses the memory when it is freed. The library binding is a single
 * shared object that stays loaded between cards.
 */
#include "video/boards/PicoloCard.h"

#include <new>

#include "platform/host.h"
#include "video/boards/BoardBinding.h"
#include "video/Videoproc.h"

namespace {
const char kDll[] = "picolo32.DLL";

// Load takes these by position, slots[0] to slots[11], so the order here and in the TakeEntry
// calls must agree. The number after @ is the size of the arguments in bytes, part of the 32-bit
// stdcall name.
const char *const kCalled[] = {
    "_PicoloStart@4",          "_PicoloStop@4",
    "_PicoloSelectVideoInput@12", "_PicoloSelectImageFormat@8",
    "_PicoloGetImageSize@12",  "_PicoloGetImageBufferSize@8",
    "_PicoloSetImageBuffer@20", "_PicoloReleaseImageBuffer@8",
    "_PicoloAcquire@12",       "_PicoloWaitAcquisitionEnd@4",
    "_PicoloRegisterAcquisitionCallback@12", "_PicoloUnregisterAcquisitionCallback@4"};
constexpr int kCalledCount = static_cast<int>(sizeof kCalled / sizeof kCalled[0]);

// The rest of the binding list.
const char *const kOthers[] = {
    "_PicoloGetVersion@16", "_PicoloGetVideoInput@12", "_PicoloGetImageFormat@8",
    "_PicoloSetBufferList@12", "_PicoloSelectBuffer@8", "_PicoloGetCurrentBuffer@8",
    "_PicoloRegisterEventCallback@16", "_PicoloUnregisterEventCallback@8", "_PicoloWaitEvent@8",
    "_PicoloSetWaitTimeout@8", "_PicoloEnableIO@8", "_PicoloWriteIO@8", "_PicoloReadIO@8",
    "_PicoloWriteGain@8", "_PicoloReadGain@8", "_PicoloWriteOffset@8", "_PicoloReadOffset@8",
    "_PicoloWriteUGain@8", "_PicoloReadUGain@8", "_PicoloWriteVGain@8", "_PicoloReadVGain@8",
    "_PicoloWriteHue@8", "_PicoloReadHue@8", "_PicoloCheckStatus@8",
    "_PicoloCheckAcquisitionStatus@4", "_PicoloSetGammaCorrection@8",
    "_PicoloGetGammaCorrection@8", "_PicoloGetCropping@8", "_PicoloSetCropping@8",
    "_PicoloSourceSwitch@12", "_PicoloTriggerEvent@8", "_PicoloSetFilter@8", "_PicoloGetFilter@8",
    "_PicoloGetControlValue@12", "_PicoloGetControlFloat@12", "_PicoloSetControlValue@12",
    "_PicoloSetControlFloat@12", "_PicoloSetJpegQuality@8", "_PicoloSaveImage@24",
    "_PicoloImageToMemory@32", "_PicoloImageFromMemory@32"};

}  // namespace

TPicoloModule &TPicoloModule::Instance() {
  static TPicoloModule module;
  return module;
}

// Later calls return 1 without binding again, so each Open can call it.
int TPicoloModule::Load() {
  if (lib_.Loaded()) return 1;
  void *slots[kCalledCount];
  if (!BindBoardLibrary(lib_, kDll, kCalled, slots, kCalledCount, "LoadLibrary failed", "Error"))
    return 0;
  TakeEntry(Start, slots[0]);
  TakeEntry(Stop, slots[1]);
  TakeEntry(SelectVideoInput, slots[2]);
  TakeEntry(SelectImageFormat, slots[3]);
  TakeEntry(GetImageSize, slots[4]);
  TakeEntry(GetImageBufferSize, slots[5]);
  TakeEntry(SetImageBuffer, slots[6]);
  TakeEntry(ReleaseImageBuffer, slots[7]);
  TakeEntry(Acquire, slots[8]);
  TakeEntry(WaitAcquisitionEnd, slots[9]);
  TakeEntry(RegisterAcquisitionCallback, slots[10]);
  TakeEntry(UnregisterAcquisitionCallback, slots[11]);
  others_.clear();
  const std::vector<void *> others = ResolveOthers(lib_, kOthers);
  for (std::size_t i = 0; i < others.size(); ++i)
    others_.emplace_back(BoardEntryName(kOthers[i]), others[i]);
  return 1;
}

void TPicoloModule::Unload() {
  lib_.Unload();
  others_.clear();
}

// Finds only names from kOthers, in the form BoardEntryName gives them; null for any other name.
void *TPicoloModule::Entry(const std::string &name) const {
  for (const auto &e : others_)
    if (e.first == name) return e.second;
  return nullptr;
}

// --- the driver

TPicoloCard::TPicoloCard(TVideoWindow *window) : TLentBufferVideo(window, "", bdPicolo) {
  // Scan returns early when Live is set, so it has to start false for the first acquisition to
  // begin.
  Live = false;
  updateAfterPaint_ = true;
}

// Unregisters the handler, which holds a pointer to this object, before the members go.
TPicoloCard::~TPicoloCard() { Close(); }

int TPicoloCard::Open() {
  if (Opened) return 1;
  TPicoloModule &m = TPicoloModule::Instance();
  if (!m.Load()) return 0;
  const int board = m.Start(0);
  if (board == kPicoloAlreadyStarted) {
    MessageBox("Picolo is already started", "Hardware Error", mbOK, miStop);
    return 0;
  }
  if (board == kPicoloNoBoard) {
    MessageBox("Picolo board not found", "Hardware Error", mbOK, miStop);
    return 0;
  }
  if (board < 0) {
    // Any other refusal is no board handle either.
    MessageBox("Picolo board not found", "Hardware Error", mbOK, miStop);
    return 0;
  }
  Board = board;
  // Set before SetColorFormat, which passes the format to the board and makes the buffer only on
  // an open card.
  Opened = 1;
  SetColorFormat(ColorFormat);
  return 1;
}

void TPicoloCard::SetColorFormat(tagColorFormat format) {
  TVideo::SetColorFormat(format);
  if (!Opened) return;
  // The format changes only while the board is not acquiring into the buffer.
  GrabOne();
  TPicoloModule::Instance().SelectImageFormat(
      Board, format == cfGray ? 7 : format == cfRGB24 ? 2 : 1);
  SelectInput();
  SetImageBuffer();
}

void TPicoloCard::SetInputSource(tagInputSource source) {
  TVideo::SetInputSource(source);
  if (!Opened) return;
  // Another standard has frames of another size: a new buffer, as for a
  // change of colour format.
  GrabOne();
  SelectInput();
  SetImageBuffer();
}

// Channel and standard go to the board in one call, so a change of either sends both.
void TPicoloCard::SelectInput() {
  TPicoloModule::Instance().SelectVideoInput(Board, Channel, InputSource == isPAL ? 1 : 2);
}

int TPicoloCard::SetChannel(int channel) {
  TVideo::SetChannel(channel);
  if (Opened) SelectInput();
  return Channel;
}

void TPicoloCard::SetImageBuffer() {
  TPicoloModule &m = TPicoloModule::Instance();
  // The old buffer goes first, so after any failure below no block is lent.
  FreeImageBuffer();
  int w = 0, h = 0;
  m.GetImageSize(Board, &w, &h);
  m.ImageWidth = w;
  m.ImageHeight = h;
  int size = 0;
  m.GetImageBufferSize(Board, &size);
  // The buffer must hold a whole frame of the size reported.
  const long long need = static_cast<long long>(w) * h * BytePerPixel;
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || size < need || size > need + (1 << 20)) {
    MessageBox("Wrong frame size " + std::to_string(w) + " x " + std::to_string(h) + " (" +
                   std::to_string(size) + " bytes)",
               "Software Error", mbOK, miStop);
    return;
  }
  try {
    block_.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc &) {
    MessageBox("Cannot set image buffer", "Software Error", mbOK, miStop);
    return;
  }
  void *address = nullptr;
  BufferId = m.SetImageBuffer(Board, block_.data(), size, 32, &address);
  auto *at = static_cast<std::uint8_t *>(address);
  // The library may place the picture further into the block, but a whole frame must still fit
  // between that address and the end of the block. A buffer it did accept is handed back before
  // the block is cleared.
  if (BufferId <= 0 || !at || at < block_.data() || at + need > block_.data() + block_.size()) {
    if (BufferId > 0) m.ReleaseImageBuffer(Board, BufferId);
    BufferId = 0;
    block_.clear();
    MessageBox("Cannot set image buffer", "Software Error", mbOK, miStop);
    return;
  }
  BufferAddress = at;
  if (!MakeDescription(w, h)) return;
  TakeContexts();
  {
    std::lock_guard<std::mutex> lk(paintLock_);
    // The readable length counts from the picture's address, so it is shorter than the block when
    // the library moved the start.
    SetPictureLocked(BufferAddress, static_cast<std::size_t>(block_.data() + block_.size() - at));
  }
  // Registered last, because the handler may run from then on and needs the description, the
  // contexts and the picture in place.
  m.RegisterAcquisitionCallback(Board, PicoloFrameHandler, this);
  handlerRegistered_ = true;
  RefreshItself = true;
  if (Preview) Scan();
}

void TPicoloCard::FreeImageBuffer() {
  TPicoloModule &m = TPicoloModule::Instance();
  // Works only while Opened is set, so Close calls this method before it clears the flag.
  GrabOne();
  if (BufferId > 0) {
    // Waits for a handler that is running; none runs after it.
    m.UnregisterAcquisitionCallback(Board);
    handlerRegistered_ = false;
    m.ReleaseImageBuffer(Board, BufferId);
    BufferId = 0;
  }
  // The picture is dropped under the paint rules before the block it points into is freed.
  DropContexts();
  BufferAddress = nullptr;
  block_.clear();
  // clear alone keeps the capacity; this asks for the memory to be given back.
  block_.shrink_to_fit();
}

int TPicoloCard::Close() {
  if (!Opened) return 0;
  FreeImageBuffer();
  Opened = 0;
  TPicoloModule::Instance().Stop(Board);
  return 1;
}

int TPicoloCard::Scan() {
  if (!Opened) return 0;
  if (Live) return 1;
  // Counts as success, but Live stays false, so a later call with a buffer still starts the board.
  if (BufferId <= 0) return 1;  // nothing lent to acquire into
  TPicoloModule::Instance().Acquire(Board, 2, 1);
  Live = true;
  return 1;
}

int TPicoloCard::GrabOne() {
  if (!Opened) return 0;
  if (!Live) return 1;
  TPicoloModule &m = TPicoloModule::Instance();
  m.Acquire(Board, 4, 1);
  // The wait keeps the callers from changing the format or freeing the block while a frame is
  // still coming in.
  m.WaitAcquisitionEnd(Board);
  Live = false;
  return 1;
}

// context is the card given at registration. A frame that arrives while Videoproc is busy is
// skipped, so the library's thread does not wait for it.
void TPicoloCard::PicoloFrameHandler(void *context) {
  if (VideoprocIsBusy()) return;  // the frame is not painted
  if (!context) return;
  static_cast<TPicoloCard *>(context)->Paint();
}
