// Where console output goes: the screen (setting 17), the copy file
// (settings 18 and 19); printer (23) and extra (21) output have no device
// here and write nowhere.
#ifndef CORVANE_RUNTIME_CONSOLE_OUTPUT_H_
#define CORVANE_RUNTIME_CONSOLE_OUTPUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

// Closes the copy file and, for a non-empty name, opens that one, created
// or appended to when append is true (the checks of output_file.h apply;
// a file closed while a CopyFileHold lasts is appended to through the
// descriptor that keeps its lock). A
// name without a directory is made in the current directory. The copy file
// is flushed to the disk before it is closed; when that or the close fails,
// a close error is raised (the file is closed all the same). When the new
// file cannot be opened, the error is raised and false returned.
bool SwitchCopyFile(const std::string& name, bool append);
// Closes the copy file, if one is open, without raising anything: for the
// end of a run.
void DiscardCopyFile();

// The permission bits a copy file may have at most, asked at each open: the
// open tables' narrowest, which the work areas provide, since the copy may
// hold what the tables hold. Without a provider only kOutputFileMode limits.
void SetCopyFileModeLimit(uint32_t (*limit)());

// Replaces the screen: tests capture it, the text console draws it. An
// empty writer puts standard output back.
void SetScreenWriter(std::function<void(std::string_view)> writer);
// Whether what OUTERR wrote last ends inside a line (a notice ends without
// a line feed), so that a line of the runtime's own begins on a new one.
bool ErrorOutputMidLine();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_CONSOLE_OUTPUT_H_
