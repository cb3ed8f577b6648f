// Encoder runs on threads of one process give exactly what separate processes give: the
// run state lives in each run's context, so nothing passes from one run to the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "encoder/driver/sequence_loop.h"
#include "support/program_run.h"
#include "support/qorv_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

struct Outputs {
  int status = -1;
  std::string out;
  std::string err;
  std::string stream;
  std::string trace;
};

// Flushes and rewinds first, since a stdio stream needs a flush or a positioning call between
// writing and reading. The file is closed here, so a caller must not touch it again.
std::string ReadBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

struct RunArgs {
  std::vector<std::string> args;  // after the program name
  std::string stream;             // the -B file
};

// Removes both files after reading. The in-process runs write to the same paths as the earlier
// process runs, so a leftover file could otherwise pass for fresh output.
Outputs ReadFiles(const RunArgs& run, Outputs outputs) {
  outputs.stream = ReadWholeFile(run.stream);
  outputs.trace = ReadWholeFile(run.stream + ".psnr");
  std::remove(run.stream.c_str());
  std::remove((run.stream + ".psnr").c_str());
  return outputs;
}

Outputs InProcess(const RunArgs& run) {
  // The pointers refer to the strings in run.args, which have to stay unchanged until RunEncoder
  // returns.
  std::vector<const char*> argv = {"qorv"};
  for (const std::string& arg : run.args) argv.push_back(arg.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outputs outputs;
  outputs.status = qorv::encoder::driver::RunEncoder(static_cast<int>(argv.size()), argv.data(), out, err);
  outputs.out = qorv_test::WithoutTimeLines(ReadBack(out));
  outputs.err = ReadBack(err);
  return ReadFiles(run, outputs);
}

Outputs AsProcess(const RunArgs& run, const ScratchDir& folder) {
  const qorv_test::ProgramResult result = qorv_test::RunProgram(QORV_BIN_DIR "/qorv", run.args, folder.path());
  return ReadFiles(run, Outputs{result.status, qorv_test::WithoutTimeLines(result.out), result.err, {}, {}});
}

void ExpectSame(const Outputs& thread, const Outputs& process, const std::string& name) {
  EXPECT_EQ(thread.status, process.status) << name;
  EXPECT_EQ(thread.out, process.out) << name;
  EXPECT_EQ(thread.err, process.err) << name;
  EXPECT_EQ(thread.stream, process.stream) << name;
  EXPECT_EQ(thread.trace, process.trace) << name;
  // Two runs that both wrote nothing would compare equal, so an empty stream fails too.
  EXPECT_FALSE(thread.stream.empty()) << name;
}

// Three formats at once, so a picture size or slice scheme left in shared state would show.
TEST(TwoRuns, OnThreadsGiveWhatProcessesGive) {
  ScratchDir folder;
  // Puts the shared arguments around the case's options and keeps the -B path beside them, so
  // ReadFiles knows which files to collect.
  auto run = [&folder](const char* input, std::vector<std::string> options, const std::string& name) {
    const std::string stream = (folder / name).string();
    std::vector<std::string> args = {"-i", std::string(QORV_SOURCE_DIR "/samples/") + input, "-a", "0", "-b", "12"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-B", stream});
    return RunArgs{args, stream};
  };
  const std::vector<std::pair<std::string, RunArgs>> runs = {
      {"-9 5 -C on QCIF", run("vtest.qcif", {"-9", "5", "-C"}, "partitioned.263")},
      {"-K rs on SQCIF", run("vtest.sqcif", {"-x", "1", "-K", "rs", QORV_SOURCE_DIR "/data/slices/sqcif_rings.sds"}, "rectangles.263")},
      {"-K fs on CIF at 128 kbit/s", run("vtest.cif", {"-x", "3", "-K", "fs", "800", "-g", "1", "-r", "128000"}, "slices.263")},
  };
  // The process runs finish one after another before any thread starts, so both kinds can use the
  // same file names.
  std::vector<Outputs> processes;
  for (const auto& [name, args] : runs) processes.push_back(AsProcess(args, folder));

  // Sized before the threads start: each thread writes its own element, so no lock is needed and
  // nothing is reallocated under them.
  std::vector<Outputs> threads(runs.size());
  std::vector<std::thread> workers;
  // k is captured by value, as the loop changes it while the threads run; the references stay
  // valid until the joins below.
  for (std::size_t k = 0; k < runs.size(); ++k) workers.emplace_back([&, k] { threads[k] = InProcess(runs[k].second); });
  for (std::thread& worker : workers) worker.join();

  for (std::size_t k = 0; k < runs.size(); ++k) ExpectSame(threads[k], processes[k], runs[k].first);
}

// A fatal error ends the run, not the process: the status and message come back to the caller.
TEST(TwoRuns, AFatalErrorEndsOnlyItsRun) {
  const std::vector<const char*> argv = {"qorv", "-i", "/nonexistent/input.qcif", "-B", "/nonexistent/out.263"};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // Getting 255 back as a return value shows that the run did not call exit, which would end the
  // test program.
  EXPECT_EQ(qorv::encoder::driver::RunEncoder(static_cast<int>(argv.size()), argv.data(), out, err), 255);
  EXPECT_NE(ReadBack(out).find("Unable to open streamfile: /nonexistent/out.263\n"), std::string::npos);
  // ReadBack has already closed out, so err is the one left.
  std::fclose(err);
}

}  // namespace
