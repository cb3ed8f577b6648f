// Fakes of the launcher model's ports, and a fixture that builds a Launcher on
// them with a source file and folders ready for composing command lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "launcher/model/launcher.h"

namespace qorv_test {

// Stands in for what the launcher model reaches outside itself, so that composing and starting
// command lines can be tested without windows, processes or disk. The fakes keep what they were
// called with in public members and answer from others that a test sets beforehand. No program
// runs: a started one stays pending until the test calls FinishAll, which plays its end. The
// fixture owns one fake for each port and builds the Launcher on them, so a test drives the
// launcher and then looks into the fakes.
struct FakeMessages : qorv::launcher::MessageBoxes {
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
};

struct FakePrograms : qorv::launcher::ProgramStarter {
  struct Batch {
    std::string file, folder;
    qorv::launcher::ShowState show;
  };
  std::vector<qorv::launcher::StartRequest> started;
  std::vector<std::function<void()>> waiting;  // on_finished of started programs
  std::vector<Batch> batches;
  bool start_succeeds = true;

  // The request is recorded even when the start is refused, but the callback is kept only on
  // success, so a refused program never reports an end.
  bool Start(const qorv::launcher::StartRequest& request, std::function<void()> on_finished) override {
    started.push_back(request);
    if (!start_succeeds) return false;
    if (on_finished) waiting.push_back(std::move(on_finished));
    return true;
  }
  // Succeeds whatever `start_succeeds` says, and has no callback for FinishAll to run.
  bool StartBatch(const std::string& file, const std::string& folder, qorv::launcher::ShowState show,
                  const std::string&) override {
    batches.push_back({file, folder, show});
    return true;
  }
  void FinishAll() {
    // A callback may start another program, which appends to `waiting`; looping over a separate
    // list keeps the iteration valid and leaves the new program pending for the next FinishAll.
    auto pending = std::move(waiting);
    waiting.clear();
    for (auto& done : pending) done();
  }
};

// Files in memory; every operation is logged in order.
struct FakeFiles : qorv::launcher::FileSystem {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  // Entries are made before the outcome is known, so failed attempts appear too. Queries and
  // ReadLines leave none.
  std::vector<std::string> log;
  bool copy_fails = false;
  std::string unwritable;  // a path whose writing fails

  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override { return folders.count(path) != 0; }
  // Only files a test gave a size have one, so an empty stand-in stays unsized.
  std::map<std::string, long long> sizes;
  // An entry in `sizes` stays behind when its file is removed, hence the check that the file still
  // exists. Copying or renaming does not carry the size along.
  std::optional<long long> Size(const std::string& path) override {
    auto at = sizes.find(path);
    return at != sizes.end() && Exists(path) ? std::optional<long long>(at->second) : std::nullopt;
  }
  bool Holds(const std::string& path, const std::string& bytes) override {
    // Exists comes first because indexing the map with an unknown path would create an empty file
    // there.
    return Exists(path) && files[path].find(bytes) != std::string::npos;
  }
  // Adds just the path as given: after "/a/b", FolderExists is true for "/a/b" but not for "/a".
  bool MakeFolders(const std::string& path) override {
    log.push_back("mkdir " + path);
    folders.insert(path);
    return true;
  }
  bool CopyReplacing(const std::string& from, const std::string& to) override {
    log.push_back("copy " + from + " " + to);
    if (copy_fails || !Exists(from)) return false;
    files[to] = files[from];
    return true;
  }
  bool Remove(const std::string& path) override {
    log.push_back("remove " + path);
    return files.erase(path) != 0;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    log.push_back("rename " + from + " " + to);
    // Unlike CopyReplacing, an existing target makes this fail and leaves both files as they were.
    if (!Exists(from) || Exists(to)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  // An empty optional means success; otherwise it holds the error text, and the old content stays.
  std::optional<std::string> WriteText(const std::string& path,
                                       const std::string& content) override {
    log.push_back("write " + path);
    if (path == unwritable) return "Cannot write " + path;
    files[path] = content;
    return std::nullopt;
  }
  // A missing file gives nothing, an empty one an empty list. "a\nb\n" gives two lines, as the
  // final newline starts no third.
  std::optional<std::vector<std::string>> ReadLines(const std::string& path) override {
    if (!Exists(path)) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream in(files[path]);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Sections and keys match without regard to case, as in the real file.
struct FakeSettings : qorv::launcher::SettingsStore {
  // Keys are held in lower case; an entry inserted here directly must be too, or Read will not
  // find it.
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> writes;  // "section/key=value" as written
  bool write_fails = false;
  std::string opened;

  static std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  void Open(const std::string& path) override { opened = path; }
  // A missing key and a stored empty value look the same to the caller.
  std::string Read(const std::string& section, const std::string& key) override {
    auto at = values.find({Lower(section), Lower(key)});
    return at == values.end() ? "" : at->second;
  }
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override {
    // Logged in the caller's spelling and before the failure check, so refused writes are visible
    // too.
    writes.push_back(section + "/" + key + "=" + value);
    if (write_fails) return false;
    values[{Lower(section), Lower(key)}] = value;
    return true;
  }
  // Presets a value without touching `writes` or heeding `write_fails`, so the log holds only what
  // came through Write.
  void Put(const std::string& section, const std::string& key, const std::string& value) {
    values[{Lower(section), Lower(key)}] = value;
  }
};

struct SeededRandom : qorv::launcher::RandomSource {
  std::mt19937 engine{12345};
  int reseeds = 0;
  std::vector<int> bounds;
  // Only counted: the engine keeps its fixed seed, so the draws stay repeatable.
  void SeedFromClock() override { ++reseeds; }
  // `bound` must be at least 1; Below(6) draws from 0 to 5.
  int Below(int bound) override {
    bounds.push_back(bound);
    return std::uniform_int_distribution<int>(0, bound - 1)(engine);
  }
};

struct FakeDialogs : qorv::launcher::Dialogs {
  std::optional<std::string> review_answer;  // nothing: cancelled
  std::vector<std::string> reviewed;
  bool packet_start = true;
  int packet_shown = 0;
  std::function<bool()> schemas;  // what the user does in the schemas window
  std::optional<std::string> ReviewCommandLine(const std::string& line) override {
    reviewed.push_back(line);
    return review_answer;
  }
  bool ShowPacketOptions() override {
    ++packet_shown;
    return packet_start;
  }
  bool ShowSchemas() override { return schemas ? schemas() : false; }
};

// A Launcher on fakes with the POSIX style, started in /work with an existing
// source /seq/news.qcif picked and the stream folder /out.
class LauncherTest : public ::testing::Test {
 protected:
  explicit LauncherTest(qorv::launcher::PlatformStyle style = qorv::launcher::PlatformStyle::Posix())
      : launcher({messages, programs, files, settings, random, dialogs}, style) {
    launcher.FormCreate("/work");
    files.files["/seq/news.qcif"] = "";
    PickSource("/seq", "news.qcif");
    // Set after FormCreate and the pick, so these values stand whatever those calls left in the
    // paths.
    launcher.state.paths.Stream_Folder = "/out";
    launcher.state.paths.TEMP_Folder = "/tmp/q";
    launcher.state.paths.Error_Folder = "/err";
    launcher.state.paths.RENCODER_NAME = "/bin/renc";
    launcher.state.paths.ENCODER_NAME = "/bin/enc";
    launcher.state.paths.RDECODER_NAME = "/bin/rdec";
    launcher.state.paths.DECODER_NAME = "/bin/dec";
  }

  void PickSource(const std::string& folder, const std::string& name) {
    // The folder goes first, since the click passes only the file name.
    launcher.state.codec.Browser_Folder = folder;
    launcher.FileListClick(name);
  }

  // Turns a missing result into a fixed text, so a test can compare one string in either case.
  std::string Encoder() {
    std::optional<std::string> text = launcher.BuildEncoderParams();
    return text ? *text : "<failed>";
  }

  FakeMessages messages;
  FakePrograms programs;
  FakeFiles files;
  FakeSettings settings;
  SeededRandom random;
  FakeDialogs dialogs;
  // Declared after the fakes so that they are constructed before it and destroyed after it.
  qorv::launcher::Launcher launcher;
};

}  // namespace qorv_test
