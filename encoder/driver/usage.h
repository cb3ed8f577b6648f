// The simple and the advanced help texts, on standard output.
#pragma once

#include <cstdio>

namespace qorv::encoder::driver {

void PrintUsage(std::FILE* out);
void PrintAdvancedUsage(std::FILE* out);

}  // namespace qorv::encoder::driver
