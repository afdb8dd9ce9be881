// Inside the office facade: what the Excel and Word object models share.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "platform/qt/Automation.h"

class TOfficeApplication : public TAutoObject {
public:
  bool Visible = false;

protected:
  // The "Visible" property; false for any other member. Making the
  // application visible saves its documents when the event loop is next idle.
  bool InvokeVisible(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args,
                     TOleVariant &result);
};

// A workbook or a Word document: saved when visible and changed.
class TOfficeDocument : public TAutoObject {
public:
  explicit TOfficeDocument(TOfficeApplication *app) : app_(app) {}
  TOfficeApplication *Application() const { return app_; }
  bool Visible() const { return app_ && app_->Visible; }
  bool Dirty() const { return dirty_; }
  const std::string &Path() const { return path_; }
  void SetPath(const std::string &p) { path_ = p; }
  virtual std::string Stem() const = 0;       // "Book", "Document"
  virtual std::string Extension() const = 0;  // ".xlsx", ".docx"
  // Writes the file at Path() by safe replace; clears the changed mark.
  virtual bool Save(std::string &error) = 0;

protected:
  void Changed();
  bool dirty_ = false;

private:
  TOfficeApplication *app_;
  std::string path_;
};

void RegisterOfficeDocument(const std::shared_ptr<TOfficeDocument> &doc);
void OfficeDocumentChanged();
std::shared_ptr<TAutoObject> NewExcelApplication();
std::shared_ptr<TAutoObject> NewWordApplication();

// The picture on the clipboard as PNG bytes; false when there is none.
bool ClipboardPicture(std::string &png, int &width, int &height);
// Writes bytes beside the target and renames over it (the safe writer's rule),
// through a callback that writes a file of the given name.
bool ReplaceWith(const std::string &path, const std::function<bool(const std::string &tmp)> &write,
                 std::string &error);
