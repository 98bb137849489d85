/*
 * Turns the three ways the error handler can end, with a value, a break or a quit, into one record
 * that tests can compare and print. Break and quit arrive as C++ exceptions and are caught here,
 * so a test goes on to its checks even after a quit; other exceptions pass through.
 */
#include "handler_call.h"

#include <gtest/gtest.h>

#include "corvane/callstack.h"
#include "corvane/error_block.h"
#include "errors/errorsys.h"
#include "output/text_form.h"

namespace errors_test {

using corvane::Value;

HandlerOutcome CallHandlerFromMain(const Value& record) {
  aging_reset::ERRORSYS({});
  corvane::Activation main("MAIN");
  main.Line(13);
  try {
    return {HandlerOutcome::Kind::kReturned, corvane::EVAL(corvane::ERRORBLOCK(), {record})};
  } catch (const corvane::BreakSignal& signal) {
    return {HandlerOutcome::Kind::kBroke, signal.value};
  } catch (const corvane::QuitSignal&) {
    return {HandlerOutcome::Kind::kQuit, Value()};
  }
}

bool ReturnedZero(const HandlerOutcome& outcome) {
  return outcome.kind == HandlerOutcome::Kind::kReturned && outcome.value.is_number() && outcome.value.number() == 0;
}

bool ReturnedLogical(const HandlerOutcome& outcome, bool truth) {
  return outcome.kind == HandlerOutcome::Kind::kReturned && outcome.value.is_logical() &&
         outcome.value.logical() == truth;
}

void ExpectOutcome(const HandlerOutcome& outcome, HandlerOutcome::Kind kind, bool truth, const Value& record) {
  // ASSERT leaves only this function; a caller that must stop as well wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(outcome.kind, kind) << ::testing::PrintToString(outcome);
  if (kind == HandlerOutcome::Kind::kReturned) {
    EXPECT_TRUE(ReturnedLogical(outcome, truth)) << ::testing::PrintToString(outcome);
  }
  if (kind == HandlerOutcome::Kind::kBroke) {
    EXPECT_TRUE(outcome.value.SameAs(record));
  }
}

void PrintTo(const HandlerOutcome& outcome, std::ostream* out) {
  switch (outcome.kind) {
    case HandlerOutcome::Kind::kReturned:
      *out << "returned ";
      break;
    case HandlerOutcome::Kind::kBroke:
      *out << "broke with ";
      break;
    // A quit carries an empty Value, so nothing is printed after it.
    case HandlerOutcome::Kind::kQuit:
      *out << "ended the program";
      return;
  }
  *out << corvane::TextForm(outcome.value);
}

}  // namespace errors_test
