// TMeaFile: the measurement file (.mea): the 20-byte signature, the report
// header and the element group as its body. Also the code-word records that
// the part-program file writes with the same base.
#pragma once

#include <cstdint>
#include <string>

#include "elements/MyFile.h"
#include "elements/SolidObj.h"
#include "foundation/Code.h"

class TBinReader;
class TBinWriter;

// The name with the extension of its file name replaced by ".mea" (a dot in
// a folder name is left alone).
std::string MeaFileName(const std::string &name);

class TMeaFile : public TMyFile {
public:
  explicit TMeaFile(const char *name = nullptr);
  ~TMeaFile() override;

  // Reads the file (its extension made ".mea") into the document: 1 when it
  // was read whole. A file that cannot be read, is no measurement file or is
  // cut short or damaged gives a message and 0, and the document (elements,
  // header, file name) stays as it was. Files of the older form without
  // signature are read too; they keep the company of the document.
  int Open(const char *name) override;
  // Writes the document under the name (its extension made ".mea"), or under
  // the name held when name is null, by safe replace: 1 when written; 0 after
  // a message when it could not be, the old file being whole.
  int Save(const char *name) override;

  // The whole file as Save writes it.
  std::string SaveBytes();

  TSolidObj SolidObj;
  // The text of the last failure of Open or Save ("" after a success).
  std::string LastError;
  // Off: a failure is only noted in LastError, for a caller that says more.
  bool ShowErrors = true;

private:
  int Fail(const std::string &text);
};

// A code word: 4 bytes. Both give 1, or 0 when the stream failed.
int WriteCode(const TCode &code, TBinWriter &out);
int ReadCode(TCode &code, TBinReader &in);
// A part-program step record: the four int16 header words, int16 n, then n
// code words. 1 when written.
int WritePrgCode(const std::int16_t header[4], const TCode *items, int n, TBinWriter &out);
// Reads a step record: 1, or 0 when the stream ends inside it or its count
// is negative or more than the stream holds (header and items unchanged).
int ReadPrgCode(std::int16_t header[4], TCodes &items, TBinReader &in);
