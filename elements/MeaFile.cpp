/*
 * Opens and saves the document file, and writes and reads the code records. Open loads the whole
 * file into memory, tells its form from the leading bytes, then reads header and elements into
 * temporaries which replace the document's own only when everything has succeeded. Save hands
 * SaveWhole a callback that writes the elements. Open and Save report failures through Fail, which
 * keeps the text in LastError; the code functions just return 0.
 */
#include "elements/MeaFile.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "elements/CurveMethods.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/strtable.h"

namespace {

enum tagDocStr {
  sidDocCaption = 9730,
  sidCannotRead = 9731,
  sidNotMeaFile = 9732,
  sidHeaderCut = 9733,
  sidElementCut = 9734,
  sidUnknownType = 9735,
  sidCannotCreate = 9736,
  sidCannotWrite = 9737,
  sidTooMany = 9738,
  sidNoName = 9739,
};

constexpr std::size_t kNewHeaderEnd = TMyFile::kSignatureSize + TMyFile::kHeaderBlockSize;
constexpr std::size_t kGroupHeaderSize = 6;  // uint16 512, int16 unit, int16 flag

// Low byte first, so 00 02 reads as 512. The caller must have checked that at + 1 is inside the
// string; the unsigned casts stop bytes from 0x80 up turning negative.
std::uint16_t U16At(const std::string &bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::string Message(int id, const std::vector<std::string> &args) { return LoadMessage(id, args); }

std::string Message(int id, const std::string &file) { return Message(id, std::vector<std::string>{file}); }

}  // namespace

std::string MeaFileName(const std::string &name) { return ChangeFileExt(name, ".mea"); }

TMeaFile::TMeaFile(const char *name) : TMyFile(name) {}

TMeaFile::~TMeaFile() = default;

// Returns 0 in every case, so callers can report and leave in one statement.
int TMeaFile::Fail(const std::string &text) {
  LastError = text;
  if (ShowErrors) ShowErrorBox(text, LoadStr(sidDocCaption));
  return 0;
}

int TMeaFile::Open(const char *name) {
  if (!name || !*name) return Fail(LoadStr(sidNoName));
  const std::string file = MeaFileName(name);
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) return Fail(Message(sidCannotRead, file));
  TBusyCursor busy;

  // The two forms: the signature and the header block, then the body at 344;
  // or, without signature, eight header fields and the body at 240. Either
  // body starts with the group header.
  std::size_t bodyAt;
  // The form without signature has no mark of its own, so the type word of the group at its body
  // offset identifies it.
  if (SignatureText(bytes) == kFileSignature) {
    if (bytes.size() < kNewHeaderEnd) return Fail(Message(sidHeaderCut, file));
    bodyAt = kNewHeaderEnd;
  } else if (bytes.size() >= kOldHeaderSize + 2 && U16At(bytes, kOldHeaderSize) == stSolidObj) {
    bodyAt = kOldHeaderSize;
  } else {
    return Fail(Message(sidNotMeaFile, file));
  }
  // Has to come before the U16At below, which does not check the length itself.
  if (bytes.size() < bodyAt + kGroupHeaderSize) return Fail(Message(sidHeaderCut, file));
  if (U16At(bytes, bodyAt) != stSolidObj) return Fail(Message(sidNotMeaFile, file));

  std::istringstream in(bytes, std::ios::binary);
  // Read into a copy, so a cut header or a bad element leaves this document's header as it was.
  TMyFile header = HeaderCopy();
  if (!header.ReadHeader(in)) return Fail(Message(sidHeaderCut, file));

  // Read into a group of its own, in the document's frame; the document
  // takes the elements only when all of them were read.
  TSolidObj fresh;
  fresh.Transform(SolidObj.GetMatrix());
  // Goes on in the same stream from where ReadHeader stopped.
  TBinReader reader(in);
  // Reading a curve makes its method current; a file that is not taken
  // leaves the setting as it was.
  const int curveMethod = GetCurveMethod(), curveParam = GetCurveParam();
  if (!fresh.Load(reader)) {
    SetCurveMethod(curveMethod);
    SetCurveParam(curveParam);
    // The messages count elements from 1.
    const int index = fresh.LastLoadIndex + 1;
    switch (fresh.LastLoadError) {
      case TSolidObj::leUnknownType:
        return Fail(Message(sidUnknownType, {file, std::to_string(index),
                                             std::to_string(fresh.LastLoadType)}));
      case TSolidObj::leNoRoom: return Fail(Message(sidTooMany, file));
      default: return Fail(Message(sidElementCut, {file, std::to_string(index)}));
    }
  }
  // Past this point nothing can fail, so elements and header change together; fresh goes out of
  // scope at the return.
  SolidObj.SwapElements(fresh);
  TakeHeader(header, file);
  LastError.clear();
  return 1;
}

std::string TMeaFile::SaveBytes() {
  return SaveBytesWith([this](TBinWriter &w) {
    SolidObj.Save(w);
    return true;
  });
}

int TMeaFile::Save(const char *name) {
  // Null means the current FileName, while an empty name is refused below.
  const std::string given = name ? std::string(name) : FileName;
  if (given.empty()) return Fail(LoadStr(sidNoName));
  const std::string file = MeaFileName(given);
  switch (SaveWhole(file, [this](TBinWriter &w) { return SolidObj.Save(w) == 1; })) {
    case srDone: break;
    case srCannotCreate: return Fail(Message(sidCannotCreate, file));
    case srCannotWrite: return Fail(Message(sidCannotWrite, file));
  }
  // Set only after a completed save, so a failed save under a new name keeps the old one.
  FileName = file;
  LastError.clear();
  return 1;
}

// ---------------------------------------------------------------------------

int WriteCode(const TCode &code, TBinWriter &out) {
  // Four bytes a code, the size ReadPrgCode reckons with.
  out.I32(code.GetCode());
  return out.ok() ? 1 : 0;
}

int ReadCode(TCode &code, TBinReader &in) {
  const std::int32_t v = in.I32();
  if (!in.ok()) return 0;
  // Assigned only after a good read, so a short stream leaves the code alone.
  code = TCode(static_cast<int>(v));
  return 1;
}

int WritePrgCode(const std::int16_t header[4], const TCode *items, int n, TBinWriter &out) {
  if (n < 0) n = 0;
  for (int k = 0; k < 4; ++k) out.I16(header[k]);
  // The count is a signed 16-bit word, so n may be at most 32767. Three codes make 8 + 2 + 12 = 22
  // bytes.
  out.I16(static_cast<std::int16_t>(n));
  for (int k = 0; k < n; ++k) WriteCode(items[k], out);
  return out.ok() ? 1 : 0;
}

int ReadPrgCode(std::int16_t header[4], TCodes &items, TBinReader &in) {
  std::int16_t words[4];
  for (int k = 0; k < 4; ++k) words[k] = in.I16();
  const int n = in.I16();
  if (!in.ok() || n < 0) return 0;
  const std::uint64_t left = in.Remaining();
  // Tests the claimed count against the bytes left before any memory is reserved: 30000 codes need
  // 120000 bytes.
  if (left < static_cast<std::uint64_t>(n) * 4) return 0;
  std::vector<TCode> read;
  read.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    TCode c;
    if (!ReadCode(c, in)) return 0;
    read.push_back(c);
  }
  // Header and items are replaced together, once every code has been read.
  for (int k = 0; k < 4; ++k) header[k] = words[k];
  items.Clear();
  for (const TCode &c : read) items.Add(c);
  return 1;
}
