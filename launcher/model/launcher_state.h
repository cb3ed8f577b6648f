#pragma once

// Every setting of the launcher as a plain value named after the control that
// shows it, with its default and range. Radio groups are one value whose
// enumerators are named after the radios. The windows show and edit these
// values and then forward the control's event to the Launcher.

#include <array>
#include <string>
#include <vector>

#include "launcher/model/dp4_layout.h"
#include "launcher/model/schemas_window.h"
#include "launcher/model/spin_value.h"

namespace qorv::launcher {

inline constexpr const char* kSourceMask = "*.sqcif;*.qcif;*.263";

// The eight paths kept in the settings file.
struct ProgramPaths {
  std::string ENCODER_NAME;   // Dax encoder
  std::string DECODER_NAME;   // Dax decoder
  std::string RENCODER_NAME;  // reference encoder
  std::string RDECODER_NAME;  // reference decoder
  std::string Source_Folder;
  std::string Stream_Folder;
  std::string TEMP_Folder;
  std::string Error_Folder;
};

// The "CODEC Version" page apart from the paths.
struct CodecPage {
  bool R_Dax_Switch = true;  // on: Reference mode; off: Dax mode
  std::string Main_Caption = "Dax Wenor Ovanti for Reference CODEC";
  std::string Programs_Caption = "  Programs  for Reference CODEC  ";
  std::string R_Dax_Switch_Hint = "Reference CODEC is ON";

  std::string Browser_Folder;  // folder shown by the drive, folder and file lists
  int Browser_Revision = 0;    // grows whenever the browser is moved, so it re-reads its folder
  std::string FileMask = kSourceMask;
  std::string SourceLine = kSourceMask;
  std::string SK_FNAME_InitialDir;  // start folder of the slice structure file dialog
  // Encoder programs whose -h text showed them to be the kit's qorv.
  std::vector<std::string> Kit_Encoders;
};

enum class FrameRateRadio { RFR_25, RFR_30 };
enum class SliceShapeRadio { K_1_Switch, K_2_Switch };
enum class SliceOrderRadio { K21_Switch, K22_Switch };

struct EncoderPage {
  SpinValue IM_Start{0, 1000, 0};
  SpinValue IM_End{0, 1000, 1000};
  int CodingForm_Box = 1;
  std::vector<std::string> CodingForm_Items = {"SQCIF - 128x96", "QCIF   - 176x144 ",
                                               "CIF      - 352x288", "4CIF    - 704x576",
                                               "16CIF  - 1408x1152"};
  std::string BitStream_FNAME = "STREAM.263";
  bool O_Key_Check = false;
  std::string Rec_FNAME = "OUT.RAW";
  bool S_But = false;
  SpinValue IPS_Spin{0, 15, 15};
  bool Q_But = false;
  SpinValue QP_Spin{1, 31, 10};
  bool I_But = false;
  SpinValue QPFF_Spin{1, 31, 10};
  bool R_But = false;
  SpinValue BitRate_Spin{0, 200, 0};
  bool SS_But = false;
  SpinValue Skip_Spin{0, 100, 2};
  FrameRateRadio Reference_Frame_Rate = FrameRateRadio::RFR_30;
  bool F_But = false;
  SpinValue F_key_Spin{1, 100, 10};
  bool U_But = false;
  SpinValue U_key_Spin{0, 1000, 0};
  bool G_But = false;
  SpinValue G_Key_Spin{0, 100, 0};
  bool W_Key_Check = false;
  std::string Diff_FNAME = "DIFF.RAW";
  bool C_key_Check = false;
  bool T_Key_Check = false;
  std::string TRACE_FNAME = "TRACE.INTRA";
  bool Y_Key_Check = false;  // shown, never enabled
  bool K_Key_Check = false;
  SliceShapeRadio Slice_Shape = SliceShapeRadio::K_1_Switch;
  SpinValue FRS_Speen{0, 2000, 500, 10};
  SliceOrderRadio Slice_Order = SliceOrderRadio::K21_Switch;
  std::string SK_FNAME;
  bool EN_Win_show = true;
  bool EN_Param_Show = false;
};

enum class VerboseRadio { DV_0, DV_1, DV_2 };
enum class OutputFormatRadio { DO_1, DO_2, DO_6 };  // CIF, TGA, Windows display
enum class FrameRateChoice { F99_Check, F0_Check, DD_Check };

struct DecoderPage {
  VerboseRadio Verbose = VerboseRadio::DV_0;
  OutputFormatRadio Output_Format = OutputFormatRadio::DO_6;
  bool DQ_Key_Check = false;
  bool DR_Key_Check = false;
  bool DT_Key_Check = false;
  bool DX_Key_Check = false;
  bool DL_Key_Check = false;
  FrameRateChoice Frame_Rate = FrameRateChoice::F99_Check;
  SpinValue DD_Spin{0, 99, 0};
  std::string D_FNAME = "OUTPUT";
  bool DEC_Win_Show = true;
  bool DEC_param_Show = false;
  // The stream of the decoder started last, and a count that grows with each start.
  std::string Last_Decoded;
  int Decode_Revision = 0;
};

struct ErrorsPage {
  std::string BS_FNAME = "STREAM.263";
  std::string ErrorBS_FNAME = "STREAMx.263";
  bool ZEKRA = false;
  SpinValue Iseed_Spin{0, 100, 10};
  SpinValue EBR_Spin{0, 1000, 24};
  SpinValue BER_Spin{0, 10000, 1, 0.1, 1};
  bool VOLMAR = false;
  SpinValue P_Iseed_Spin{0, 100, 10};
  SpinValue P_EBR_Spin{0, 100, 24};
  SpinValue P_BER_Spin{0, 100, 10, 0.1, 1};
  bool PSNR_Check = false;
  std::string PSNR_out = "PSNR.TXT";
  bool A_PSNR = true;
  std::string PSNR_L = "00000000";
};

// The "Packet Error Options" window; it keeps its values between uses.
struct PacketOptions {
  SpinValue PE_From{1, 1000, 1};
  SpinValue PE_End{1, 1000, 100};
  SpinValue PE_REP{1, 100, 10};
  bool PE_Win_Show = true;
};

enum class DpRadio { DP_mode_0, RDP_mode_1, DP_mode_4 };

// One partition row of the RS protection panel.
struct RsRow {
  bool checked = true;       // the partition check box; a click leaves it ticked
  int slider = 0;            // position 0..5
  bool button_down = true;   // offset button: down = fixed relative to the base level
  int offset = 0;            // the button caption as a number
};

struct ResiliencePage {
  bool DP_check = false;
  DpRadio DP_Mode = DpRadio::DP_mode_0;
  int DPBaseMode = 0;
  bool RDP_USE_RVLC = true;
  bool DIM2_DCT = false;
  SpinValue DIM2_SPIN{1, 31, 5};
  bool SSlice = false;
  std::string SSlice_NAME = "GOB scheme";
  int RxSlider = 0;
  std::array<RsRow, 6> Rows{};
  LayoutPicture DP_4_Panel = DP4BaseLayout();
};

struct CustomErrors {
  bool XXX_Check = false;
  SpinValue X_Iseed_Spin{0, 100, 10};
  SpinValue X_Prob_Spin{0, 1000, 1, 0.01, 2};
  SpinValue X_START_Spin{0, 10000, 0};
  bool One_Check = false;
  bool X_PHEAD_mode = false;
  bool X_HEAD_mode = false;
  bool X_COD_mode = false;
  bool X_CBPY_mode = false;
  bool X_MV_mode = false;
  bool X_DCT_mode = false;
};

// The whole launcher state; a fresh value is the state at program start.
struct LauncherState {
  ProgramPaths paths;
  CodecPage codec;
  EncoderPage encoder;
  DecoderPage decoder;
  ErrorsPage errors;
  PacketOptions packet;
  ResiliencePage resilience;
  CustomErrors custom;
  SchemasWindow schemas;
};

}  // namespace qorv::launcher
