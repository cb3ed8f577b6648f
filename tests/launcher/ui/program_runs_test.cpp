// Starting programs from the bound windows: the encoder with its parameters,
// the "Command line" review, a batch from "More" and the PSNR summary. The
// programs are shell scripts the tests write, which record their arguments.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "launcher/ui/file_browser.h"
#include "launcher/ui/output_window.h"
#include "launcher/ui/spin_edit.h"
#include "tests/launcher/ui/bound_windows.h"

namespace qorv::ui::testing {
namespace {

// Records its arguments one per line next to itself, talks, lingers a little
// and then notes that it ended.
const QString kRecordingScript =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" >> \"$0.args\"\n"
    "echo \"coding with $# arguments\"\n"
    "sleep 0.3\n"
    "echo ended >> \"$0.ended\"\n";

// The bit error generator: records, then copies its input to its output.
const QString kGeneratorScript =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" >> \"$0.args\"\n"
    "cp \"$4\" \"$5\"\n";

// A decoder that appends its average PSNR to the file after -PA.
const QString kDecoderScript =
    "#!/bin/sh\n"
    "while [ $# -gt 0 ]; do\n"
    "  if [ \"$1\" = -PA ]; then echo '31.41592653 dB' >> \"$2\"; fi\n"
    "  shift\n"
    "done\n";

// Test fixture whose programs are small shell scripts in a temporary folder, named by a settings
// text handed to Start. A test presses widgets, then looks at the files the scripts leave behind
// to learn what was run.
class ProgramRuns : public BoundWindows {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* folder : {"bin", "seq", "streams", "temp", "errors"}) ASSERT_TRUE(QDir(root_.path()).mkpath(folder));
    WriteFile(Path("bin/encoder"), kRecordingScript, true);
    WriteFile(Path("bin/decoder"), kDecoderScript, true);
    WriteFile(Path("errors/zekra"), kGeneratorScript, true);
    // Twelve QCIF pictures: the default stop picture 1000 is lowered to the last one, 11.
    WriteFile(Path("seq/news.qcif"), QString(12 * 176 * 144 * 3 / 2, 'p'));
    WriteFile(Path("streams/STREAM.263"), "stream");
    // The source files and scripts are in place before Start. This form of arg fills the six
    // markers in one pass, so a percent sign inside a path is not taken for another marker.
    Start(QString("[Programs]\nRENCODER=%1\nRDECODER=%2\n[Folders]\nSTR_Folder=%3\nTEMP_Folder=%4\n"
                  "ERROR_Folder=%5\nSOURCE_Folder=%6\n")
              .arg(Path("bin/encoder"), Path("bin/decoder"), Path("streams"), Path("temp"), Path("errors"),
                   Path("seq")));
  }

  // The scripts append, so several runs add up in one list: three runs of five arguments come back
  // as 15 entries. Skipping empty parts drops the piece after the last newline, but an empty
  // argument would vanish as well.
  QStringList Arguments(const QString& program) {
    return ReadAll(program + ".args").split('\n', Qt::SkipEmptyParts);
  }
};

TEST_F(ProgramRuns, EncoderStartsWithTheParametersOfTheWindows) {
  PickSource("news.qcif");
  Click("Q_But");
  QTest::keyClick(Control<SpinEdit>("QP_Spin"), Qt::Key_Up);
  QTest::keyClick(Control<SpinEdit>("QP_Spin"), Qt::Key_Up);
  Click("RFR_25");
  Click("StrEncoder");
  // The script writes its arguments before it sleeps and the ended file after that, so once the
  // ended file exists the list of arguments is complete.
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Path("bin/encoder.ended")); }));
  // The order counts too. Compared with a run where just the source is picked, Q_But adds -q, and
  // RFR_25 turns -Z 30 into -Z 25.
  EXPECT_EQ(Arguments(Path("bin/encoder")),
            QStringList({"-i", Path("seq/news.qcif"), "-a", "0", "-b", "11", "-B", Path("streams/STREAM.263"),
                         "-x", "2", "-q", "12", "-Z", "25"}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ProgramRuns, OutputWindowShowsTheProgramAndClosingItLeavesItRunning) {
  PickSource("news.qcif");
  Click("StrEncoder");
  OutputWindow* window = nullptr;
  // Six options with one value each, -i, -a, -b, -B, -x and -Z, make the 12 arguments the script
  // reports.
  ASSERT_TRUE(WaitUntil([&] { return (window = OutputWindowOf("coding with 12 arguments")) != nullptr; }));
  // This holds because the script prints its line first and then sleeps 0.3 s, which leaves time
  // to look before it ends.
  EXPECT_FALSE(window->contents().contains("finished")) << "the output shows while the program runs";
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowTitle().contains("encoder"));
  window->close();
  // The ended file is written after the sleep, so it appears only if the script outlived the
  // closing of its window.
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Path("bin/encoder.ended")); }))
      << "the program runs on after its window closed";
}

TEST_F(ProgramRuns, WrongSourceIsRefusedAndNothingStarts) {
  Click("StrEncoder");  // the source line still holds the mask
  ASSERT_EQ(messages_.shown, std::vector<std::string>{"Select correct Filename.."});
  PickSource("news.qcif");
  Click("StrDecoder");  // a .qcif is no bitstream
  EXPECT_EQ(messages_.shown.back(), "Select correct Filename..");
  // A missing file proves something only after a started script had time to write it; recording
  // the arguments is the first thing the encoder script does.
  QTest::qWait(50);
  EXPECT_FALSE(QFile::exists(Path("bin/encoder.args")));
}

TEST_F(ProgramRuns, CommandLineWindowShowsTheLineAndItsEditCounts) {
  UseRealDialogs();
  PickSource("news.qcif");
  Click("EN_Param_Show");
  QString shown;
  CommandLineDialog& review = windows_.commandLine;
  // Queued before the click, because Click comes back only when the review has closed; the lambda
  // then runs inside the dialog's own event loop.
  QTimer::singleShot(0, &review, [&] {
    shown = review.line()->text();
    review.line()->selectAll();
    // What follows ">>" becomes the arguments, split at the space into -i and a.qcif. The x before
    // it does not change the program: the encoder script still runs.
    QTest::keyClicks(review.line(), "x >> -i a.qcif");
    QTest::mouseClick(Named<QToolButton>(review, "Go_But"), Qt::LeftButton);
  });
  QTimer::singleShot(5000, &review, &QDialog::reject);  // never left waiting
  Click("StrEncoder");
  // The folder's name holds a space, so its paths are quoted in the parameters.
  ASSERT_TRUE(root_.path().contains(' '));
  EXPECT_EQ(shown, Path("bin/encoder") + " >>  -i '" + Path("seq/news.qcif") + "' -a 0 -b 11 -B '" +
                       Path("streams/STREAM.263") + "' -x 2 -Z 30");
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Path("bin/encoder.ended")); }));
  EXPECT_EQ(Arguments(Path("bin/encoder")), QStringList({"-i", "a.qcif"}));

  // Closed without "Go!!!": nothing starts.
  QFile::remove(Path("bin/encoder.args"));
  QTimer::singleShot(0, &review, [&] { QTest::keyClick(&review, Qt::Key_Escape); });
  Click("StrEncoder");
  // Longer than the script's 0.3 s, so a run started by mistake would have left its arguments by
  // now.
  QTest::qWait(400);
  EXPECT_FALSE(QFile::exists(Path("bin/encoder.args")));
}

TEST_F(ProgramRuns, BatchFromMoreRunsAndUpdateShowsTheSummary) {
  UseRealDialogs();
  Click("ZEKRA");
  Click("PSNR_Check");
  EXPECT_EQ(Control<QLabel>("PSNR_L")->text(), "00000000");
  PacketOptionsDialog& options = windows_.packetOptions;
  QTimer::singleShot(0, &options, [&] {
    // Three passes, set in the window itself.
    auto* repetitions = Named<SpinEdit>(options, "PE_REP");
    repetitions->setValue(3);
    QTest::mouseClick(Named<QPushButton>(options, "PE_Start"), Qt::LeftButton);
  });
  QTimer::singleShot(5000, &options, &QDialog::reject);
  Click("ER_MORE");
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown.front();
  ASSERT_TRUE(QFile::exists(Path("temp/PSNR.TXT.sh")));
  // The decoder script appends one line per pass, so the third newline means that the last pass
  // has been decoded.
  ASSERT_TRUE(WaitUntil([&] { return ReadAll(Path("temp/PSNR.TXT")).count('\n') == 3; }));

  const QStringList generator = Arguments(Path("errors/zekra"));
  ASSERT_EQ(generator.size(), 15) << "three runs of five arguments";
  // A run fills five entries, the seed first: pass 1 has its seed at index 5 and its other four
  // arguments at 6 to 9. Only the seed may differ between passes, so it is checked by range and
  // the rest exactly.
  for (int pass = 0; pass < 3; ++pass) {
    const int seed = generator[pass * 5].toInt();
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 99);
    EXPECT_EQ(generator.mid(pass * 5 + 1, 4),
              QStringList({"24000", "1e-4", Path("streams/STREAM.263"), Path("streams/STREAMx.263")}));
  }
  Click("PSNR_Update");
  // The figure is cut to eight characters, not rounded: 31.41592653 would round to 31.41593.
  EXPECT_EQ(Control<QLabel>("PSNR_L")->text(), "31.41592");
}

TEST_F(ProgramRuns, SchemasWindowCommitsOnOkOnly) {
  UseRealDialogs();
  Click("R_Dax_Switch");
  Click("DP_check");
  Click("SSlice");
  FixedSliceDialog& schemes = windows_.sliceSchemes;
  QString title;
  QString titleAfterClick;
  // Both titles are stored while the dialog is open and compared after Click returns; Button1 then
  // commits the pressed scheme.
  QTimer::singleShot(0, &schemes, [&] {
    title = schemes.windowTitle();
    QTest::mouseClick(Named<QToolButton>(schemes, "SS_3"), Qt::LeftButton);
    titleAfterClick = schemes.windowTitle();
    QTest::mouseClick(Named<QPushButton>(schemes, "Button1"), Qt::LeftButton);
  });
  QTimer::singleShot(5000, &schemes, &QDialog::reject);
  Click("SSlice_But");
  EXPECT_EQ(title, "Current : GOB scheme");
  EXPECT_EQ(titleAfterClick, "Current : Light centered scheme");
  EXPECT_EQ(Control<QLineEdit>("SSlice_NAME")->text(), "Light centered scheme");

  // The same steps with another scheme, but left through Button2, so SS_5 must reach neither the
  // name field nor the pressed button.
  QTimer::singleShot(0, &schemes, [&] {
    QTest::mouseClick(Named<QToolButton>(schemes, "SS_5"), Qt::LeftButton);
    QTest::mouseClick(Named<QPushButton>(schemes, "Button2"), Qt::LeftButton);
  });
  QTimer::singleShot(5000, &schemes, &QDialog::reject);
  Click("SSlice_But");
  EXPECT_EQ(Control<QLineEdit>("SSlice_NAME")->text(), "Light centered scheme");
  EXPECT_EQ(schemes.schemeDown(), 3) << "Cancel presses the committed scheme again";
}

}  // namespace
}  // namespace qorv::ui::testing
