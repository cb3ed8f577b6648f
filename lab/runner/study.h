// What a study compares, as read from its TOML file: sequences, encoder modes, channels and
// seeds, and where the results go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qorvlab {

struct SequenceEntry {
  std::string name;              // short name: file names, tables, plots
  std::filesystem::path file;    // absolute, resolved against the study file's folder
  int format = 2;                // qorv's -x: 1 SQCIF .. 5 16CIF
  int first = 0, last = 0;       // qorv's -a and -b
  std::string stamp;             // size and modification time: a changed file redoes its jobs
};

// One rate-distortion point of a mode: nothing extra, a quantizer (-q and -I) or a target
// bit rate (-r).
struct CodingPoint {
  int quantizer = 0;      // 0: not set
  long bitrate = 0;       // 0: not set
};

struct ModeEntry {
  std::string name;
  std::vector<std::string> arguments;  // qorv's words, passed as they are
  std::vector<CodingPoint> points;     // at least one
};

enum class Generator { kZekra, kVolmar, kCustom };

struct ChannelEntry {
  std::string name;
  Generator generator = Generator::kZekra;
  std::vector<std::string> options;  // words before the generator's own arguments
  std::vector<double> rates;         // error or loss rates; qorv -1's probability for custom
  long bitrate = 64000;              // the generators' <Bitrate> argument
};

// The trial whose pictures are plotted against the clean run; unset fields take the first
// sequence, mode, point, channel and seed and the channel's highest rate.
struct PictureTrialChoice {
  std::optional<std::string> sequence, mode, channel;
  std::optional<double> rate;
  std::optional<int> seed;
};

// How `qorvlab jobs` writes its lists and slurm.sh for a cluster.
struct ClusterSettings {
  std::string bin;          // the programs' folder on the nodes; "": qorvlab's own folder
                            // (shared form) or the node's PATH (transfer form)
  std::string time;         // Slurm's --time of an array task; "": its lines x the job time limit
  std::string memory = "1G";
  int cpus = 1;
  int max_array = 1000;     // the highest array index the cluster takes (its MaxArraySize - 1)
};

struct Study {
  std::filesystem::path file;
  std::vector<SequenceEntry> sequences;
  std::vector<ModeEntry> modes;
  std::vector<ChannelEntry> channels;
  std::vector<int> seeds;
  std::size_t reference = 0;     // the mode every other is compared with (overhead, pairs, Bjontegaard)
  std::filesystem::path output;  // absolute
  PictureTrialChoice picture_trial;
  int time_limit = 0;            // seconds a job may take; 0: scaled to the job
  ClusterSettings cluster;

};

const char* GeneratorName(Generator generator);

}  // namespace qorvlab
