#!/bin/bash
# program_alert_wine_tmux_test.sh AGING_RESET_EXE MAKE_SAMPLE_TABLE_EXE
#
# The whole program's alert in the Windows console: aging-reset.exe under
# wine in a tmux pane, drive C a scratch directory of its own. The table
# missing: the alert of the open error, answered by arrows and Enter, by a
# letter, by Esc (the program waits on); Retry once the table is there
# finishes the job. Ctrl-C while the alert waits over a table the job has changed, and
# Ctrl-C in the middle of the job on a big table: the table rolled back byte
# for byte, one line on standard error, the exit code of a process Ctrl-C
# ended. With no console input, nothing waits: the log, the line, exit code 1.
# Wine hands a Unix parent the low 8 bits of the exit code: 0xC000013A
# (STATUS_CONTROL_C_EXIT) arrives as 58. Not here: Ctrl-Break (tmux has no
# key for it, and wine's console on a terminal refuses to generate one:
# GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT) fails with error 6), and the
# console's closing: where Windows sends the console its close event, wine's
# console on a terminal ends the process at the terminal's hangup without
# one (the journal left, as after a kill). console_event_test.cc delivers
# both to the runtime's routine as the system does.
program=$(realpath "$1")
make_sample_table=$(realpath "$2")
source "$(dirname "$0")/wine_tmux.sh"

readonly stopped_status=58
drive="$work/c"
data="$drive/Quor/Data"
table="$data/VIDF06.DBF"
drive_c="Z:${drive//\//\\}"
export CORVANE_DRIVE_C="$drive_c"
unset CORVANE_CONSOLE

# fresh_drive: drive C with an empty data directory, the working directory
# (where the logs go) empty.
fresh_drive() {
  rm -rf "$drive" "$work/run"
  mkdir -p "$data" "$work/run"
}

# sample_table RECORDS: the sample table in the data directory, a copy in
# $work/before.dbf.
sample_table() {
  "$wine" "$make_sample_table" "$drive_c" "$1" </dev/null >/dev/null 2>"$work/made" ||
    expect "make-sample-table" "" "$(cat "$work/made")"
  cp "$table" "$work/before.dbf"
}

# spoil_units RECORD: that record's UNITS (bytes 29 to 36 of a record) no
# number, so the job stops there with an error after changing the records
# before it.
spoil_units() {
  local header length
  header=$(od -An -tu2 -j8 -N2 "$table" | tr -d ' ')
  length=$(od -An -tu2 -j10 -N2 "$table" | tr -d ' ')
  printf '      1x' | dd of="$table" bs=1 seek=$((header + $1 * length + 29)) conv=notrunc status=none
  cp "$table" "$work/before.dbf"
}

# launch [ASSIGNMENT...]: the program in the pane, in $work/run, with the
# environment's assignments; its standard error in $work/err and its exit
# status, once it ended, in $work/status.
launch() {
  new_pane
  rm -f "$work/status" "$work/err"
  $T respawn-pane -k -t s "cd '$work/run' && $* CORVANE_DRIVE_C='$drive_c' '$wine' '$program' 2>'$work/err'; \
echo \$? >'$work/status'"
}

# status: the exit status once the program ended (30 s at most).
status() {
  wait_for_file "$work/status" && sleep 0.2
  cat "$work/status" 2>/dev/null || echo "still running"
}

# the_error_line: the program's standard error, its lines counted.
the_error_line() { echo "$(wc -l <"$work/err") $(tr -d '\r' <"$work/err")"; }

# logged_os_code: the error code of the log in the working directory.
logged_os_code() { tr -d '\r' <"$work/run/KVTERROR.LOG" 2>/dev/null | sed -n 's/^oError:osCode       : //p'; }

# listing: the data directory's files, "|", the working directory's.
listing() { echo $(ls -A "$data") "|" $(ls -A "$work/run"); }

# same_table: "same" when the table is byte for byte the copy before the run.
same_table() { cmp -s "$table" "$work/before.dbf" && echo same || echo changed; }

# Every record the job reached, and only those, differs: a table the job
# finished differs from the sample in each live record with aging amounts.
reset_records() {
  /usr/bin/python3 - "$work/before.dbf" "$table" <<'PY'
import dbfread, sys
before, after = (dbfread.DBF(path, load=True) for path in sys.argv[1:])
aging = ('CURRENT', 'THIRTY', 'SIXTY', 'NINETY', 'ONE_TWENT')
wrong = [i for i, (was, now) in enumerate(zip(before.records, after.records))
         if dict(now) != dict(was, UNITS=max(was['UNITS'], 0), **{name: 0 for name in aging})]
same = len(before.records) == len(after.records) and after.deleted == before.deleted
print('reset' if same and not wrong else f'records wrong: {wrong[:5]}')
PY
}

open_error_box() {
  $T capture-pane -p -t s >"$work/screen"
  for part in "┌" "Error DBFNTX/1001" "Description : Open error" "File : VIDF06.DBF" "Operating system error : 2" \
    "Cancel    Exit with LOG file    Retry" "┘"; do
    grep -qF -- "$part" "$work/screen" || expect "the open error's alert shows $part" shown "missing: $(cat "$work/screen")"
  done
  expect "no Ignore for a missing table" 0 "$(grep -c Ignore "$work/screen")"
}

# The table missing; Esc, the program still waits at the alert; Right Right
# Enter once the table is in place: Retry, the job done.
fresh_drive
launch
wait_for_screen "Exit with LOG file" || expect "the alert" shown "$($T capture-pane -p -t s)"
open_error_box
$T send-keys -t s Escape
sleep 1
expect "Esc leaves the program waiting" "still running" "$(cat "$work/status" 2>/dev/null || echo still running)"
wait_for_screen "Exit with LOG file" || expect "the alert after Esc" shown "$($T capture-pane -p -t s)"
sample_table 2000
$T send-keys -t s Right Right Enter
expect "Retry after the table arrived" 0 "$(status)"
expect "Retry: the job done" reset "$(reset_records)"
expect "Retry: nothing on standard error" "0 " "$(the_error_line)"
expect "Retry: no log, no journal" "VIDF06.DBF |" "$(listing)"

# A letter: Exit with LOG file.
fresh_drive
launch
wait_for_screen "Exit with LOG file"
$T send-keys -t s e
expect "e: the log and exit code 1" 1 "$(status)"
expect "e: the log names the cause" 2 "$(logged_os_code)"

# Enter on the first choice: Cancel, one line, no log.
fresh_drive
launch
wait_for_screen "Exit with LOG file"
$T send-keys -t s Enter
expect "Cancel: exit code 1" 1 "$(status)"
expect "Cancel: the run's end, then the error's line" "2 aging-reset.exe: the run was cancelled by an error" \
  "$(the_error_line | head -1)"
expect_match "Cancel: the error's line" '^aging-reset.exe: The table file .*; cancelled at the alert, no error log was written$' \
  "$(tr -d '\r' <"$work/err" | tail -1)"
expect "Cancel: no log" "|" "$(listing)"

# The job stopped at a record that holds no number, the records before it
# changed but not committed; windows of 5000 bytes, so that they have
# reached the table, their old bytes in the journal. Ctrl-C while the alert
# waits rolls them back.
fresh_drive
sample_table 2000
spoil_units 1500
launch CORVANE_TABLE_WINDOW_BYTES=5000
wait_for_screen "Exit with LOG file" || expect "the alert of the spoilt record" shown "$($T capture-pane -p -t s)"
expect "at the alert, the job has written to the table" changed "$(same_table)"
$T send-keys -t s C-c
expect "Ctrl-C at the alert: ended by it" "$stopped_status" "$(status)"
expect "Ctrl-C at the alert: the table as it was" same "$(same_table)"
expect "Ctrl-C at the alert: no journal, no log" "VIDF06.DBF |" "$(listing)"
expect_match "Ctrl-C at the alert: one line" \
  '^1 aging-reset.exe: stopped by Ctrl-C; VIDF06.DBF was rolled back to its last commit; the error on screen was: ' \
  "$(the_error_line)"

# Ctrl-C once the journal stands beside the table: the job is writing.
fresh_drive
sample_table 1000000
launch
journal=absent
for _ in $(seq 3000); do
  [ -e "$table-journal" ] && journal=there && break
  [ -e "$work/status" ] && break
  sleep 0.01
done
$T send-keys -t s C-c
expect "mid-job: the journal beside the table before Ctrl-C" there "$journal"
expect "Ctrl-C mid-job: ended by it (0: the job ended before the key came)" "$stopped_status" "$(status)"
expect "Ctrl-C mid-job: the table as it was" same "$(same_table)"
expect "Ctrl-C mid-job: no journal, no log" "VIDF06.DBF |" "$(listing)"
expect "Ctrl-C mid-job: one line" \
  "1 aging-reset.exe: stopped by Ctrl-C; VIDF06.DBF was rolled back to its last commit" "$(the_error_line)"

# No console input: no alert waits, whether the console is there for the
# output (input from a file) or not there at all.
for where in "input redirected in the console" "no console"; do
  fresh_drive
  if [ "$where" = "no console" ]; then
    (cd "$work/run" && timeout -k 5 60 "$wine" "$program" </dev/null >"$work/out" 2>"$work/err"; echo $? >"$work/status")
  else
    new_pane
    rm -f "$work/status"
    $T respawn-pane -k -t s "cd '$work/run' && timeout -k 5 60 '$wine' '$program' </dev/null 2>'$work/err'; \
echo \$? >'$work/status'"
  fi
  expect "$where: exit code 1" 1 "$(status)"
  expect "$where: the log" 2 "$(logged_os_code)"
  expect_match "$where: the error's line naming the log" \
    '^aging-reset.exe: The table file .*; Error DBFNTX/1001; .*; the log is .*\\run\\KVTERROR.LOG$' \
    "$(tr -d '\r' <"$work/err" | head -1)"
  expect "$where: then the notice of the log" "Error log was written to the file KVTERROR.LOG" \
    "$(tr -d '\r' <"$work/err" | sed 1d | grep .)"
done

[ "$failures" = 0 ] && echo "the program's alert under wine: all as expected"
exit "$failures"
