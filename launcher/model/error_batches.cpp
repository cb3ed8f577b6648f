// Batch files of repeated error runs over random seeds, and the PSNR summary.

#include <algorithm>
#include <cmath>

#include "launcher/model/batch_script.h"
#include "launcher/model/command_words.h"
#include "launcher/model/launcher.h"
#include "launcher/model/pass_table.h"

namespace qorv::launcher {

namespace {

// Builds the batch files that repeat an error run with a newly drawn seed per pass, and reads back
// the last line of the PSNR summary they fill. Both batch writers take the same path: confirm the
// packet options, seed the random source, empty the summary, add one group of lines per pass while
// collecting the seeds, then hand both to WriteAndStartBatch. The summary is emptied before
// anything starts, so it holds only the new batch's text. PSNR_UpdateClick works separately and
// can be pressed at any time.
std::string WordAfter(const std::vector<std::string>& words, const std::string& option) {
  auto at = std::find(words.begin(), words.end(), option);
  return at != words.end() && at + 1 != words.end() ? *(at + 1) : std::string();
}

}  // namespace

// Both batch writers call this first, and false ends them before any file is touched. A cancelled
// window is silent, while a bad value gets a message. The output name must be filled in because
// the summary, batch and seed record names all derive from it.
bool Launcher::AskPacketOptions() {
  if (!ports_.dialogs.ShowPacketOptions()) return false;
  if (state.errors.PSNR_out.empty()) {
    ports_.messages.Show("Insert correct Output File NAME !");
    return false;
  }
  // The seed draw needs From .. to to be a range.
  if (state.packet.PE_From.value > state.packet.PE_End.value) {
    ports_.messages.Show("Iseed value : From must not be greater than to !");
    return false;
  }
  return true;
}

namespace {

// PE_From plus a draw from 0 .. r-1, r = to - From; From itself when r is 0.
int DrawSeed(const PacketOptions& packet, RandomSource& random) {
  // With the defaults 1 and 100 the range is 99, so the seeds run from 1 to 99. Draws are
  // independent, so a seed can repeat within one batch.
  int from = packet.PE_From.Rounded();
  int range = static_cast<int>(std::lround(packet.PE_End.value - packet.PE_From.value));
  return range > 0 ? from + random.Below(range) : from;
}

}  // namespace

bool Launcher::EmptySummary() {
  // The summary lies in the TEMP folder, which on a first start may not exist until this call.
  MakeFirstStartFolders();
  if (auto error = ports_.files.WriteText(SummaryFile(), "")) {
    ports_.messages.Show(*error);
    return false;
  }
  return true;
}

void Launcher::WriteAndStartBatch(const BatchScript& batch, const std::vector<int>& seeds,
                                  const std::string& stream) {
  std::string batch_file = BatchFile();
  auto written = [this](const std::string& path, const std::string& text) {
    std::optional<std::string> error = ports_.files.WriteText(path, text);
    if (error) ports_.messages.Show(*error);
    return !error;
  };
  // The seed record goes first, and a failure there skips the batch file too, leaving the earlier
  // one as it was.
  if (!written(SeedRecord(), SeedRecordText(seeds, stream)) || !written(batch_file, batch.Text())) return;
  ShowState show = state.packet.PE_Win_Show ? ShowState::kNormal : ShowState::kMinimised;
  ports_.programs.StartBatch(batch_file, state.paths.TEMP_Folder, show, state.paths.TEMP_Folder);
}

void Launcher::WriteErrorBatch(int tag) {
  if (!AskPacketOptions()) return;
  ports_.random.SeedFromClock();
  const ErrorsPage& page = state.errors;
  BatchScript batch(style_);
  // Any tag other than 0 selects the VolmarProgram and the P_ spin values.
  std::string generator =
      ComposePath(style_, state.paths.Error_Folder,
                  tag == 0 ? style_.ZekraProgram() : style_.VolmarProgram());
  // Scaling is done by joining text: an EBR value shown as 24 is passed as 24000, and a BER value
  // is followed by e-4.
  std::string rate = tag == 0 ? " " + page.EBR_Spin.Text() + "000 " + page.BER_Spin.Text() + "e-4"
                              : " " + page.P_EBR_Spin.Text() + "000 " + page.P_BER_Spin.Text() + "e-4";
  std::string decoder = ReferenceMode() ? state.paths.RDECODER_NAME : state.paths.DECODER_NAME;
  std::string clean = CleanStream();
  std::string damaged = DamagedStream();
  std::string summary = SummaryFile();

  if (!EmptySummary()) return;
  std::vector<int> seeds;
  for (int pass = 0; pass < state.packet.PE_REP.Rounded(); ++pass) {
    // The drawn seed takes the place that Iseed_Spin or P_Iseed_Spin has in a single run.
    seeds.push_back(DrawSeed(state.packet, ports_.random));
    batch.AddLine(batch.Path(generator) + " " + std::to_string(seeds.back()) + rate + " " +
                  batch.Path(clean) + " " + batch.Path(damaged));
    batch.AddLine(batch.CopyLine(clean + ".psnr", damaged + ".psnr"));
    batch.AddLine(batch.Path(decoder) + "  -v1 -o6 -I " + batch.Path(damaged) + "   -PA " +
                  batch.Path(summary));
    batch.AddLine(batch.PassDoneLine(pass + 1, summary, SeedRecord()));
    batch.AddLine("");
  }
  WriteAndStartBatch(batch, seeds, damaged);
}

void Launcher::WriteCustomErrorBatch() {
  if (!AskPacketOptions()) return;
  ports_.random.SeedFromClock();
  std::string encoder = CurrentEncoder();
  std::optional<std::string> parameters = BuildEncoderParams();
  // BuildEncoderParams has already shown its message here. Leaving before EmptySummary keeps the
  // earlier summary intact.
  if (!parameters) return;
  std::string decoder = ReferenceMode() ? state.paths.RDECODER_NAME : state.paths.DECODER_NAME;
  std::string summary = SummaryFile();

  // Each pass decodes the stream its encoder line writes.
  std::string stream = WordAfter(SplitCommandWords(*parameters, style_.windows), "-B");
  // The " -1" arguments end the parameter text; the encoder reads its error
  // seed there, so each pass puts its drawn seed in their seed word and the
  // text before them stays as composed.
  std::string custom = state.custom.XXX_Check ? " -1" + CustomErrorArgument() : "";
  // The empty test matters because every text ends with an empty one. When the parameters do not
  // end with the custom arguments, head keeps the whole text and the seed appears only as the bare
  // word.
  bool seeded = !custom.empty() && parameters->ends_with(custom);
  std::string head = parameters->substr(0, parameters->size() - (seeded ? custom.size() : 0));

  if (!EmptySummary()) return;
  BatchScript batch(style_);
  std::vector<int> seeds;
  for (int pass = 0; pass < state.packet.PE_REP.Rounded(); ++pass) {
    seeds.push_back(DrawSeed(state.packet, ports_.random));
    std::string seed = std::to_string(seeds.back());
    std::string pass_parameters = seeded ? head + " -1" + CustomErrorArgument(seed) : head;
    // This count starts at 0 while PassDoneLine gets pass + 1, so the first pass echoes 0 but is
    // reported done as 1.
    batch.AddLine("echo " + std::to_string(pass) + "  pass");
    // The bare seed after the parameters stays on the line as well.
    batch.AddLine(batch.Path(encoder) + pass_parameters + "   " + seed + " ");
    batch.AddLine(batch.Path(decoder) + "  -v1 -o6 -I " + batch.Path(stream) + "   -PA " +
                  batch.Path(summary));
    batch.AddLine(batch.PassDoneLine(pass + 1, summary, SeedRecord()));
    batch.AddLine("");
  }
  WriteAndStartBatch(batch, seeds, stream);
}

void Launcher::PSNR_UpdateClick() {
  std::string summary = SummaryFile();
  if (!ports_.files.Exists(summary)) return;
  std::optional<std::vector<std::string>> lines = ports_.files.ReadLines(summary);
  if (!lines) return;
  // A missing or unreadable summary has already returned, keeping the shown value. An empty
  // summary clears it, and a line shorter than eight characters is shown whole.
  std::string last = lines->empty() ? std::string() : lines->back();
  state.errors.PSNR_L = last.substr(0, 8);
}

}  // namespace qorv::launcher
