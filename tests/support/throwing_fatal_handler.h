// Turns the encoder's fatal exit into an exception for in-process tests.
#pragma once

#include "encoder/common/report_error.h"

namespace qorv_test {

struct FatalError {
  int status;
};

// Installs the throwing handler for the lifetime of the object.
class ThrowingFatalHandler {
 public:
  ThrowingFatalHandler() {
    qorv::fatal_handler = [](int status) { throw FatalError{status}; };
  }
  ~ThrowingFatalHandler() { qorv::fatal_handler = nullptr; }
  ThrowingFatalHandler(const ThrowingFatalHandler&) = delete;
  ThrowingFatalHandler& operator=(const ThrowingFatalHandler&) = delete;
};

}  // namespace qorv_test
