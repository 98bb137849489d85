// What reaches MessageBoxW: the button set and the style as the error
// handler passes them are the system's own flags, numbers pinned.
#include "box_flags.h"

#include <gtest/gtest.h>

namespace corvane::graphical {
namespace {

struct FlagCase {
  int button_set;
  int style;
  unsigned flags;
};

TEST(MessageBoxFlags, PassTheHandlersNumbersAsTheSystemsFlags) {
  const FlagCase cases[] = {
      {0, 16 + 131072, 0x20010},  // OK, stop, the handler's 65536 twice
      {1, 16 + 131072, 0x20011},  // OK/Cancel
      {2, 48 + 131072, 0x20032},  // Abort/Retry/Ignore, exclamation
      {5, 64 + 131072, 0x20045},  // Retry/Cancel, information
      {4, 131120, 0x20034},       // the Yes/No question after Cancel
      {0, 64, 0x40},              // MSGBOX
      {4, 32 + 0x100, 0x124},     // another icon and the second button as default, as given
      {4, 48 + 0x1000, 0x1034},   // system modal, as given
  };
  for (const FlagCase& c : cases) {
    EXPECT_EQ(MessageBoxFlags(c.button_set, c.style), c.flags) << "set " << c.button_set << ", style " << c.style;
  }
}

TEST(MessageBoxFlags, TheButtonSetAloneChoosesTheButtons) {
  EXPECT_EQ(MessageBoxFlags(3, 16), 0x10u) << "Yes/No/Cancel is no set of ours: the OK box";
  EXPECT_EQ(MessageBoxFlags(6, 16), 0x10u) << "Cancel/Try/Continue neither";
  EXPECT_EQ(MessageBoxFlags(-1, 16), 0x10u);
  EXPECT_EQ(MessageBoxFlags(0, 16 + 4), 0x10u) << "type bits in the style change nothing";
  EXPECT_EQ(MessageBoxFlags(1, 48 + 2), 0x31u);
}

TEST(MessageBoxFlags, NeverShowsTheBoxOnAnotherDesktop) {
  constexpr int kServiceNotification = 0x00200000;
  EXPECT_EQ(MessageBoxFlags(1, 16 + kServiceNotification), 0x11u);
}

}  // namespace
}  // namespace corvane::graphical
