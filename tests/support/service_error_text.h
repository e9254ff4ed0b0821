// The message of the ServiceError a call throws.
#pragma once

#include <functional>
#include <string>

#include "common/service_error.h"

namespace qv::test {

// The ServiceError's message, or "" when the call throws none.
inline std::string serviceErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ServiceError& e) {
    return e.what();
  }
  return "";
}

}  // namespace qv::test
