// The engine's helpers over its only door to the operating system, the file
// seam of corvane/env.h: whole reads and writes, and a path's directory.
#ifndef CORVANE_RUNTIME_DBF_FILE_H_
#define CORVANE_RUNTIME_DBF_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "corvane/env.h"

namespace corvane::dbf {

using corvane::Env;
using corvane::File;
using corvane::FileStatus;

// Reads until `size` bytes or the end of the file; *done tells how many arrived.
int ReadFully(File& file, uint64_t offset, char* buffer, size_t size, size_t* done);
// Writes all of `bytes`, continuing after short writes.
int WriteFully(File& file, uint64_t offset, const char* bytes, size_t size);
// Where the last separator of `path` stands (IsPathSeparator), or npos.
size_t LastSeparator(const std::string& path);
// The directory holding `path` ("." for a bare name).
std::string DirectoryOf(const std::string& path);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_FILE_H_
