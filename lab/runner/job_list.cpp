/*
 * Expands a study into the full list of command lines without running any. Each sequence, mode and
 * coding point gives one encode job; each encode job, channel, rate and seed gives one trial job.
 * The encodes are built first because a trial's command holds the stream path and a digest of the
 * encode command. Jobs refer to the study and to each other by index, so the list is read together
 * with the study it was built from.
 */
#include "lab/runner/job_list.h"

#include <cstdint>
#include <cstdio>

#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

std::vector<std::string> QorvWords(const ProgramPaths& programs, const SequenceEntry& sequence,
                                   const ModeEntry& mode, const CodingPoint& point) {
  std::vector<std::string> words = {programs.qorv.string(), "-i", sequence.file.string(),
                                    "-x", std::to_string(sequence.format),
                                    "-a", std::to_string(sequence.first),
                                    "-b", std::to_string(sequence.last)};
  words.insert(words.end(), mode.arguments.begin(), mode.arguments.end());
  // Zero means not set, and the options are left out.
  if (point.quantizer) {
    const std::string q = std::to_string(point.quantizer);
    words.insert(words.end(), {"-q", q, "-I", q});
  }
  if (point.bitrate) words.insert(words.end(), {"-r", std::to_string(point.bitrate)});
  return words;
}

// Joins the names with dots, as in seq.mode.q10; an empty point part is dropped together with its
// dot. The stem names the stream and, through it, the trial results, so sequence and mode names
// have to differ within a study or jobs would share files.
std::string StreamStem(const SequenceEntry& sequence, const ModeEntry& mode, const CodingPoint& point) {
  std::string stem = sequence.name + "." + mode.name;
  const std::string point_name = PointName(point);
  if (!point_name.empty()) stem += "." + point_name;
  return stem;
}

// The generator's words; {in}, {out} and {loss} are the trial step's file names.
std::vector<std::string> GeneratorWords(const ProgramPaths& programs, const EncodeJob& encode,
                                        const ChannelEntry& channel, double rate, int seed) {
  const std::string seed_text = std::to_string(seed), rate_text = NumberText(rate);
  const std::string bitrate_text = std::to_string(channel.bitrate);
  std::vector<std::string> words;
  switch (channel.generator) {
    case Generator::kZekra:
      words = {programs.zekra.string(), seed_text, bitrate_text, rate_text, "{in}", "{out}"};
      break;
    case Generator::kVolmar:
      words = {programs.volmar.string()};
      words.insert(words.end(), channel.options.begin(), channel.options.end());
      words.insert(words.end(), {"-t", "{loss}", seed_text, bitrate_text, rate_text, "{in}", "{out}"});
      break;
    case Generator::kCustom:
      // Starts from the full encoder command, so this case codes the sequence again and takes no
      // {in}.
      words = encode.qorv_words;
      words.push_back("-1");
      words.insert(words.end(), channel.options.begin(), channel.options.end());
      words.insert(words.end(), {seed_text, rate_text, "-B", "{out}"});
      break;
  }
  return words;
}

}  // namespace

ProgramPaths ProgramsIn(const std::filesystem::path& folder) {
  return {folder / "qorvlab", folder / "qorv", folder / "qorvdec", folder / "zekra", folder / "volmar"};
}

// The quantizer wins when both are set: 10 gives q10, while a bit rate of 64 alone gives r64.
std::string PointName(const CodingPoint& point) {
  if (point.quantizer) return "q" + std::to_string(point.quantizer);
  if (point.bitrate) return "r" + std::to_string(point.bitrate);
  return "";
}

std::string TextDigest(const std::string& text) {
  // 64-bit FNV-1a, the same on each run and machine, which std::hash does not promise.
  std::uint64_t hash = 14695981039346656037ULL;
  // unsigned char keeps bytes from 0x80 up from being sign-extended into the upper bits of the
  // hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

JobList BuildJobList(const Study& study, const ProgramPaths& programs) {
  JobList jobs;
  const std::filesystem::path streams = study.output / "streams", trials = study.output / "trials";
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    for (std::size_t m = 0; m < study.modes.size(); ++m) {
      for (std::size_t p = 0; p < study.modes[m].points.size(); ++p) {
        const CodingPoint& point = study.modes[m].points[p];
        EncodeJob encode{s, m, p, QorvWords(programs, study.sequences[s], study.modes[m], point), {}, {}, {}};
        encode.stream = streams / (StreamStem(study.sequences[s], study.modes[m], point) + ".263");
        encode.result = encode.stream.string() + ".result";
        // The words before -- are for qorvlab; the encoder's own command follows them unchanged.
        std::vector<std::string> words = {programs.qorvlab.string(), "encode", encode.stream.string(),
                                          programs.qorvdec.string(), "--"};
        words.insert(words.end(), encode.qorv_words.begin(), encode.qorv_words.end());
        encode.command = CommandLine(words);
        jobs.encodes.push_back(std::move(encode));
      }
    }
  }
  // A second pass, because jobs.encodes no longer grows here and the reference stays valid; trials
  // keep the index e, which also holds after the list is moved.
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    const EncodeJob& encode = jobs.encodes[e];
    // stem() drops just the last extension, so seq.mode.q10.263 gives seq.mode.q10.
    const std::string stem = encode.stream.stem().string();
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      const ChannelEntry& channel = study.channels[c];
      for (std::size_t r = 0; r < channel.rates.size(); ++r) {
        for (std::size_t k = 0; k < study.seeds.size(); ++k) {
          TrialJob trial{e, c, r, k, {}, {}};
          trial.result = trials / (stem + "." + channel.name + "." + NumberText(channel.rates[r]) + ".s" +
                                   std::to_string(study.seeds[k]) + ".result");
          // The digest ties the trial to the encoder's arguments: when they change under the same
          // mode name the stream path stays as it was, but the trial's command line differs.
          std::vector<std::string> words = {programs.qorvlab.string(), "trial", trial.result.string(),
                                            encode.stream.string(), TextDigest(encode.command),
                                            programs.qorvdec.string(), GeneratorName(channel.generator), "--"};
          const std::vector<std::string> generator =
              GeneratorWords(programs, encode, channel, channel.rates[r], study.seeds[k]);
          words.insert(words.end(), generator.begin(), generator.end());
          trial.command = CommandLine(words);
          jobs.trials.push_back(std::move(trial));
        }
      }
    }
  }
  return jobs;
}

}  // namespace qorvlab
