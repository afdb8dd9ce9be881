/*
 * Keeps the report header as fixed-size, NUL-padded text fields and moves it between memory and
 * the start of a document file. On saving, the signature is set, then signature, header block and
 * the caller's body go through one stream in that order. On reading, ReadHeader tells the current
 * form from the older one by the signature. A reader can work on a HeaderCopy and call TakeHeader
 * only once the whole file has been read, so a failure leaves the document alone.
 */
#include "elements/MyFile.h"

#include <cstring>
#include <sstream>

#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/strtable.h"
#include "platform/textcodec.h"

// Written to files and compared on reading: a file whose signature text differs is read by
// ReadHeader as the older form.
const char *const kFileSignature = "Veltrix 5.01";

namespace {

// Indexed by field number, so the order must match the cases of GetField.
const int kCaptionIds[TFormData::kFieldCount] = {9615, 9616, 9617, 9618, 9619,
                                                 9605, 9606, 9607, 9608};

// Columns a text takes in the report: one per ASCII character, two per wide
// character, as the texts took in the earlier double-byte form.
std::size_t Columns(const std::string &s) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and count nothing; its lead byte has
  // already counted two. A two-byte letter after an "a" thus makes 3 columns.
  for (unsigned char ch : s)
    if (ch < 0x80)
      n += 1;
    else if ((ch & 0xC0) != 0x80)
      n += 2;
  return n;
}

// Right-aligns a text in width columns ("%10s").
std::string PadLeft(const std::string &s, std::size_t width) {
  const std::size_t cols = Columns(s);
  // A text too wide is returned whole; testing first also keeps the unsigned subtraction from
  // wrapping.
  return cols >= width ? s : std::string(width - cols, ' ') + s;
}

void StoreText(char *field, std::size_t size, const std::string &text) {
  // One byte is held back for the NUL, so a 30-byte field takes at most 29 bytes of text. Clearing
  // the field next removes the rest of a longer old text.
  const std::string cut = CutUtf8(text, size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, cut.data(), cut.size());
}

// A field as read from a file: up to its first NUL, in UTF-8.
std::string FieldFromFile(const char *bytes, std::size_t size) {
  std::size_t n = 0;
  while (n < size && bytes[n]) ++n;
  return FileTextToUtf8(std::string(bytes, n));
}

}  // namespace

std::string SignatureText(const std::string &bytes) {
  const std::size_t n = bytes.size() < TMyFile::kSignatureSize ? bytes.size() : TMyFile::kSignatureSize;
  std::size_t len = 0;
  while (len < n && bytes[len]) ++len;
  return bytes.substr(0, len);
}

std::string CaptionOfField(int index) {
  if (index < 0 || index >= TFormData::kFieldCount) return std::string();
  return LoadStr(kCaptionIds[index]);
}

// ---------------------------------------------------------------------------

TFormData::TFormData() {
  for (int i = 0; i < kFieldCount; ++i) std::memset(GetField(i), 0, FieldSize(i));
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  SetDateTime(t);
  SetField(7, "mm");
}

TFormData::~TFormData() = default;

std::size_t TFormData::FieldSize(int index) {
  if (index < 0 || index >= kFieldCount) return 0;
  return index == 0 ? kCompanySize : kFieldSize;
}

char *TFormData::GetField(int index) {
  switch (index) {
    case 0: return Company;
    case 1: return Date;
    case 2: return Time;
    case 3: return Instrument;
    case 4: return Inspector;
    case 5: return PartNo;
    case 6: return PartName;
    case 7: return Unit;
    case 8: return ConfirmedBy;
    default: return nullptr;
  }
}

const char *TFormData::Field(int index) const {
  return const_cast<TFormData *>(this)->GetField(index);
}

int TFormData::GetFieldCount() const { return kFieldCount; }

std::string TFormData::GetCaption(int index) const { return CaptionOfField(index); }

void TFormData::SetField(int index, const std::string &text) {
  // The null test also covers FieldSize, which is 0 for the same indexes and would make size - 1
  // wrap in StoreText.
  char *f = GetField(index);
  if (f) StoreText(f, FieldSize(index), text);
}

void TFormData::SetDateTime(const std::tm &t) {
  // tm_mon counts from 0 and tm_year from 1900: 0, 5 and 124 give "01-05-2024".
  SetField(1, Format("%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900));
  SetField(2, Format("%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec));
}

std::string TFormData::GetText() const {
  // A field edited in place may have lost its NUL: read within its size.
  auto field = [this](int i) {
    const char *f = Field(i);
    const std::size_t size = FieldSize(i);
    std::size_t n = 0;
    while (n < size && f[n]) ++n;
    return std::string(f, n);
  };
  std::string text = PadLeft(CaptionOfField(0), 10) + "  " + field(0) + "\r\n";
  // Fields 1 to 8 go two to a line. The pairing relies on kFieldCount being odd, so that i + 1 is
  // at most the last index, 8.
  for (int i = 1; i < kFieldCount; i += 2)
    text += PadLeft(CaptionOfField(i), 10) + PadLeft(field(i), 14) + "\t\t" +
            PadLeft(CaptionOfField(i + 1), 10) + PadLeft(field(i + 1), 14) + "\r\n";
  return text;
}

int TFormData::WriteText(char *buffer, std::size_t size) const {
  if (!buffer || size == 0) return 0;
  const std::string text = GetText();
  const std::string cut = CutUtf8(text, size - 1);
  std::memcpy(buffer, cut.data(), cut.size());
  buffer[cut.size()] = '\0';
  // The uncut length is returned, so a result of size or more tells the caller that the text did
  // not fit.
  return static_cast<int>(text.size());
}

// ---------------------------------------------------------------------------

TMyFile::TMyFile(const char *name) {
  std::memset(Signature, 0, sizeof Signature);
  SetSignature(kFileSignature);
  // During construction a virtual call stays in this class, so a derived class's Open does not run
  // from here.
  Open(name);
}

TMyFile::~TMyFile() = default;

int TMyFile::Open(const char *) { return 0; }

int TMyFile::Save(const char *) { return 0; }

void TMyFile::SetSignature(const std::string &text) {
  std::memset(Signature, 0, sizeof Signature);
  // No byte is reserved for a NUL: a text of 20 bytes fills the field, which is why GetSignature
  // also stops at the field's size.
  std::memcpy(Signature, text.data(), text.size() < sizeof Signature ? text.size() : sizeof Signature);
}

std::string TMyFile::GetSignature() const {
  std::size_t n = 0;
  while (n < sizeof Signature && Signature[n]) ++n;
  return std::string(Signature, n);
}

bool TMyFile::ReadHeader(std::istream &in) {
  // Kept because the older form has no signature: its first 20 bytes already belong to the date
  // field and must be read again.
  const std::streampos start = in.tellg();
  char sig[kSignatureSize];
  in.read(sig, sizeof sig);
  if (in.gcount() != static_cast<std::streamsize>(sizeof sig)) {
    // A short read sets the fail bit, and seekg does nothing until that is cleared.
    in.clear();
    if (start != std::streampos(-1)) in.seekg(start);
    // Too short even for the signature: perhaps an older file, which starts
    // with its 240-byte header; either way the header is not all there.
    return false;
  }
  std::size_t n = 0;
  while (n < sizeof sig && sig[n]) ++n;
  if (std::string(sig, n) != kFileSignature) {
    // The older form: eight 30-byte fields from the date on, no company.
    in.clear();
    in.seekg(start);
    char old[kOldHeaderSize];
    in.read(old, sizeof old);
    if (!in || in.gcount() != static_cast<std::streamsize>(sizeof old)) return false;
    // Done only after the whole header was read, so a false return changes nothing. Here the field
    // receives the first bytes of the date, so GetSignature does not return kFileSignature.
    std::memcpy(Signature, sig, sizeof Signature);
    for (int i = 1; i < TFormData::kFieldCount; ++i)
      FormData.SetField(i, FieldFromFile(old + (i - 1) * TFormData::kFieldSize, TFormData::kFieldSize));
    return true;
  }
  char block[kHeaderBlockSize];
  in.read(block, sizeof block);
  if (!in || in.gcount() != static_cast<std::streamsize>(sizeof block)) return false;
  std::memcpy(Signature, sig, sizeof Signature);
  // Skips the header word, whose value is not checked. The company follows at 4 and the date at
  // 84; the last field starts at 294 and ends at 324, the block size.
  std::size_t at = 4;
  for (int i = 0; i < TFormData::kFieldCount; ++i) {
    const std::size_t size = TFormData::FieldSize(i);
    FormData.SetField(i, FieldFromFile(block + at, size));
    at += size;
  }
  return true;
}

TMyFile::tagSaveResult TMyFile::SaveWhole(const std::string &file,
                                          const std::function<bool(TBinWriter &)> &body) {
  TBusyCursor busy;
  TSafeFileWriter writer(file, true);
  if (!writer.IsOpen()) return srCannotCreate;
  SetSignature(kFileSignature);
  bool ok = WriteHeader(writer.stream());
  TBinWriter w(writer.stream());
  // The body runs even after a failed header, but either failure keeps Commit from being called,
  // so the new file does not replace the old one.
  ok = body(w) && ok;
  return ok && writer.Commit() ? srDone : srCannotWrite;
}

std::string TMyFile::SaveBytesWith(const std::function<bool(TBinWriter &)> &body) {
  SetSignature(kFileSignature);
  std::ostringstream out(std::ios::binary);
  WriteHeader(out);
  TBinWriter w(out);
  return body(w) ? out.str() : std::string();
}

TMyFile TMyFile::HeaderCopy() const {
  TMyFile h;
  // Starting from the present fields matters for the older form, which has no company: ReadHeader
  // leaves that field alone, so the present one survives.
  h.FormData = FormData;
  std::memcpy(h.Signature, Signature, sizeof Signature);
  return h;
}

void TMyFile::TakeHeader(const TMyFile &read, const std::string &file) {
  FormData = read.FormData;
  std::memcpy(Signature, read.Signature, sizeof Signature);
  FileName = file;
}

bool TMyFile::WriteHeader(std::ostream &out) {
  TBinWriter w(out);
  w.Bytes(Signature, sizeof Signature);
  w.U32(kHeaderWord);
  for (int i = 0; i < TFormData::kFieldCount; ++i) {
    const char *f = FormData.Field(i);
    const std::size_t size = TFormData::FieldSize(i);
    std::size_t n = 0;
    while (n < size - 1 && f[n]) ++n;
    w.Text(std::string(f, n), size);
  }
  return w.ok();
}

std::string TMyFile::GetText() const { return FormData.GetText(); }

char *TMyFile::GetField(int index) { return FormData.GetField(index); }

int TMyFile::GetFieldCount() const { return FormData.GetFieldCount(); }

std::string TMyFile::GetCaption(int index) const { return CaptionOfField(index); }
