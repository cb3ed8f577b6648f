/*
 * Gathers the picture lines of the runs into one CSV file, each row led by the keys that name its
 * run. WritePicturesTable walks the encodes, each followed by its trials; for each result present
 * it builds the keys and has AppendRows copy the wanted columns from that run's own CSV. A run
 * whose lines cannot be read is counted in the tally and does not fail the table; a failed Close
 * does.
 */
#include "lab/runner/pictures_table.h"

#include <fstream>
#include <optional>
#include <vector>

#include "base/csv_table.h"
#include "lab/runner/result_file.h"
#include "lab/runner/shell_words.h"
#include "lab/runner/study_tables.h"

namespace qorvlab {
namespace {

namespace fs = std::filesystem;

// Seven names, in the order in which Keys joins its values; change both together.
constexpr const char* KEY_COLUMNS = "sequence,mode,quantizer,target_bitrate,channel,rate,seed";
// qorvdec's columns taken, in the table's order after picture, slot, state and coded.
constexpr const char* PICTURE_COLUMNS[] = {"type",   "bits",         "psnr_y",         "psnr_cb",
                                           "psnr_cr", "ssim_y",      "concealed_macroblocks", "concealed_copy",
                                           "concealed_motion", "concealed_spatial"};

std::string Keys(const Study& study, const JobList& jobs, std::size_t encode, const std::string& channel,
                 const std::string& rate, const std::string& seed) {
  // A clean run passes an empty rate and seed; its keys end in `clean,,` and still fill all seven
  // columns.
  const EncodeJob& job = jobs.encodes[encode];
  const CodingPoint& point = study.modes[job.mode].points[job.point];
  return study.sequences[job.sequence].name + "," + study.modes[job.mode].name + "," + PointField(point, true) + "," +
         PointField(point, false) + "," + channel + "," + rate + "," + seed;
}

// The rows of one run's picture lines after its keys; false when the file is missing or lacks
// a column.
bool AppendRows(const fs::path& csv, const std::string& keys, std::ostream& out, std::size_t& rows) {
  std::ifstream file(csv, std::ios::binary);
  if (!file) return false;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  if (file.bad()) return false;
  const qorv::base::CsvTable table = qorv::base::ParseCsv(lines);
  // Columns are found by name, so their order in the source does not matter.
  const std::optional<std::size_t> picture = table.Column("source_picture"), slot = table.Column("index"),
                                   state = table.Column("state");
  std::vector<std::size_t> columns;
  for (const char* name : PICTURE_COLUMNS) {
    const std::optional<std::size_t> column = table.Column(name);
    if (!column) return false;
    columns.push_back(*column);
  }
  if (!picture || !slot || !state) return false;
  // Nothing reaches `out` before the needed columns have been found and the rows put together, so
  // a run counted as unread leaves no rows behind.
  std::string text;
  for (const std::vector<std::string>& row : table.rows) {
    text += keys + "," + row[*picture] + "," + row[*slot] + "," + row[*state] + "," +
            (row[*state] == "skipped" ? "0" : "1");
    for (std::size_t column : columns) text += "," + row[column];
    text += "\n";
  }
  out << text;
  rows += table.rows.size();
  return true;
}

}  // namespace

bool WritePicturesTable(const Study& study, const JobList& jobs, const StudyResults& results, const fs::path& path,
                        PicturesTableTally& tally, std::string& error) {
  StreamedTextFile file(path);
  std::ostream& out = file.stream();
  out << KEY_COLUMNS << ",picture,slot,state,coded";
  for (const char* name : PICTURE_COLUMNS) out << "," << name;
  out << "\n";
  auto add = [&](const std::string& pictures_csv, const std::string& keys) {
    if (pictures_csv.empty() || !AppendRows(study.output / pictures_csv, keys, out, tally.rows)) {
      // The count is tested before it goes up, so only the first unread run is named and the rest
      // are just counted.
      if (tally.unread++ == 0) tally.first_unread = (study.output / pictures_csv).string();
      return;
    }
    ++tally.runs;
  };
  // Per encode its clean run, then its trials (they come in encode order).
  std::size_t t = 0;
  // `t` runs on across the encodes: with three trials each, encode 0 takes 0 to 2 and encode 1
  // takes 3 to 5. This needs the trials sorted by encode; one out of order would stop the walk and
  // leave trials out.
  for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
    if (results.encodes[e]) add(results.encodes[e]->pictures_csv, Keys(study, jobs, e, "clean", "", ""));
    for (; t < jobs.trials.size() && jobs.trials[t].encode == e; ++t) {
      const TrialJob& trial = jobs.trials[t];
      // An absent result is passed over without counting as unread.
      if (!results.trials[t]) continue;
      const ChannelEntry& channel = study.channels[trial.channel];
      add(results.trials[t]->pictures_csv, Keys(study, jobs, e, channel.name, NumberText(channel.rates[trial.rate]),
                                                std::to_string(study.seeds[trial.seed])));
    }
  }
  if (!file.Close(error)) return false;
  return true;
}

}  // namespace qorvlab
