/*
 * Switches the texts of the program's windows between Chinese and English with a two-way
 * dictionary whose keys are the texts themselves. SwitchLanguage picks the store, saves the
 * choice, sets the string table's language and has ReinitializeForms go through the top-level
 * windows; an application-wide event filter does the same for windows shown later. Each window
 * carries a property naming the language it is in, so a repeated call leaves it alone. The store
 * must be chosen before a window is read, since it decides the direction of translation.
 */
#include "workspace/gui/LanguageVcl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>

#include "platform/qt/QtText.h"
#include "platform/strtable.h"

// A const at namespace scope is private to its source file by default, so the definitions have to
// be declared extern too.
extern const char *const kStrings_zh_TW;
extern const char *const kStrings_en;

namespace {

// The language store loaded: "CHT" (the forms as they are made) or "ENU".
std::string &Store() {
  static std::string store = "CHT";
  return store;
}

struct TTexts {
  QHash<QString, QString> toEnglish, toChinese;
};

void AddPair(TTexts &t, const QString &zh, const QString &en) {
  if (zh.isEmpty() || en.isEmpty() || zh == en) return;
  // The first pair for a key wins, so the order in which Texts reads its sources sets their
  // priority. Two Chinese texts with the same English text both translate, but the way back gives
  // the first of them.
  if (!t.toEnglish.contains(zh)) t.toEnglish.insert(zh, en);
  if (!t.toChinese.contains(en)) t.toChinese.insert(en, zh);
}

const TTexts &Texts() {
  // Built once, on first use. The resource file is read before the string tables, so its pairs
  // take precedence; if it cannot be opened, the tables alone fill the dictionary.
  static const TTexts texts = [] {
    TTexts t;
    // The forms' own texts.
    QFile f(QStringLiteral(":/translations/en.txt"));
    if (f.open(QIODevice::ReadOnly)) {
      for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1Char('#'))) continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab (-1) and lines with nothing before it (0). Only the first tab
        // separates, so later ones stay in the English text.
        if (tab > 0) AddPair(t, line.left(tab), line.mid(tab + 1));
      }
    }
    // The string tables, id by id.
    const auto zh = ParseStringTable(kStrings_zh_TW), en = ParseStringTable(kStrings_en);
    for (const auto &[id, text] : zh) {
      auto it = en.find(id);
      // An id found in only one table has no counterpart and is left out.
      if (it != en.end()) AddPair(t, QStr(text), QStr(it->second));
    }
    return t;
  }();
  return texts;
}

// Known text in the other language, with the blanks around it kept.
QString Translated(const QString &text, bool toEnglish) {
  if (text.isEmpty()) return text;
  const QString t = TranslateText(text, toEnglish);
  // Unknown text, such as a value or a file name in a label, comes back unchanged instead of being
  // blanked.
  return t.isEmpty() ? text : t;
}

bool English() { return Store() == "ENU"; }

const char *const kLangProperty = "orbiskLanguage";

// Translates a window when it is shown. An application filter runs before the window handles the
// event, so the texts are changed before they first appear.
class TNewWindowReader : public QObject {
public:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show) {
      auto *w = qobject_cast<QWidget *>(o);
      if (w && w->isWindow()) TranslateWindow(w);
    }
    // The event is only observed; returning true would keep the window from receiving it.
    return false;
  }
};

void InstallNewWindowReader() {
  static TNewWindowReader *reader = nullptr;
  // Installs at most one filter. Without an application object nothing is recorded, so a later
  // call can still install it.
  if (reader || !qApp) return;
  reader = new TNewWindowReader;
  reader->setParent(qApp);
  qApp->installEventFilter(reader);
}

}  // namespace

QString TranslateText(const QString &text, bool toEnglish) {
  // The text is tried exactly as it stands first, so an entry that includes its own blanks beats
  // the trimmed one.
  const auto &map = toEnglish ? Texts().toEnglish : Texts().toChinese;
  auto it = map.find(text);
  if (it != map.end()) return *it;
  // Blanks around a known text, and "&" accelerators, are kept out of the key.
  int a = 0, b = static_cast<int>(text.size());
  while (a < b && text[a].isSpace()) ++a;
  while (b > a && text[b - 1].isSpace()) --b;
  // Nothing was trimmed, so a second lookup would repeat the one that failed.
  if (a == 0 && b == text.size()) return QString();
  it = map.find(text.mid(a, b - a));
  if (it == map.end()) return QString();
  // For two blanks, a word and one blank, a is 2 and b is the end of the word; the same blanks go
  // back around the translation.
  return text.left(a) + *it + text.mid(b);
}

void TranslateWindow(QWidget *window) {
  if (!window) return;
  const QString target = English() ? QStringLiteral("ENU") : QStringLiteral("CHT");
  const QVariant was = window->property(kLangProperty);
  // A window without the property counts as Chinese, the language the forms are made in. Under
  // "CHT" a new window is therefore skipped, under "ENU" it is translated once.
  if ((was.isValid() ? was.toString() : QStringLiteral("CHT")) == target) return;
  const bool en = English();
  window->setProperty(kLangProperty, target);
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  // findChildren leaves out the window itself, whose title and tips need translating too.
  widgets.prepend(window);
  for (QWidget *w : widgets) {
    if (w->isWindow() && w != window) continue;  // its own window is read on its own
    if (w == window) w->setWindowTitle(Translated(w->windowTitle(), en));
    w->setToolTip(Translated(w->toolTip(), en));
    w->setStatusTip(Translated(w->statusTip(), en));
    if (auto *l = qobject_cast<QLabel *>(w)) l->setText(Translated(l->text(), en));
    if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(Translated(b->text(), en));
    if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(Translated(g->title(), en));
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->setPlaceholderText(Translated(e->placeholderText(), en));
    if (auto *m = qobject_cast<QMenu *>(w)) m->setTitle(Translated(m->title(), en));
    if (auto *t = qobject_cast<QTabWidget *>(w))
      for (int i = 0; i < t->count(); ++i) {
        t->setTabText(i, Translated(t->tabText(i), en));
        t->setTabToolTip(i, Translated(t->tabToolTip(i), en));
      }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
      const QSignalBlocker block(c);  // the same items: no change handler runs
      for (int i = 0; i < c->count(); ++i) c->setItemText(i, Translated(c->itemText(i), en));
    }
    if (auto *t = qobject_cast<QTableWidget *>(w)) {
      for (int i = 0; i < t->columnCount(); ++i)
        if (QTableWidgetItem *h = t->horizontalHeaderItem(i)) h->setText(Translated(h->text(), en));
      for (int i = 0; i < t->rowCount(); ++i)
        if (QTableWidgetItem *h = t->verticalHeaderItem(i)) h->setText(Translated(h->text(), en));
    }
    if (auto *t = qobject_cast<QTreeWidget *>(w))
      if (QTreeWidgetItem *h = t->headerItem())
        for (int i = 0; i < h->columnCount(); ++i) h->setText(i, Translated(h->text(i), en));
  }
  // Actions are not widgets, so the loop above does not reach them.
  for (QAction *a : window->findChildren<QAction *>()) {
    a->setText(Translated(a->text(), en));
    a->setToolTip(Translated(a->toolTip(), en));
    a->setStatusTip(Translated(a->statusTip(), en));
    a->setIconText(Translated(a->iconText(), en));
  }
  // Tells the window that its language changed, so it can renew texts it composes itself. The
  // event is on the stack, which suits sendEvent; postEvent would take ownership of it.
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(window, &change);
}

std::string LoadNewResourceModule(int localeId) {
  struct {
    int id;
    const char *abbreviation;
  } const locales[] = {{0x404, "CHT"}, {0x409, "ENU"}, {0x804, "CHS"}, {0xC04, "ZHH"}, {0x1004, "ZHI"}, {0x11, "JPN"}};
  for (const auto &l : locales) {
    if (l.id != localeId) continue;
    const std::string full = l.abbreviation, two = full.substr(0, 2);
    // The full abbreviation is tried before its first two letters. "ENU" matches at once; "JPN"
    // and then "JP" match nothing, so the store stays as it was and the result is empty.
    for (const std::string &name : {full, two})
      if (name == "CHT" || name == "ENU") {
        Store() = name;
        return name;
      }
  }
  return "";
}

void ReinitializeForms() {
  // The string table switches before the windows are read, so code reacting to their
  // LanguageChange event already loads strings in the new language. The global enumerators are
  // meant here, not those of TLanguageVcl.
  SetLanguage(English() ? ::lgEnglish : ::lgChinese);
  InstallNewWindowReader();
  for (QWidget *w : QApplication::topLevelWidgets()) TranslateWindow(w);
}

TLanguageVcl::TLanguageVcl(QObject *owner) : QObject(owner) {}

// Gives Windows language identifiers. A value outside the enum yields 0, which
// LoadNewResourceModule does not know, so switching to it changes nothing.
int TLanguageVcl::GetLocaleId(TLanguageVcl::tagLang lang) {
  switch (lang) {
    case lgTaiwan: return 0x404;
    case lgEnglish: return 0x409;
    case lgChina: return 0x804;
    case lgHongKong: return 0xC04;
    case lgSingapore: return 0x1004;
    case lgJapan: return 0x11;
  }
  return 0;
}

std::string TLanguageVcl::GetLanguageCode(tagLang lang) {
  switch (lang) {
    case lgTaiwan: return "CHT";
    case lgEnglish: return "ENU";
    case lgChina: return "CHS";
    case lgJapan: return "JPN";
    // Languages without a code give an empty string, which WriteLocaleKey refuses to store.
    default: return "";
  }
}

namespace {
QString LocaleKey(const std::string &programPath) {
  // QSettings treats a slash as a group separator, so the path is encoded to stay a single key:
  // /opt/a is stored under Locales/%2Fopt%2Fa.
  return QStringLiteral("Locales/") + QString::fromLatin1(QUrl::toPercentEncoding(QStr(programPath)));
}
}  // namespace

void TLanguageVcl::WriteLocaleKey(const std::string &programPath, const std::string &code) {
  if (code.size() != 3) return;
  QSettings settings(QStringLiteral("Orbisk"), QStringLiteral("Orbisk"));
  settings.setValue(LocaleKey(programPath), QStr(code));
}

std::string TLanguageVcl::ReadLocaleKey(const std::string &programPath) {
  QSettings settings(QStringLiteral("Orbisk"), QStringLiteral("Orbisk"));
  return StdStr(settings.value(LocaleKey(programPath)).toString());
}

std::string ProgramPathForLocale() { return StdStr(QCoreApplication::applicationFilePath()); }

void TLanguageVcl::SwitchLanguage(tagLang lang) {
  if (Loading) return;
  // Without a store the call ends here, before anything is saved or either handler runs.
  if (LoadNewResourceModule(GetLocaleId(lang)).empty()) return;
  WriteLocaleKey(ProgramPathForLocale(), GetLanguageCode(lang));
  SetLanguage(English() ? ::lgEnglish : ::lgChinese);  // what OnSwitchBefore reloads reads the new strings
  if (OnSwitchBefore) OnSwitchBefore(this);
  // Set after OnSwitchBefore, so that handler still gets the previous language from Language(),
  // although the string table already speaks the new one.
  language_ = lang;
  ReinitializeForms();
  if (OnSwitchAfter) OnSwitchAfter(this);
}

void ApplyStartLanguage(const std::string &programPath) {
  const std::string code = TLanguageVcl::ReadLocaleKey(programPath);
  // Any code but "ENU", including the empty one of a first start, begins in Chinese.
  const int id = code == "ENU" ? 0x409 : 0x404;
  if (LoadNewResourceModule(id).empty()) return;
  ReinitializeForms();
}
