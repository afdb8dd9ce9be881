// The lamp: its setters, the rim-width rule and the fill it paints.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QTest>

#include "tests/support/QtApp.h"
#include "workspace/gui/BSLed.h"

namespace {
// Counts the paints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  // Returning false lets the event go on to the widget, so counting does not keep the lamp from
  // being painted.
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class BSLedTest : public ::testing::Test {
protected:
  // Showing the lamp paints it, so the event loop runs for 20 ms and the count is then set to
  // zero: a test sees only the paints it causes itself.
  void SetUp() override {
    led.OnChange = [this](TBSLed *) { ++changes; };
    led.installEventFilter(&paints);
    led.show();
    RunFor(20);
    paints.paints = 0;
  }
  // A repaint is delivered by the event loop, so the loop has to run before the count is read. The
  // count adds up from SetUp on; reading does not reset it.
  int Paints() {
    RunFor(20);
    return paints.paints;
  }
  QApplication &app = TestApp();  // before any widget
  TBSLed led;
  PaintCounter paints;
  int changes = 0;
};
}  // namespace

TEST_F(BSLedTest, StartsAsAnUnlitSunkenLampOf15Pixels) {
  EXPECT_EQ(led.size(), QSize(15, 15));
  EXPECT_EQ(led.GetBackColor(), QColor(Qt::white));
  EXPECT_EQ(led.GetColor(), QColor(Qt::red));
  EXPECT_EQ(led.GetBorderWidth(), 0);
  EXPECT_EQ(led.GetBorderStyle(), bsCtl3D);
  EXPECT_TRUE(led.GetCtl3D());
  EXPECT_FALSE(led.GetLightOn());
}

TEST_F(BSLedTest, OnlyAnEffectiveChangeRepaintsAndFires) {
  led.SetLightOn(false);
  led.SetColor(Qt::red);
  led.SetBorderStyle(bsCtl3D);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Paints(), 0);
  led.SetLightOn(true);
  EXPECT_EQ(changes, 1);
  EXPECT_GE(Paints(), 1);
  led.SetBackColor(Qt::gray);
  led.SetBorderWidth(3);
  EXPECT_EQ(changes, 3);
}

// Entering bsStatusControl lifts a width of 0 to 2 but leaves 3 alone. Leaving it turns exactly 2
// back into 0, while 3 stays.
TEST_F(BSLedTest, StatusControlStyleWidensAThinRimAndOtherStylesUndoIt) {
  struct Step {
    int widthBefore;
    TLedBorderStyle style;
    int widthAfter;
  };
  const Step steps[] = {
      {0, bsStatusControl, 2}, {2, bsCtl3D, 0}, {3, bsStatusControl, 3}, {3, bsFlat, 3}, {2, bsFlat, 0},
  };
  // Each step starts from the other style so that the setting takes effect.
  for (const Step &s : steps) {
    led.SetBorderStyle(s.style == bsStatusControl ? bsFlat : bsStatusControl);
    // The width is set after the preparing style, because that switch can itself change the width.
    led.SetBorderWidth(s.widthBefore);
    led.SetBorderStyle(s.style);
    EXPECT_EQ(led.GetBorderWidth(), s.widthAfter) << s.widthBefore << " " << s.style;
  }
  led.SetCtl3D(false);
  EXPECT_EQ(led.GetBorderStyle(), bsFlat);
  led.SetCtl3D(true);
  EXPECT_EQ(led.GetBorderStyle(), bsCtl3D);
}

TEST_F(BSLedTest, FillsTheShrunkenDiscInTheColourOfItsState) {
  led.SetBorderWidth(1);
  led.SetLightOn(true);
  // QRect takes a width and a height, so the box covers pixels 2 to 12. In the middle row 2 and 12
  // are therefore red, 1 and 13 not.
  EXPECT_EQ(led.FillBox(), QRect(2, 2, 11, 11));  // the box (2, 2, 13, 13)
  QImage on = led.grab().toImage();
  const QColor red(Qt::red);
  EXPECT_EQ(on.pixelColor(7, 7), red);
  EXPECT_EQ(on.pixelColor(2, 7), red);
  EXPECT_EQ(on.pixelColor(12, 7), red);
  EXPECT_NE(on.pixelColor(1, 7), red);
  EXPECT_NE(on.pixelColor(13, 7), red);
  // The corner lies about 7.1 pixels from the centre (7, 7), beyond the disc's radius of 5.5.
  EXPECT_NE(on.pixelColor(2, 2), red);  // a disc, not a square
  on.scaled(120, 120).save(QStringLiteral(ORBISK_TEST_OUTPUT_DIR) + "/BSLed_on.png");

  led.SetBackColor(QColor(200, 200, 220));
  led.SetLightOn(false);
  EXPECT_EQ(led.grab().toImage().pixelColor(7, 7), QColor(200, 200, 220));
}

TEST_F(BSLedTest, AClickFiresOnClick) {
  int clicks = 0;
  led.OnClick = [&](TBSLed *) { ++clicks; };
  QTest::mouseClick(&led, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}
