// Work areas: opening, moving, committing and closing tables.
#include "tables/work_area.h"

#include <algorithm>
#include <vector>

#include "core/letter_case.h"
#include "corvane/env.h"
#include "corvane/error_block.h"
#include "corvane/error_codes.h"
#include "corvane/error_record.h"
#include "corvane/settings.h"
#include "corvane/work_area.h"
#include "failures/raise.h"
#include "files/drive_path.h"
#include "output/console_output.h"
#include "output/settings.h"
#include "tables/engines.h"
#include "tables/exit_account.h"
#include "tables/session.h"
#include "tables/stop_signals.h"
#include "tables/table_errors.h"

namespace corvane {
namespace {

// The tables closed since the run began whose changes were committed.
std::vector<std::string>& ClosedCommitted() {
  static std::vector<std::string> names;
  return names;
}

// A commit of the area wrote changes and none are pending since.
bool StandsCommitted(const WorkArea& area) { return area.committed && !area.table->has_changes(); }

[[gnu::always_inline]] inline std::vector<std::unique_ptr<WorkArea>>& Areas() {
  static std::vector<std::unique_ptr<WorkArea>> areas;
  return areas;
}

// The open areas by number from 0, null where none is, as AreasChanged()
// left them: the record moves look the selected one up here, with no
// guard of a static and one bound.
constinit WorkArea* const* areas_by_number = nullptr;
constinit std::size_t area_number_limit = 0;

// The area with this number, or nullptr; inline for the record moves.
[[gnu::always_inline]] inline WorkArea* AreaAt(int number) {
  const auto index = static_cast<std::size_t>(number);
  return index < area_number_limit ? areas_by_number[index] : nullptr;
}

[[gnu::always_inline]] inline WorkArea* Selected() { return AreaAt(SelectedArea()); }

// After every change of the open areas: a new generation, and the areas
// and their tables' cursors, which the inline end test and skip read, by
// number.
void AreasChanged() {
  // Never destroyed: an exit procedure may move or test for the end after
  // the run's statics are gone.
  static auto& by_number = *new std::vector<WorkArea*>;
  static auto& cursors = *new std::vector<detail::RecordCursor*>;
  auto& areas = Areas();
  by_number.assign(areas.size() + 1, nullptr);
  cursors.assign(areas.size() + 1, nullptr);
  for (const auto& area : areas) {
    if (!area) continue;
    const auto number = static_cast<std::size_t>(area->number);
    by_number[number] = area.get();
    cursors[number] = area->table->cursor();
  }
  areas_by_number = by_number.data();
  area_number_limit = by_number.size();
  detail::area_state.cursors = cursors.data();
  detail::area_state.cursor_count = cursors.size();
  ++detail::area_state.generation;
}

// Raised by every operation that needs a table in the selected area.
void RaiseNoTable(std::string_view operation) {
  auto error = NewError(gen::kNoTable, sub::kNoTable, "DBCMD", operation, "Work area not in use");
  error->canDefault = true;
  RaiseForValue(error);
}

// After a first failed attempt: raises it, and runs the call again while
// the error block asks for retries. Out of line, so that the common case
// stays small. Returns true when a retry succeeded. A write failure that a
// retry then mended is forgotten: the engine redid the failed step, so the
// data is on the disk after all.
template <class Call>
[[gnu::noinline, gnu::cold]] bool RetryFailedCall(WorkArea& area, std::string_view operation, dbf::Status failed,
                                                  Call& call) {
  const bool failed_before = !FirstWriteFailure().empty();
  bool first = true;
  const bool done = !RetryWhileAsked([&]() -> std::shared_ptr<ErrorRecord> {
    if (!first) {
      StopIfSignalled();
      failed = call();
      if (failed.ok()) return nullptr;
    }
    first = false;
    return TableError(failed, area.engine, operation, area.file_name);
  });
  if (done && !failed_before) ForgetWriteFailures();
  return done;
}

// Runs an engine call until it succeeds or the error block stops retrying.
// Returns true when the call succeeded.
template <class Call>
[[gnu::always_inline]] inline bool WithRetries(WorkArea& area, std::string_view operation, Call call) {
  StopIfSignalled();
  dbf::Status status = call();
  if (status.ok()) [[likely]]
    return true;  // the common case builds no error record
  return RetryFailedCall(area, operation, std::move(status), call);
}

bool HidesDeleted() { return SettingOn(setting::kDeleted); }

// Moves forward from record n to the first visible record. Inline, with its
// retries and its move: loops skip on every record.
[[gnu::always_inline]] inline void SettleForward(WorkArea& area, uint32_t n, std::string_view operation) {
  WithRetries(
      area, operation, [&]() __attribute__((always_inline)) {
        dbf::Table& table = *area.table;
        dbf::Status status = table.GoTo(n);
        // The setting is read for a deleted record alone: few are.
        while (status.ok() && table.recno() <= table.record_count() && table.IsDeleted() && HidesDeleted()) {
          status = table.GoTo(table.recno() + 1);
        }
        return status;
      });
}

[[gnu::noinline]] void SettleBackward(WorkArea& area, uint32_t n) {
  WithRetries(area, "DBSKIP", [&] {
    dbf::Status status = area.table->GoTo(n);
    while (status.ok() && HidesDeleted() && n > 1 && area.table->IsDeleted()) {
      status = area.table->GoTo(--n);
    }
    return status;
  });
}

bool HasDirectory(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

bool HasExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.find_first_of("/\\", dot) == std::string::npos;
}

std::string BaseName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\:");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int FreeAreaNumber() {
  auto& areas = Areas();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!areas[i]) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(areas.size()) + 1;
}

void Install(std::unique_ptr<WorkArea> area) {
  auto& areas = Areas();
  const auto index = static_cast<std::size_t>(area->number - 1);
  if (areas.size() <= index) areas.resize(index + 1);
  areas[index] = std::move(area);
  AreasChanged();
  // From now on a copy file is opened no wider than the open tables.
  SetCopyFileModeLimit(NarrowestTableMode);
}

void Remove(int number) {
  Areas()[static_cast<std::size_t>(number - 1)].reset();
  AreasChanged();
}

Value EngineNotReady(const std::string& engine, const std::string& file_name) {
  auto error = NewError(gen::kOpen, sub::kEngineUnavailable, engine, "DBUSEAREA", "Table engine not available");
  error->fileName = file_name;
  error->canDefault = true;
  error->cargo = "The table engine " + engine + " is not loaded";
  RaiseForValue(error);
  return false;
}

// What DBUSEAREA opens, as it stands once the arguments are read.
struct OpenRequest {
  std::string name;  // with its extension, and the default path when it has no directory
  std::string engine;
  std::string file_name;  // the base name, for the error records
  std::string alias;
  bool new_area;
  bool read_only;
};

// Why the table cannot be opened, or nullptr with the open table in *table.
std::shared_ptr<ErrorRecord> OpenTable(const OpenRequest& request, std::unique_ptr<dbf::Table>* table) {
  const ResolvedPath resolved = ResolvePath(request.name);
  if (resolved.outcome == ResolvedPath::Outcome::kFileMissing) {
    return MissingTableError(oscode::kFileNotFound, request.engine, request.file_name,
                             "The table file " + resolved.path + " does not exist");
  }
  if (resolved.outcome == ResolvedPath::Outcome::kDirectoryMissing) {
    return MissingTableError(oscode::kPathNotFound, request.engine, request.file_name,
                             "The directory of the table file " + resolved.path + " does not exist");
  }
  if (resolved.outcome == ResolvedPath::Outcome::kNoDriveDirectory) {
    return MissingTableError(oscode::kPathNotFound, request.engine, request.file_name, resolved.path);
  }
  if (resolved.outcome == ResolvedPath::Outcome::kAmbiguous) {
    std::string names;
    for (const std::string& match : resolved.matches) names += (names.empty() ? "" : ", ") + match;
    return MissingTableError(oscode::kInvalidParameter, request.engine, request.file_name,
                             "Several files match " + resolved.path + " when letter case is ignored: " + names);
  }
  if (FindArea(request.alias)) {
    return MissingTableError(0, request.engine, request.file_name, "The alias " + request.alias + " is already in use");
  }
  const auto access = request.read_only ? dbf::Table::Access::kReadOnly : dbf::Table::Access::kExclusive;
  dbf::Table::Options options;
  options.env = CurrentEnv();
  const dbf::Status status = dbf::Table::Open(resolved.path, access, options, table);
  if (!status.ok()) return TableError(status, request.engine, "DBUSEAREA", request.file_name);
  return nullptr;
}

// Puts an open table into its work area, selected and on its first record.
void InstallOpened(const OpenRequest& request, std::unique_ptr<dbf::Table> table) {
  SetSessionError(0, "");
  auto area = std::make_unique<WorkArea>();
  area->number = request.new_area ? FreeAreaNumber() : SelectedArea();
  area->alias = request.alias;
  area->engine = request.engine;
  area->file_name = request.file_name;
  area->table = std::move(table);
  WorkArea& opened = *area;
  Install(std::move(area));
  SelectArea(opened.number);
  SettleForward(opened, 1, "DBUSEAREA");
}

// One try of DBUSEAREA: the error record of its failure, or nullptr.
std::shared_ptr<ErrorRecord> TryOpen(const OpenRequest& request) {
  StopIfSignalled();
  std::unique_ptr<dbf::Table> table;
  std::shared_ptr<ErrorRecord> failure = OpenTable(request, &table);
  if (!failure) InstallOpened(request, std::move(table));
  return failure;
}

}  // namespace

namespace detail {
AreaState area_state;
}  // namespace detail

WorkArea* RaiseUnknownAlias(std::string_view alias) {
  auto error = NewError(gen::kUnknownAlias, sub::kUnknownAlias, "DBCMD", alias, "Alias does not exist");
  error->canDefault = true;
  RaiseForValue(error);
  return nullptr;
}

WorkArea* AreaByNumber(int number) { return AreaAt(number); }

WorkArea* FindArea(std::string_view alias) {
  for (auto& area : Areas()) {
    if (area && SameIgnoringCase(area->alias, alias)) {
      return area.get();
    }
  }
  return nullptr;
}

void DiscardAllAreas() {
  for (const auto& area : Areas()) {
    if (area) area->table->Rollback();
  }
  Areas().clear();
  ClosedCommitted().clear();
  SelectArea(1);
  AreasChanged();
}

std::vector<AreaRollback> RollBackAllAreas() {
  std::vector<AreaRollback> outcomes;
  for (const std::string& name : ClosedCommitted()) outcomes.push_back({name, dbf::Status::Ok(), true});
  for (const auto& area : Areas()) {
    if (!area) continue;
    const bool committed = StandsCommitted(*area);
    outcomes.push_back({area->file_name, area->table->Rollback(), committed});
  }
  DiscardAllAreas();
  return outcomes;
}

std::string CommittedTables() {
  std::string names;
  std::vector<std::string> seen;
  // A table whose close committed and whose account then ran out of memory
  // is still in its area.
  auto add = [&](const std::string& name) {
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return;
    seen.push_back(name);
    names += (names.empty() ? "" : ", ") + name;
  };
  for (const std::string& name : ClosedCommitted()) add(name);
  for (const auto& area : Areas()) {
    if (area && StandsCommitted(*area)) add(area->file_name);
  }
  return names;
}

uint32_t NarrowestTableMode() {
  uint32_t mode = 0777;
  for (const auto& area : Areas()) {
    if (area) mode &= area->table->permission_bits();
  }
  return mode;
}

Value DBUSEAREA(const Value& new_area, const Value& engine, const Value& file, const Value& alias, const Value&,
                const Value& read_only) {
  if (!file.is_string() || file.string().empty()) {
    return RaiseArgument("DBUSEAREA", Value::NewArray({new_area, engine, file, alias}));
  }
  const std::string engine_name = engine.is_string() ? UpperCase(engine.string()) : std::string(kDefaultEngine);
  std::string name = file.string();
  if (!HasExtension(name)) name += ".DBF";
  const std::string file_name = BaseName(name);
  if (!EngineReady(engine_name) || !EngineOpensTables(engine_name)) {
    return EngineNotReady(engine_name, file_name);
  }
  if (!HasDirectory(name)) {
    const Value directory = SET(setting::kDefaultPath);
    if (directory.is_string() && !directory.string().empty()) name = directory.string() + "\\" + name;
  }
  const std::string area_alias =
      alias.is_string() && !alias.string().empty() ? alias.string() : WithoutExtension(file_name);

  if (!new_area.is_true() && Selected()) DBCLOSEAREA();

  const OpenRequest request{name, engine_name, file_name, area_alias, new_area.is_true(), read_only.is_true()};
  const std::optional<ErrorOutcome> outcome = RetryWhileAsked([&] { return TryOpen(request); });
  if (!outcome) return true;
  return outcome->kind == ErrorOutcome::Kind::kSubstitute ? outcome->value : Value(false);
}

Value DBGOTOP() {
  WorkArea* area = Selected();
  if (!area) return RaiseNoTable("DBGOTOP"), Value();
  SettleForward(*area, 1, "DBGOTOP");
  return {};
}

namespace {

Value Skip(long steps) {
  WorkArea* area = Selected();
  if (!area) return RaiseNoTable("DBSKIP"), Value();
  const dbf::Table& table = *area->table;
  for (long i = 0; i < steps && table.recno() <= table.record_count(); ++i) {
    SettleForward(*area, table.recno() + 1, "DBSKIP");
  }
  for (long i = 0; i > steps && table.recno() > 1; --i) SettleBackward(*area, table.recno() - 1);
  return {};
}

}  // namespace

Value DBSKIP(const Value& count) { return Skip(count.is_number() ? static_cast<long>(count.number()) : 1); }

Value detail::SkipOne() { return Skip(1); }

Value DBCOMMIT() {
  WorkArea* area = Selected();
  if (!area) return RaiseNoTable("DBCOMMIT"), Value();
  const bool had_changes = area->table->has_changes();
  if (WithRetries(*area, "DBCOMMIT", [&] { return area->table->Commit(); }) && had_changes) area->committed = true;
  return {};
}

Value DBCOMMITALL() {
  const Value areas = WORKSPACELIST();
  for (const Value& area : areas.array()) InArea(area, DBCOMMIT);
  return {};
}

Value DBRROLLBACK() {
  WorkArea* area = Selected();
  if (!area) return RaiseNoTable("DBRROLLBACK"), Value();
  WithRetries(*area, "DBRROLLBACK", [&] { return area->table->Rollback(); });
  return {};
}

Value DBCLOSEAREA() {
  WorkArea* area = Selected();
  if (!area) return {};
  // A close commits what is pending.
  const bool commits = area->committed || area->table->has_changes();
  if (WithRetries(*area, "DBCLOSEAREA", [&] { return area->table->Close(); })) {
    if (commits) ClosedCommitted().push_back(area->file_name);
    AccountForClosing(*area);
    Remove(area->number);
  }
  return {};
}

Value WORKSPACELIST() {
  Array list;
  for (const auto& area : Areas()) {
    if (area) list.emplace_back(area->number);
  }
  return Value::NewArray(std::move(list));
}

Value InArea(const Value& designator, const std::function<Value()>& body) {
  int number = 0;
  if (designator.is_number()) {
    // An area of the list that has been closed since is selected all the
    // same: the operation then finds no table there, as in any free area.
    number = static_cast<int>(designator.number());
  } else if (designator.is_string()) {
    const WorkArea* area = FindArea(designator.string());
    if (!area) return RaiseUnknownAlias(designator.string()), Value();
    number = area->number;
  } else {
    return RaiseArgument("SELECT", Value::NewArray({designator}));
  }
  AreaSelection selection(number);
  return body();
}

}  // namespace corvane
