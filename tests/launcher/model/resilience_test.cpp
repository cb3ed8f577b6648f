// The error resilience page: DP and custom error arguments, RS levels, the
// "[4]" layout, the schemas window and the enabling rules.

#include "launcher/model/rs_levels.h"
#include "support/launcher_fakes.h"

using qorv::launcher::DpRadio;
using qorv::launcher::LauncherState;

namespace qorv_test {
namespace {

using ResilienceTest = LauncherTest;

TEST_F(ResilienceTest, ModeNumbersOfEveryRow) {
  struct Case {
    bool reference;
    DpRadio radio;
    bool rvlc, dim2, sslice;
    std::string argument;
  };
  // The first number is the mode. Reference mode gives 0, or 4 plus 1 for RVLC. Dax mode starts at
  // 4 and adds 1 for DIM2_DCT and 2 for SSlice, so both give 7. Then come the base level, six row
  // levels in Dax mode, the DIM2 number and the scheme number.
  const Case cases[] = {
      {true, DpRadio::DP_mode_0, true, false, false, "0 1"},  // RVLC has no effect on [0]
      {true, DpRadio::RDP_mode_1, false, false, false, "4 1"},
      {true, DpRadio::RDP_mode_1, true, false, false, "5 1"},
      {false, DpRadio::DP_mode_4, true, false, false, "4 1 111111"},
      {false, DpRadio::DP_mode_4, true, true, false, "5 1 111111 5"},
      {false, DpRadio::DP_mode_4, true, false, true, "6 1 111111 1"},
      {false, DpRadio::DP_mode_4, true, true, true, "7 1 111111 5 1"},
  };
  for (const Case& c : cases) {
    // A fresh state keeps ticks from leaking into the next case. The mode is switched before the
    // box and the radio button are set, so the switch cannot undo them.
    launcher.state = LauncherState{};
    qorv::launcher::ResiliencePage& dp = launcher.state.resilience;
    if (c.reference) launcher.R_Dax_SwitchOn(); else launcher.R_Dax_SwitchOff();
    dp.DP_check = true;
    launcher.DP_mode_0Click(c.radio);
    dp.RDP_USE_RVLC = c.rvlc;
    dp.DIM2_DCT = c.dim2;
    dp.SSlice = c.sslice;
    EXPECT_EQ(launcher.DPArgument(), c.argument);
  }
}

TEST_F(ResilienceTest, WorkedExamples) {
  qorv::launcher::ResiliencePage& dp = launcher.state.resilience;
  dp.DP_check = true;
  launcher.DP_mode_0Click(DpRadio::RDP_mode_1);
  EXPECT_EQ(Encoder(), " -i /seq/news.qcif -a 0 -b 1000 -B /out/STREAM.263 -x 2 -Z 30 -g 1 -9 5 1");

  launcher.R_Dax_SwitchOff();
  // A row starts fixed to the base level. Freeing all six first lets their sliders be set by hand.
  for (int row = 0; row < 6; ++row) launcher.RowButtonClick(row);  // free rows
  launcher.SetRxSlider(2);
  // Sliders hold positions, not levels: position 2 is level 3, so base and rows give "3 333333".
  for (int row = 0; row < 6; ++row) launcher.SetRowSlider(row, 2);
  EXPECT_EQ(launcher.DPArgument(), "4 3 333333");

  dp.DIM2_DCT = true;
  dp.SSlice = true;
  // The stub runs while the window is open. It picks scheme 3 and returns true for OK, which
  // brings the scheme into the argument and its name onto the page.
  dialogs.schemas = [this] {
    launcher.state.schemas.SS_1Click(3);
    return true;
  };
  launcher.SSlice_ButClick();
  EXPECT_EQ(launcher.DPArgument(), "7 3 333333 5 3");
  EXPECT_EQ(dp.SSlice_NAME, "Light centered scheme");
}

TEST_F(ResilienceTest, HiddenDaxTicksStillAddTheirNumbersInReferenceMode) {
  launcher.R_Dax_SwitchOff();
  launcher.state.resilience.DP_check = true;
  launcher.state.resilience.DIM2_DCT = true;
  launcher.R_Dax_SwitchOn();
  // The mode stays 0, yet the 5 of the DIM2 box is appended although that box is hidden in this
  // mode. Switching modes does not clear the tick.
  EXPECT_EQ(launcher.DPArgument(), "0 1 5");
}

TEST_F(ResilienceTest, NoDpArgumentWithoutDataPartitioning) {
  launcher.R_Dax_SwitchOff();
  launcher.state.resilience.DIM2_DCT = true;
  launcher.state.resilience.SSlice = true;
  // DP_check alone decides whether " -9" is written; the two ticks below it have no effect without
  // it.
  EXPECT_EQ(Encoder().find(" -9"), std::string::npos);
}

TEST_F(ResilienceTest, CustomErrorArgument) {
  qorv::launcher::CustomErrors& x = launcher.state.custom;
  x.X_PHEAD_mode = true;
  x.X_MV_mode = true;
  // Six digits, with PHEAD first, MV fifth and DCT sixth. After them come the One_Check digit, the
  // start, the seed (10 by default) and the probability.
  EXPECT_EQ(launcher.CustomErrorArgument(), " 100010 0 0 10 1");
  x = qorv::launcher::CustomErrors{};
  x.X_HEAD_mode = x.X_COD_mode = x.X_CBPY_mode = x.X_DCT_mode = x.One_Check = true;
  x.X_START_Spin.Set(12);
  x.X_Iseed_Spin.Set(3);
  x.X_Prob_Spin.Set(0.25);
  EXPECT_EQ(launcher.CustomErrorArgument(), " 011101 1 12 3 0.25");
  // Emitted whenever ticked, enabled or not.
  x.XXX_Check = true;
  // The box is greyed because data partitioning is off, but its argument depends on the tick and
  // not on the enabled state.
  EXPECT_FALSE(launcher.View("XXX_Check").enabled);
  EXPECT_NE(Encoder().find(" -1 011101 1 12 3 0.25"), std::string::npos);
}

// Positions 0 to 5 stand for the levels 1, 2, 3, 5, 7 and 9. LevelIndex adds the offset to the
// base's level, clamps the sum to 1 to 9 and looks the level up; 4, 6 and 8 do not exist and give
// position 0.
TEST(LevelIndexTest, ClampsAndFallsBackToPositionZero) {
  struct Case {
    int base, offset, position;
  };
  // For base 1 and offset 3 the sum is 2 + 3 = 5, position 3. For base 2 and offset 3 it is 6,
  // which is no level, so 0. For base 5 and offset 4 the sum 13 is clamped to 9, position 5.
  const Case cases[] = {{0, 0, 0}, {1, 3, 3},  {2, 3, 0},  {5, 0, 5}, {0, -5, 0},
                        {5, 4, 5}, {3, -2, 2}, {1, 2, 0}, {0, 8, 5}, {2, 4, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(qorv::launcher::LevelIndex(c.base, c.offset), c.position) << c.base << " " << c.offset;
  }
}

TEST_F(ResilienceTest, FixedRowFollowsTheBaseLevel) {
  launcher.SetRxSlider(1);
  launcher.RowButtonClick(2);  // free
  // Row position 3 is level 5 and base position 1 is level 2, so the caption shows the difference,
  // 3.
  launcher.SetRowSlider(2, 3);
  EXPECT_EQ(launcher.View("P2_B").caption, "3");
  EXPECT_EQ(launcher.View("P2_B").hint, "Free relative base level");
  launcher.RowButtonClick(2);  // fixed again
  EXPECT_EQ(launcher.View("P2_B").hint, "Fixed relative base level");
  // Fixed again, the row keeps its offset of 3. The new base level 3 asks for 6, which does not
  // exist, so the row drops to position 0 and its caption becomes 1 - 3 = -2.
  launcher.SetRxSlider(2);
  EXPECT_EQ(launcher.state.resilience.Rows[2].slider, 0);
  EXPECT_EQ(launcher.View("P2_B").caption, "-2");
}

TEST_F(ResilienceTest, FreeRowKeepsItsSliderAndRecomputesItsCaption) {
  launcher.RowButtonClick(0);
  launcher.SetRowSlider(0, 4);  // level 7
  launcher.RSA_2Click(3);       // level 5
  EXPECT_EQ(launcher.state.resilience.Rows[0].slider, 4);
  // The row stays at level 7 while the base moves to level 5, so the caption changes to 2 although
  // the slider does not move.
  EXPECT_EQ(launcher.View("Head_B").caption, "2");
  launcher.SetRowSlider(0, 9);  // clamped
  EXPECT_EQ(launcher.state.resilience.Rows[0].slider, 5);
}

// With offset 0 the rows follow the base exactly. Position 5 is level 9, which is why the argument
// below holds 9 and not 5.
TEST_F(ResilienceTest, AllFixedRowsMoveWithTheBaseToFive) {
  launcher.SetRxSlider(5);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(launcher.state.resilience.Rows[row].slider, 5) << row;
    EXPECT_EQ(launcher.View(qorv::launcher::kRsRows[row].button).caption, "0");
  }
  launcher.R_Dax_SwitchOff();
  launcher.state.resilience.DP_check = true;
  EXPECT_EQ(launcher.DPArgument(), "4 9 999999");
}

TEST_F(ResilienceTest, FixedRowThatStaysKeepsItsCaption) {
  launcher.RowButtonClick(0);  // free: the caption follows the base
  launcher.SetRxSlider(1);
  EXPECT_EQ(launcher.View("Head_B").caption, "-1");
  launcher.RowButtonClick(0);  // fixed
  // Base level 5 minus 1 asks for level 4, which does not exist: position 0,
  // where the row already is, so nothing recomputes its caption.
  launcher.SetRxSlider(3);
  EXPECT_EQ(launcher.state.resilience.Rows[0].slider, 0);
  // Recomputing would have shown 1 - 5 = -4. The caption is refreshed by a move of the row's
  // slider, and there was none.
  EXPECT_EQ(launcher.View("Head_B").caption, "-1");
}

TEST_F(ResilienceTest, PartitionBoxesStayTickedAndShowTheirRsLook) {
  // These boxes cannot be switched off by the user: the toolkit clears the tick on a click, and
  // the handler sets it back. The first and the last row stand for the rest.
  launcher.state.resilience.Rows[0].checked = false;  // the click unticked it
  launcher.RSA_HeadClick();
  EXPECT_TRUE(launcher.state.resilience.Rows[0].checked);
  launcher.state.resilience.Rows[5].checked = false;
  launcher.RSA_DCT0Click();
  EXPECT_TRUE(launcher.state.resilience.Rows[5].checked);
}

TEST(DP4LayoutTest, BaseLayoutAndRsCodedCases) {
  qorv::launcher::LayoutPicture picture = qorv::launcher::DP4BaseLayout();
  ASSERT_EQ(picture.boxes.size(), 16u);
  EXPECT_EQ(picture.width, 282);
  EXPECT_EQ(picture.boxes[3].left, 40);
  EXPECT_EQ(picture.boxes[3].width, 28);
  EXPECT_EQ(picture.boxes[15].left, 268);
  struct Case {
    int layout_case;
    size_t box;
    int left, width;
    const char* caption;
    const char* hint;
  };
  // An RS coded box is widened over the boxes that follow it. Left plus width ends 2 short of the
  // next entry's left: 14 + 24 = 38 before 40, 40 + 80 = 120 before 122, and so on up to 266
  // before box 15 at 268.
  const Case cases[] = {
      {1, 1, 14, 24, "H+I", "RS coded <GOB/Slice header + Partition Table>"},
      {3, 3, 40, 80, "COD+MCBPC", "RS coded <COD+MCBPC>"},
      {5, 7, 122, 40, "MV+MV", "RS coded <Motion vectors>"},
      {7, 9, 164, 48, "CBPY..", "RS coded <CBPY+DQUANT>"},
      {9, 13, 214, 52, "DCT..", "RS coded <DCT data>"},
  };
  for (const Case& c : cases) {
    qorv::launcher::LayoutPicture coded = qorv::launcher::DP4BaseLayout();
    // The call has no namespace prefix; it is found through the type of its first argument.
    SetDP4Layout(coded, c.layout_case);
    const qorv::launcher::LayoutBox& box = coded.boxes[c.box];
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.hint, c.hint);
    EXPECT_EQ(box.colour, "red");
    EXPECT_EQ(box.font_colour, "yellow");
    // Case 0 takes the coded look off again, so caption and width must match an untouched base
    // layout.
    SetDP4Layout(coded, 0);
    EXPECT_EQ(coded.boxes[c.box].caption, picture.boxes[c.box].caption);
    EXPECT_EQ(coded.boxes[c.box].width, picture.boxes[c.box].width);
  }
}

TEST_F(ResilienceTest, StartUpShowsEveryPartitionRsCoded) {
  // The five boxes are those of the odd layout cases above, here all coded together: applying one
  // case must not undo another.
  const std::vector<qorv::launcher::LayoutBox>& boxes = launcher.state.resilience.DP_4_Panel.boxes;
  EXPECT_EQ(boxes[1].caption, "H+I");
  EXPECT_EQ(boxes[3].caption, "COD+MCBPC");
  EXPECT_EQ(boxes[7].caption, "MV+MV");
  EXPECT_EQ(boxes[9].caption, "CBPY..");
  EXPECT_EQ(boxes[13].caption, "DCT..");
  EXPECT_EQ(qorv::launcher::DP0Layout().boxes.size(), 15u);
  EXPECT_EQ(qorv::launcher::RDP1Layout().boxes[8].hint, "Motion Boundary Marker");
}

TEST_F(ResilienceTest, SchemasWindowOkCommitsAndCancelRestores) {
  launcher.R_Dax_SwitchOff();
  launcher.state.resilience.DP_check = true;
  launcher.state.resilience.SSlice = true;
  qorv::launcher::SchemasWindow& schemas = launcher.state.schemas;
  // The lambda checks the window while it is open. A click changes the current scheme and the
  // caption at once, while the committed scheme is checked after OK.
  dialogs.schemas = [&] {
    EXPECT_EQ(schemas.Caption(), "Current : GOB scheme");
    schemas.SS_1Click(4);
    EXPECT_EQ(schemas.Caption(), "Current : Heavy centered scheme");
    return true;
  };
  launcher.SSlice_ButClick();
  EXPECT_EQ(schemas.CommittedScheme(), 4);
  EXPECT_EQ(launcher.View("SSlice_NAME").caption, "Heavy centered scheme");

  // Cancel has to bring back three things: the current scheme, the pressed button and the name on
  // the page. The argument then still ends in 4, with mode 6 for SSlice alone.
  dialogs.schemas = [&] {
    schemas.SS_1Click(6);
    return false;  // Cancel
  };
  launcher.SSlice_ButClick();
  EXPECT_EQ(schemas.CurrentScheme(), 4);
  EXPECT_TRUE(schemas.Down(4));
  EXPECT_EQ(launcher.state.resilience.SSlice_NAME, "Heavy centered scheme");
  EXPECT_EQ(launcher.DPArgument(), "6 1 111111 4");
}

TEST_F(ResilienceTest, SchemePicturesFollowTheFormat) {
  launcher.state.encoder.CodingForm_Box = 0;
  launcher.CodingForm_BoxChange();
  EXPECT_FALSE(launcher.state.schemas.QcifPictures());
  launcher.R_Dax_SwitchOff();  // selects QCIF again
  EXPECT_TRUE(launcher.state.schemas.QcifPictures());
  // The field is changed without its change handler, so the pictures are out of step until the
  // schemas window is opened, which sets them from the format again.
  launcher.state.encoder.CodingForm_Box = 0;
  launcher.SSlice_ButClick();
  EXPECT_FALSE(launcher.state.schemas.QcifPictures());
}

// Enabled state of controls with and without data partitioning, per mode.
TEST_F(ResilienceTest, EnablingRules) {
  // Enabled and visible are separate answers: RDP_mode_1 counts as enabled in Dax mode with data
  // partitioning on, although it is hidden there.
  struct Case {
    const char* control;
    bool reference;
    bool dp;
    bool enabled;
    bool visible;
  };
  const Case cases[] = {
      {"DP_mode_0", true, true, true, true},     {"DP_mode_0", false, true, false, true},
      {"DP_mode_0", true, false, false, true},   {"RDP_mode_1", true, true, true, true},
      {"RDP_mode_1", false, true, true, false},  {"DP_mode_4", false, false, false, true},
      {"RxSlider", false, true, true, true},     {"RSA_7", false, false, false, true},
      {"Head_Slider", false, true, false, true}, {"DCT1_B", false, true, true, true},
      {"XXX_Check", true, false, false, true},   {"X_Panel", true, true, true, true},
      {"SSlice_NAME", false, true, false, true}, {"SSlice_NAME", true, true, false, false},
      {"SSlice_But", false, false, false, false}, {"DIM2_SPIN", false, true, false, true},
      {"RSA_Panel", true, true, true, false},    {"G_Key_Spin", true, false, false, true},
  };
  for (const Case& c : cases) {
    launcher.state = LauncherState{};
    if (c.reference) launcher.R_Dax_SwitchOn(); else launcher.R_Dax_SwitchOff();
    // The tick is set before the handler runs, the order a real click would give. The mode switch
    // comes earlier still, as it starts from the fresh state.
    launcher.state.resilience.DP_check = c.dp;
    launcher.DP_checkClick();
    qorv::launcher::ControlView view = launcher.View(c.control);
    EXPECT_EQ(view.enabled, c.enabled) << c.control << " ref " << c.reference << " dp " << c.dp;
    EXPECT_EQ(view.visible, c.visible) << c.control << " ref " << c.reference << " dp " << c.dp;
  }
  // The hint depends on the tick alone, so no handler is called: View reads the state at the
  // moment it is asked.
  launcher.state.resilience.DP_check = true;
  EXPECT_EQ(launcher.View("X_Panel").hint, "");
  launcher.state.resilience.DP_check = false;
  EXPECT_EQ(launcher.View("X_Panel").hint, "Switch on DP mode !");
}

TEST_F(ResilienceTest, ControlsFollowTheirTicksAndButtons) {
  // Each setter makes the smallest change that enables its control. Some need two: K22_Switch
  // wants both the K box and its own radio choice, and P1_Slider wants data partitioning and a
  // freed row.
  struct Case {
    const char* control;
    std::function<void(LauncherState&)> set;
  };
  const Case cases[] = {
      {"IPS_Spin", [](LauncherState& s) { s.encoder.S_But = true; }},
      {"U_key_Spin", [](LauncherState& s) { s.encoder.U_But = true; }},
      {"SK_FNAME", [](LauncherState& s) { s.encoder.K_Key_Check = true; }},
      {"K22_Switch",
       [](LauncherState& s) {
         s.encoder.K_Key_Check = true;
         s.encoder.Slice_Shape = qorv::launcher::SliceShapeRadio::K_2_Switch;
       }},
      {"DD_Spin", [](LauncherState& s) { s.decoder.Frame_Rate = qorv::launcher::FrameRateChoice::DD_Check; }},
      {"ER_MORE", [](LauncherState& s) { s.errors.ZEKRA = true; }},
      {"PE_MORE", [](LauncherState& s) { s.errors.VOLMAR = true; }},
      {"PSNR_Update", [](LauncherState& s) { s.errors.PSNR_Check = true; }},
      {"CE_MORE", [](LauncherState& s) { s.custom.XXX_Check = true; }},
      {"P1_Slider",
       [](LauncherState& s) {
         s.resilience.DP_check = true;
         // A row button that is down means fixed to the base level; up means free, and only then
         // may its slider be moved by hand.
         s.resilience.Rows[1].button_down = false;
       }},
  };
  for (const Case& c : cases) {
    launcher.state = LauncherState{};
    // The control must start out disabled in a default state, or the check after the setter would
    // prove nothing.
    EXPECT_FALSE(launcher.View(c.control).enabled) << c.control;
    c.set(launcher.state);
    EXPECT_TRUE(launcher.View(c.control).enabled) << c.control;
  }
  // The state left by the last case still applies here, and it touches none of these three
  // controls.
  EXPECT_FALSE(launcher.View("Y_Key_Check").enabled);
  EXPECT_FALSE(launcher.View("PSNR_L").visible);
  EXPECT_FALSE(launcher.View("IPS_Spin").window_colour);
}

}  // namespace
}  // namespace qorv_test
