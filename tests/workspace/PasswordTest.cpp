// The setup-password lock: the digest store and the three dialogs driven as a
// user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <sodium.h>

#include "platform/inifile.h"
#include "platform/strtable.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/SetupPassword.h"
#include "workspace/gui/PasswdDlg.h"

namespace {

// Qt keeps referring to argc and argv as long as the application lives, hence the statics. Only
// one application may exist in a process, so later calls find the first one and do nothing.
void App() {
  static int argc = 1;
  static char name[] = "password_tests";
  static char *argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(PasswordStore, DigestsPlainValuesAndDefaults) {
  TTempDir dir;
  const std::string ini = dir.file("ORBISK.INI");
  // No file, then no key: the default.
  EXPECT_EQ(ReadStoredPassword(ini, "tamblor"), "tamblor");
  dir.write("ORBISK.INI", "[Desktop]\r\nIsUseSetupPasswd=0\r\n");
  EXPECT_EQ(ReadStoredPassword(ini, "tamblor"), "tamblor");
  // Only the key switches the lock off; with no file at all the password is required.
  EXPECT_FALSE(IsUseSetupPasswd(ini));
  EXPECT_TRUE(IsUseSetupPasswd(dir.file("missing.ini")));

  // A plain value of an older file matches exactly and becomes a digest when written.
  dir.write("ORBISK.INI", "[Desktop]\r\nPassword=Secret7\r\n");
  std::string stored = ReadStoredPassword(ini, "tamblor");
  EXPECT_FALSE(IsPasswordDigest(stored));
  EXPECT_TRUE(PasswordMatches("Secret7", stored));
  EXPECT_FALSE(PasswordMatches("secret7", stored));
  // Writing is the moment of conversion: a plain value goes in and the file then holds only its
  // digest, so the old text can no longer be found there.
  ASSERT_TRUE(WriteStoredPassword(ini, stored));
  const std::string digest = ReadStoredPassword(ini, "tamblor");
  ASSERT_TRUE(IsPasswordDigest(digest));
  EXPECT_EQ(dir.read("ORBISK.INI").find("Secret7"), std::string::npos);
  EXPECT_TRUE(PasswordMatches("Secret7", digest));
  EXPECT_FALSE(PasswordMatches("SECRET7", digest));
  EXPECT_FALSE(PasswordMatches("", digest));
  // A digest is never digested again.
  ASSERT_TRUE(WriteStoredPassword(ini, digest));
  // The string has to come back unchanged. Digesting it a second time would make the digest text
  // itself the password and shut the user out.
  EXPECT_EQ(ReadStoredPassword(ini, "tamblor"), digest);
  // Two digests of one password differ (salted) and both match.
  const std::string other = PasswordDigest("Secret7");
  EXPECT_NE(other, digest);
  EXPECT_TRUE(PasswordMatches("Secret7", other));
}

// A digest string of the given cost with a salt and hash of the right form
// (no password makes it: checking against it only costs the work).
std::string HandWritten(const char *cost) {
  return std::string("$argon2id$v=19$") + cost + "$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
}

TEST(PasswordStore, ADigestAskingMoreWorkThanOursIsDamagedAndTheDefaultApplies) {
  // The libsodium constant includes the closing null, so the array can be used as a C string in
  // the table below.
  char cheap[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(cheap, "Secret7", 7, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
  // The costly rows raise one value at a time above m=65536, t=2, p=1, except the first, which
  // raises two. The very long number does not fit in 64 bits and must be refused, not wrapped to
  // something small. The last two rows are broken in form, which counts as damaged too.
  const struct {
    std::string stored;
    bool damaged;
  } rows[] = {
      {PasswordDigest("Secret7"), false},  // what the program writes
      {cheap, false},                      // less work
      {HandWritten("m=1048576,t=3,p=1"), true},
      {HandWritten("m=65537,t=2,p=1"), true},
      {HandWritten("m=65536,t=3,p=1"), true},
      {HandWritten("m=65536,t=2,p=4"), true},
      {HandWritten("m=99999999999999999999999,t=2,p=1"), true},
      {"$argon2id$v=19$m=65536,t=2,p=1$only-a-salt", true},
      {"$argon2id$garbage", true},
  };
  TTempDir dir;
  const std::string ini = dir.file("ORBISK.INI");
  for (const auto &r : rows) {
    EXPECT_EQ(DigestWithinCost(r.stored), !r.damaged) << r.stored;
    dir.write("ORBISK.INI", "[Desktop]\r\nPassword=" + r.stored + "\r\n");
    // Preset to the wrong answer, so the check below passes only if the call writes the flag in
    // both cases.
    bool damaged = !r.damaged;
    const std::string read = ReadStoredPassword(ini, "tamblor", &damaged);
    EXPECT_EQ(damaged, r.damaged) << r.stored;
    EXPECT_EQ(read, r.damaged ? std::string("tamblor") : r.stored);
    // For a damaged row the value read is the default, tamblor, so Secret7 must fail there.
    EXPECT_EQ(PasswordMatches("Secret7", read), !r.damaged) << r.stored;
    // Never checked against, even when handed over directly.
    if (r.damaged) {
      EXPECT_FALSE(PasswordMatches("Secret7", r.stored));
    }
  }
}

// Runs fn on the dialog once it is showing (its exec has started).
void WhenShown(QDialog *d, std::function<void()> fn) {
  // Polls every 5 ms from whatever event loop is running, so it is armed before the exec() that
  // blocks. It has no parent and disposes of itself after one use.
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, d, fn] {
    if (!d->isVisible()) return;
    // Stopped before fn runs, because fn may open another dialog whose event loop would fire this
    // timer again and run fn twice.
    timer->stop();
    // Deletion is put off, as this code runs inside the timer's own signal.
    timer->deleteLater();
    fn();
  });
  timer->start(5);
}

// Drives the global dialogs against a settings file in a temporary directory. Every test starts
// from a plain stored password, which the first OK turns into a digest.
class PasswordDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    CreatePasswordDialogs(nullptr);
    ini = dir.file("ORBISK.INI");
    dir.write("ORBISK.INI", "[Desktop]\r\nPassword=tamblor\r\n");
    // Set after the dialogs are created, so that they read and write the temporary file.
    DlgPasswd->StoreFile = ini;
    DlgPasswd->DefaultPassword = "tamblor";
  }
  // Types into the password dialog and presses OK when it is enabled, else Cancel.
  int Enter(const QString &typed) {
    bool okEnabled = false;
    WhenShown(DlgPasswd, [&] {
      QTest::keyClicks(DlgPasswd->edtPasswd, typed);
      okEnabled = DlgPasswd->btnOK->isEnabled();
      // A disabled OK button ignores the click and exec() would never return, so a wrong password
      // leaves through Cancel.
      QTest::mouseClick(okEnabled ? DlgPasswd->btnOK : DlgPasswd->BitBtn2, Qt::LeftButton);
    });
    const int r = DlgPasswd->exec();
    // Ties the two together: the dialog is accepted exactly when OK was enabled for the typed
    // text.
    EXPECT_EQ(okEnabled, r == QDialog::Accepted);
    return r;
  }
  TRecorderHost host;
  TTempDir dir;
  std::string ini;
};

TEST_F(PasswordDialogs, OnlyTheExactPasswordOpensAndEveryShowingStartsEmpty) {
  // Differs from the stored password only in the case of one letter.
  EXPECT_EQ(Enter(QStringLiteral("Tamblor")), QDialog::Rejected);
  EXPECT_EQ(Enter(QStringLiteral("tamblor")), QDialog::Accepted);
  // OK stored the password as a digest.
  EXPECT_TRUE(IsPasswordDigest(ReadStoredPassword(ini, "")));
  // The next showing does not keep the lock open.
  bool emptyAndLocked = false;
  // Looks at the dialog before anything is typed: neither the text nor the enabled OK of the
  // accepted showing may be left over.
  WhenShown(DlgPasswd, [&] {
    emptyAndLocked = DlgPasswd->edtPasswd->text().isEmpty() && !DlgPasswd->btnOK->isEnabled();
    DlgPasswd->BitBtn2->click();
  });
  EXPECT_EQ(DlgPasswd->exec(), QDialog::Rejected);
  EXPECT_TRUE(emptyAndLocked);
  // The file holds a digest by now, so this goes through the salted comparison and no longer the
  // plain one.
  EXPECT_EQ(Enter(QStringLiteral("tamblor")), QDialog::Accepted);
}

TEST_F(PasswordDialogs, ChangeSequence) {
  // The cases run in order on one file, each starting from the password the last one left: the
  // second enters NewOne9 as the old password because the first has set it.
  struct Case {
    QString old, first, confirm;
    const char *message;  // "" when nothing is said
    QString works;        // the password afterwards
  } cases[] = {
      {QStringLiteral("tamblor"), QStringLiteral("NewOne9"), QStringLiteral("NewOne9"), "Password is changed !!",
       QStringLiteral("NewOne9")},
      {QStringLiteral("NewOne9"), QStringLiteral("abc"), QStringLiteral("abd"), "Password is not changed !!",
       QStringLiteral("NewOne9")},
      {QStringLiteral("wrong"), QStringLiteral("x"), QStringLiteral("x"), "", QStringLiteral("NewOne9")},
  };
  for (const Case &c : cases) {
    host.ClearRecord();
    WhenShown(DlgPasswd, [&] {
      // The third case is meant to fail at the old-password dialog, so this first dialog is still
      // given the password in force.
      QTest::keyClicks(DlgPasswd->edtPasswd, c.old == QStringLiteral("wrong") ? QStringLiteral("NewOne9") : c.old);
      // Armed before the change button is clicked further down, because that click does not return
      // until the whole sequence of dialogs is over.
      WhenShown(DlgOldPasswd, [&] {
        QTest::keyClicks(DlgOldPasswd->edtOldPasswd, c.old);
        // A wrong old password leaves OK disabled; cancelling here ends the sequence with no
        // new-password dialog and no message.
        if (!DlgOldPasswd->btnOK->isEnabled()) return DlgOldPasswd->BitBtn2->click();
        DlgOldPasswd->btnOK->click();
        WhenShown(DlgNewPasswd, [&] {
          QTest::keyClicks(DlgNewPasswd->edtNewPasswd, c.first);
          DlgNewPasswd->BitBtn1->click();
          // The same dialog appears twice, for the new password and for its confirmation. The
          // second wait starts from a fresh event, so it follows the end of the first showing; the
          // field must be empty again by then.
          QTimer::singleShot(0, [&] {
            WhenShown(DlgNewPasswd, [&] {
              EXPECT_TRUE(DlgNewPasswd->edtNewPasswd->text().isEmpty());
              QTest::keyClicks(DlgNewPasswd->edtNewPasswd, c.confirm);
              DlgNewPasswd->BitBtn1->click();
            });
          });
        });
      });
      DlgPasswd->btnChangePasswd->click();
      // Leaving by Cancel does not undo a change: the file is read back afterwards and must hold
      // the new password.
      DlgPasswd->BitBtn2->click();
    });
    DlgPasswd->exec();
    // The count is asserted first, since the next line reads the first message.
    if (*c.message) {
      ASSERT_EQ(host.messages.size(), 1u) << c.message;
      EXPECT_EQ(host.messages[0], c.message);
    } else {
      EXPECT_TRUE(host.messages.empty());
    }
    EXPECT_TRUE(PasswordMatches(c.works.toStdString(), ReadStoredPassword(ini, "tamblor"))) << c.message;
  }
}

TEST_F(PasswordDialogs, TheGateFollowsTheHomeSettings) {
  TTempDir home;
  // The gate finds its settings through this variable, so it uses the second directory and not the
  // fixture's file.
  setenv("ORBISK_HOME", home.path().c_str(), 1);
  home.write("ORBISK.INI", "[Desktop]\r\nIsUseSetupPasswd=0\r\n");
  EXPECT_TRUE(SetupPasswordGate());  // no dialog
  home.write("ORBISK.INI", "[Desktop]\r\nIsUseSetupPasswd=1\r\nPassword=tamblor\r\n");
  // SetUp had pointed the dialog at the fixture's file; that is taken back so the home settings
  // decide.
  DlgPasswd->StoreFile.clear();
  WhenShown(DlgPasswd, [&] { DlgPasswd->BitBtn2->click(); });
  EXPECT_FALSE(SetupPasswordGate());
  WhenShown(DlgPasswd, [&] {
    QTest::keyClicks(DlgPasswd->edtPasswd, QStringLiteral("tamblor"));
    DlgPasswd->btnOK->click();
  });
  EXPECT_TRUE(SetupPasswordGate());
  // The environment belongs to the whole process, so the variable is removed for later tests.
  unsetenv("ORBISK_HOME");
}

TEST_F(PasswordDialogs, TheShippedDefaultIsASetting) { EXPECT_EQ(ShippedDefaultPassword(), "tamblor"); }

}  // namespace

namespace {

TEST_F(PasswordDialogs, ADamagedStoredPasswordIsSaidOnceAndTheDefaultOpens) {
  // Replaces the plain password from SetUp with a digest of the right form whose cost is too high,
  // in the same file the dialog reads.
  dir.write("ORBISK.INI", "[Desktop]\r\nPassword=" + HandWritten("m=1048576,t=3,p=1") + "\r\n");
  bool said = false;
  WhenShown(DlgPasswd, [&] {
    // The string must also be non-empty, or a missing table entry would match a blank label.
    said = DlgPasswd->lblNotice->isVisible() && !LoadStr(9899).empty() &&
           DlgPasswd->lblNotice->text() == QString::fromStdString(LoadStr(9899));
    DlgPasswd->BitBtn2->click();
  });
  EXPECT_EQ(DlgPasswd->exec(), QDialog::Rejected);
  EXPECT_TRUE(said);
  // Said once: the next showing has no notice; the default opens, and OK
  // stores it in place of the damaged value.
  bool again = true;
  WhenShown(DlgPasswd, [&] {
    again = DlgPasswd->lblNotice->isVisible();
    QTest::keyClicks(DlgPasswd->edtPasswd, QStringLiteral("tamblor"));
    // Falls back to Cancel so that exec() always ends; a default that fails to open then shows as
    // Rejected instead of a hang.
    if (DlgPasswd->btnOK->isEnabled()) DlgPasswd->btnOK->click();
    else DlgPasswd->BitBtn2->click();
  });
  EXPECT_EQ(DlgPasswd->exec(), QDialog::Accepted);
  EXPECT_FALSE(again);
  // Preset to true, so the call has to clear it for the value that OK stored.
  bool damaged = true;
  const std::string stored = ReadStoredPassword(ini, "", &damaged);
  EXPECT_FALSE(damaged);
  EXPECT_TRUE(PasswordMatches("tamblor", stored));
}

}  // namespace
