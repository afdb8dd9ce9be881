#include "platform/portio.h"

#include <gtest/gtest.h>

#include "tests/support/RecorderHost.h"

namespace {

// Asks for the ports while the program's statics are being built, as the
// reader module does; objects of the test come before the library's.
struct TEarlyLoad {
  TEarlyLoad() {
    IOPortSetDirectAllowed(false);
    IOPortLoad();
  }
};
TEarlyLoad g_earlyLoad;

}  // namespace

TEST(PortIo, ReasonOfARefusalAtStartIsShownWithTheMessage) {
  TRecorderHost host;
  IOPortResetReport();
  EXPECT_FALSE(IOPortCheckAccess());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("(direct port access is turned off)"), std::string::npos)
      << host.boxes[0].text;
  EXPECT_FALSE(IOPortCheckAccess());
  EXPECT_EQ(host.boxes.size(), 1u);
  IOPortFree();
  IOPortSetDirectAllowed(true);
}
