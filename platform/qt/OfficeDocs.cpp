/*
 * Holds the steps the office object models share: the Visible property, the changed mark, the
 * clipboard picture and replacing a file through a temporary one. An edit and a switch to visible
 * both end in OfficeDocumentChanged.
 */
#include "platform/qt/OfficeDocs.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

#include "platform/qt/QtText.h"

bool TOfficeApplication::InvokeVisible(TOleVariant::TInvoke kind, const std::string &name,
                                       const std::vector<TOleVariant> &args, TOleVariant &result) {
  if (!Is(name, "Visible")) return false;
  if (kind != TOleVariant::kPropertySet) {
    result = TOleVariant(Visible);
    return true;
  }
  Visible = Arg(args, 0, name).AsBool();
  if (Visible) OfficeDocumentChanged();
  result = TOleVariant();
  return true;
}

void TOfficeDocument::Changed() {
  dirty_ = true;
  OfficeDocumentChanged();
}

bool ClipboardPicture(std::string &png, int &width, int &height) {
  // Qt's clipboard needs a GUI application, so without one there is no picture.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  png.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  width = image.width();
  height = image.height();
  return true;
}

bool ReplaceWith(const std::string &path, const std::function<bool(const std::string &tmp)> &write,
                 std::string &error) {
  const QFileInfo info(QStr(path));
  // The temporary file lies in the target's folder because rename cannot cross file systems:
  // /a/b.xlsx in process 42 is written as /a/.b.xlsx.tmp-42. The target is untouched until the
  // rename.
  const std::string tmp =
      StdStr(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp-") +
             QString::number(getpid()));
  std::remove(tmp.c_str());
  if (!write(tmp)) {
    std::remove(tmp.c_str());
    // A message set by the writer is kept.
    if (error.empty()) error = "the file could not be written";
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    error = "the file could not be replaced";
    return false;
  }
  return true;
}
