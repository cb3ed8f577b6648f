// The instruction-set level of the kernel tables: what the processor offers, lowered or raised
// by QORV_CPU, chosen once per process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qorv::codec {

// Ordered: each level has every instruction of the levels below it.
enum class CpuLevel : int { PLAIN = 0, SSE2 = 1, AVX2 = 2 };

constexpr CpuLevel CPU_LEVELS[] = {CpuLevel::PLAIN, CpuLevel::SSE2, CpuLevel::AVX2};

// "plain", "sse2", "avx2".
const char* CpuLevelName(CpuLevel level);
std::optional<CpuLevel> ParseCpuLevel(std::string_view name);

// The highest level this build and this processor can run (PLAIN when the build has no x86
// kernels).
CpuLevel DetectedCpuLevel();

// The level for a QORV_CPU value (nullptr or empty: not set). A level above `detected` is
// lowered to it and an unknown name leaves `detected`; both put a one-line message in
// `message`, which stays empty otherwise.
CpuLevel ChooseCpuLevel(const char* requested, CpuLevel detected, std::string& message);

// The process's level: ChooseCpuLevel of the environment, its message (if any) written to
// standard error on the first call. Thread-safe; programs call it at start-up.
CpuLevel ActiveCpuLevel();

// The table For(level) of one kernel family for the process's level, looked up once.
template <typename Table, const Table& (*For)(CpuLevel)>
const Table& ActiveTable() {
  static const Table& table = For(ActiveCpuLevel());
  return table;
}

}  // namespace qorv::codec
