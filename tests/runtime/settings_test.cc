// SET: on/off settings read back as logicals, and every change answers the value before it.
#include "corvane/settings.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace corvane {
namespace {

// Drives SET both ways: with a value it changes the setting and returns the old one, with the
// setting alone it reads. The fixture's reset gives each test the starting values it relies on.
class Settings : public test_support::RuntimeTest {};

TEST_F(Settings, OnOffTextsReadBackAsLogicals) {
  const struct {
    Value given;
    bool read;
  } kCases[] = {{"ON", true}, {"OFF", false}, {"on", true}, {"Off", false}, {true, true}, {false, false}};
  for (const auto& c : kCases) {
    SET(setting::kDeleted, c.given);
    const Value read = SET(setting::kDeleted);
    ASSERT_TRUE(read.is_logical());
    EXPECT_EQ(read.logical(), c.read) << TypeLetter(c.given);
  }
}

TEST_F(Settings, ChangeReturnsPreviousValue) {
  // The order matters: each answer is what the line before stored, and the first answer for each
  // setting is its default.
  EXPECT_TRUE(SET(setting::kDeleted, "ON").is_false());
  EXPECT_TRUE(SET(setting::kDeleted, "OFF").is_true());
  EXPECT_EQ(SET(setting::kDateFormat, "dd/mm/yyyy").string(), "mm/dd/yy");
  EXPECT_EQ(SET(setting::kDateFormat, "dd/mm/yy").string(), "dd/mm/yyyy");
}

}  // namespace
}  // namespace corvane
