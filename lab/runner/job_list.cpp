/*
 * Spells out a study as command lines, encodes first and then the trials that read their streams.
 * BuildJobList goes through the combinations, with QorvWords and GeneratorWords supplying the
 * arguments and EncodePlace the file names. Digests of the inputs are part of the command text, so
 * a change in a sequence or program gives different commands for the encodes and, through them,
 * for their trials.
 */
#include "lab/runner/job_list.h"

#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

// A quantizer or bit rate of 0 means that the point does not set it, and no option is added. A
// quantizer of 10 adds "-q 10 -I 10".
std::vector<std::string> QorvWords(const SequenceEntry& sequence, const ModeEntry& mode, const CodingPoint& point) {
  std::vector<std::string> words = {"qorv", "-i", SequenceLink(sequence).string(),
                                    "-x", std::to_string(sequence.format),
                                    "-a", std::to_string(sequence.first),
                                    "-b", std::to_string(sequence.last)};
  words.insert(words.end(), mode.arguments.begin(), mode.arguments.end());
  if (point.quantizer) {
    const std::string q = std::to_string(point.quantizer);
    words.insert(words.end(), {"-q", q, "-I", q});
  }
  if (point.bitrate) words.insert(words.end(), {"-r", std::to_string(point.bitrate)});
  return words;
}

// The generator's words; {in}, {out} and {loss} are the trial step's file names.
std::vector<std::string> GeneratorWords(const EncodeJob& encode, const ChannelEntry& channel, double rate, int seed) {
  // The braces go into the command as they stand, so its text does not depend on the names of
  // temporary files. kCustom runs the encoder again with the encode's own words plus the
  // channel's, and so has no {in}.
  const std::string seed_text = std::to_string(seed), rate_text = NumberText(rate);
  const std::string bitrate_text = std::to_string(channel.bitrate);
  std::vector<std::string> words;
  switch (channel.generator) {
    case Generator::kZekra:
      words = {"zekra", seed_text, bitrate_text, rate_text, "{in}", "{out}"};
      break;
    case Generator::kVolmar:
      words = {"volmar"};
      words.insert(words.end(), channel.options.begin(), channel.options.end());
      words.insert(words.end(), {"-t", "{loss}", seed_text, bitrate_text, rate_text, "{in}", "{out}"});
      break;
    case Generator::kCustom:
      words = encode.qorv_words;
      words.push_back("-1");
      words.insert(words.end(), channel.options.begin(), channel.options.end());
      words.insert(words.end(), {seed_text, rate_text, "-B", "{out}"});
      break;
  }
  return words;
}

}  // namespace

std::string ProgramsStamp(const std::filesystem::path& folder) {
  std::string digests;
  // The names and their order are part of the stamp: changing this list changes the commands of
  // all jobs, and results made before no longer match them.
  for (const char* name : {"qorvlab", "qorv", "qorvdec", "zekra", "volmar"}) digests += FileDigest(folder / name) + ",";
  return TextDigest(digests);
}

std::string JobShellLine(const std::string& command, const std::filesystem::path& output,
                         const std::filesystem::path& programs) {
  // The && keeps the job from running in the wrong folder when cd fails. "$PATH" is left for the
  // shell that runs the line, so it is that machine's own. The command must stay last, as
  // CommandOf in cluster_lists.cpp takes the rest of the line from it.
  return "cd " + CommandLine({output.string()}) + " && PATH=" + CommandLine({programs.string()}) +
         ":\"$PATH\" && export PATH && " + command;
}

std::filesystem::path SequenceLink(const SequenceEntry& sequence) {
  return std::filesystem::path("sequences") / sequence.name / sequence.file.filename();
}

std::string PointName(const CodingPoint& point) {
  if (point.quantizer) return "q" + std::to_string(point.quantizer);
  if (point.bitrate) return "r" + std::to_string(point.bitrate);
  return "";
}

std::filesystem::path EncodePlace(const Study& study, const EncodeJob& encode) {
  // Reads just the three indices of `encode`, so BuildJobList can call it before the paths and the
  // command are filled in.
  const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
  return std::filesystem::path(study.sequences[encode.sequence].name) / study.modes[encode.mode].name /
         (point.empty() ? "stream" : point);
}

std::string EncodeName(const Study& study, const EncodeJob& encode) {
  const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
  return study.sequences[encode.sequence].name + "." + study.modes[encode.mode].name + (point.empty() ? "" : "." + point);
}

int JobTimeLimit(const Study& study, const SequenceEntry& sequence) {
  if (study.time_limit > 0) return study.time_limit;
  // A minute, and a fifth of a second per picture at QCIF's size: many times what a job takes
  // on a loaded machine, and still an end for a job that hangs.
  constexpr int kPels[] = {176 * 144, 128 * 96, 176 * 144, 352 * 288, 704 * 576, 1408 * 1152};
  // `format` indexes the table and must be 0 to 5.
  const double area = static_cast<double>(kPels[sequence.format]) / (176.0 * 144.0);
  // Both end pictures count, hence the 1. For 300 pictures of 352x288 the area is 4, so the limit
  // is 60 + 0.2*4*300 = 300 s.
  return 60 + static_cast<int>(0.2 * area * (sequence.last - sequence.first + 1));
}

// Two sequences, one mode with 3 points, 2 channels of 4 rates and 5 seeds make 6 encodes and
// 6*2*4*5 = 240 trials. TrialJob::encode is an index into `encodes`, so that list must not be
// reordered afterwards.
JobList BuildJobList(const Study& study, const std::string& programs_stamp) {
  JobList jobs;
  const std::filesystem::path streams = "streams", trials = "trials";
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    const std::string stamp = TextDigest(study.sequences[s].stamp + "," + programs_stamp);
    for (std::size_t m = 0; m < study.modes.size(); ++m) {
      for (std::size_t p = 0; p < study.modes[m].points.size(); ++p) {
        const CodingPoint& point = study.modes[m].points[p];
        EncodeJob encode{s, m, p, QorvWords(study.sequences[s], study.modes[m], point), {}, {}, {}};
        // The relative path goes into the command and the absolute one into the job's fields,
        // which keeps the command the same when the folder moves.
        const std::filesystem::path stream = streams / (EncodePlace(study, encode).string() + ".263");
        encode.stream = study.output / stream;
        encode.result = encode.stream.string() + ".result";
        // The "--" parts the words for qorvlab from the command line of qorv that follows.
        std::vector<std::string> words = {"qorvlab", "encode", stream.string(), "qorvdec", stamp, "--"};
        words.insert(words.end(), encode.qorv_words.begin(), encode.qorv_words.end());
        encode.command = CommandLine(words);
        jobs.encodes.push_back(std::move(encode));
      }
    }
  }
  // Starts when the encodes are complete: the reference taken below would not survive a growing
  // vector.
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    const EncodeJob& encode = jobs.encodes[e];
    const std::filesystem::path place = trials / EncodePlace(study, encode);
    const std::string stream = (streams / (EncodePlace(study, encode).string() + ".263")).string();
    // Ties a trial to how its stream was made. The stream's name stays the same when, say, a
    // mode's arguments change, but this digest does not, so the trial's command changes too.
    const std::string digest = TextDigest(encode.command);
    for (std::size_t c = 0; c < study.channels.size(); ++c) {
      const ChannelEntry& channel = study.channels[c];
      for (std::size_t r = 0; r < channel.rates.size(); ++r) {
        for (std::size_t k = 0; k < study.seeds.size(); ++k) {
          TrialJob trial{e, c, r, k, {}, {}};
          // With seed 7 at point q10 the file is s7.result, in
          // trials/SEQUENCE/MODE/q10/CHANNEL/RATE.
          const std::filesystem::path result =
              place / channel.name / NumberText(channel.rates[r]) / ("s" + std::to_string(study.seeds[k]) + ".result");
          trial.result = study.output / result;
          std::vector<std::string> words = {"qorvlab", "trial", result.string(), stream, digest, "qorvdec",
                                            GeneratorName(channel.generator), "--"};
          const std::vector<std::string> generator = GeneratorWords(encode, channel, channel.rates[r], study.seeds[k]);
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
