// The concealment methods a run can choose (-conceal), by name.
#pragma once

#include <string>

namespace qorv::decoder {

enum class ConcealMethod { COPY, MOTION, BEST, SPATIAL };

// The method of a -conceal argument; false for an unknown name.
bool ConcealMethodNamed(const std::string& name, ConcealMethod* method);
const char* ConcealMethodName(ConcealMethod method);

}  // namespace qorv::decoder
