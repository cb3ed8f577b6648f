// The windows at start-up, driven through their real widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "launcher/ui/control_views.h"
#include "launcher/ui/launcher_windows.h"
#include <QGroupBox>

#include "launcher/ui/output_window.h"
#include "launcher/ui/spin_edit.h"

namespace qorv::ui {
namespace {

// Builds the windows anew for each test, with no settings or model attached by the fixture, so a
// test sees the start-up state and nothing left over from another one.
class WindowsTest : public ::testing::Test {
 protected:
  // Finds a control by object name and type. A control of another type counts as not found, while
  // QWidget matches whatever its class. The failed check reports the name but does not stop the
  // test.
  template <typename T>
  T* Control(const char* name) {
    T* control = windows_.main.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  LauncherWindows windows_;
};

TEST_F(WindowsTest, MainWindowHasFivePagesAndFourButtons) {
  QTabWidget* pages = windows_.main.pages();
  ASSERT_EQ(pages->count(), 5);
  const QStringList titles{"CODEC Version", "Encoder", "Decoder", "Errors", "Error Resilense"};
  // The titles are compared letter for letter, with their spelling as the window shows it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->tabText(i), titles[i]);
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(windows_.main.windowTitle(), "Dax Wenor Ovanti for Reference CODEC");
  const std::pair<const char*, const char*> buttons[] = {
      {"StrEncoder", "&Encoder"}, {"BitBtn2", "&Error"}, {"StrDecoder", "&Decoder"}, {"ExitBut", "&Exit"}};
  // The "&" is part of the text and marks the letter that works as the Alt shortcut.
  for (const auto& [name, caption] : buttons) EXPECT_EQ(Control<QPushButton>(name)->text(), caption);
  // The size is a lower bound, because the layout may need more room for the platform's fonts.
  EXPECT_GE(windows_.main.width(), MainWindow::kClientWidth);
  EXPECT_GE(windows_.main.height(), MainWindow::kClientHeight);
}

TEST_F(WindowsTest, EveryOptionSpinStartsDisabledUntilItsButtonIsDown) {
  const std::pair<const char*, const char*> rows[] = {
      {"S_But", "IPS_Spin"},    {"Q_But", "QP_Spin"},   {"I_But", "QPFF_Spin"},  {"R_But", "BitRate_Spin"},
      {"SS_But", "Skip_Spin"}, {"F_But", "F_key_Spin"}, {"U_But", "U_key_Spin"}, {"G_But", "G_Key_Spin"}};
  // Each button is paired with the spin it enables. With the button up, the spin must be disabled
  // and must not carry its window colour.
  for (const auto& [button, spin] : rows) {
    EXPECT_FALSE(Control<QToolButton>(button)->isChecked()) << button;
    EXPECT_FALSE(Control<SpinEdit>(spin)->isEnabled()) << spin;
    EXPECT_FALSE(Control<SpinEdit>(spin)->windowColour()) << spin;
  }
  // Typing is allowed only in the rate, intra-update and sync spins.
  EXPECT_FALSE(Control<SpinEdit>("IPS_Spin")->typingAllowed());
  EXPECT_TRUE(Control<SpinEdit>("BitRate_Spin")->typingAllowed());
  EXPECT_TRUE(Control<SpinEdit>("G_Key_Spin")->typingAllowed());
}

TEST_F(WindowsTest, IndependentSegmentBoxCanNeverBeTicked) {
  // The page is brought to the front and the window shown, so that the box is on screen and its
  // disabled state is what stops the click and the key.
  windows_.main.pages()->setCurrentIndex(1);
  windows_.main.show();
  auto* box = Control<QCheckBox>("Y_Key_Check");
  EXPECT_FALSE(box->isEnabled());
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(WindowsTest, StartUpEnablingOfTheOtherPages) {
  for (const char* name : {"ER_MORE", "PE_MORE", "CE_MORE", "PSNR_Update"})
    EXPECT_FALSE(Control<QPushButton>(name)->isEnabled()) << name;
  // Asked for as plain QWidget, since only the enabled state matters here and not the class of the
  // control.
  EXPECT_FALSE(Control<QWidget>("X_Panel")->isEnabled());
  EXPECT_EQ(Control<QWidget>("X_Panel")->toolTip(), "Switch on DP mode !");
  EXPECT_FALSE(Control<QWidget>("K_1_Switch")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("FRS_Speen")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("SK_FNAME")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("DD_Spin")->isEnabled());
  // The button is both chosen and disabled: the mode is set, but the user cannot change it yet.
  EXPECT_TRUE(Control<QRadioButton>("DP_mode_0")->isChecked());
  EXPECT_FALSE(Control<QRadioButton>("DP_mode_0")->isEnabled());
  // Reference mode at start: the Dax controls are hidden.
  for (const char* name : {"ENCODER_NAME", "DECODER_NAME", "DP_mode_4", "DP_4_Panel", "RSA_Panel", "SSlice",
                           "DIM2_DCT", "DIM2_SPIN"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
  // The window is never shown here, so isVisible() would be false for every control. isHidden()
  // tells which ones were hidden on purpose.
  EXPECT_FALSE(Control<QWidget>("RENCODER_NAME")->isHidden());
  EXPECT_EQ(Control<QComboBox>("CodingForm_Box")->currentIndex(), 1);
}

TEST_F(WindowsTest, DialogsHaveTheirControls) {
  auto* line = windows_.commandLine.findChild<QLineEdit*>("Line");
  ASSERT_NE(line, nullptr);
  // These dialogs have fixed measures, so the sizes are compared exactly, unlike the main window's
  // lower bounds.
  EXPECT_EQ(line->width(), 593);
  EXPECT_EQ(windows_.commandLine.size(), QSize(638, 40));
  EXPECT_EQ(windows_.sliceSchemes.size(), QSize(315, 241));
  // Without a close button in its frame, the dialog is left through its own buttons or the
  // keyboard.
  EXPECT_FALSE(windows_.sliceSchemes.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(windows_.sliceSchemes.schemeDown(), 1);
  EXPECT_EQ(windows_.sliceSchemes.findChild<QToolButton*>("SS_5")->toolTip(), "Consentrated  lines scheme");
  QSignalSpy clicked(&windows_.sliceSchemes, &FixedSliceDialog::schemeClicked);
  QTest::mouseClick(windows_.sliceSchemes.findChild<QToolButton*>("SS_3"), Qt::LeftButton);
  // Scheme 1 was down before. Pressing SS_3 releases it, and the signal carries the number of the
  // scheme now down.
  EXPECT_EQ(windows_.sliceSchemes.schemeDown(), 3) << "the scheme buttons form one group";
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toInt(), 3);
  EXPECT_NE(windows_.packetOptions.findChild<QWidget*>("PE_REP"), nullptr);
}

TEST_F(WindowsTest, ConfirmButtonsCloseTheirDialogsWithOk) {
  // exec() blocks until the dialog closes, so the click is queued first and runs inside the
  // dialog's event loop.
  QTimer::singleShot(0, [&] { QTest::mouseClick(windows_.commandLine.findChild<QToolButton*>("Go_But"), Qt::LeftButton); });
  EXPECT_EQ(windows_.commandLine.exec(), QDialog::Accepted);
  QTimer::singleShot(0, [&] { QTest::keyClick(&windows_.packetOptions, Qt::Key_Escape); });
  // The same dialog is run twice, first rejected and then accepted, so a result left from the
  // first run would show in the second.
  EXPECT_EQ(windows_.packetOptions.exec(), QDialog::Rejected);
  QTimer::singleShot(0, [&] { QTest::mouseClick(windows_.packetOptions.findChild<QPushButton*>("PE_Start"), Qt::LeftButton); });
  EXPECT_EQ(windows_.packetOptions.exec(), QDialog::Accepted);
}

TEST_F(WindowsTest, DroppingFilesTellsOnlyOfTheFirst) {
  windows_.main.show();
  QSignalSpy dropped(&windows_.main, &MainWindow::fileDropped);
  EXPECT_TRUE(windows_.main.acceptDrops());
  // The addresses are handed over directly, without a simulated drag. The second file gives no
  // signal of its own, and the first arrives as a plain local path with its upper-case ending
  // unchanged.
  windows_.main.takeDroppedFiles({QUrl::fromLocalFile("/seq/clip.SQCIF"), QUrl::fromLocalFile("/seq/movie.avi")});
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped[0][0].toString(), "/seq/clip.SQCIF");
}

TEST_F(WindowsTest, ExitClosesTheMainWindow) {
  windows_.main.show();
  QTest::mouseClick(Control<QPushButton>("ExitBut"), Qt::LeftButton);
  EXPECT_FALSE(windows_.main.isVisible());
}

TEST(OutputWindow, ShowsOutputAsItArrives) {
  // Created with new because closing it deletes it; an object on the stack would be destroyed
  // twice. The pointer must not be used after close().
  auto* window = new OutputWindow("qorv");
  window->appendOutput("line 1\n");
  window->appendOutput("line 2");
  window->showFinished(0);
  EXPECT_TRUE(window->contents().startsWith("line 1\nline 2\n"));
  EXPECT_TRUE(window->contents().contains("exit status 0"));
  window->close();  // deletes itself
}

// Runs the launcher as a separate process, so its command line handling and exit status are
// checked as well as the pictures.
TEST(Screenshot, WritesEveryPictureAndExits) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The test does not create this folder; the program has to do it.
  const QString target = folder.filePath("shots");
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The rest of the environment is inherited and only the platform is replaced, so the run needs
  // no display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(environment);
  program.start(QString(QORV_BIN_DIR) + "/Qorv_Ovanti", {"--screenshot", target});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const std::pair<const char*, QSize> pictures[] = {
      {"page1_codec_version.png", {371, 461}}, {"page2_encoder.png", {371, 461}},
      {"page3_decoder.png", {371, 461}},       {"page4_errors.png", {371, 461}},
      {"page5_error_resilience.png", {371, 461}}, {"page5_error_resilience_dax.png", {371, 461}},
      {"packet_error_options.png", {195, 166}},
      {"command_line.png", {638, 40}},          {"fixed_slice_schemas.png", {315, 241}},
      {"results_passes.png", {600, 400}},       {"results_picture_view.png", {600, 400}},
      {"results_pictures.png", {600, 400}}};
  // A file that is missing or cannot be read loads as a null image, so one check covers both. The
  // listed sizes are the least allowed; a larger picture passes.
  for (const auto& [name, least] : pictures) {
    const QImage image(QDir(target).filePath(name));
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_GE(image.width(), least.width()) << name;
    EXPECT_GE(image.height(), least.height()) << name;
  }

  QProcess refused;
  refused.setProcessEnvironment(environment);
  // No folder can be made under /proc, so the program must give up with status 1 and name the
  // reason on its error output.
  refused.start(QString(QORV_BIN_DIR) + "/Qorv_Ovanti", {"--screenshot", "/proc/no/such/place"});
  ASSERT_TRUE(refused.waitForFinished(30000));
  EXPECT_EQ(refused.exitCode(), 1);
  EXPECT_TRUE(refused.readAllStandardError().contains("cannot create folder"));
}

}  // namespace
}  // namespace qorv::ui

namespace qorv::ui {
namespace {

TEST_F(WindowsTest, ModelViewsReachTheNamedControls) {
  // The function is asked for a view by control name. Each name sets only the fields under test
  // and leaves the others at their defaults. "MAINForm" stands for the window itself, so its
  // caption becomes the title.
  ApplyControlViews(windows_.main, [](std::string_view name) {
    launcher::ControlView view;
    if (name == "IPS_Spin") view.window_colour = true;
    if (name == "IPS_Spin") view.enabled = true;
    if (name == "ER_MORE") view.enabled = true;
    if (name == "Programs_Group") view.caption = "Programs for Dax CODEC";
    if (name == "R_Dax_Switch") view.hint = "Dax CODEC is ON";
    if (name == "RENCODER_NAME") view.visible = false;
    if (name == "Y_Key_Check") view.enabled = false;
    if (name == "MAINForm") view.caption = "Dax Wenor Ovanti for Dax CODEC";
    return view;
  });
  EXPECT_EQ(windows_.main.windowTitle(), "Dax Wenor Ovanti for Dax CODEC");
  for (QWidget* dialog : std::initializer_list<QWidget*>{&windows_.packetOptions, &windows_.commandLine,
                                                         &windows_.sliceSchemes})
    EXPECT_FALSE(dialog->isVisible()) << "the dialogs owned by the main window are not shown by its views";
  // The spin starts disabled and without its window colour, so both checks can pass only if the
  // view was applied.
  EXPECT_TRUE(Control<SpinEdit>("IPS_Spin")->isEnabled());
  EXPECT_TRUE(Control<SpinEdit>("IPS_Spin")->windowColour());
  EXPECT_TRUE(Control<QPushButton>("ER_MORE")->isEnabled());
  EXPECT_EQ(Control<QGroupBox>("Programs_Group")->title(), "Programs for Dax CODEC");
  EXPECT_EQ(Control<QWidget>("R_Dax_Switch")->toolTip(), "Dax CODEC is ON");
  // The window is not shown in this test, so the view's effect is read with isHidden().
  EXPECT_TRUE(Control<QWidget>("RENCODER_NAME")->isHidden());
  EXPECT_EQ(Control<QPushButton>("StrEncoder")->text(), "&Encoder") << "no caption from the model keeps the layout's";
}

}  // namespace
}  // namespace qorv::ui
