// The document files: TFormData, the report header (company, date, time,
// instrument, inspector, part number, part name, unit, confirmed by), and
// TMyFile, the base of the measurement and part-program files, which holds
// the file name, the 20-byte signature and the header, and reads and writes
// the two leading blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

// Caption of header field index (string table), "" for any other index.
std::string CaptionOfField(int index);

class TFormData {
public:
  static constexpr int kFieldCount = 9;
  static constexpr std::size_t kCompanySize = 80;
  static constexpr std::size_t kFieldSize = 30;

  // Date and time of this moment, unit "mm", the rest empty.
  TFormData();
  virtual ~TFormData();

  // The header as five text lines ending in CR LF.
  virtual std::string GetText() const;
  // Field index 0 .. 8, editable in place within FieldSize (index) bytes,
  // its last byte kept NUL; null for any other index.
  virtual char *GetField(int index);
  virtual int GetFieldCount() const;
  virtual std::string GetCaption(int index) const;

  // Writes the header text into buffer (at most size bytes with the NUL);
  // 0 for a null buffer, else the length of the whole text.
  int WriteText(char *buffer, std::size_t size) const;
  const char *Field(int index) const;
  static std::size_t FieldSize(int index);
  // Sets field index to a text, cut at a character boundary to fit.
  void SetField(int index, const std::string &text);
  // Date "%02d-%02d-%04d" (month, day, year) and time "%02d:%02d:%02d".
  void SetDateTime(const std::tm &t);

  char Company[kCompanySize];
  char Date[kFieldSize];
  char Time[kFieldSize];
  char Instrument[kFieldSize];
  char Inspector[kFieldSize];
  char PartNo[kFieldSize];
  char PartName[kFieldSize];
  char Unit[kFieldSize];
  char ConfirmedBy[kFieldSize];
};

class TBinWriter;

class TMyFile {
public:
  static constexpr std::size_t kSignatureSize = 20;
  static constexpr std::size_t kHeaderBlockSize = 324;
  static constexpr std::size_t kOldHeaderSize = 240;
  static constexpr std::uint32_t kHeaderWord = 0x005CE160;

  // Builds the header and calls the base's Open, which opens nothing.
  explicit TMyFile(const char *name = nullptr);
  virtual ~TMyFile();

  virtual int Open(const char *name);
  virtual int Save(const char *name);
  // The signature, then the header block; a file without the signature is the
  // older form (eight fields from the date on, 240 bytes). False when the
  // stream ends before the header does (the fields are then unchanged).
  virtual bool ReadHeader(std::istream &in);
  // The 20-byte signature field and the 324-byte header block.
  virtual bool WriteHeader(std::ostream &out);
  virtual std::string GetText() const;
  virtual char *GetField(int index);
  virtual int GetFieldCount() const;
  virtual std::string GetCaption(int index) const;

  // Writes the file whole by safe replace, under the busy cursor: this
  // system's signature, the header, then the body.
  enum tagSaveResult { srDone, srCannotCreate, srCannotWrite };
  tagSaveResult SaveWhole(const std::string &file, const std::function<bool(TBinWriter &)> &body);

  // The whole file as SaveWhole writes it; "" when the body fails.
  std::string SaveBytesWith(const std::function<bool(TBinWriter &)> &body);
  // Reading without touching this file: a header object that starts as a
  // copy of this one's header; after a whole file was read, TakeHeader puts
  // its signature and header here with the file's name.
  TMyFile HeaderCopy() const;
  void TakeHeader(const TMyFile &read, const std::string &file);

  // Sets the signature field to a text, NUL padded.
  void SetSignature(const std::string &text);
  // The signature text up to its first NUL (at most 20 bytes).
  std::string GetSignature() const;

  std::string FileName;
  char Signature[kSignatureSize];
  TFormData FormData;
};

// The signature of the files this system writes.
extern const char *const kFileSignature;
// The text of the signature field at the start of a file's bytes, up to its
// first NUL within the field.
std::string SignatureText(const std::string &bytes);
