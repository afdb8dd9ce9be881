// The language switch: forms read again in English and back, the string
// table following, the choice kept for the next start, languages without
// texts changing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <memory>

#include "platform/strtable.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/PasswdDlg.h"

namespace {

// Created at the first call and kept until the program ends, so the folder outlives each test that
// stores a language in it.
TTempDir &Config() {
  static TTempDir dir;
  return dir;
}

void App() {
  // QApplication keeps references to argc and argv for its whole life, so they must be static and
  // not locals of this call.
  static int argc = 1;
  static char name[] = "language_tests";
  static char *argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  setenv("XDG_CONFIG_HOME", Config().path().c_str(), 1);  // the kept language goes here
  new QApplication(argc, argv);
}

class Language : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    // Each hook notes the caption at the moment it runs, which lets a test tell whether the form
    // had already been read again.
    lang.OnSwitchBefore = [this](TLanguageVcl *) { events.push_back("before:" + Caption()); };
    lang.OnSwitchAfter = [this](TLanguageVcl *) { events.push_back("after:" + Caption()); };
    form = std::make_unique<TDlgPasswd>();
    form->show();
  }
  void TearDown() override {
    // Unhooked first, because the lambdas use the form and the event list, and both are destroyed
    // before lang. Switching back then gives the next test its Chinese start without recording
    // events.
    lang.OnSwitchBefore = nullptr;
    lang.OnSwitchAfter = nullptr;
    lang.SwitchLanguage(TLanguageVcl::lgTaiwan);
  }
  std::string Caption() const { return form->StaticText1->text().toStdString(); }
  TLanguageVcl lang;
  std::unique_ptr<TDlgPasswd> form;
  std::vector<std::string> events;
};

TEST_F(Language, EnglishAndBackReadTheFormsAgain) {
  ASSERT_EQ(Caption(), "密碼:");
  lang.SwitchLanguage(TLanguageVcl::lgEnglish);
  // The store is loaded before the owner hears of it; the forms are read after.
  EXPECT_EQ(events, (std::vector<std::string>{"before:密碼:", "after:Password:"}));
  EXPECT_EQ(form->btnChangePasswd->text().toStdString(), "Change password");
  EXPECT_EQ(GetLanguage(), lgEnglish);
  EXPECT_EQ(LoadStr(9420), "Pass");
  EXPECT_EQ(TLanguageVcl::ReadLocaleKey(ProgramPathForLocale()), "ENU");
  EXPECT_EQ(lang.Language(), TLanguageVcl::lgEnglish);

  // A form made now is read in English when it first shows.
  TDlgOldPasswd later;
  later.show();
  EXPECT_EQ(later.StaticText1->text().toStdString(), "Old password:");

  lang.SwitchLanguage(TLanguageVcl::lgTaiwan);
  EXPECT_EQ(Caption(), "密碼:");
  // This form was never handed to lang, yet it changes too: a switch reaches the open forms, not
  // just the fixture's own.
  EXPECT_EQ(later.StaticText1->text().toStdString(), "請輸入舊密碼:");
  EXPECT_EQ(GetLanguage(), lgChinese);
  EXPECT_EQ(TLanguageVcl::ReadLocaleKey(ProgramPathForLocale()), "CHT");
}

TEST_F(Language, ALanguageWithoutTextsChangesNothing) {
  lang.SwitchLanguage(TLanguageVcl::lgEnglish);
  // Drops the two events of the switch to English, so an empty list below proves that no hook ran.
  events.clear();
  for (auto l : {TLanguageVcl::lgChina, TLanguageVcl::lgHongKong, TLanguageVcl::lgSingapore, TLanguageVcl::lgJapan}) {
    lang.SwitchLanguage(l);
    EXPECT_TRUE(events.empty()) << l;
    EXPECT_EQ(lang.Language(), TLanguageVcl::lgEnglish);
    EXPECT_EQ(Caption(), "Password:");
    EXPECT_EQ(TLanguageVcl::ReadLocaleKey(ProgramPathForLocale()), "ENU");
  }
  // While Loading is set, even a language that has texts is ignored.
  lang.Loading = true;
  lang.SwitchLanguage(TLanguageVcl::lgTaiwan);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Caption(), "Password:");
  // Must be cleared before TearDown, or its switch back would be ignored too and English would
  // leak into the next test.
  lang.Loading = false;
}

TEST(LanguageTables, CodesLocalesAndTexts) {
  EXPECT_EQ(TLanguageVcl::GetLocaleId(TLanguageVcl::lgJapan), 0x11);
  EXPECT_EQ(TLanguageVcl::GetLocaleId(TLanguageVcl::lgSingapore), 0x1004);
  EXPECT_EQ(TLanguageVcl::GetLanguageCode(TLanguageVcl::lgHongKong), "");
  // A code doesn't mean that a language can be switched to: China has one, yet the test above
  // shows that choosing it changes nothing.
  EXPECT_EQ(TLanguageVcl::GetLanguageCode(TLanguageVcl::lgChina), "CHS");
  // This test doesn't use the fixture, so it has to create the application itself.
  App();
  // True translates into English and false back again. Blanks around the text survive the
  // translation.
  EXPECT_EQ(TranslateText(QStringLiteral(" 定位 "), true), QStringLiteral(" Locate "));
  EXPECT_EQ(TranslateText(QStringLiteral("Locate"), false), QStringLiteral("定位"));
  // An unknown text gives an empty result, not the text itself, so a caller can tell that nothing
  // was found.
  EXPECT_TRUE(TranslateText(QStringLiteral("no such text"), true).isEmpty());
}

}  // namespace
