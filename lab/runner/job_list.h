// The jobs of a study as shell command lines: one encode per sequence x mode x point, then
// one trial per encode x channel x rate x seed. A job's command names the programs by name
// and every file relative to the output folder, and quotes every word, so that it runs the same
// from `qorvlab run`, GNU Parallel or Slurm, and its result file reads the same wherever the
// folder is moved. The command holds a stamp of what the job reads (the sequence, the programs),
// so that a change redoes what depends on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/runner/study.h"
#include "lab/runner/text_digest.h"

namespace qorvlab {

// A digest of the contents of qorvlab, qorv, qorvdec, zekra and volmar in `folder` (a missing
// one counts as empty).
std::string ProgramsStamp(const std::filesystem::path& folder);

struct EncodeJob {
  std::size_t sequence, mode, point;
  std::vector<std::string> qorv_words;  // qorv and its arguments, without -B
  std::filesystem::path stream, result;  // absolute
  std::string command;
};

struct TrialJob {
  std::size_t encode, channel, rate, seed;
  std::filesystem::path result;  // absolute
  std::string command;
};

struct JobList {
  std::vector<EncodeJob> encodes;
  std::vector<TrialJob> trials;
};

JobList BuildJobList(const Study& study, const std::string& programs_stamp);

// The shell line of a job's command: run from the output folder, with the programs' folder
// first on PATH.
std::string JobShellLine(const std::string& command, const std::filesystem::path& output,
                         const std::filesystem::path& programs);

// Where the job lines find a sequence: sequences/NAME/FILE in the output folder, a link to the
// study's file (names hold no '/', so two sequences never share it).
std::filesystem::path SequenceLink(const SequenceEntry& sequence);

// "" without an extra setting, "q10" for a quantizer, "r64000" for a bit rate.
std::string PointName(const CodingPoint& point);

// A stream's place below streams/ (and of its trials below trials/): SEQUENCE/MODE/POINT, a
// folder for each part, so that names can never run together ("stream" for a mode without
// points). No character that GNU Parallel's transfers quote.
std::filesystem::path EncodePlace(const Study& study, const EncodeJob& encode);

// sequence.mode[.point]: the encode in plot names.
std::string EncodeName(const Study& study, const EncodeJob& encode);

// The seconds a job may run: the study's time_limit, or a bound scaled to its pictures.
int JobTimeLimit(const Study& study, const SequenceEntry& sequence);

}  // namespace qorvlab
