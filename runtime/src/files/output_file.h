// Opening a file that the runtime writes beside the user's data or in the
// working directory, such as the copy file of console output (the error log).
//
// Such a directory may be writable by others, and a name there may have been
// made to point elsewhere. So a name is only ever opened as a file of its
// own: never through a symbolic link (in its last component), never a FIFO,
// device, socket or directory, never a file with a second hard link, never
// a file that belongs to another user (only the running user's and root's
// are taken: root may write into anyone's file, which then stays theirs),
// and the open never waits (O_NONBLOCK: a FIFO without a reader fails at
// once). Nothing is changed before those checks pass on the open
// descriptor.
//
// Then the file is locked for writing (an open-file-description lock, which
// lasts while any descriptor of this open lasts), so that two writers never
// mix their bytes in one file: a file that another open holds is not taken.
// A file system without such locks is written unlocked. Only then is the
// file emptied, unless it is appended to.
//
// The file can hold table data, so its permission bits are never wider than
// `mode_limit` (the tables' own, say) nor than 0644: a new file is created
// with those bits less the umask, an existing one wider than that is
// narrowed (a file that cannot be narrowed is refused).
//
// On Windows the open itself shares the file with readers alone, so that a
// log another run is writing is a sharing violation (EAGAIN); a file with
// the read-only attribute is refused whoever runs, since the check reads
// the attribute and not the ACL; a reparse point is ELOOP. A new file gets
// the ACL its directory hands down, as the tables there have.
#ifndef CORVANE_RUNTIME_OUTPUT_FILE_H_
#define CORVANE_RUNTIME_OUTPUT_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "corvane/env.h"

namespace corvane {

inline constexpr uint32_t kOutputFileMode = 0644;

// Opens `name` through `env` into `out` (write-only, close-on-exec), with
// `end` where writing starts (the file's size when appended to), and
// returns 0 or the errno: ELOOP for a symbolic link, ENXIO for a FIFO
// without a reader, EISDIR for a directory, EAGAIN for a file that another
// open holds locked, EACCES for anything else that is not a regular file
// of our own with one link or an existing file without its owner's write
// permission (refused to root too), or the errno of the call that failed.
// *created, when given, tells whether the open made the file.
int OpenOutputFile(Env* env, const std::string& name, bool append, uint32_t mode_limit, std::unique_ptr<File>* out,
                   uint64_t* end, bool* created = nullptr);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_OUTPUT_FILE_H_
