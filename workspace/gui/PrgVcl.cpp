#include "workspace/gui/PrgVcl.h"

TPrgVcl::TPrgVcl(QObject *owner) : QObject(owner), file_(std::make_unique<TAutFile>()) {}

TPrgVcl::~TPrgVcl() = default;

int TPrgVcl::Open(const char *name) { return file_->Open(name); }
int TPrgVcl::SaveAs(const char *name) { return file_->Save(name); }
void TPrgVcl::Flush() { file_->Program.Clear(); }

void TPrgVcl::Detach(int i) { file_->Program.Delete(i); }

bool TPrgVcl::Add(const TPrgCode &step) {
  // The array reports a block it cannot get itself (perror).
  return file_->Program.Add(step) != 0;
}
