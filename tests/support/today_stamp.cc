// Today's date in local time, as three header bytes.
#include "today_stamp.h"

#include <ctime>

namespace test_support {

std::string TodayStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<char>(local.tm_year), static_cast<char>(local.tm_mon + 1), static_cast<char>(local.tm_mday)};
}

}  // namespace test_support
