// Path composition for both separators, argument splitting and shell quoting.

#include <gtest/gtest.h>

#include "base/shell_words.h"
#include "launcher/model/command_words.h"
#include "launcher/model/number_text.h"
#include "launcher/model/platform_style.h"

namespace qorv::launcher {
namespace {

TEST(PathTest, CompositionAndSplittingWithEitherSeparator) {
  struct Case {
    PlatformStyle style;
    std::string folder, name, path, folder_part, extension;
  };
  const Case cases[] = {
      {PlatformStyle::Windows(), "C:\\out", "STREAM.263", "C:\\out\\STREAM.263", "C:\\out\\", ".263"},
      {PlatformStyle::Windows(), "C:\\out\\", "a.qcif", "C:\\out\\\\a.qcif", "C:\\out\\\\", ".qcif"},
      {PlatformStyle::Windows(), "", "ZEKRA.EXE", "\\ZEKRA.EXE", "\\", ".EXE"},
      {PlatformStyle::Posix(), "/out", "STREAM.263", "/out/STREAM.263", "/out/", ".263"},
      {PlatformStyle::Posix(), "", "zekra", "/zekra", "/", ""},
      {PlatformStyle::Posix(), "/a.b", "c", "/a.b/c", "/a.b/", ""},
  };
  for (const Case& c : cases) {
    std::string path = ComposePath(c.style, c.folder, c.name);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(FolderPart(c.style, path), c.folder_part) << path;
    EXPECT_EQ(FileNamePart(c.style, path), c.name) << path;
    EXPECT_EQ(ExtensionPart(c.style, path), c.extension) << path;
  }
  EXPECT_EQ(PlatformStyle::Windows().ZekraProgram(), "ZEKRA.EXE");
  EXPECT_EQ(PlatformStyle::Windows().VolmarProgram(), "VOLMAR.EXE");
  EXPECT_EQ(PlatformStyle::Posix().ZekraProgram(), "zekra");
  EXPECT_EQ(PlatformStyle::Posix().VolmarProgram(), "volmar");
}

TEST(PathTest, ParameterPathsAreQuotedOnlyWhenNeeded) {
  EXPECT_EQ(ParameterPath(PlatformStyle::Posix(), "/a/b.263"), "/a/b.263");
  EXPECT_EQ(ParameterPath(PlatformStyle::Posix(), "/my dir/b.263"), "'/my dir/b.263'");
  // What /bin/sh would read otherwise is quoted too, for the batch lines.
  EXPECT_EQ(ParameterPath(PlatformStyle::Posix(), "/a;b/$c*.263"), "'/a;b/$c*.263'");
  // A shell expands a leading tilde to the home folder, so it calls for quotes although the path
  // has no space.
  EXPECT_EQ(ParameterPath(PlatformStyle::Posix(), "~/a.263"), "'~/a.263'");
  // Windows style uses double quotes, and backslashes alone do not call for them, as the next
  // check shows.
  EXPECT_EQ(ParameterPath(PlatformStyle::Windows(), "C:\\my dir\\b.263"), "\"C:\\my dir\\b.263\"");
  EXPECT_EQ(ParameterPath(PlatformStyle::Windows(), "C:\\out\\b.263"), "C:\\out\\b.263");
}

TEST(CommandWordsTest, SplitsLikeAShellWithoutRunningOne) {
  // Operators and substitutions stay plain text, and adjacent quoted pieces join into one word. A
  // pair of quotes with nothing inside is one empty word, while empty text is no word at all.
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {" -i /a.qcif -a 0", {"-i", "/a.qcif", "-a", "0"}},
      {"  -C  -t x ", {"-C", "-t", "x"}},
      {"'/my dir/a b' \"c d\"", {"/my dir/a b", "c d"}},
      {R"('it'\''s' "q\"uote" a\ b)", {"it's", "q\"uote", "a b"}},
      {"''", {""}},
      {"$(rm -rf x) ; `id` | > y", {"$(rm", "-rf", "x)", ";", "`id`", "|", ">", "y"}},
      {"'unclosed quote", {"unclosed quote"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text;
  // With the second argument true a backslash is an ordinary character; read as an escape it would
  // vanish from Windows paths.
  EXPECT_EQ(SplitCommandWords(R"(C:\out\a.263 "C:\my dir\b")", true),
            (std::vector<std::string>{"C:\\out\\a.263", "C:\\my dir\\b"}));
}

TEST(CommandWordsTest, QuotedWordsComeBackUnchanged) {
  for (std::string word : {"plain", "with space", "it's", "a\"b", "back\\slash", "", "$HOME", "a;b"}) {
    // The empty word has to count as needing quotes: unquoted it would split into no words instead
    // of one.
    std::string quoted = NeedsQuoting(word) ? base::ShellQuoted(word) : word;
    EXPECT_EQ(SplitCommandWords(quoted), std::vector<std::string>{word}) << quoted;
  }
}

TEST(NumberTextTest, ShortestGeneralForm) {
  EXPECT_EQ(NumberText(15), "15");
  // In doubles this sum is slightly above 0.3, so the text must be rounded rather than exact.
  EXPECT_EQ(NumberText(0.1 + 0.1 + 0.1), "0.3");
  EXPECT_EQ(NumberText(64 * 1000.0), "64000");
  EXPECT_EQ(NumberText(0.25), "0.25");
  EXPECT_EQ(NumberText(-0.0), "0");
}

}  // namespace
}  // namespace qorv::launcher
