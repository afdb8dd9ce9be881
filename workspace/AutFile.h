// The part-program file (.aut): the 20-byte signature and the report header
// (or the older 240-byte header without signature), then the int32 step
// count N and N step records: int16 Word0, LeastNo, Word2, Word3, int16 item
// count n, then n 4-byte items. Little-endian, no padding.
#pragma once

#include <string>

#include "elements/MyFile.h"
#include "workspace/PrgCode.h"

class TBinReader;
class TBinWriter;

// The name with the extension of its file name replaced by ".aut" (a dot in
// a folder name is left alone).
std::string AutFileName(const std::string &name);

class TAutFile : public TMyFile {
public:
  explicit TAutFile(const char *name = nullptr);
  ~TAutFile() override;

  // Reads the file (its extension made ".aut"; the name held when name is
  // null) and appends its steps to the program: 1 when read whole. A file
  // that cannot be read, is no part-program file or is cut short or damaged
  // gives 0 with LastError naming the file; program, header and name stay.
  int Open(const char *name) override;
  // Writes header and program by safe replace: 1 when written; 0 with
  // LastError when not, the old file being whole.
  int Save(const char *name) override;

  // The whole file as Save writes it; empty when a step cannot be filed.
  std::string SaveBytes();

  TProgram Program;
  std::string LastError;  // the text of the last failure ("" after a success)

private:
  int Fail(const std::string &text);
};

// One step record: 1 when written; 0 for a step of more items than an int16
// counts (nothing written) or a failed stream.
int WritePrgCode(const TPrgCode &step, TBinWriter &out);
// Reads one step record into step (its items replaced): 1; 0 when the record
// is cut short or its count is negative (the step unchanged).
int ReadPrgCode(TPrgCode &step, TBinReader &in);
// N and the N step records: 1 when all were written.
int WriteProgram(const TProgram &program, TBinWriter &out);
// Reads N and N step records and appends them to the program: 1; 0 when N is
// negative or more than the stream can hold, or a record is damaged (the
// program unchanged).
int ReadProgram(TProgram &program, TBinReader &in);
