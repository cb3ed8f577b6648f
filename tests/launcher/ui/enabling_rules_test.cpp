// The model's enabling rules as the bound windows show them after start-up
// and after clicks on the real controls.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "launcher/ui/click_label.h"
#include "launcher/ui/partition_layout_panel.h"
#include "launcher/ui/position_slider.h"
#include "launcher/ui/spin_edit.h"
#include "launcher/ui/two_state_switch.h"
#include "tests/launcher/ui/bound_windows.h"

namespace qorv::ui::testing {
namespace {

using EnablingRules = BoundWindows;

// A row runs through three states on one window: button up after start-up, down after the first
// click, up again after the second. The second click also returns the window to its starting
// state, so the next row is not influenced by this one.
TEST_F(EnablingRules, EveryOptionSpinFollowsItsButton) {
  Start();
  const std::pair<const char*, const char*> rows[] = {
      {"S_But", "IPS_Spin"},    {"Q_But", "QP_Spin"},   {"I_But", "QPFF_Spin"},  {"R_But", "BitRate_Spin"},
      {"SS_But", "Skip_Spin"}, {"F_But", "F_key_Spin"}, {"U_But", "U_key_Spin"}, {"G_But", "G_Key_Spin"}};
  for (const auto& [button, spin] : rows) {
    auto* edit = Control<SpinEdit>(spin);
    EXPECT_FALSE(edit->isEnabled()) << spin;
    // The colour is tested beside the enabled state, so a rule that greys out the spin but forgets
    // its background fails here.
    EXPECT_FALSE(edit->windowColour()) << spin;
    Click(button);
    EXPECT_TRUE(Control<QToolButton>(button)->isChecked()) << button;
    EXPECT_TRUE(edit->isEnabled()) << spin << " after " << button << " went down";
    EXPECT_TRUE(edit->windowColour()) << spin;
    Click(button);
    EXPECT_FALSE(edit->isEnabled()) << spin << " after " << button << " went up";
    EXPECT_FALSE(edit->windowColour()) << spin;
  }
}

TEST_F(EnablingRules, GeneratorTicksEnableTheirPanelsAndMoreButtons) {
  Start();
  const std::pair<const char*, std::vector<const char*>> panels[] = {
      {"ZEKRA", {"ER_MORE", "Iseed_Spin", "EBR_Spin", "BER_Spin", "Iseed_Label", "EBR_Label", "BER_Label"}},
      {"VOLMAR", {"PE_MORE", "P_Iseed_Spin", "P_EBR_Spin", "P_BER_Spin", "P_Iseed_Label", "P_BER_Label"}}};
  for (const auto& [tick, controls] : panels) {
    for (const char* name : controls) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    Click(tick);
    for (const char* name : controls) EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
    Click(tick);
    // The second click shows that the rule works in both directions and that nothing stays enabled
    // once the tick is gone.
    for (const char* name : controls) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name << " after unticking";
  }
  // The comparison is exact, so the trailing space is part of the expected caption.
  EXPECT_EQ(Control<QCheckBox>("ZEKRA")->text(), "ZEKRA ");
}

TEST_F(EnablingRules, IndependentSegmentBoxIsNeverTickable) {
  Start();
  auto* box = Control<QCheckBox>("Y_Key_Check");
  // Mouse and space bar are both tried. K_Key_Check gets one click per pass, so it is ticked in
  // the first and unticked in the second, and the box has to stay off in both situations.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Click(box);
    QTest::keyClick(box, Qt::Key_Space);
    // A refresh after some other event keeps it as it is.
    Click("K_Key_Check");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    // The model is checked as well as the control, since a stray click could change the state
    // without showing it.
    EXPECT_FALSE(launcher_.state.encoder.Y_Key_Check);
  }
  EXPECT_EQ(box->text(), "[-Y] Independent Segment Recoding (annex R)");
}

TEST_F(EnablingRules, DataPartitioningAndCustomErrors) {
  Start();
  auto* sync = Control<SpinEdit>("G_Key_Spin");
  // The sync spin has to be enabled before data partitioning goes on. Otherwise finding it
  // disabled afterwards would prove nothing, which is why the next line is an ASSERT.
  Click("G_But");
  ASSERT_TRUE(sync->isEnabled());
  EXPECT_EQ(Control<QWidget>("X_Panel")->toolTip(), "Switch on DP mode !");
  for (const char* name : {"DP_mode_0", "RDP_mode_1", "RDP_USE_RVLC", "XXX_Check", "X_Panel"})
    EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;

  Click("DP_check");
  for (const char* name : {"DP_mode_0", "RDP_mode_1", "RDP_USE_RVLC", "XXX_Check", "X_Panel", "Errors_In_Label"})
    EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
  EXPECT_FALSE(sync->isEnabled()) << "data partitioning sends a sync after every GOB";
  EXPECT_EQ(sync->value(), 1);
  EXPECT_EQ(Control<QWidget>("X_Panel")->toolTip(), "");

  // The custom error panel follows "CUSTOM ERRORS".
  const char* custom[] = {"X_Iseed_Spin", "X_Prob_Spin", "X_START_Spin", "X_Iseed_Label", "One_Check",
                          "X_PHEAD_mode", "X_DCT_mode",  "CE_MORE"};
  // Enabling works in two stages: DP_check frees XXX_Check, and that tick in turn frees these
  // controls. Here the first stage is done and the second is not.
  for (const char* name : custom) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
  Click("XXX_Check");
  for (const char* name : custom) EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;

  // The DP radios: "[1]" selected, then back to "[0]".
  Click("RDP_mode_1");
  // The stored mode is not the digit in the control's name: RDP_mode_1 stores 4, while DP_mode_0
  // stores 0.
  EXPECT_EQ(launcher_.state.resilience.DPBaseMode, 4);
  EXPECT_FALSE(Control<QRadioButton>("DP_mode_0")->isChecked());
  Click("DP_mode_0");
  EXPECT_EQ(launcher_.state.resilience.DPBaseMode, 0);

  // XXX_Check keeps its tick here, so CE_MORE goes off through DP_check alone. G_But is still down
  // from the beginning of the test, which is why the sync spin comes back.
  Click("DP_check");
  EXPECT_FALSE(Control<QWidget>("X_Panel")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("CE_MORE")->isEnabled()) << "the panel takes its More button along";
  EXPECT_EQ(Control<QWidget>("X_Panel")->toolTip(), "Switch on DP mode !");
  EXPECT_TRUE(sync->isEnabled()) << "the sync spin follows its button again";
}

TEST_F(EnablingRules, ModeSwitchBothWays) {
  Start();
  auto* format = Control<QComboBox>("CodingForm_Box");
  // Changing the index from code does not emit activated(), which Qt reserves for a choice by the
  // user. The test emits it by hand so that the model learns of the choice.
  format->setCurrentIndex(3);
  emit format->activated(3);
  // The tick is set before the mode changes, so that the check further down can tell a disabled
  // box that keeps its tick from one that was cleared.
  Click("C_key_Check");

  // Start-up leaves the switch on, meaning Reference mode; one click turns it off and brings Dax
  // mode.
  Click("R_Dax_Switch");
  EXPECT_FALSE(Control<TwoStateSwitch>("R_Dax_Switch")->isOn());
  EXPECT_EQ(windows_.main.windowTitle(), "Dax Wenor Ovanti for Dax CODEC");
  EXPECT_EQ(Control<QGroupBox>("Programs_Group")->title(), "Programs for Dax CODEC");
  EXPECT_EQ(Control<QWidget>("R_Dax_Switch")->toolTip(), "Dax CODEC is ON");
  // isHidden() asks about the control's own flag. isVisible() would also be false for a control
  // that merely sits on a tab page at the back, whatever the mode.
  for (const char* name : {"ENCODER_NAME", "DECODER_NAME", "DP_mode_4", "DP_4_Panel", "RSA_Panel", "SSlice",
                           "DIM2_DCT", "DIM2_SPIN", "DIM2_Label"})
    EXPECT_FALSE(Control<QWidget>(name)->isHidden()) << name << " shown in Dax mode";
  for (const char* name : {"RENCODER_NAME", "RDECODER_NAME", "RDP_mode_1", "RDP_1_Panel", "RDP_USE_RVLC",
                           "SSlice_NAME", "SSlice_But"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name << " hidden in Dax mode";
  EXPECT_TRUE(Control<QRadioButton>("DP_mode_4")->isChecked());
  for (const char* name : {"U_But", "U_key_Spin", "U_Label", "C_key_Check"})
    EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
  EXPECT_TRUE(Control<QCheckBox>("C_key_Check")->isChecked()) << "a tick given in Reference mode stays";
  // Index 3 was chosen from the Reference list, but the Dax list has two entries, 0 and 1. The
  // choice therefore lands on 1, the last one left.
  ASSERT_EQ(format->count(), 2);
  EXPECT_EQ(format->itemText(0), "SQCIF  - 128x96");
  EXPECT_EQ(format->currentIndex(), 1);

  Click("R_Dax_Switch");
  EXPECT_EQ(windows_.main.windowTitle(), "Dax Wenor Ovanti for Reference CODEC");
  EXPECT_EQ(Control<QGroupBox>("Programs_Group")->title(), "Programs for Reference CODEC");
  EXPECT_EQ(Control<QWidget>("R_Dax_Switch")->toolTip(), "Reference CODEC is ON");
  for (const char* name : {"RENCODER_NAME", "RDP_mode_1", "RDP_1_Panel", "RDP_USE_RVLC"})
    EXPECT_FALSE(Control<QWidget>(name)->isHidden()) << name;
  for (const char* name : {"ENCODER_NAME", "DP_mode_4", "DP_4_Panel", "RSA_Panel", "SSlice", "DIM2_DCT"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
  EXPECT_TRUE(Control<QRadioButton>("DP_mode_0")->isChecked());
  EXPECT_TRUE(Control<QWidget>("U_But")->isEnabled());
  ASSERT_EQ(format->count(), 5);
  EXPECT_EQ(format->itemText(4), "16CIF  - 1408x1152");
  // The long list is back, but the earlier choice of 3 is not: the index stays at the 1 it was
  // given in Dax mode.
  EXPECT_EQ(format->currentIndex(), 1);
}

TEST_F(EnablingRules, SlicePanel) {
  Start();
  const char* followers[] = {"K_1_Switch", "K_2_Switch", "FRS_Speen", "FRS_Label", "SK_FNAME", "SK_Label"};
  const char* orderings[] = {"K21_Switch", "K22_Switch"};
  for (const char* name : followers) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
  Click("K_Key_Check");
  for (const char* name : followers) EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
  // The ordering switches need two conditions: the slice tick and the rectangular choice
  // K_2_Switch. With the tick alone they stay disabled.
  for (const char* name : orderings) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name << " free-running";
  Click("K_2_Switch");
  for (const char* name : orderings) EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name << " rectangular";
  Click("K22_Switch");
  // The radio's choice is stored as an enum value, so the model is asked which switch was
  // selected.
  EXPECT_EQ(launcher_.state.encoder.Slice_Order, launcher::SliceOrderRadio::K22_Switch);
  Click("K_1_Switch");
  for (const char* name : orderings) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
  Click("K_Key_Check");
  for (const char* name : followers) EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;

  // Fixed slices (Dax mode, data partitioning) take the slice mode away.
  Click("K_Key_Check");
  Click("R_Dax_Switch");
  Click("DP_check");
  // isVisible() also needs the parents to be shown, so this relies on the click on DP_check having
  // left the right page in front. Data partitioning shows the button; it stays disabled until
  // SSlice is clicked.
  EXPECT_TRUE(Control<QWidget>("SSlice_But")->isVisible());
  EXPECT_FALSE(Control<QWidget>("SSlice_But")->isEnabled());
  Click("SSlice");
  EXPECT_FALSE(Control<QWidget>("K_Key_Check")->isEnabled());
  EXPECT_TRUE(Control<QWidget>("SSlice_But")->isEnabled());
  EXPECT_TRUE(Control<QWidget>("SSlice_NAME")->isEnabled());
}

TEST_F(EnablingRules, RsLevelsAndTheDaxLayoutPicture) {
  Start();
  Click("R_Dax_Switch");
  auto* picture = Control<PartitionLayoutPanel>("DP_4_Panel");
  // Start-up lays the picture out with every partition RS coded.
  std::vector<std::string> captions;
  for (const launcher::LayoutBox& box : picture->picture().boxes) captions.push_back(box.caption);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "H+I"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "DCT.."), captions.end());
  const auto boxes = picture->findChildren<QLabel*>();
  // The picture must own exactly one label per box of the layout, so labels left over from an
  // earlier layout would be counted and fail.
  EXPECT_EQ(boxes.size(), static_cast<qsizetype>(captions.size()));
  EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](QLabel* box) {
    return box->text() == "COD+MCBPC" && box->toolTip() == "RS coded <COD+MCBPC>";
  }));

  EXPECT_FALSE(Control<QWidget>("RxSlider")->isEnabled());
  Click("DP_check");
  EXPECT_TRUE(Control<QWidget>("RxSlider")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("P1_Slider")->isEnabled()) << "a row slider moves alone only when its button is up";
  // Choosing level 9 puts the base slider at position 5, and the rows whose buttons are down move
  // with it.
  QTest::mouseClick(Control<ClickLabel>("RSA_9"), Qt::LeftButton);
  EXPECT_EQ(Control<PositionSlider>("RxSlider")->position(), 5);
  for (const char* row : {"Head_Slider", "P1_Slider", "DCT1_Slider"})
    EXPECT_EQ(Control<PositionSlider>(row)->position(), 5) << row << " follows the base level";

  // P1_B starts down, which ties its row to the base level. This click releases it and frees the
  // row's slider.
  Click("P1_B");
  EXPECT_FALSE(Control<QToolButton>("P1_B")->isChecked());
  EXPECT_EQ(Control<QToolButton>("P1_B")->toolTip(), "Free relative base level");
  EXPECT_TRUE(Control<QWidget>("P1_Slider")->isEnabled());
  // Position 2 stands for level 3 and the base is still level 9, so the button shows the
  // difference, 3 - 9 = -6.
  Control<PositionSlider>("P1_Slider")->setPosition(2);
  EXPECT_EQ(Control<QToolButton>("P1_B")->text(), "-6") << "level 3 is 6 below level 9";
  Click("RSA_Head");
  EXPECT_TRUE(Control<QCheckBox>("RSA_Head")->isChecked()) << "clicking a partition box never unticks it";
}

TEST_F(EnablingRules, DroppedSourceMovesTheBrowserAndPicksTheFormat) {
  Start();
  ASSERT_TRUE(QDir(root_.path()).mkpath("seq"));
  // One byte of content is enough, because the format has to come from the file name and not from
  // the size or the data.
  WriteFile(Path("seq/clip.SQCIF"), "x");
  // Two files are dropped and the second does not exist on disk. The first one decides the source
  // name, the folder and the format.
  windows_.main.takeDroppedFiles({QUrl::fromLocalFile(Path("seq/clip.SQCIF")), QUrl::fromLocalFile(Path("a.avi"))});
  EXPECT_EQ(Control<QLineEdit>("SourceLine")->text(), "clip.SQCIF");
  EXPECT_EQ(Control<QComboBox>("CodingForm_Box")->currentIndex(), 0);
  EXPECT_EQ(Control<FileBrowser>("Browser")->folder(), Path("seq"));

  // Typing a name into the source line runs its change rule.
  auto* line = Control<QLineEdit>("SourceLine");
  // Selecting the old text makes the typed name replace it; otherwise the keys would be added to
  // clip.SQCIF. The format stands at 0 beforehand, so reaching 1 shows that the rule ran, here
  // with a lower-case ending.
  line->selectAll();
  QTest::keyClicks(line, "news.qcif");
  EXPECT_EQ(Control<QComboBox>("CodingForm_Box")->currentIndex(), 1);
}

}  // namespace
}  // namespace qorv::ui::testing
