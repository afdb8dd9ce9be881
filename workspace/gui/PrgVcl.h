// The part-program holder: the .aut file object with the program inside.
#pragma once

#include <QObject>
#include <memory>

#include "workspace/AutFile.h"

class TPrgVcl : public QObject {
  Q_OBJECT
public:
  explicit TPrgVcl(QObject *owner = nullptr);
  ~TPrgVcl() override;

  // Reads the .aut file and appends its steps: 1, or 0 with the program as
  // it was (GetFile()->LastError names the file and the fault).
  int Open(const char *name);
  // Writes the program by safe replace: 1, or 0 (LastError as above).
  int SaveAs(const char *name);
  // Deletes all steps.
  void Flush();
  // Deletes step i (nothing for an index outside the program).
  virtual void Detach(int i);
  // Appends a copy of the step; false when the program cannot grow.
  bool Add(const TPrgCode &step);

  TProgram *GetPrg() { return &file_->Program; }
  TAutFile *GetFile() { return file_.get(); }
  int GetRunIndex() const { return file_->Program.RunIndex; }
  void SetRunIndex(int i) { file_->Program.RunIndex = i; }
  int GetItemNo() const { return file_->Program.GetCount(); }
  bool GetIsRun() const { return file_->Program.RunIndex != -1; }

private:
  std::unique_ptr<TAutFile> file_;
};
