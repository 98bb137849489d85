// The message box on a real display: each button set's buttons, and the
// answer that a click, a key or closing the box gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "box_layout.h"
#include "case_name.h"
#include "child_process.h"
#include "graphical_fixture.h"

namespace graphical_test {
namespace {

using test_support::ChildResult;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using test_support::StartedChild;

// Starts the probe with a box, waits for its window, acts on it as a user would and compares the
// number the probe prints with the answer expected. The order matters: keys and clicks need the
// window that the wait returns, and Finish comes last because the probe ends once its box is
// answered. Clicks and pixel checks take their places from BoxLayout, at the scale the box is
// drawn at.
const char kBoxTitle[] = "Probe Box";

// What the user does, one step at a time: "click N" on the N-th button from
// 0, "key K..." with xdotool key names, "close" as a window manager would.
// Every step goes to the window that came up first, in order: where a step
// must do nothing, the answer the next one gets proves the box stayed.
struct BoxCase {
  const char* name;
  // The button set: 0 is OK, 1 OK and Cancel, 2 Abort, Retry and Ignore, 4 Yes and No, 5 Retry and
  // Cancel.
  int buttons;
  std::vector<std::string> steps;
  // The code of the button taken: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
  int answer;
};

class MessageBoxTest : public GraphicalTest, public ::testing::WithParamInterface<BoxCase> {
 protected:
  // Passes no title, so the probe's own is used, which must match kBoxTitle for the wait to find
  // the box.
  StartedChild StartBox(int buttons, int style, const std::string& text) const {
    return StartProbe({"box", std::to_string(buttons), std::to_string(style), text});
  }
};

// ClickButton works out a button's place from the count as well as the index, so a wrong count
// here would send clicks beside the buttons. A set not listed, such as 0, counts as one button.
int ButtonCount(int buttons) {
  switch (buttons) {
    case 2:
      return 3;
    case 1:
    case 4:
    case 5:
      return 2;
    default:
      return 1;
  }
}

TEST_P(MessageBoxTest, AnswersWithTheCodeOfWhatTheUserDid) {
  StartedChild probe = StartBox(GetParam().buttons, 48, "Line one\nLine two");
  const auto box = desktop().WaitForBox(kBoxTitle);
  // The message is built only when the assertion fails, so Kill never touches a probe whose box
  // came up.
  ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;

  for (const std::string& step : GetParam().steps) {
    // The first word is the verb and the rest its argument: "click 1" gives index 1, and "key Tab
    // Return" leaves both key names, with the space before them, for one call of Type.
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    if (verb == "click") {
      int index = 0;
      words >> index;
      ClickButton(*box, ButtonCount(GetParam().buttons), index);
    } else if (verb == "key") {
      std::string keys;
      std::getline(words, keys);
      desktop().Type(*box, keys);
    } else if (verb == "close") {
      // Only a request: the sets 2 and 4, which have no Cancel, must ignore it, so their cases add
      // a step that does answer.
      desktop().RequestClose(*box);
    }
  }
  const ChildResult result = probe.Finish();
  ASSERT_FALSE(result.timed_out) << "the box did not answer";
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, std::to_string(GetParam().answer) + "\n");
}

// Return takes the first button until Tab or Right moves the focus, and Space presses the focused
// one. Escape and closing give Cancel where the set has it, OK where that is the only button, and
// nothing otherwise. Hot letters ignore the focus: in "key Tab Tab r" it has moved on to Ignore,
// yet the answer is 4, Retry.
INSTANTIATE_TEST_SUITE_P(
    ButtonSets, MessageBoxTest,
    ::testing::Values(
        BoxCase{"OkClickOk", 0, {"click 0"}, 1}, BoxCase{"OkEnter", 0, {"key Return"}, 1},
        BoxCase{"OkEscape", 0, {"key Escape"}, 1}, BoxCase{"OkClosed", 0, {"close"}, 1},
        BoxCase{"OkCancelClickOk", 1, {"click 0"}, 1}, BoxCase{"OkCancelClickCancel", 1, {"click 1"}, 2},
        BoxCase{"OkCancelEnter", 1, {"key Return"}, 1}, BoxCase{"OkCancelTabEnter", 1, {"key Tab Return"}, 2},
        BoxCase{"OkCancelEscape", 1, {"key Escape"}, 2}, BoxCase{"OkCancelClosed", 1, {"close"}, 2},
        BoxCase{"AbortRetryIgnoreClickAbort", 2, {"click 0"}, 3},
        BoxCase{"AbortRetryIgnoreClickRetry", 2, {"click 1"}, 4},
        BoxCase{"AbortRetryIgnoreClickIgnore", 2, {"click 2"}, 5},
        BoxCase{"AbortRetryIgnoreEnter", 2, {"key Return"}, 3},
        BoxCase{"AbortRetryIgnoreTabSpace", 2, {"key Tab space"}, 4},
        BoxCase{"AbortRetryIgnoreEscapeDoesNothing", 2, {"key Escape", "click 1"}, 4},
        BoxCase{"AbortRetryIgnoreCloseDoesNothing", 2, {"close", "click 2"}, 5},
        BoxCase{"YesNoClickYes", 4, {"click 0"}, 6}, BoxCase{"YesNoClickNo", 4, {"click 1"}, 7},
        BoxCase{"YesNoEnter", 4, {"key Return"}, 6}, BoxCase{"YesNoRightArrowEnter", 4, {"key Right Return"}, 7},
        BoxCase{"YesNoEscapeDoesNothing", 4, {"key Escape", "click 1"}, 7},
        BoxCase{"YesNoCloseDoesNothing", 4, {"close", "key Return"}, 6},
        BoxCase{"RetryCancelClickRetry", 5, {"click 0"}, 4}, BoxCase{"RetryCancelClickCancel", 5, {"click 1"}, 2},
        BoxCase{"RetryCancelEnter", 5, {"key Return"}, 4}, BoxCase{"RetryCancelEscape", 5, {"key Escape"}, 2},
        BoxCase{"RetryCancelClosed", 5, {"close"}, 2},
        // The hot letters, plain and with Alt, whatever has the focus.
        BoxCase{"OkHotLetter", 0, {"key o"}, 1}, BoxCase{"OkCancelAltC", 1, {"key alt+c"}, 2},
        BoxCase{"AbortRetryIgnoreHotR", 2, {"key Tab Tab r"}, 4}, BoxCase{"AbortRetryIgnoreAltI", 2, {"key alt+i"}, 5},
        BoxCase{"AbortRetryIgnoreHotA", 2, {"key Tab a"}, 3}, BoxCase{"YesNoHotN", 4, {"key n"}, 7},
        BoxCase{"YesNoAltY", 4, {"key Tab alt+y"}, 6}, BoxCase{"RetryCancelHotC", 5, {"key c"}, 2},
        BoxCase{"RetryCancelAltR", 5, {"key Tab alt+r"}, 4},
        BoxCase{"YesNoOtherLetterDoesNothing", 4, {"key x", "key y"}, 6}),
    test_support::CaseName());

// On a Russian keyboard the keys of R and C give Cyrillic letters: by
// their place they are still Retry's and Cancel's.
TEST_F(MessageBoxTest, HotLettersGoByTheKeysPlaceOnALayoutWithoutLatinLetters) {
  // Done before any probe starts, so the boxes come up with this layout in force. The server is
  // the test's own, so the change reaches no other desktop.
  const ChildResult layout = test_support::RunChild({.argv = {"/usr/bin/setxkbmap", "-display", display(), "ru"}});
  ASSERT_EQ(layout.exit_code, 0) << layout.err;
  // Cyrillic_ka is on the R key, so set 5 answers 4, and Cyrillic_es is on the C key, so it
  // answers 2.
  const struct {
    const char* key;
    const char* answer;
  } cases[] = {{"Cyrillic_ka", "4\n"}, {"Cyrillic_es", "2\n"}};
  for (const auto& key : cases) {
    SCOPED_TRACE(key.key);
    // An answered box is gone, so each key needs a probe of its own.
    StartedChild probe = StartBox(5, 48, "Retry or cancel");
    const auto box = desktop().WaitForBox(kBoxTitle);
    ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;
    desktop().Type(*box, key.key);
    const ChildResult result = probe.Finish();
    ASSERT_FALSE(result.timed_out) << "the key did nothing";
    EXPECT_EQ(result.out, key.answer);
  }
}

// Reads each title back from the older properties, WM_NAME and WM_ICON_NAME, whose encoding
// depends on the characters, and from _NET_WM_NAME, which must hold the UTF-8 bytes unchanged.
TEST_F(MessageBoxTest, NamesItsWindowInEveryTitlePropertyAndCarriesTheClass) {
  struct TitleCase {
    const char* title;
    const char* legacy_type;   // of WM_NAME, read by older window managers
    std::string legacy_bytes;  // "": not the title's UTF-8 bytes
  };
  // STRING holds Latin-1, so é, two bytes in UTF-8, must become the one byte E9. The Japanese
  // title does not fit Latin-1 and goes as COMPOUND_TEXT, of which only the type and the
  // difference from UTF-8 are checked.
  const TitleCase cases[] = {
      {"Probe Box", "STRING", "Probe Box"}, {"réinit", "STRING", "r\xE9init"}, {"データ", "COMPOUND_TEXT", ""}};
  for (const TitleCase& named : cases) {
    SCOPED_TRACE(named.title);
    StartedChild probe = StartProbe({"box", "0", "64", "A title", named.title});
    const auto box = desktop().WaitForBox(named.title);
    ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;
    const XDesktop::Property legacy = desktop().WindowProperty(*box, "WM_NAME");
    EXPECT_EQ(legacy.type, named.legacy_type);
    if (named.legacy_bytes.empty()) {
      EXPECT_NE(legacy.bytes, named.title) << "raw UTF-8 in WM_NAME";
    } else {
      EXPECT_EQ(legacy.bytes, named.legacy_bytes);
    }
    // Compared with WM_NAME and not with the title, as both share the older encoding.
    EXPECT_EQ(desktop().WindowProperty(*box, "WM_ICON_NAME").bytes, legacy.bytes);
    EXPECT_EQ(desktop().WindowProperty(*box, "_NET_WM_NAME").bytes, named.title);
    // The property holds two strings, each ended by a null. The length is given because a string
    // made from the bare literal would stop at the first null: 19 characters and a null, twice,
    // make 40.
    EXPECT_EQ(desktop().WindowProperty(*box, "WM_CLASS").bytes,
              std::string("window-system-probe\0window-system-probe\0", 40));
    desktop().Type(*box, "Return");
    EXPECT_EQ(probe.Finish().out, "1\n");
  }
}

struct IconCase {
  const char* name;
  int style;
  // Counted from the icon's top left corner, which lies one margin in from the box's left and top
  // edges.
  int x;  // a point of the icon off its mark
  int y;
  const char* colour;
};

// Inherits StartBox from a parameterised fixture, but its tests are plain TEST_F ones without a
// parameter, so they must not call GetParam.
class MessageBoxIconTest : public MessageBoxTest {};

TEST_F(MessageBoxIconTest, ShowsTheIconOfTheStyle) {
  // 131072 is a bit apart from the icon's value, and the icon must still be recognised with it
  // set, as in 48 + 131072 = 131120. The value 32 has no icon of its own here and shows the
  // information one.
  const IconCase cases[] = {{"Stop", 16 + 131072, 16, 4, "#FF0000"},
                            {"Exclamation", 48 + 131072, 6, 29, "#FFFF00"},
                            {"Information", 64, 16, 4, "#0000FF"},
                            {"AnyOtherIsInformation", 32, 16, 4, "#0000FF"}};
  for (const IconCase& icon : cases) {
    SCOPED_TRACE(icon.name);
    StartedChild probe = StartBox(0, icon.style, "An icon");
    const auto box = desktop().WaitForBox(kBoxTitle);
    ASSERT_TRUE(box);
    // Scale 1 fits because this fixture leaves the server's resolution alone.
    const int margin = corvane::graphical::BoxLayout(1).margin;
    EXPECT_EQ(desktop().PixelColour(box->x + margin + icon.x, box->y + margin + icon.y), icon.colour);
    desktop().Type(*box, "Return");
    EXPECT_EQ(probe.Finish().out, "1\n");
  }
}

// Compares pictures of the first character of a line: each of the three must differ from the
// missing-glyph box, must not be blank, and must differ from the other two.
TEST_F(MessageBoxTest, DrawsEachCharacterWithAFontThatHasIt) {
  // One character a line: three that the box's own font lacks, one that no
  // font has (an unassigned code point, drawn as the missing-glyph box),
  // and a path in scripts of several fonts to look at.
  const std::vector<std::string> lines = {"日", "本", "語", "\u0378",
                                          "C:\\Quor\\データ\\日本語\\한국어\\中文\\Générale"};
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Without the last newline the text has exactly lines.size() lines, which the line height below
  // relies on.
  text.pop_back();
  StartedChild probe = StartBox(0, 64, text);
  const auto box = desktop().WaitForBox(kBoxTitle);
  ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;
  desktop().Screenshot(ScreenshotPath("cjk-box"));
  const corvane::graphical::BoxLayout layout(1);
  // What four margins and the button leave of the box's height is the text's, and a fifth of it is
  // one line. This holds only while the text is taller than the icon and is shown whole.
  const int line_height = (box->height - 4 * layout.margin - layout.button_height) / static_cast<int>(lines.size());
  auto glyph = [&](int line) {
    // Two font sizes across from the text's left edge, enough for a full-width character.
    return desktop().Pixels(box->x + layout.text_left, box->y + layout.margin + line * line_height,
                            2 * layout.text_font_size, line_height);
  };
  const std::vector<unsigned long> missing = glyph(3);
  // An empty picture would differ from every drawn one and let the comparison in the loop pass for
  // nothing.
  ASSERT_FALSE(missing.empty());
  std::vector<std::vector<unsigned long>> drawn;
  for (int line = 0; line < 3; ++line) {
    drawn.push_back(glyph(line));
    EXPECT_NE(drawn.back(), missing) << lines[static_cast<std::size_t>(line)] << " is the missing-glyph box";
    // If every pixel equals the first, the strip is one flat colour and holds no character.
    EXPECT_NE(std::count(drawn.back().begin(), drawn.back().end(), drawn.back().front()),
              static_cast<long>(drawn.back().size()))
        << lines[static_cast<std::size_t>(line)] << " is not drawn at all";
  }
  // One substitute shape used for all three would pass the loop above, so they are also compared
  // in pairs.
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
  EXPECT_NE(drawn[0], drawn[2]);
  desktop().Type(*box, "Return");
  EXPECT_EQ(probe.Finish().out, "1\n");
}

TEST_F(MessageBoxIconTest, TheStopIconIsSmoothAndItsCrossCentred) {
  StartedChild probe = StartBox(0, 16, "A stop");
  const auto box = desktop().WaitForBox(kBoxTitle);
  ASSERT_TRUE(box);
  const corvane::graphical::BoxLayout layout(1);
  const int size = layout.icon_size;
  const std::vector<unsigned long> icon = desktop().Pixels(box->x + layout.margin, box->y + layout.margin, size, size);
  // The lookup below indexes by row and column without a check, so a short read must stop the test
  // here.
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
  auto at = [&](int column, int row) { return icon[static_cast<std::size_t>(row * size + column)]; };
  // Each pixel must equal its mirror image across and down: in an icon 32 pixels wide, column 5 is
  // held against column 26. A cross off centre by one pixel breaks this.
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      ASSERT_EQ(at(column, row), at(size - 1 - column, row)) << "not centred across at " << column << "," << row;
      ASSERT_EQ(at(column, row), at(column, size - 1 - row)) << "not centred down at " << column << "," << row;
    }
  }
  // Background, red and white, and the blends of their edges.
  const std::set<unsigned long> colours(icon.begin(), icon.end());
  // Hard edges would leave just three colours, so more than ten means that the edges are blended.
  EXPECT_GT(colours.size(), 10u) << "jagged edges";
  desktop().Type(*box, "Return");
  EXPECT_EQ(probe.Finish().out, "1\n");
}

struct ResolutionCase {
  const char* name;
  int server_dpi;       // 0: Xvfb's own, 100
  const char* xft_dpi;  // the desktop's Xft.dpi resource, "" for none
  // 96 dpi counts as 1, so 144 gives 1.5 and 192 gives 2, while the server's own 100 is still
  // expected to give 1.
  double scale;
};

class BoxResolutionTest : public GraphicalTest, public ::testing::WithParamInterface<ResolutionCase> {
 protected:
  // Set in the constructor because SetUp starts the server with dpi_. box_scale_ must agree with
  // it, as ClickButton aims by that scale.
  BoxResolutionTest() {
    dpi_ = GetParam().server_dpi;
    box_scale_ = GetParam().scale;
  }
};

TEST_P(BoxResolutionTest, GrowsWithTheResolutionXftDpiFirst) {
  // Written before the probe starts, so that the box finds it; a case with "" leaves the resource
  // unset.
  if (*GetParam().xft_dpi != '\0') desktop().SetResources(std::string("Xft.dpi:\t") + GetParam().xft_dpi + "\n");
  StartedChild probe = StartProbe({"box", "1", "48", "Line one"});
  const auto box = desktop().WaitForBox(kBoxTitle);
  ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;
  desktop().Screenshot(ScreenshotPath(std::string("resolution-") + GetParam().name));
  const corvane::graphical::BoxLayout layout(GetParam().scale);
  EXPECT_EQ(box->width, layout.min_width);  // a short text: the box's least width
  // One line of text may be lower than the icon, so the icon sets the least height; a tall font
  // may add to it.
  EXPECT_GE(box->height, layout.margin * 4 + layout.icon_size + layout.button_height);
  ClickButton(*box, 2, 1);  // Cancel, where the scaled layout puts it
  EXPECT_EQ(probe.Finish().out, "2\n");
}

// XftDpiBeforeTheScreensSize sets the two against each other: a server of 192 with a resource of
// 96 must give scale 1.
INSTANTIATE_TEST_SUITE_P(Screens, BoxResolutionTest,
                         ::testing::Values(ResolutionCase{"Plain", 0, "", 1}, ResolutionCase{"Dpi192", 192, "", 2},
                                           ResolutionCase{"XftDpi192", 0, "192", 2},
                                           ResolutionCase{"XftDpiBeforeTheScreensSize", 192, "96", 1},
                                           ResolutionCase{"Dpi144", 144, "", 1.5}),
                         test_support::CaseName());

class SmallScreenBoxTest : public MessageBoxTest {
 protected:
  // SetUp starts the server with these, so they cannot be set in the test's body.
  SmallScreenBoxTest() {
    width_ = 600;
    height_ = 400;
  }
};

TEST_F(SmallScreenBoxTest, ATextTallerThanTheScreenScrollsToItsLastLine) {
  std::string text;
  // Sixty lines, from LEVEL1(7) to LEVEL60(420), cannot fit in 400 pixels, so the box has to
  // scroll.
  for (int line = 1; line <= 60; ++line)
    text += "Called from LEVEL" + std::to_string(line) + "(" + std::to_string(line * 7) + ")\n";
  StartedChild probe = StartBox(5, 16, text);
  const auto box = desktop().WaitForBox(kBoxTitle);
  ASSERT_TRUE(box) << "no box came up: " << probe.Kill().err;
  EXPECT_GE(box->x, 0);
  EXPECT_GE(box->y, 0);
  EXPECT_LE(box->x + box->width, width_);
  EXPECT_LE(box->y + box->height, height_);
  const corvane::graphical::BoxLayout layout(1);
  const int left = box->x + layout.text_left;
  const int top = box->y + layout.margin;
  const int width = box->width - layout.text_left - layout.margin;
  // The area starts one margin below the top, so taking two margins off the buttons' top ends it
  // one margin above them and keeps the buttons out of the picture.
  const int height = layout.ButtonTop(box->height) - 2 * layout.margin;
  // Taken before any key, as the picture that End must change and Home must bring back.
  const std::vector<unsigned long> first_lines = desktop().Pixels(left, top, width, height);

  desktop().Type(*box, "End");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The box repaints some time after the key is sent, so this polls for up to ten seconds. It
  // waits for a change, since the look of the last lines is not known beforehand.
  while (desktop().Pixels(left, top, width, height) == first_lines && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Read afresh, because the loop also ends when the time runs out.
  EXPECT_NE(desktop().Pixels(left, top, width, height), first_lines) << "End did not scroll";
  desktop().Screenshot(ScreenshotPath("scrolled-box"));
  desktop().Type(*box, "Home");
  EXPECT_TRUE(desktop().WaitForPixels(left, top, width, height, first_lines, std::chrono::seconds(10)))
      << "Home did not scroll back";
  // Cancel must still be in its place and answer after the scrolling.
  ClickButton(*box, 2, 1);  // Cancel
  EXPECT_EQ(probe.Finish().out, "2\n");
}

}  // namespace
}  // namespace graphical_test
