// DBESYS with an engine the runtime lacks: one alert per failure, in order, and the set-up goes on.
#include "engines/dbesys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "runtime_fixture.h"
#include "tables/engines.h"

namespace corvane {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

struct Withheld {
  const char* name;
  const char* engine;
  std::vector<std::string> alerts;
  bool compound_built;
};

class Dbesys : public test_support::RuntimeTest, public ::testing::WithParamInterface<Withheld> {};

TEST_P(Dbesys, AlertsEachFailureAndBuildsWhatItCan) {
  WithholdEngine(GetParam().engine);
  RecordDialogs();

  aging_reset::DBESYS({});

  std::vector<std::string> texts;
  for (const DialogRequest& dialog : recorded_dialogs()) {
    EXPECT_EQ(dialog.kind, DialogRequest::Kind::kAlert);
    EXPECT_EQ(dialog.labels, std::vector<std::string>{"OK"});
    texts.push_back(dialog.text);
  }
  EXPECT_EQ(texts, GetParam().alerts);
  EXPECT_EQ(EngineReady("DBFNTX"), GetParam().compound_built);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, Dbesys,
    ::testing::Values(Withheld{"DelimitedEngine", "DELDBE", {"DELDBE database engine not loaded"}, true},
                      Withheld{"IndexEngine",
                               "NTXDBE",
                               {"NTXDBE database engine not loaded", "DBFNTX database engine could not be created"},
                               false}),
    test_support::CaseName());

}  // namespace
}  // namespace corvane
