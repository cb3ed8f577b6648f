// Result files put in place whole: what the old file keeps until the commit, and what the
// new one takes from it (permissions, the link that led to it).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/replacing_file.h"

namespace qorv::base {
namespace {

namespace fs = std::filesystem;

// Gives each test its own new directory, so Entries() counts only what that test and its
// ReplacingFile objects made there.
class ReplacingFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a mutable string.
    std::string pattern = (fs::temp_directory_path() / "replacing_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file that does not exist reads as an empty string, which lets Replace call this for a name
  // not made yet.
  std::string Read(const std::string& name) const {
    std::ifstream file(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
  // Writes `text` to `name` through a ReplacingFile, committed or abandoned.
  bool Replace(const std::string& name, const std::string& text, bool commit) const {
    ReplacingFile file;
    if (!file.Open((dir_ / name).string(), "w")) return false;
    std::fputs(text.c_str(), file.get());
    EXPECT_EQ(Read(name).find(text), std::string::npos) << "written in place: " << name;
    // Without a commit, true means only that the open worked. `file` is destroyed on return, so
    // callers see the directory after its cleanup.
    return !commit || file.Commit();
  }

  fs::path dir_;
};

TEST_F(ReplacingFileTest, OldFileStaysUntilTheCommitAndKeepsItsPermissions) {
  Write("out", "old");
  // Set by chmod so that the umask has no say in the mode the old file starts with.
  ASSERT_EQ(chmod((dir_ / "out").c_str(), 0640), 0);
  ASSERT_TRUE(Replace("out", "abandoned", false));
  EXPECT_EQ(Read("out"), "old");
  EXPECT_EQ(Entries(), 1);  // no temporary left
  ASSERT_TRUE(Replace("out", "new", true));
  EXPECT_EQ(Read("out"), "new");
  EXPECT_EQ(fs::status(dir_ / "out").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 1);
  // No old file here: the commit has to create the name, not replace it.
  ASSERT_TRUE(Replace("fresh", "first", true));
  EXPECT_EQ(Read("fresh"), "first");
}

TEST_F(ReplacingFileTest, LinksLeadToTheFileTheyNameAndDevicesAreWrittenInPlace) {
  Write("target", "old");
  fs::create_symlink(dir_ / "target", dir_ / "link");
  ASSERT_TRUE(Replace("link", "new", true));
  // A rename onto the link's own name would leave a regular file here and "old" in the target.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(Read("target"), "new");

  ReplacingFile device;
  ASSERT_TRUE(device.Open("/dev/null", "w"));
  std::fputs("nothing", device.get());
  EXPECT_TRUE(device.Commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  ReplacingFile missing;
  // The directory `no` does not exist, so the open itself must fail, and errno must still hold the
  // reason when Open returns.
  EXPECT_FALSE(missing.Open((dir_ / "no" / "such").string(), "w"));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace qorv::base
