/*
 * Tests the monitor window of a serial line, with a fake port standing at the other end. Blocks
 * received through linePort and texts sent from the window end up in one history, kept as raw
 * bytes and shown in the memo with control bytes spelled out, a sent block marked by a leading
 * ">". SetUp opens the line before it shows the monitor, because opening clears the history. The
 * saving test writes to a temporary folder and reads the files back.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "machine/gui/RS232Monitor.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/TempDir.h"

namespace {

class RS232MonitorTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The line works on linePort through this pointer, so the port has to outlive it.
    line = std::make_unique<TCOM>(&linePort);
    ASSERT_TRUE(line->Open());
    line->ShowMonitor();
    dlg = RS232MonitorOf(line.get());
    ASSERT_NE(dlg, nullptr);
  }
  void TearDown() override {
    // Ends the line while the port and the base fixture's set-up still exist; dlg must not be used
    // after this.
    line.reset();
    DialogTest::TearDown();
  }
  // Splitting an empty text still gives one empty string, so last() is valid on an empty memo too.
  QStringList MemoLines() const { return dlg->memHistory->toPlainText().split(QLatin1Char('\n')); }

  TFakeSerialPort linePort;
  std::unique_ptr<TCOM> line;
  TRS232MonitorDlg *dlg = nullptr;
  TTempDir dir;
};

TEST_F(RS232MonitorTest, FormShowsItsControls) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("RS232MonitorDlg"));
  EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dlg->isModal());
  EXPECT_TRUE(dlg->memHistory->isReadOnly());
  const char *captions[][2] = {{"Button1", "SaveInput"}, {"Button2", "SaveOutput"}, {"Button3", "SaveHistory"},
                               {"btnSendOut", "Send"},   {"btnSendIn", "Send"}};
  for (auto &c : captions) {
    auto *b = dlg->findChild<QPushButton *>(QString::fromLatin1(c[0]));
    ASSERT_NE(b, nullptr) << c[0];
    EXPECT_EQ(b->text(), QString::fromLatin1(c[1]));
  }
  for (const char *name : {"chkCROut", "chkLFOut", "chkCRIn", "chkLFIn"})
    EXPECT_NE(dlg->findChild<QCheckBox *>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(dlg->SaveDialog1.FileName, QStringLiteral("rs232io.txt"));
  EXPECT_EQ(dlg->SaveDialog1.QtFilter(), QStringLiteral("Text(*.txt)"));
  linePort.Receive("X12.5000\r\n");
  dlg->edtOutput->setText(QStringLiteral("PRINT"));
  dlg->chkCROut->setChecked(true);
  Click(dlg->btnSendOut);
  EXPECT_FALSE(SavePicture(dlg, QStringLiteral("RS232MonitorDlg")).isEmpty());
}

TEST_F(RS232MonitorTest, SendAppendsTheCheckedLineEnds) {
  QTest::keyClicks(dlg->edtOutput, "PRINT");
  Click(dlg->chkCROut);
  Click(dlg->btnSendOut);
  // TakeWritten also empties the record, so each later check sees only what was sent since the one
  // before.
  EXPECT_EQ(linePort.TakeWritten(), "PRINT\r");
  ASSERT_EQ(dlg->History().size(), 1u);
  EXPECT_EQ(dlg->History()[0], ">PRINT\r");
  EXPECT_EQ(MemoLines().last(), QStringLiteral(">PRINT<CR>"));
  EXPECT_TRUE(dlg->chkCROut->isChecked());
  EXPECT_FALSE(dlg->chkLFOut->isChecked());
  // A sent LF ticks the LF box; nothing unticks a box.
  dlg->edtOutput->setText(QStringLiteral("A\n"));
  // CR is still checked from the first send; this click unchecks it, so the only line end sent is
  // the LF in the text.
  Click(dlg->chkCROut);
  Click(dlg->btnSendOut);
  EXPECT_EQ(linePort.TakeWritten(), "A\n");
  EXPECT_TRUE(dlg->chkLFOut->isChecked());
  // Nothing typed and no box: nothing is sent.
  dlg->edtOutput->clear();
  // The sent LF had checked this box, so it is unchecked here to leave nothing to send.
  Click(dlg->chkLFOut);
  Click(dlg->btnSendOut);
  EXPECT_EQ(linePort.TakeWritten(), "");
  EXPECT_EQ(dlg->History().size(), 2u);
}

TEST_F(RS232MonitorTest, ReceivedBlocksAreShownWhileVisible) {
  linePort.Receive("X 12.5\r\n");
  EXPECT_TRUE(dlg->chkCRIn->isChecked());
  EXPECT_TRUE(dlg->chkLFIn->isChecked());
  ASSERT_EQ(dlg->History().size(), 1u);
  EXPECT_EQ(dlg->History()[0], "X 12.5\r\n");
  EXPECT_EQ(MemoLines().last(), QStringLiteral("X 12.5<CR><LF>"));
  // Bytes that are no UTF-8 are shown as Big5.
  linePort.Receive(std::string("\xA4\xA4\x1B", 3));
  // A4 cannot start a UTF-8 character, so the block is read as Big5, where A4 A4 is one character.
  // The control byte 1B is shown as its hex code.
  EXPECT_EQ(MemoLines().last(), QStringLiteral("中<1B>"));
  dlg->hide();
  linePort.Receive("Y 1\r");
  // Still the two blocks from before: what arrives while the window is hidden is not added.
  EXPECT_EQ(dlg->History().size(), 2u);
  // Opening the line again clears the history; the same window comes back.
  line->Open();
  EXPECT_TRUE(dlg->History().empty());
  EXPECT_TRUE(dlg->memHistory->toPlainText().isEmpty());
  line->ShowMonitor();
  EXPECT_EQ(RS232MonitorOf(line.get()), dlg);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(RS232MonitorTest, SaveButtonsWriteRingLogAndHistory) {
  linePort.Receive("AB\r");
  dlg->edtOutput->setText(QStringLiteral("Q"));
  Click(dlg->btnSendOut);

  ChooseFile(dir.file("in.bin"));
  Click(dlg->Button1);
  const std::string in = dir.read("in.bin");
  // The file holds the whole input buffer whatever was received: 2048 bytes here for a block of
  // three, which stands at the start. The output file works the same way with 256 bytes.
  ASSERT_EQ(in.size(), 2048u);
  EXPECT_EQ(in.substr(0, 3), "AB\r");

  ChooseFile(dir.file("out.bin"));
  Click(dlg->Button2);
  const std::string out = dir.read("out.bin");
  ASSERT_EQ(out.size(), 256u);
  EXPECT_EQ(out[0], 'Q');

  ChooseFile(dir.file("history.txt"));
  Click(dlg->Button3);
  // Each history entry is followed by CR LF, so the entry "AB\r" gives "AB\r\r\n" and the sent Q
  // gives ">Q\r\n".
  EXPECT_EQ(dir.read("history.txt"), "AB\r\r\n>Q\r\n");

  ChooseFile("");
  // The known content makes any writing by the next click visible.
  dir.write("history.txt", "old");
  Click(dlg->Button3);
  EXPECT_EQ(dir.read("history.txt"), "old");
  ChooseFile(dir.file("no/such/folder.txt"));
  Click(dlg->Button3);
  // The folder does not exist, so the file cannot be created; the operator gets exactly one
  // message.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("cannot be written"), std::string::npos);
}

TEST_F(RS232MonitorTest, ComponentShowsTheCounterLinesMonitor) {
  m->ShowRS232Monitor();
  TRS232MonitorDlg *counter = RS232MonitorOf(&MachineCom);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Line(), &MachineCom);
  EXPECT_TRUE(counter->isVisible());
  // Closing only hides the window, so counter stays valid and the next call shows the same one.
  counter->close();
  EXPECT_FALSE(counter->isVisible());
  m->ShowRS232Monitor();
  EXPECT_EQ(RS232MonitorOf(&MachineCom), counter);
  EXPECT_TRUE(counter->isVisible());
  counter->hide();
}

}  // namespace
