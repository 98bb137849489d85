#include "dbf/error.h"

#include <system_error>
#include <utility>

namespace corvane::dbf {

Status MakeError(Status::Code code, int sys_errno, std::string message) {
  Status status;
  status.code = code;
  status.sys_errno = sys_errno;
  if (sys_errno != 0) {
    // The C library's text, got in a way that is safe on the background
    // writer's thread too (strerror_r where the library has it).
    message += ": ";
    message += std::generic_category().message(sys_errno);
  }
  status.message = std::move(message);
  return status;
}

std::string Quoted(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out += '"';
  return out;
}

}  // namespace corvane::dbf
