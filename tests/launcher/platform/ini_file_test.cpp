// The settings file: lookups and assignments on INI text, and the file itself.

#include <gtest/gtest.h>

#include <fstream>

#include "launcher/platform/ini_file.h"
#include "launcher/platform/ini_text.h"
#include "support/program_run.h"

namespace qorv::platform {
namespace {

TEST(IniTextTest, LookupIgnoresCaseAndBlanks) {
  // The text mixes line ends, indents a key and puts blanks around an equals sign. The carriage
  // return must not end up in a value: str_folder reads as /s.
  const std::string text =
      "; comment\n[Programs]\nENCODER=/d/enc\n  decoder =  /d/dec  \n[FOLDERS]\r\nstr_folder=/s\r\n";
  struct Case {
    const char* section;
    const char* key;
    // No value means that the key is absent from that section. ENCODER exists under Programs, yet
    // a lookup under Folders must not find it.
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"Programs", "ENCODER", "/d/enc"}, {"programs", "Decoder", "/d/dec"},
      {"Folders", "STR_Folder", "/s"},   {"Folders", "Str_Folder", "/s"},
      {"Folders", "ENCODER", std::nullopt}, {"Missing", "ENCODER", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(IniLookup(text, c.section, c.key), c.value) << c.key;
}

TEST(IniTextTest, AssignChangesOneLineOrAddsWhatIsMissing) {
  struct Case {
    std::string text, section, key, value, expected;
  };
  // A new key goes after the last key of its section, before the blank line. In the fourth row the
  // unfinished last line is closed before the new section is added. A replaced line loses its
  // blanks and trailing note but keeps the key's spelling from the file.
  const Case cases[] = {
      {"", "Folders", "Str_Folder", "/s", "[Folders]\nStr_Folder=/s\n"},
      {"[Folders]\nSTR_Folder=/old\nTEMP_Folder=/t\n", "Folders", "Str_Folder", "/new",
       "[Folders]\nSTR_Folder=/new\nTEMP_Folder=/t\n"},
      {"[Programs]\nENCODER=/e\n\n[Folders]\nTEMP_Folder=/t\n", "programs", "RENCODER", "/r",
       "[Programs]\nENCODER=/e\nRENCODER=/r\n\n[Folders]\nTEMP_Folder=/t\n"},
      {"[Programs]\r\nENCODER=/e", "Folders", "TEMP_Folder", "/t",
       "[Programs]\r\nENCODER=/e\r\n[Folders]\r\nTEMP_Folder=/t\r\n"},
      {"; keep me\n[Programs]\nENCODER = /e ; note\n", "Programs", "encoder", "",
       "; keep me\n[Programs]\nENCODER=\n"},
  };
  for (const Case& c : cases) {
    // The last argument is the line end for text that has none of its own: the empty text gets it,
    // while the CRLF row keeps CRLF.
    EXPECT_EQ(IniAssign(c.text, c.section, c.key, c.value, "\n"), c.expected) << c.text;
  }
}

// Some editors start the file with a UTF-8 byte order mark: the first
// section is still found, and a write keeps the mark where it was.
TEST(IniTextTest, ByteOrderMarkIsPassedOverAndKept) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string text = mark + "[Programs]\r\nRENCODER=/r/enc\r\n";
  EXPECT_EQ(IniLookup(text, "Programs", "RENCODER"), "/r/enc");
  EXPECT_EQ(IniAssign(text, "Programs", "RENCODER", "/new", "\n"), mark + "[Programs]\r\nRENCODER=/new\r\n");
  EXPECT_EQ(IniAssign(text, "Folders", "TEMP_Folder", "/t", "\n"),
            text + "[Folders]\r\nTEMP_Folder=/t\r\n");
  // A mark anywhere else is text like any other.
  EXPECT_EQ(IniLookup("[Programs]\n" + mark + "RENCODER=/r\n", "Programs", "RENCODER"), std::nullopt);
}

// Each test has its own scratch folder and calls Open itself. The file does not exist until Put or
// a successful Write creates it.
class IniFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return (dir / "DUZIVEV.INI").string(); }
  // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
  // the statement, so the text is on disk before Open runs.
  void Put(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
  qorv_test::ScratchDir dir;
  IniFile ini;
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite) {
  ini.Open(Path());
  EXPECT_EQ(ini.Read("Programs", "ENCODER"), "");
  EXPECT_TRUE(ini.Write("Folders", "Str_Folder", "/streams"));
  EXPECT_EQ(ini.Read("Folders", "STR_Folder"), "/streams");
  EXPECT_EQ(qorv_test::ReadWholeFile(Path()), "[Folders]\nStr_Folder=/streams\n");
}

// The byte-for-byte comparison shows that the CRLF ends, the neighbouring key and a section the
// launcher does not use all survive.
TEST_F(IniFileTest, WritingOneKeyKeepsTheRestOfTheFile) {
  Put("[Programs]\r\nENCODER=/d/enc\r\nRENCODER=/r/enc\r\n[Other]\r\nx=1\r\n");
  ini.Open(Path());
  EXPECT_TRUE(ini.Write("Programs", "ENCODER", "/new/enc"));
  EXPECT_EQ(qorv_test::ReadWholeFile(Path()),
            "[Programs]\r\nENCODER=/new/enc\r\nRENCODER=/r/enc\r\n[Other]\r\nx=1\r\n");
}

TEST_F(IniFileTest, ValuesWithLineBreaksAreRefused) {
  Put("[Programs]\nENCODER=/d/enc\n");
  ini.Open(Path());
  // Written as it is, this value would add a second Programs section with its own ENCODER. The
  // refusal must leave both the values read back and the file unchanged.
  EXPECT_FALSE(ini.Write("Folders", "TEMP_Folder", "/x\n[Programs]\nENCODER=/evil"));
  EXPECT_EQ(ini.Read("Programs", "ENCODER"), "/d/enc");
  EXPECT_EQ(qorv_test::ReadWholeFile(Path()), "[Programs]\nENCODER=/d/enc\n");
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileAlone) {
  // The parent folder does not exist, so the file cannot be created. The failed value is not kept
  // in memory either: Read still returns an empty string.
  ini.Open((dir / "no_such_folder" / "DUZIVEV.INI").string());
  EXPECT_FALSE(ini.Write("Folders", "TEMP_Folder", "/t"));
  EXPECT_EQ(ini.Read("Folders", "TEMP_Folder"), "");
}

}  // namespace
}  // namespace qorv::platform
