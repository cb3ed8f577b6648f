// The whole way a new user goes, with the kit's real programs: a first start
// without settings, an encode from the Encoder page, three batches from "More"
// and the results view on each batch's summary file.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "launcher/ui/compare_window.h"
#include "launcher/ui/packet_options_dialog.h"
#include "launcher/ui/spin_edit.h"
#include "tests/launcher/ui/bound_windows.h"

namespace qorv::ui::testing {
namespace {

constexpr int kProgramMs = 120000;

class RealPrograms : public BoundWindows {
 protected:
  void SetUp() override {
    if (!QFile::exists(QORV_SOURCE_DIR "/samples/vtest.qcif")) GTEST_SKIP() << "no samples/vtest.qcif";
    ASSERT_TRUE(root_.isValid());
    // No settings file; the user's folders are empty ones of the test.
    launcher::HostFacts host;
    host.program_path = QORV_BIN_DIR "/Qorv_Ovanti";
    host.xdg_data_home = Path("data").toStdString();
    host.xdg_cache_home = Path("cache").toStdString();
    host.home = Path("home").toStdString();
    Start({}, host);
    UseRealDialogs();
  }

  QString Summary() { return QString::fromStdString(launcher_.SummaryFile()); }

  // "More" on a panel, the packet error options set to that many passes and
  // started; then waits for the batch's last summary line.
  void RunBatch(const char* more, int passes) {
    PacketOptionsDialog& options = windows_.packetOptions;
    QTimer::singleShot(0, &options, [&] {
      Named<SpinEdit>(options, "PE_REP")->setValue(passes);
      QTest::mouseClick(Named<QPushButton>(options, "PE_Start"), Qt::LeftButton);
    });
    QTimer::singleShot(5000, &options, &QDialog::reject);
    Click(more);
    ASSERT_TRUE(messages_.shown.empty()) << messages_.shown.front();
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(Summary()).count('\n') == passes; }, kProgramMs))
        << ReadAll(QString::fromStdString(platform::ProgramRunner::LogFile(launcher_.state.paths.TEMP_Folder)))
               .toStdString();
  }

  // The results view as "Results" opens it: one row per summary line with the
  // recorded seed, and the mean of the lines' luminance figures.
  void ExpectResultsOfTheBatch(int passes) {
    Click("PSNR_Results");
    CompareWindow& results = windows_.compare;
    ASSERT_TRUE(results.isVisible());
    const QStringList lines = ReadAll(Summary()).split('\n', Qt::SkipEmptyParts);
    // The record's first lines: pass, seed, stream; then each pass's mark.
    QStringList seeds;
    for (const QString& line : ReadAll(Summary() + ".seeds").split('\n', Qt::SkipEmptyParts))
      if (line.section(' ', 1, 1) != "done") seeds << line.section(' ', 1, 1);
    ASSERT_EQ(lines.size(), passes);
    ASSERT_EQ(seeds.size(), passes);
    double sum = 0;
    for (const QString& line : lines) {
      const double y = line.split(' ', Qt::SkipEmptyParts).first().toDouble();
      EXPECT_GT(y, 8.0) << line.toStdString();
      EXPECT_LT(y, 60.0) << line.toStdString();
      sum += y;
    }
    const double mean = sum / passes;

    auto* table = results.findChild<QTableWidget*>("Pass_Table");
    ASSERT_EQ(table->rowCount(), passes + 4);  // and mean, sd, the interval's ends
    for (int row = 0; row < passes; ++row) EXPECT_EQ(table->item(row, 1)->text(), seeds[row]) << row;
    EXPECT_EQ(table->item(passes, 0)->text(), "mean");
    EXPECT_EQ(table->item(passes, 2)->text(), QString::number(mean, 'f', 4));
    EXPECT_NEAR(results.passes().y.mean, mean, 1e-9);
    EXPECT_EQ(results.findChild<QLabel*>("Compare_Panel2")->text(), QString("%1 passes").arg(passes));
    EXPECT_EQ(results.findChild<QLabel*>("Compare_Panel3")->text(),
              QString("mean %1 dB").arg(mean, 0, 'f', 4));
    results.close();
  }
};

TEST_F(RealPrograms, FirstStartEncodeThreeBatchesAndTheirResults) {
  ASSERT_TRUE(launcher_.ReferenceMode());
  ASSERT_EQ(launcher_.state.paths.RENCODER_NAME, QORV_BIN_DIR "/qorv") << "the default beside the launcher";

  // The kit's encoder refuses -o, -w, -t and -F: the page offers none of them.
  for (const char* refused : {"O_Key_Check", "W_Key_Check", "T_Key_Check", "F_But"}) {
    EXPECT_FALSE(Control<QWidget>(refused)->isEnabled()) << refused;
    EXPECT_TRUE(Control<QWidget>(refused)->toolTip().contains("qorv")) << refused;
  }

  // The encode: vtest.qcif from the samples folder, 31 pictures, -9 5 -C.
  PickSource("vtest.qcif");
  EXPECT_EQ(Control<QLabel>("IM_Count_Label")->text(), "vtest.qcif: 300 pictures, 0 to 299; the encoder stops at 299");
  Control<SpinEdit>("IM_End")->setValue(30);
  Click("C_key_Check");
  Click("DP_check");
  Click("RDP_mode_1");
  ASSERT_TRUE(Control<QCheckBox>("RDP_USE_RVLC")->isChecked());
  Click("StrEncoder");
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown.front();
  OutputWindow* encoding = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (encoding = OutputWindowOf("[finished with exit status")) != nullptr; },
                        kProgramMs));
  ASSERT_TRUE(encoding->contents().contains("[finished with exit status 0]")) << encoding->contents().toStdString();
  const QString clean = QString::fromStdString(launcher_.CleanStream());
  ASSERT_GT(QFileInfo(clean).size(), 0);
  EXPECT_TRUE(ReadAll(clean + ".psnr").startsWith(QORV_SOURCE_DIR "/samples/vtest.qcif"));

  Click("ZEKRA");
  ASSERT_NO_FATAL_FAILURE(RunBatch("ER_MORE", 5));
  ASSERT_NO_FATAL_FAILURE(ExpectResultsOfTheBatch(5));

  Click("VOLMAR");
  ASSERT_NO_FATAL_FAILURE(RunBatch("PE_MORE", 5));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(launcher_.DamagedStream()) + ".loss")) << "volmar's loss record";
  ASSERT_NO_FATAL_FAILURE(ExpectResultsOfTheBatch(5));

  Click("XXX_Check");
  Click("X_DCT_mode");
  ASSERT_NO_FATAL_FAILURE(RunBatch("CE_MORE", 3));
  ASSERT_NO_FATAL_FAILURE(ExpectResultsOfTheBatch(3));
  EXPECT_FALSE(QFile::exists(Path("DUZIVEV.INI"))) << "written only by a confirmed path dialog";
}

}  // namespace
}  // namespace qorv::ui::testing
