/*
 * Converts automation values between types, passes member calls on to the objects they hold, and
 * saves the documents those objects build. Documents are registered through weak pointers, and a
 * change queues one flush on the event loop. The flush saves the visible changed documents, names
 * new ones and may open them on the desktop. CreateOleObject is where a caller gets the
 * application that the other calls start from.
 */
#include "platform/qt/Automation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/qt/OfficeDocs.h"
#include "platform/qt/QtText.h"

// ---- values ---------------------------------------------------------------

bool TOleVariant::AsBool() const {
  switch (type_) {
    case vtBool:
    case vtInt: return i_ != 0;
    case vtFloat:
    case vtDouble: return d_ != 0;
    case vtString:
      if (strcasecmp(s_.c_str(), "true") == 0) return true;
      if (strcasecmp(s_.c_str(), "false") == 0) return false;
      // Other texts count by their numeric value: "0" is false, "2.5" is true, and "abc" raises in
      // AsDouble.
      return AsDouble() != 0;
    case vtEmpty: return false;
    case vtObject: break;
  }
  throw EOleError("Type mismatch");
}

int TOleVariant::AsInt() const {
  const double d = AsDouble();
  // Checked before rounding, since NaN, infinities and larger values have no int to convert to.
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) throw EOleError("Overflow");
  return static_cast<int>(std::lround(d));
}

double TOleVariant::AsDouble() const {
  switch (type_) {
    case vtBool:
    case vtInt: return i_;
    case vtFloat:
    case vtDouble: return d_;
    case vtEmpty: return 0;
    case vtString: {
      double v = 0;
      if (TryStrToFloat(s_, v)) return v;
      break;
    }
    case vtObject: break;
  }
  throw EOleError("Type mismatch");
}

std::string TOleVariant::AsString() const {
  switch (type_) {
    case vtEmpty: return "";
    case vtBool: return i_ ? "True" : "False";
    case vtInt: return std::to_string(i_);
    case vtFloat: return FloatToStr(static_cast<float>(d_));
    case vtDouble: return FloatToStr(d_);
    case vtString: return s_;
    case vtObject: break;
  }
  throw EOleError("Type mismatch");
}

TOleVariant TOleVariant::Call(TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) const {
  // The empty value that CreateOleObject returns for an unavailable application therefore raises
  // at its first member call.
  if (type_ != vtObject || !o_) throw EOleError("Variant does not reference an automation object");
  return o_->Invoke(kind, name, args);
}

void TAutoObject::Unknown(const std::string &name) { throw EOleError("Unknown name: " + name); }

bool TAutoObject::Is(const std::string &name, const char *member) { return strcasecmp(name.c_str(), member) == 0; }

const TOleVariant &TAutoObject::Arg(const std::vector<TOleVariant> &args, size_t i, const std::string &name) {
  if (i >= args.size()) throw EOleError("Invalid number of parameters: " + name);
  return args[i];
}

// ---- applications and the documents they hold -------------------------------

std::function<bool(const std::string &)> OfficeAvailableHook;

namespace {

std::string &FolderSetting() {
  static std::string folder;
  return folder;
}

int &OpenSetting() {
  static int open = -1;  // -1: when a desktop is there
  return open;
}

bool HasDesktop() {
  // The cast gives null for a console application and when no application object exists, so
  // neither counts as a desktop.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  const QString p = QGuiApplication::platformName();
  if (p == QLatin1String("offscreen") || p == QLatin1String("minimal")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::vector<std::weak_ptr<TOfficeDocument>> &Documents() {
  static std::vector<std::weak_ptr<TOfficeDocument>> docs;
  return docs;
}

bool flushQueued = false;

// A name with the date and time that no file in the folder has yet.
std::string NewDocumentPath(const std::string &folder, const std::string &stem, const std::string &ext) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString base = QStr(folder) + QLatin1Char('/') + QStr(stem) + QLatin1Char('-') + stamp;
  QString path = base + QStr(ext);
  // The stamp is exact to the second, so documents saved within the same second need a suffix:
  // stem-stamp.xlsx, then stem-stamp-2.xlsx, stem-stamp-3.xlsx.
  for (int n = 2; QFileInfo::exists(path); ++n) path = base + QLatin1Char('-') + QString::number(n) + QStr(ext);
  return StdStr(path);
}

}  // namespace

std::string OfficeFolder() {
  if (!FolderSetting().empty()) return FolderSetting();
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return StdStr(docs + QStringLiteral("/Orbisk"));
}

void SetOfficeFolder(const std::string &folder) { FolderSetting() = folder; }

void SetOfficeOpenDocuments(bool open) { OpenSetting() = open ? 1 : 0; }

void RegisterOfficeDocument(const std::shared_ptr<TOfficeDocument> &doc) {
  auto &docs = Documents();
  // The list holds weak pointers and keeps no document alive. Entries of destroyed documents are
  // dropped here, whenever a new one is added; the loops over the list skip them by a failed lock.
  std::erase_if(docs, [](const std::weak_ptr<TOfficeDocument> &w) { return w.expired(); });
  docs.push_back(doc);
}

void OfficeDocumentChanged() {
  // A run of changes, such as filling many cells, queues a single flush. Without an application
  // object nothing is queued, and a save needs a direct call of OfficeFlush.
  if (flushQueued || !QCoreApplication::instance()) return;
  flushQueued = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] { OfficeFlush(); });
}

std::vector<std::string> OfficeFlush() {
  // Cleared before saving, so a change made from here on can queue the next flush.
  flushQueued = false;
  std::vector<std::string> written;
  const bool open = OpenSetting() < 0 ? HasDesktop() : OpenSetting() == 1;
  for (const auto &w : Documents()) {
    auto doc = w.lock();
    // A hidden document keeps its changed state and is saved by a flush that finds it visible.
    if (!doc || !doc->Dirty() || !doc->Visible()) continue;
    const bool first = doc->Path().empty();
    if (first) {
      const std::string folder = OfficeFolder();
      if (!QDir().mkpath(QStr(folder))) {
        ShowMessage("Cannot create the folder " + folder);
        continue;
      }
      doc->SetPath(NewDocumentPath(folder, doc->Stem(), doc->Extension()));
    }
    std::string error;
    if (!doc->Save(error)) {
      ShowMessage("Cannot write " + doc->Path() + (error.empty() ? "" : ": " + error));
      // Dropping the name makes the next attempt count as a first save again: it picks a fresh
      // name and may open the document. A document saved before keeps its path.
      if (first) doc->SetPath("");
      continue;
    }
    written.push_back(doc->Path());
    // Later saves write to the same path and do not open the document again.
    if (first && open) QDesktopServices::openUrl(QUrl::fromLocalFile(QStr(doc->Path())));
  }
  return written;
}

std::vector<std::string> OfficeDocumentPaths(const TOleVariant &application) {
  std::vector<std::string> paths;
  // An empty value, or an object that is no application, gives null here and so an empty list.
  auto app = std::dynamic_pointer_cast<TOfficeApplication>(application.Object());
  if (!app) return paths;
  for (const auto &w : Documents()) {
    auto doc = w.lock();
    // Documents not saved yet have no path and are left out.
    if (doc && doc->Application() == app.get() && !doc->Path().empty()) paths.push_back(doc->Path());
  }
  return paths;
}

TOleVariant CreateOleObject(const std::string &progId) {
  const bool excel = strcasecmp(progId.c_str(), "Excel.Application") == 0;
  const bool word = strcasecmp(progId.c_str(), "Word.Application") == 0;
  if (!excel && !word) throw EOleError("Invalid class string");
  // The hook is asked after the identifier is checked, so an unknown identifier raises whatever
  // the hook would say.
  if (OfficeAvailableHook && !OfficeAvailableHook(progId)) return TOleVariant();
  return TOleVariant(excel ? NewExcelApplication() : NewWordApplication());
}
