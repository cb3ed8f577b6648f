// Runs the built qorv program on the sample video in a scratch folder and reads back its
// stream and trace files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace qorv_test {

struct QorvRun {
  ProgramResult result;
  std::string stream;  // bytes of the stream file
  std::string trace;
};

// The encoder's report without its wall-clock line ("Time:"), for comparing two runs.
inline std::string WithoutTimeLines(const std::string& report) {
  std::string kept;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    end = end == std::string::npos ? report.size() : end + 1;
    if (report.compare(start, 5, "Time:") != 0) kept.append(report, start, end - start);
    start = end;
  }
  return kept;
}

// Options after "-i <sample>"; the stream is written as `name` in `folder`.
inline QorvRun RunQorv(const std::vector<std::string>& options, const ScratchDir& folder,
                       const std::string& name = "out.263") {
  std::vector<std::string> args = {"-i", QORV_SOURCE_DIR "/samples/vtest.qcif", "-B", name};
  args.insert(args.end(), options.begin(), options.end());
  QorvRun run;
  run.result = RunProgram(QORV_BIN_DIR "/qorv", args, folder.path());
  run.stream = ReadWholeFile(folder / name);
  run.trace = ReadWholeFile(folder / (name + ".psnr"));
  return run;
}

// Bit positions (first bit of the file is 0) where two streams of equal size differ.
inline std::vector<std::int64_t> DifferingBits(const std::string& a, const std::string& b) {
  std::vector<std::int64_t> positions;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const unsigned diff = static_cast<unsigned char>(a[i] ^ b[i]);
    for (int bit = 7; bit >= 0; --bit) {
      if ((diff >> bit) & 1u) positions.push_back(static_cast<std::int64_t>(i) * 8 + (7 - bit));
    }
  }
  return positions;
}

// The stream byte positions of the trace lines (their fourth field), in order.
inline std::vector<std::int64_t> TracePositions(const std::string& trace) {
  std::vector<std::int64_t> positions;
  std::size_t line_start = trace.find('\n');  // the first line names the input
  while (line_start != std::string::npos && line_start + 1 < trace.size()) {
    const std::size_t line_end = trace.find('\n', line_start + 1);
    const std::string line = trace.substr(line_start + 1, line_end - line_start - 1);
    positions.push_back(std::stoll(line.substr(line.rfind('\t') + 1)));
    line_start = line_end;
  }
  return positions;
}

}  // namespace qorv_test
