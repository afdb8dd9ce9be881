/*
 * Reads and writes part programs as binary files: a header, a step count and the step records.
 * Open takes the whole file into memory and parses it into temporaries, so that a damaged file is
 * refused before the program or the header is touched. Saving sends the same records through
 * WriteProgram. Open and Save return 1 on success, or 0 with the reason in LastError.
 */
#include "workspace/AutFile.h"

#include <cstring>
#include <limits>
#include <sstream>

#include "elements/MeaFile.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/strtable.h"

namespace {

enum tagAutStr {
  sidCannotRead = 9820,
  sidNotAutFile = 9821,
  sidHeaderCut = 9822,
  sidStepCut = 9823,
  sidCannotWrite = 9824,
  sidNoName = 9825,
  sidTooMany = 9826,
};

constexpr std::size_t kRecordHead = 10;  // four header words and n

// Why ReadSteps stopped.
enum tagStepsError { seNone, seCount, seRecord, seNoRoom };

// N and the step records into steps (emptied first); the index of a damaged
// record in failedAt.
tagStepsError ReadSteps(TPrgCodes &steps, TBinReader &in, int &failedAt) {
  failedAt = 0;
  const std::int32_t n = in.I32();
  // The stream is tested as well, because a count cut off by the end of the file is no count at
  // all.
  if (!in.ok() || n < 0) return seCount;
  // Every record takes at least its 10 head bytes: N beyond that is damage.
  if (static_cast<std::uint64_t>(n) > in.Remaining() / kRecordHead) return seCount;
  steps.Clear();
  if (n > 0) {
    steps.ReInitArr(n, 0, steps.GetStep(), 0);
    if (!steps.GetData()) return seNoRoom;
  }
  TPrgCode step;
  for (int i = 0; i < n; ++i) {
    if (!ReadPrgCode(step, in)) {
      // Counted from 1 for the message, so 0 means that no record failed.
      failedAt = i + 1;
      return seRecord;
    }
    if (!steps.Add(step)) return seNoRoom;
  }
  return seNone;
}

}  // namespace

std::string AutFileName(const std::string &name) { return ChangeFileExt(name, ".aut"); }

int WritePrgCode(const TPrgCode &step, TBinWriter &out) {
  const int n = step.GetCount();
  // A step with more than 32767 items is refused before anything of it is written, as the count
  // must fit 16 bits.
  if (n > std::numeric_limits<std::int16_t>::max()) return 0;
  const std::int16_t header[4] = {step.Word0, step.LeastNo, step.Word2, step.Word3};
  return WritePrgCode(header, step.GetItems(), n, out);
}

int ReadPrgCode(TPrgCode &step, TBinReader &in) {
  std::int16_t header[4];
  TCodes items(2, 0, 2, 0);
  // Header and items are read into locals, so a damaged record leaves the caller's step unchanged.
  if (!ReadPrgCode(header, items, in)) return 0;
  step.Clear();
  for (int i = 0; i < items.GetCount(); ++i) step.Add(*items.At(i));
  step.Word0 = header[0];
  step.LeastNo = header[1];
  step.Word2 = header[2];
  step.Word3 = header[3];
  return 1;
}

int WriteProgram(const TProgram &program, TBinWriter &out) {
  out.I32(program.GetCount());
  for (int i = 0; i < program.GetCount(); ++i)
    if (!WritePrgCode(*program.At(program.GetBase() + i), out)) return 0;
  return out.ok() ? 1 : 0;
}

int ReadProgram(TProgram &program, TBinReader &in) {
  TPrgCodes steps;
  int failedAt = 0;
  if (ReadSteps(steps, in, failedAt) != seNone) return 0;
  // The program is touched only after all steps have been read.
  return program.AppendAll(steps) ? 1 : 0;
}

// ---------------------------------------------------------------------------

TAutFile::TAutFile(const char *name) : TMyFile(name) {}

TAutFile::~TAutFile() = default;

int TAutFile::Fail(const std::string &text) {
  LastError = text;
  return 0;
}

int TAutFile::Open(const char *name) {
  // A null name means the file name already held; an empty one is an error.
  const std::string given = name ? std::string(name) : FileName;
  if (given.empty()) return Fail(LoadStr(sidNoName));
  const std::string file = AutFileName(given);
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) return Fail(LoadMessage(sidCannotRead, {file}));
  TBusyCursor busy;

  // With the signature the steps follow the 344-byte header; without it the
  // older 240-byte header, and then the steps must fill the file exactly, or
  // it is not a part-program file at all.
  const bool signed_ = SignatureText(bytes) == kFileSignature;
  // Four more bytes are required for the step count, so a file without signature needs at least
  // 240 + 4 = 244 bytes.
  const std::size_t stepsAt = signed_ ? kSignatureSize + kHeaderBlockSize : kOldHeaderSize;
  if (bytes.size() < stepsAt + 4)
    return Fail(LoadMessage(signed_ ? sidHeaderCut : sidNotAutFile, {file}));

  std::istringstream in(bytes, std::ios::binary);
  // The header is read into a copy and taken over by TakeHeader only at the end, so a failure on
  // the way keeps the present header and name.
  TMyFile header = HeaderCopy();
  if (!header.ReadHeader(in)) return Fail(LoadMessage(sidHeaderCut, {file}));

  // Continues in the stream where ReadHeader stopped, which must be the step count.
  TBinReader reader(in);
  TPrgCodes steps;
  int failedAt = 0;
  switch (ReadSteps(steps, reader, failedAt)) {
    case seNone: break;
    case seCount:
      return Fail(LoadMessage(signed_ ? sidHeaderCut : sidNotAutFile, {file}));
    case seRecord:
      // Only a signed file is reported with the number of its damaged step; without a signature
      // the same damage means it is no part-program file.
      return Fail(LoadMessage(signed_ ? sidStepCut : sidNotAutFile, {file, std::to_string(failedAt)}));
    case seNoRoom: return Fail(LoadMessage(sidTooMany, {file}));
  }
  // Bytes after the last step are accepted in a signed file only.
  if (!signed_ && !reader.AtEnd()) return Fail(LoadMessage(sidNotAutFile, {file}));
  if (!Program.AppendAll(steps)) return Fail(LoadMessage(sidTooMany, {file}));

  TakeHeader(header, file);
  LastError.clear();
  return 1;
}

std::string TAutFile::SaveBytes() {
  return SaveBytesWith([this](TBinWriter &w) { return WriteProgram(Program, w) == 1; });
}

int TAutFile::Save(const char *name) {
  const std::string given = name ? std::string(name) : FileName;
  if (given.empty()) return Fail(LoadStr(sidNoName));
  const std::string file = AutFileName(given);
  if (SaveWhole(file, [this](TBinWriter &w) { return WriteProgram(Program, w) == 1; }) != srDone)
    return Fail(LoadMessage(sidCannotWrite, {file}));
  // The new name is taken only after a complete write, so a failed save under another name keeps
  // the old one.
  FileName = file;
  LastError.clear();
  return 1;
}
