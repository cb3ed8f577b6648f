// The check that no output of a run is one of its inputs: which file of a list a name is,
// through links, and for outputs not made yet, by the path it leads to.
#include "base/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace qorv::base {
namespace {

namespace fs = std::filesystem;

// `found` is the file of role `role`, or none when `role` is null.
void ExpectFound(const NamedFile* found, const char* role, const char* name) {
  if (role == nullptr) {
    EXPECT_EQ(found, nullptr) << name;
    return;
  }
  ASSERT_NE(found, nullptr) << name;
  EXPECT_EQ(found->role, role) << name;
}

class SameFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "stream") << "s";
    std::ofstream(dir_ / "pattern") << "p";
    fs::create_hard_link(dir_ / "stream", dir_ / "hard");
    fs::create_symlink("stream", dir_ / "soft");
    fs::create_symlink("not_yet", dir_ / "dangling");
    fs::create_directory(dir_ / "sub");
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<NamedFile> Files(const std::vector<std::string>& names) const {
    std::vector<NamedFile> files;
    for (const std::string& name : names) files.push_back({At(name), name});
    return files;
  }
  qorv_test::ScratchDir dir_;
};

TEST_F(SameFileTest, AnInputIsFoundThroughItsLinksOnlyWhenItExists) {
  const std::vector<NamedFile> inputs = Files({"pattern", "stream"});
  struct Case {
    const char* name;
    const char* found;  // role of the input found, nullptr for none
  };
  const Case cases[] = {
      {"stream", "stream"},   {"hard", "stream"},     {"soft", "stream"},    {"sub/../stream", "stream"},
      {"pattern", "pattern"}, {"other", nullptr},     {"dangling", nullptr}, {"sub", nullptr},
  };
  for (const Case& c : cases) {
    ExpectFound(SameFileAmong(At(c.name), inputs), c.found, c.name);
  }
  EXPECT_EQ(SameFileAmong(At("stream"), {}), nullptr);
  EXPECT_EQ(SameFileAmong("/dev/null", {{"/dev/null", "device"}}), nullptr);  // devices may be shared
}

TEST_F(SameFileTest, OutputsNotMadeYetMeetByTheirPath) {
  const std::vector<NamedFile> outputs = Files({"out", "not_yet", "stream"});
  struct Case {
    const char* name;
    const char* found;
  };
  const Case cases[] = {
      {"out", "out"}, {"sub/../out", "out"}, {"dangling", "not_yet"}, {"soft", "stream"}, {"trace", nullptr},
  };
  for (const Case& c : cases) {
    ExpectFound(SameOutputAmong(At(c.name), outputs), c.found, c.name);
  }
}

}  // namespace
}  // namespace qorv::base
