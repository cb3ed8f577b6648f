#include "lab/runner/study_tables.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

// A fixed number of decimals; NaN (no figure) as an empty field.
std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The columns every row of a cell begins with.
std::vector<std::string> CellKey(const Study& study, const JobList& jobs, const SummaryCell& cell) {
  const EncodeJob& encode = jobs.encodes[cell.encode];
  const CodingPoint& point = study.modes[encode.mode].points[encode.point];
  return {study.sequences[encode.sequence].name, study.modes[encode.mode].name, PointField(point, true),
          PointField(point, false), ConditionName(study, cell), ConditionRate(study, cell)};
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\n";
}

// Columns padded to their widest entry; text left, numbers right.
std::string Aligned(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // ± is two bytes and one column.
      std::size_t width = row[i].size();
      for (std::size_t at = row[i].find("\xC2\xB1"); at != std::string::npos; at = row[i].find("\xC2\xB1", at + 2)) {
        --width;
      }
      widths[i] = std::max(widths[i], width);
    }
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::size_t width = row[i].size();
      if (row[i].find("\xC2\xB1") != std::string::npos) --width;
      const std::string pad(widths[i] - width, ' ');
      line += (i ? "  " : "") + (right[i] ? pad + row[i] : row[i] + pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string MeanWithInterval(const qorv::SampleSummary& summary, int decimals) {
  if (std::isnan(summary.mean)) return "-";
  std::string text = Fixed(summary.mean, decimals);
  if (!std::isnan(summary.ci95_half)) text += " \xC2\xB1 " + Fixed(summary.ci95_half, decimals);
  return text;
}

}  // namespace

std::string PointField(const CodingPoint& point, bool quantizer) {
  if (quantizer) return point.quantizer ? std::to_string(point.quantizer) : "";
  return point.bitrate ? std::to_string(point.bitrate) : "";
}

std::string ConditionName(const Study& study, const SummaryCell& cell) {
  return cell.channel ? study.channels[*cell.channel].name : "clean";
}

std::string ConditionRate(const Study& study, const SummaryCell& cell) {
  return cell.channel ? NumberText(study.channels[*cell.channel].rates[*cell.rate]) : "";
}

std::string TrialsCsv(const Study& study, const JobList& jobs, const StudyResults& results) {
  std::string text = CsvLine({"sequence", "mode", "quantizer", "target_bitrate", "channel", "rate", "seed",
                              "bitrate_kbps", "clean_psnr_y", "psnr_y", "psnr_cb", "psnr_cr", "ssim_y",
                              "pictures_missing", "pictures_unusable", "macroblocks_concealed", "achieved_rate",
                              "coded_psnr_y", "coded_ssim_y", "coded_pictures", "displayed_pictures",
                              "coded_frame_rate"});
  for (std::size_t t = 0; t < jobs.trials.size(); ++t) {
    const TrialJob& trial = jobs.trials[t];
    const std::optional<TrialOutcome>& outcome = results.trials[t];
    const std::optional<EncodeOutcome>& encode = results.encodes[trial.encode];
    if (!outcome || !encode) continue;
    const EncodeJob& job = jobs.encodes[trial.encode];
    const CodingPoint& point = study.modes[job.mode].points[job.point];
    const ChannelEntry& channel = study.channels[trial.channel];
    text += CsvLine({study.sequences[job.sequence].name, study.modes[job.mode].name, PointField(point, true),
                     PointField(point, false), channel.name, NumberText(channel.rates[trial.rate]),
                     std::to_string(study.seeds[trial.seed]), Fixed(encode->bitrate_kbps, 2),
                     Fixed(encode->psnr_y, 4), Fixed(outcome->psnr_y, 4), Fixed(outcome->psnr_cb, 4),
                     Fixed(outcome->psnr_cr, 4), Fixed(outcome->ssim_y, 6), std::to_string(outcome->missing),
                     std::to_string(outcome->unusable), std::to_string(outcome->concealed),
                     Fixed(outcome->achieved_rate, 8), Fixed(outcome->coded_psnr_y, 4),
                     Fixed(outcome->coded_ssim_y, 6), std::to_string(outcome->coded_pictures),
                     std::to_string(outcome->displayed_pictures), Fixed(outcome->coded_frame_rate, 3)});
  }
  return text;
}

std::string SummaryCsv(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells) {
  std::string text = CsvLine({"sequence", "mode", "quantizer", "target_bitrate", "channel", "rate", "trials",
                              "bitrate_kbps", "overhead_percent", "psnr_mean", "psnr_sd", "psnr_ci95_low",
                              "psnr_ci95_high", "ssim_mean", "ssim_sd", "ssim_ci95_low", "ssim_ci95_high",
                              "coded_psnr_mean", "coded_frame_rate"});
  for (const SummaryCell& cell : cells) {
    std::vector<std::string> fields = CellKey(study, jobs, cell);
    const std::vector<std::string> figures = {
        std::to_string(cell.trials), Fixed(cell.bitrate_kbps, 2), Fixed(cell.overhead_percent, 2),
        Fixed(cell.psnr.mean, 4), Fixed(cell.psnr.sd, 4), Fixed(cell.psnr.ci95_low, 4), Fixed(cell.psnr.ci95_high, 4),
        Fixed(cell.ssim.mean, 6), Fixed(cell.ssim.sd, 6), Fixed(cell.ssim.ci95_low, 6), Fixed(cell.ssim.ci95_high, 6),
        Fixed(cell.coded_psnr.mean, 4), Fixed(cell.coded_frame_rate, 3)};
    fields.insert(fields.end(), figures.begin(), figures.end());
    text += CsvLine(fields);
  }
  return text;
}

std::vector<BjontegaardRow> BjontegaardRows(const Study& study, const JobList& jobs,
                                            const std::vector<SummaryCell>& cells) {
  std::vector<BjontegaardRow> rows;
  bool curves = false;
  for (const ModeEntry& mode : study.modes) curves = curves || mode.points.size() > 1;
  if (!curves) return rows;
  const std::size_t per_encode = cells.size() / jobs.encodes.size();  // clean + channel x rate cells
  // The curve of one mode under one condition: its points' bit rates and mean PSNR.
  auto curve = [&](std::size_t sequence, std::size_t mode, std::size_t condition) {
    std::vector<qorv::RatePoint> points;
    for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
      if (jobs.encodes[e].sequence != sequence || jobs.encodes[e].mode != mode) continue;
      const SummaryCell& cell = cells[e * per_encode + condition];
      if (!std::isnan(cell.psnr.mean)) points.push_back({cell.bitrate_kbps, cell.psnr.mean});
    }
    return points;
  };
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    std::size_t first = 0;
    while (jobs.encodes[first].sequence != s) ++first;
    for (std::size_t condition = 0; condition < per_encode; ++condition) {
      const std::vector<qorv::RatePoint> reference = curve(s, 0, condition);
      for (std::size_t m = 1; m < study.modes.size(); ++m) {
        const std::vector<qorv::RatePoint> test = curve(s, m, condition);
        rows.push_back({s, m, &cells[first * per_encode + condition], qorv::Bjontegaard(reference, test)});
      }
    }
  }
  return rows;
}

std::string BjontegaardCsv(const Study& study, const std::vector<BjontegaardRow>& rows) {
  std::string text = CsvLine({"sequence", "mode", "reference_mode", "channel", "rate", "delta_rate_percent",
                              "delta_psnr_db", "note"});
  for (const BjontegaardRow& row : rows) {
    text += CsvLine({study.sequences[row.sequence].name, study.modes[row.mode].name, study.modes[0].name,
                     ConditionName(study, *row.condition), ConditionRate(study, *row.condition),
                     Fixed(row.delta.rate_percent, 2), Fixed(row.delta.psnr_db, 3),
                     row.delta.valid ? "" : "\"" + row.delta.reason + "\""});
  }
  return text;
}

std::string SummaryText(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells) {
  std::vector<std::vector<std::string>> rows = {{"sequence", "mode", "point", "channel", "rate", "trials",
                                                 "PSNR-Y dB (95 %)", "SSIM-Y (95 %)", "kbit/s", "coded/s", "overhead"}};
  for (const SummaryCell& cell : cells) {
    const EncodeJob& encode = jobs.encodes[cell.encode];
    rows.push_back({study.sequences[encode.sequence].name, study.modes[encode.mode].name,
                    PointName(study.modes[encode.mode].points[encode.point]), ConditionName(study, cell),
                    ConditionRate(study, cell), std::to_string(cell.trials), MeanWithInterval(cell.psnr, 2),
                    MeanWithInterval(cell.ssim, 4), Fixed(cell.bitrate_kbps, 2), Fixed(cell.coded_frame_rate, 1),
                    std::isnan(cell.overhead_percent) ? "-" : Fixed(cell.overhead_percent, 1) + " %"});
  }
  return Aligned(rows, {false, false, false, false, true, true, true, true, true, true, true});
}

std::string BjontegaardText(const Study& study, const std::vector<BjontegaardRow>& rows) {
  if (rows.empty()) return "";
  std::vector<std::vector<std::string>> lines = {
      {"sequence", "mode", "against", "channel", "rate", "BD-rate", "BD-PSNR", "note"}};
  for (const BjontegaardRow& row : rows) {
    lines.push_back({study.sequences[row.sequence].name, study.modes[row.mode].name, study.modes[0].name,
                     ConditionName(study, *row.condition), ConditionRate(study, *row.condition),
                     row.delta.valid ? Fixed(row.delta.rate_percent, 1) + " %" : "-",
                     row.delta.valid ? Fixed(row.delta.psnr_db, 2) + " dB" : "-", row.delta.valid ? "" : row.delta.reason});
  }
  return Aligned(lines, {false, false, false, false, true, true, true, false});
}

}  // namespace qorvlab
