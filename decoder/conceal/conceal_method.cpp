/*
 * Converts between method names and ConcealMethod values through one table, by position.
 */
#include "decoder/conceal/conceal_method.h"

#include <iterator>

namespace qorv::decoder {

namespace {

// Indexed by the enum's value, so the order must follow ConcealMethod: "best" at 2 is BEST.
constexpr const char* METHOD_NAMES[] = {"copy", "motion", "best", "spatial"};

}  // namespace

bool ConcealMethodNamed(const std::string& name, ConcealMethod* method) {
  for (int k = 0; k < static_cast<int>(std::size(METHOD_NAMES)); ++k) {
    if (name == METHOD_NAMES[k]) {
      *method = static_cast<ConcealMethod>(k);
      return true;
    }
  }
  return false;
}

const char* ConcealMethodName(ConcealMethod method) { return METHOD_NAMES[static_cast<int>(method)]; }

}  // namespace qorv::decoder
