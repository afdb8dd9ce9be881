// The interface language of the running program: every form's texts and the
// string table switched between the language stores we have (Traditional
// Chinese "CHT" and English "ENU"), and the choice kept for the next start.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>

class QWidget;

class TLanguageVcl : public QObject {
  Q_OBJECT
public:
  // The languages of the language menu (its items' tags); inside the class,
  // as the string table's own two languages are named alike.
  enum tagLang { lgTaiwan, lgEnglish, lgChina, lgHongKong, lgSingapore, lgJapan };

  explicit TLanguageVcl(QObject *owner = nullptr);

  std::function<void(TLanguageVcl *)> OnSwitchBefore;
  std::function<void(TLanguageVcl *)> OnSwitchAfter;
  tagLang Language() const { return language_; }

  // Loads the language's texts, keeps the choice for the next start (when the
  // language has a registry code), tells the owner before and after every
  // form is read again. A language without texts changes nothing.
  void SwitchLanguage(tagLang lang);

  static int GetLocaleId(tagLang lang);
  static std::string GetLanguageCode(tagLang lang);
  // Keeps the code under the program's path for the next start; an empty
  // code or one not of 3 characters writes nothing.
  static void WriteLocaleKey(const std::string &programPath, const std::string &code);
  // The code kept for the program, "" when none.
  static std::string ReadLocaleKey(const std::string &programPath);

  bool Loading = false;

private:
  tagLang language_ = lgTaiwan;
};

// The language store of a locale: "CHT" or "ENU" (the locale's three-letter
// abbreviation, else its first two letters); "" when there is none.
std::string LoadNewResourceModule(int localeId);
// Reads every open form's texts again in the language of the loaded store,
// and sets the string table's language; forms made later are read in it
// when they first show.
void ReinitializeForms();
// The program's language at start: the kept code of the program's path.
void ApplyStartLanguage(const std::string &programPath);

// The English text of a Chinese interface text and back, "" when unknown:
// the string tables' pairs and the translations of the forms' own texts.
QString TranslateText(const QString &text, bool toEnglish);
// Reads one window's texts in the current language (tests, new windows).
void TranslateWindow(QWidget *window);
// The path the language is kept under: the program's as it was started.
std::string ProgramPathForLocale();
