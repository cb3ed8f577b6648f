/*
 * Picks the instruction-set level at run time and keeps it for the life of the process.
 * ActiveCpuLevel passes the QORV_CPU text and the detected level to ChooseCpuLevel, which returns
 * a level no higher than the detected one. Parsing compares against the printed names, so both
 * directions share one spelling. The environment is read once, so later changes to it have no
 * effect.
 */
#include "codec/cpu_level.h"

#include <cstdio>
#include <cstdlib>

namespace qorv::codec {

const char* CpuLevelName(CpuLevel level) {
  switch (level) {
    case CpuLevel::PLAIN:
      return "plain";
    case CpuLevel::SSE2:
      return "sse2";
    case CpuLevel::AVX2:
      return "avx2";
  }
  return "plain";
}

std::optional<CpuLevel> ParseCpuLevel(std::string_view name) {
  for (CpuLevel level : CPU_LEVELS)
    if (name == CpuLevelName(level)) return level;
  return std::nullopt;
}

CpuLevel DetectedCpuLevel() {
#if QORV_X86_KERNELS
  __builtin_cpu_init();
  // Highest first, since a processor with AVX2 also reports SSE2.
  if (__builtin_cpu_supports("avx2")) return CpuLevel::AVX2;
  if (__builtin_cpu_supports("sse2")) return CpuLevel::SSE2;
#endif
  return CpuLevel::PLAIN;
}

CpuLevel ChooseCpuLevel(const char* requested, CpuLevel detected, std::string& message) {
  message.clear();
  if (requested == nullptr || *requested == '\0') return detected;
  const std::optional<CpuLevel> level = ParseCpuLevel(requested);
  if (!level) {
    message = std::string("Error: QORV_CPU=") + requested + " is not plain, sse2 or avx2; using " +
              CpuLevelName(detected);
    return detected;
  }
  // Compares enumerator values: avx2 requested where sse2 is detected is 2 > 1.
  if (*level > detected) {
    message = std::string("Warning: QORV_CPU=") + requested + " is above what this processor and build run; using " +
              CpuLevelName(detected);
    return detected;
  }
  return *level;
}

CpuLevel ActiveCpuLevel() {
  static const CpuLevel level = [] {
    std::string message;
    const CpuLevel chosen = ChooseCpuLevel(std::getenv("QORV_CPU"), DetectedCpuLevel(), message);
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return chosen;
  }();
  return level;
}

}  // namespace qorv::codec
