// The simple and the advanced help texts, on standard output.
#pragma once

namespace qorv {

void PrintUsage();
void PrintAdvancedUsage();

}  // namespace qorv
