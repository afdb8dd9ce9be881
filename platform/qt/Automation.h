// Office automation without the office suite: automation values that call
// members by name, and the two applications the reports talk to
// ("Excel.Application", "Word.Application"). The applications build their
// documents in memory; visible documents are saved as real .xlsx / .docx
// files in the office folder and opened with the desktop's program.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TAutoObject;

// The class library's OLE error: a failed automation call.
class EOleError : public std::runtime_error {
public:
  explicit EOleError(const std::string &text) : std::runtime_error(text) {}
};

// An automation value: empty, a boolean, a 32-bit integer, a 4-byte or 8-byte
// float, a text (UTF-8; a wide string for the office programs) or an object.
class TOleVariant {
public:
  enum TType { vtEmpty, vtBool, vtInt, vtFloat, vtDouble, vtString, vtObject };

  TOleVariant() = default;
  TOleVariant(bool v) : type_(vtBool), i_(v ? 1 : 0) {}
  TOleVariant(int v) : type_(vtInt), i_(v) {}
  TOleVariant(long v) : type_(vtInt), i_(static_cast<int>(v)) {}
  TOleVariant(float v) : type_(vtFloat), d_(v) {}
  TOleVariant(double v) : type_(vtDouble), d_(v) {}
  TOleVariant(const char *s) : type_(vtString), s_(s ? s : "") {}
  TOleVariant(std::string s) : type_(vtString), s_(std::move(s)) {}
  TOleVariant(std::shared_ptr<TAutoObject> o) : type_(o ? vtObject : vtEmpty), o_(std::move(o)) {}

  TType Type() const { return type_; }
  bool IsEmpty() const { return type_ == vtEmpty; }
  bool IsObject() const { return type_ == vtObject; }
  // Conversions as automation does them; a text that is no number raises.
  bool AsBool() const;
  int AsInt() const;
  double AsDouble() const;
  std::string AsString() const;
  const std::shared_ptr<TAutoObject> &Object() const { return o_; }

  // Calls by member name. An empty value or an unknown member raises EOleError.
  template <class... A> TOleVariant OlePropertyGet(const std::string &name, A &&...args) const {
    return Call(kPropertyGet, name, {TOleVariant(std::forward<A>(args))...});
  }
  // The last argument is the value written; any before it are indices.
  template <class... A> void OlePropertySet(const std::string &name, A &&...args) const {
    Call(kPropertySet, name, {TOleVariant(std::forward<A>(args))...});
  }
  template <class... A> TOleVariant OleFunction(const std::string &name, A &&...args) const {
    return Call(kMethod, name, {TOleVariant(std::forward<A>(args))...});
  }
  template <class... A> void OleProcedure(const std::string &name, A &&...args) const {
    Call(kMethod, name, {TOleVariant(std::forward<A>(args))...});
  }

  enum TInvoke { kMethod, kPropertyGet, kPropertySet };
  TOleVariant Call(TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) const;

private:
  TType type_ = vtEmpty;
  int i_ = 0;
  double d_ = 0;
  std::string s_;
  std::shared_ptr<TAutoObject> o_;
};

// An object reached through automation: members are looked up by name
// (letter case ignored); an unknown member raises EOleError.
class TAutoObject : public std::enable_shared_from_this<TAutoObject> {
public:
  virtual ~TAutoObject() = default;
  virtual TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name,
                             const std::vector<TOleVariant> &args) = 0;

protected:
  [[noreturn]] static void Unknown(const std::string &name);
  static bool Is(const std::string &name, const char *member);
  static const TOleVariant &Arg(const std::vector<TOleVariant> &args, size_t i, const std::string &name);
};

// Creates the automation object of a program identifier: a new application for
// "Excel.Application" and "Word.Application". An unknown identifier raises
// EOleError ("Invalid class string"); an application that cannot be started
// (see OfficeAvailableHook) gives the empty value.
TOleVariant CreateOleObject(const std::string &progId);

// Where the documents are saved: set by SetOfficeFolder, else the user's
// documents folder + "/Orbisk".
std::string OfficeFolder();
void SetOfficeFolder(const std::string &folder);
// Whether saved documents are opened with the desktop's program (default: only
// when a desktop is there).
void SetOfficeOpenDocuments(bool open);
// Tests: whether an application can be started (default: always).
extern std::function<bool(const std::string &progId)> OfficeAvailableHook;

// Saves every visible document changed since it was last saved (the first
// save gives it a new name with the date and time), opens the newly saved
// ones, and returns the paths written. Runs by itself when the event loop is
// next idle after a change; a failed save is told through the host.
std::vector<std::string> OfficeFlush();

// The documents one application holds, for tests and for the callers that
// want the path of what they wrote.
std::vector<std::string> OfficeDocumentPaths(const TOleVariant &application);
