// qorvlab's command line: run, jobs and collect over a study file, and the encode and trial
// steps that the job lines call.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace qorvlab {

// The state of one qorvlab run, made by the caller and passed down.
struct LabContext {
  std::ostream& out;
  std::ostream& err;
  std::filesystem::path programs;  // the folder of qorv, qorvdec, zekra, volmar and qorvlab
  bool progress = false;           // standard error is a terminal
};

// Exit status: 0; 1 when a job failed or results are missing; 2 on a bad command line or
// study file.
int RunLab(int argc, char* argv[], LabContext& context);

}  // namespace qorvlab
