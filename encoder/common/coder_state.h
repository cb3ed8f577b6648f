// The three records of a run: its settings (set once from the command line, read after),
// the sequence state the sequence loop carries from picture to picture, and the picture
// state of the picture being coded; with the scan state of the macroblock being coded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/picture_geometry.h"
#include "codec/types.h"
#include "codec/vector_field.h"

namespace qorv::encoder {

constexpr int FREE_RUNNING = 0;
constexpr int RECTANGULAR = 1;
constexpr int SEQUENTIAL = 0;
constexpr int ARBITRARY = 1;

// The run's settings: what the command line asks for and what follows from it.
struct CoderSettings {
  int bit_rate = 0;
  int source_rate = 0;
  float target_rate = 10.0f;
  int source_format = codec::QCIF;
  int search_window = 15;
  int sync_interval = 0;
  int ufep = 1;
  int unrestricted_mv = 0;
  int custom_pcf = 0;
  int reference_selection = 0;
  int rtype = 0;
  int pei = 0;
  std::string input_file;
  std::string stream_file = "./stream.263";
  std::string trace_file;
  int start_frame = 0;
  int stop_frame = 0;
  int frame_step = 3;
  int source_step = 1;
  int header_bytes = 0;
  bool format_given = false;  // -x was on the command line
  int inter_quant = 10;
  int intra_quant = 10;
  float reference_rate = 30.0f;
  float source_period = 0.0f;
  float encoding_rate = 0.0f;
  int intra_refresh = 0;
  bool isd_mode = false;
  bool hec_mode = false;
  bool slice_mode = false;
  int slice_shape = FREE_RUNNING;
  int slice_order = SEQUENTIAL;
  int slice_bit_limit = 0;
  std::string sds_file;
  std::string ord_file;
  bool dp_mode = false;
  int dp_submode = 0;
  bool rvlc_mode = false;
  bool custom_error_mode = false;
  int search_threads = 1;  // threads of the motion search (QORV_THREADS)
  bool extended_ptype = false;
  // H.263 modes no option turns on; kept so the header writers state them as off.
  bool advanced_prediction = false;
  bool advanced_intra = false;
  bool deblocking_filter = false;
  bool alternative_inter_vlc = false;
  bool modified_quantization = false;
  bool reference_resampling = false;
  bool reduced_resolution = false;
  bool unlimited_unrestricted_mv = false;
  // Derived from source_format.
  int pels = 176;
  int lines = 144;
  int chroma_pels = 88;
  int chroma_lines = 72;
  int mb_columns = 11;
  int mb_rows = 9;

  codec::PictureGeometry geometry() const {
    return codec::PictureGeometry{0, pels, lines, chroma_pels, chroma_lines, mb_columns, mb_rows};
  }
};

// Recomputed at the start of each P picture and read by every row of it; last_bits is the
// total of the last coded picture after the first.
struct RateControlState {
  float last_bits = 0;
  float target_bits = 0;
  float global_adj = 0;
};

// What the sequence loop carries from one picture to the next.
struct SequenceState {
  int frame_number = 0;        // of the input picture being coded
  int coded_count = 0;         // pictures coded after the first
  int temporal_reference = 0;  // as the picture header sends it (0..255)
  RateControlState rate_control;
};

// The picture being coded: its type, quantizers and vectors; mean_quant, set when it is
// done, is where the next picture's rate control starts.
struct PictureState {
  int coding_type = codec::PICTURE_INTRA;
  int quant = 10;
  int dquant = 0;
  int mb_number = 0;
  float mean_quant = 0.0f;
  codec::VectorField vectors;  // of a P picture, from motion estimation; freed after the picture
};

// Quantizer state and neighbour flags shared by the picture scans, the slice walks and the
// macroblock layer, and the segment window of independent segment decoding (luminance samples).
struct ScanState {
  int requested_quant = 0;
  int previous_quant = 0;
  int current_quant = 0;
  codec::NeighbourFlags neighbours;
  int segment_left = 0;
  int segment_right = 0;
  int segment_top = 0;
  int segment_bottom = 0;
};

// The run's open output files: the trace file (null when none) and whether the stream file is open.
struct RunFiles {
  std::FILE* trace = nullptr;
  bool stream_open = false;
};

// Sets pels, lines, chroma and macroblock sizes from a format code 1..5; false otherwise.
bool SetPictureSize(CoderSettings& settings, int source_format);

}  // namespace qorv::encoder
