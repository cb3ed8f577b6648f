// The paths a start shows where the settings file has none.

#include "support/launcher_fakes.h"

using qorv::launcher::PlatformStyle;
using qorv::launcher::ProgramPaths;

namespace qorv_test {
namespace {

// The kit's programs in a bin folder, as a build or an install leaves them.
void PutKit(FakeFiles& files, const std::string& bin) {
  // Only the presence of these files matters, so they are empty. The slash makes this helper fit
  // for Posix paths only.
  for (const char* program : {"Qorv_Ovanti", "qorv", "qorvdec", "zekra", "volmar"}) {
    files.files[bin + "/" + program] = "";
  }
}

TEST(FirstStartTest, DefaultsFollowWhereTheLauncherLies) {
  struct Case {
    const char* what;
    std::function<void(FakeFiles&)> put;
    // Filled in the order program path, data folder, cache folder, home. An empty or relative XDG
    // folder falls back to .local/share or .cache below home, and a trailing slash, as in
    // /x/data/, must not be doubled in the result.
    qorv::launcher::HostFacts host;
    // RENCODER, RDECODER, ERROR, SOURCE, STR, TEMP
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"out-of-tree build: the cache names the checkout",
       [](FakeFiles& files) {
         PutKit(files, "/b/rel/bin");
         files.files["/b/rel/CMakeCache.txt"] =
             "CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=/home/u/qorv\n";
         // The cache in the folder above bin leads to the checkout, and its samples folder is put
         // in the fake so that it can be offered as the source folder.
         files.folders.insert("/home/u/qorv/samples");
       },
       {"/b/rel/bin/Qorv_Ovanti", "", "", "/home/u"},
       {"/b/rel/bin/qorv", "/b/rel/bin/qorvdec", "/b/rel/bin", "/home/u/qorv/samples",
        "/home/u/.local/share/qorv/streams", "/home/u/.cache/qorv/temp"}},
      {"installed prefix; a relative XDG folder does not count",
       [](FakeFiles& files) {
         // No CMake cache here: the samples are found under share, beside the bin folder.
         PutKit(files, "/opt/qorv/bin");
         files.folders.insert("/opt/qorv/share/qorv/samples");
       },
       {"/opt/qorv/bin/Qorv_Ovanti", "/x/data/", "cache", "/home/u/"},
       {"/opt/qorv/bin/qorv", "/opt/qorv/bin/qorvdec", "/opt/qorv/bin",
        "/opt/qorv/share/qorv/samples", "/x/data/qorv/streams", "/home/u/.cache/qorv/temp"}},
      {"a generator alone still names the error folder; missing samples and home give none",
       [](FakeFiles& files) {
         files.files["/opt/q/bin/zekra"] = "";
         files.files["/opt/CMakeCache.txt"] = "CMAKE_HOME_DIRECTORY:INTERNAL=/gone\n";
       },
       {"/opt/q/bin/Qorv_Ovanti", "", "", ""},
       {"", "", "/opt/q/bin", "", "", ""}},
      {"no program path", [](FakeFiles& files) { PutKit(files, "/bin"); }, {}, {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    c.put(files);
    // The last case puts a kit in /bin on purpose. An empty folder joined with a name starts at
    // the root, so a missing program path taken as a folder would find that kit.
    ProgramPaths p = FirstStartPaths(PlatformStyle::Posix(), c.host, files);
    EXPECT_EQ((std::vector<std::string>{p.RENCODER_NAME, p.RDECODER_NAME, p.Error_Folder,
                                        p.Source_Folder, p.Stream_Folder, p.TEMP_Folder}),
              c.expected)
        << c.what;
    // The Dax-mode programs are outside programs.
    EXPECT_EQ(p.ENCODER_NAME + p.DECODER_NAME, "") << c.what;
  }
}

TEST(FirstStartTest, WindowsNamesTheProgramFilesWithTheirExtension) {
  FakeFiles files;
  // The launcher's neighbours have different spellings: lower case .exe for encoder and decoder,
  // upper case for the generator. ZEKRA.EXE is left out, so VOLMAR.EXE alone has to name the error
  // folder.
  for (const char* program : {"qorv.exe", "qorvdec.exe", "VOLMAR.EXE"}) {
    files.files[std::string("C:\\kit\\bin\\") + program] = "";
  }
  qorv::launcher::HostFacts host{"C:\\kit\\bin\\Qorv_Ovanti.exe", "C:\\Users\\u\\AppData\\Local",
                 "C:\\Users\\u\\AppData\\Local", "C:\\Users\\u"};

  ProgramPaths p = FirstStartPaths(PlatformStyle::Windows(), host, files);
  EXPECT_EQ(p.RENCODER_NAME, "C:\\kit\\bin\\qorv.exe");
  EXPECT_EQ(p.Error_Folder, "C:\\kit\\bin");
  // The temporary folder goes straight below the given local folder, without the dotted folders
  // used on Posix.
  EXPECT_EQ(p.TEMP_Folder, "C:\\Users\\u\\AppData\\Local\\qorv\\temp");
}

// Start-up with the kit installed in /opt/qorv and a settings file naming two paths.
class FirstStartLauncherTest : public LauncherTest {
 protected:
  // The settings must be filled before FormCreate, which works out the paths. Folder and source
  // file are then chosen so that an encoder start has valid arguments.
  FirstStartLauncherTest() {
    PutKit(files, "/opt/qorv/bin");
    settings.Put("Programs", "RDECODER", "/mine/dec");
    settings.Put("Folders", "TEMP_Folder", "/mine/tmp");
    settings.Put("Folders", "STR_Folder", "");  // an empty key counts as missing
    fresh.FormCreate("/work", {"/opt/qorv/bin/Qorv_Ovanti", "", "", "/home/u"});
    fresh.state.codec.Browser_Folder = "/seq";
    fresh.FileListClick("news.qcif");
  }

  // A second launcher beside the one in the base class, sharing its fakes. Base members exist
  // before this one is built, and the constructor body runs after it, so FormCreate sees the
  // prepared kit and settings.
  qorv::launcher::Launcher fresh{{messages, programs, files, settings, random, dialogs}, PlatformStyle::Posix()};
};

TEST_F(FirstStartLauncherTest, StoredPathsWinAndDefaultsAreShownButNotWritten) {
  const ProgramPaths& p = fresh.state.paths;
  EXPECT_EQ(p.RENCODER_NAME, "/opt/qorv/bin/qorv");
  EXPECT_EQ(p.RDECODER_NAME, "/mine/dec");
  EXPECT_EQ(p.TEMP_Folder, "/mine/tmp");
  EXPECT_EQ(p.Stream_Folder, "/home/u/.local/share/qorv/streams");
  EXPECT_EQ(p.Error_Folder, "/opt/qorv/bin");
  EXPECT_EQ(p.ENCODER_NAME, "");
  // Derived from the path in effect, here the stored one, and not from the default.
  EXPECT_EQ(fresh.state.codec.SK_FNAME_InitialDir, "/mine/tmp");
  // Defaults stay out of the settings file, so a later start works them out again from where the
  // launcher then lies.
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(files.log.empty());  // no folder is made before it is used
}

TEST_F(FirstStartLauncherTest, OnlyADefaultFolderIsMadeAndOnlyWhenUsed) {
  fresh.StartEncoderClick();
  // The default stream folder may not exist yet and the encoder writes there, so it is made at the
  // moment of use.
  EXPECT_EQ(files.log, std::vector<std::string>{"mkdir /home/u/.local/share/qorv/streams"});
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].program, "/opt/qorv/bin/qorv");

  // A folder the user chose is theirs to make.
  files.log.clear();
  // Accepting the dialog stores the folder at once. From then on it is a chosen path, so the same
  // click makes no folder although /mine/streams does not exist in the fake.
  fresh.Stream_FolderAfterDialog("/mine/streams", true);
  fresh.StartEncoderClick();
  EXPECT_TRUE(files.log.empty());
  EXPECT_EQ(settings.writes, std::vector<std::string>{"Folders/Str_Folder=/mine/streams"});
}

}  // namespace
}  // namespace qorv_test
