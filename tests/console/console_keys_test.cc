/*
 * Checks how KeyFromConsoleEvent() turns a Windows console key event into the key type that the
 * terminal input decoder also produces, so that the alert can treat both alike. Each case holds
 * one event and the key expected from it, or none for events that the alert must not see as a key
 * press.
 */
#include "console/console_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "case_name.h"

namespace corvane::console {
namespace {

using test_support::CaseName;

struct ConsoleKeyCase {
  const char* name;
  // Filled in the cases as pressed, virtual key code, UTF-16 character and Shift held. Shift turns
  // Tab into kBackTab, but a capital E stays kChar because the character already carries the case.
  ConsoleKeyEvent event;
  // nullopt is not the same as kOther: releasing a key or pressing Shift, Ctrl or Caps Lock alone
  // gives nothing, while F1 is a real key that has no meaning here.
  std::optional<Key> key;  // nullopt: no key at all
  // Set only for kChar. A character outside ASCII, such as U+00E4, gives kOther and 0 instead of a
  // cut-off byte.
  char byte;
};

class ConsoleKeyTest : public testing::TestWithParam<ConsoleKeyCase> {};

TEST_P(ConsoleKeyTest, GivesTheAlertsKey) {
  const ConsoleKeyCase& c = GetParam();
  const std::optional<DecodedKey> key = KeyFromConsoleEvent(c.event);
  ASSERT_EQ(key.has_value(), c.key.has_value());
  // Past this point both optionals hold a value, as the ASSERT has shown them to agree, so both
  // can be dereferenced.
  if (!key) return;
  EXPECT_EQ(key->key, *c.key);
  EXPECT_EQ(key->byte, c.byte);
}

// Virtual keys as the console reports them: Left 0x25, Right 0x27, Tab 9...
INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeyTest,
    testing::Values(ConsoleKeyCase{"Left", {true, 0x25, 0, false}, Key::kLeft, 0},
                    ConsoleKeyCase{"Right", {true, 0x27, 0, false}, Key::kRight, 0},
                    ConsoleKeyCase{"Up", {true, 0x26, 0, false}, Key::kUp, 0},
                    ConsoleKeyCase{"Down", {true, 0x28, 0, false}, Key::kDown, 0},
                    ConsoleKeyCase{"Home", {true, 0x24, 0, false}, Key::kHome, 0},
                    ConsoleKeyCase{"End", {true, 0x23, 0, false}, Key::kEnd, 0},
                    ConsoleKeyCase{"Enter", {true, 0x0D, u'\r', false}, Key::kEnter, 0},
                    ConsoleKeyCase{"Escape", {true, 0x1B, 0x1B, false}, Key::kEscape, 0},
                    ConsoleKeyCase{"Tab", {true, 0x09, u'\t', false}, Key::kTab, 0},
                    ConsoleKeyCase{"ShiftTab", {true, 0x09, u'\t', true}, Key::kBackTab, 0},
                    ConsoleKeyCase{"LetterIsAHotKey", {true, 0x52, u'r', false}, Key::kChar, 'r'},
                    ConsoleKeyCase{"CapitalLetter", {true, 0x45, u'E', true}, Key::kChar, 'E'},
                    ConsoleKeyCase{"NonAsciiCharacterChoosesNothing", {true, 0xDE, u'\u00e4', false}, Key::kOther, 0},
                    ConsoleKeyCase{"FunctionKey", {true, 0x70, 0, false}, Key::kOther, 0},
                    ConsoleKeyCase{"ReleaseIsNoKey", {false, 0x0D, u'\r', false}, std::nullopt, 0},
                    ConsoleKeyCase{"ShiftAloneIsNoKey", {true, 0x10, 0, true}, std::nullopt, 0},
                    ConsoleKeyCase{"LeftCtrlAloneIsNoKey", {true, 0xA2, 0, false}, std::nullopt, 0},
                    ConsoleKeyCase{"CapsLockIsNoKey", {true, 0x14, 0, false}, std::nullopt, 0}),
    CaseName());

}  // namespace
}  // namespace corvane::console
