// The jobs of a study as shell command lines: one encode per sequence x mode x point, then
// one trial per encode x channel x rate x seed. Each line names every program by its absolute
// path and quotes every word, so it runs the same from `qorvlab run`, GNU Parallel or Slurm.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/runner/study.h"

namespace qorvlab {

struct ProgramPaths {
  std::filesystem::path qorvlab, qorv, qorvdec, zekra, volmar;
};

// The kit's programs in one folder (the one qorvlab runs from).
ProgramPaths ProgramsIn(const std::filesystem::path& folder);

struct EncodeJob {
  std::size_t sequence, mode, point;
  std::vector<std::string> qorv_words;  // qorv and its arguments, without -B
  std::filesystem::path stream, result;
  std::string command;
};

struct TrialJob {
  std::size_t encode, channel, rate, seed;
  std::filesystem::path result;
  std::string command;
};

struct JobList {
  std::vector<EncodeJob> encodes;
  std::vector<TrialJob> trials;
};

JobList BuildJobList(const Study& study, const ProgramPaths& programs);

// "" without an extra setting, "q10" for a quantizer, "r64000" for a bit rate.
std::string PointName(const CodingPoint& point);

// A short fixed-width digest of a text (FNV-1a, 64 bits, hex): ties a trial's command to the
// encode command of its stream, so that a changed encode makes its trials run again.
std::string TextDigest(const std::string& text);

}  // namespace qorvlab
