// File operations, the random source and the host's style.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher/platform/clock_random.h"
#include "launcher/platform/host_style.h"
#include "launcher/platform/local_files.h"
#include "support/program_run.h"

namespace qorv::platform {
namespace {

// Exercises the platform layer against the real file system, clock and host instead of fakes.
// Googletest builds a new fixture for each file test, so each one works in its own scratch folder
// and may reuse short names like "a". Put writes through a plain binary stream, not through the
// class under test, so line ends and sizes reach the disk exactly as given.
class LocalFilesTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(P(name), std::ios::binary) << text;
  }
  qorv_test::ScratchDir dir;
  LocalFiles files;
};

TEST_F(LocalFilesTest, CopyReplacesAndRenameRefusesAnExistingTarget) {
  Put("a", "new");
  Put("b", "old");
  EXPECT_TRUE(files.CopyReplacing(P("a"), P("b")));
  EXPECT_EQ(qorv_test::ReadWholeFile(P("b")), "new");
  EXPECT_FALSE(files.CopyReplacing(P("missing"), P("b")));
  EXPECT_EQ(qorv_test::ReadWholeFile(P("b")), "new");
  // Refused while "b" exists; the same call succeeds once Remove has cleared the target.
  EXPECT_FALSE(files.Rename(P("a"), P("b")));
  EXPECT_TRUE(files.Remove(P("b")));
  EXPECT_TRUE(files.Rename(P("a"), P("b")));
  EXPECT_FALSE(files.Exists(P("a")));
  EXPECT_FALSE(files.Exists(dir.path().string()));  // a folder is no file
}

TEST_F(LocalFilesTest, WriteReplacesOrReportsAndReadSplitsLines) {
  // No value means success. Both line ends are stripped, and a last line without one still counts.
  EXPECT_EQ(files.WriteText(P("t"), "one\r\ntwo\nlast"), std::nullopt);
  EXPECT_EQ(files.ReadLines(P("t")), (std::vector<std::string>{"one", "two", "last"}));
  EXPECT_EQ(files.WriteText(P("t"), ""), std::nullopt);
  EXPECT_EQ(files.ReadLines(P("t")), std::vector<std::string>{});
  // The second newline ends an empty second line and does not open a third.
  EXPECT_EQ(files.WriteText(P("t"), "a\n\n"), std::nullopt);
  EXPECT_EQ(files.ReadLines(P("t")), (std::vector<std::string>{"a", ""}));
  std::optional<std::string> error = files.WriteText(P("none/t"), "x");
  ASSERT_TRUE(error.has_value());
  // Searching back from position 0 makes this a prefix test, leaving the rest of the message free.
  EXPECT_EQ(error->rfind("Cannot write " + P("none/t"), 0), 0u) << *error;
  EXPECT_EQ(files.ReadLines(P("missing")), std::nullopt);
}

// How the launcher knows the kit's encoder by its program file, and sizes a source.
TEST_F(LocalFilesTest, HoldsFindsBytesAnywhereAndSizeIsForFilesOnly) {
  const std::string usage = "Usage:\tqorv [options]";
  const std::string megabyte(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string content;
    bool holds;
  };
  // In "across", dropping 5 of the 1048576 filler bytes puts "Usage" before the 1 MiB mark and the
  // rest after it. "cut" ends the file after 8 matching bytes, which must not count as a find.
  const Case cases[] = {
      {"start", usage + megabyte, true},
      {"across", megabyte.substr(5) + usage + "tail", true},  // over the first piece's end
      {"end", megabyte + megabyte + usage, true},
      {"cut", megabyte + usage.substr(0, 8), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    Put(c.name, c.content);
    EXPECT_EQ(files.Holds(P(c.name), usage), c.holds) << c.name;
    EXPECT_EQ(files.Size(P(c.name)), static_cast<long long>(c.content.size())) << c.name;
  }
  EXPECT_FALSE(files.Holds(P("missing"), usage));
  EXPECT_EQ(files.Size(P("missing")), std::nullopt);
  EXPECT_EQ(files.Size(dir.path().string()), std::nullopt);
}

TEST(ClockRandomTest, DrawsStayBelowTheBound) {
  ClockRandom random;
  random.SeedFromClock();
  // The seed differs between runs, so only the range is checked, not the values.
  for (int i = 0; i < 200; ++i) {
    int value = random.Below(7);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 7);
  }
  EXPECT_EQ(random.Below(1), 0);
}

TEST(HostStyleTest, LinuxUsesSlashesAndLowerCaseGenerators) {
  launcher::PlatformStyle style = HostStyle();
  EXPECT_EQ(style.separator, '/');
  EXPECT_EQ(style.ZekraProgram(), "zekra");
  EXPECT_EQ(style.BatchExtension(), ".sh");
}

}  // namespace
}  // namespace qorv::platform
