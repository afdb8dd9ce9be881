/*
 * Copies a built-in default to disk: ReadShipped loads the resource whole, and only when that
 * succeeds is the target path written, so an unknown name leaves the target untouched.
 */
#include "workspace/gui/Shipped.h"

#include <QFile>

#include "platform/files.h"
#include "platform/qt/QtText.h"

namespace {

bool ReadShipped(const std::string &name, std::string &bytes) {
  QFile shipped(QStringLiteral(":/defaults/") + QStr(name));
  if (!shipped.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = shipped.readAll();
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

}  // namespace

bool CopyShipped(const std::string &name, const std::string &path) {
  std::string bytes;
  return ReadShipped(name, bytes) && SafeWriteFile(path, bytes);
}
