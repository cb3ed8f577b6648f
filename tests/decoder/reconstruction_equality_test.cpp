// Every picture decoded from an undamaged stream equals the encoder's own reconstruction,
// for each mode the encoder writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/decoder_equality.h"

namespace {

// Has no extension: the test appends a dot and the case's format, giving for example vtest.qcif.
const std::string kSamples = QORV_SOURCE_DIR "/samples/vtest";
// Must stay above kCases, which joins it to file names during static initialization; within one
// file that runs in order of definition.
const std::string kSlices = QORV_SOURCE_DIR "/data/slices/";

struct ModeCase {
  std::string name;
  std::string format;  // sample extension
  std::vector<std::string> options;
};

// Any format other than sqcif and cif falls through to 2, QCIF, so a case with a new extension
// needs its own branch here.
std::string FormatOption(const std::string& format) { return format == "sqcif" ? "1" : format == "cif" ? "3" : "2"; }

class ReconstructionEquality : public testing::TestWithParam<ModeCase> {};

TEST_P(ReconstructionEquality, EveryPictureMatchesTheEncoder) {
  const ModeCase& c = GetParam();
  // The case's options come after these common ones, so CifDefaults passes -b 30 first and then
  // its own -b 12.
  std::vector<std::string> options = {"-x", FormatOption(c.format), "-a", "0", "-b", "30"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const qorv_test::EncodedPictures encoded = qorv_test::EncodeWithReconstructions(kSamples + "." + c.format, options);
  // With a single picture only the first one would be compared, and nothing predicted from an
  // earlier picture would be checked.
  ASSERT_GE(encoded.reconstructions.size(), 2u);

  qorv_test::ExpectDecodedAsReconstructed(encoded);
}

// The names become GoogleTest names, so they must be unique and hold only letters, digits and
// underscores.
const ModeCase kCases[] = {
    {"Defaults", "qcif", {}},
    {"GobSync", "qcif", {"-g", "1"}},
    {"HeaderExtensionEverySecondGob", "qcif", {"-C", "-g", "2"}},
    {"FineQuantizer", "qcif", {"-q", "5", "-I", "5"}},
    {"RateControl", "qcif", {"-r", "32000"}},
    {"FreeRunningSlices", "qcif", {"-K", "fs", "500"}},
    {"RectangularSlices", "qcif", {"-K", "rs", kSlices + "qcif_rings.sds"}},
    {"ArbitrarySliceOrder", "qcif", {"-K", "ra", kSlices + "qcif_rows.sds", kSlices + "qcif_rows_interleaved.ord"}},
    {"IndependentSegmentsGobs", "qcif", {"-Y", "-g", "1"}},
    {"IndependentSegmentsSlices", "qcif", {"-Y", "-K", "rs", kSlices + "qcif_columns.sds"}},
    {"PacketsSubmode0", "qcif", {"-9", "0"}},
    {"PartitionedSubmode4", "qcif", {"-9", "4"}},
    {"ReversibleSubmode5", "qcif", {"-9", "5"}},
    {"ReversibleWithRateControl", "qcif", {"-9", "5", "-r", "32000"}},
    {"PartitionedWithHeaderExtension", "qcif", {"-9", "4", "-C"}},
    {"SqcifDefaults", "sqcif", {"-g", "1"}},
    {"SqcifReversible", "sqcif", {"-9", "5", "-C"}},
    {"SqcifSlices", "sqcif", {"-K", "rs", kSlices + "sqcif_heavy_centre.sds"}},
    {"CifDefaults", "cif", {"-b", "12"}},
    {"CifPartitioned", "cif", {"-9", "4", "-b", "12"}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ReconstructionEquality, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

}  // namespace
