/*
 * Turns the cells and outcomes of a study into CSV, with fixed decimals and empty fields for
 * absent figures, and into aligned text with intervals, marks and notes. Text tables are collected
 * as rows of strings first, because Aligned must see every entry before it knows the column
 * widths. CSV values are matched to their header by position alone, so a new column must go into
 * both at the same place. BjontegaardRows gathers rate and PSNR points from the summary cells and
 * keeps pointers into them, so those cells must outlive its rows.
 */
#include "lab/runner/study_tables.h"

#include <algorithm>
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

// Joins the fields as they are, without quoting, so a field that may hold a comma must arrive
// quoted, as BjontegaardCsv does with its note.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\n";
}

// Columns on a terminal: one per UTF-8 character (± and Δ are two bytes each).
std::size_t TextWidth(const std::string& text) {
  std::size_t width = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: for C2 B1 (±) the first
  // byte adds 1 and the second 0.
  for (char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// Columns padded to their widest entry; text left, numbers right.
std::string Aligned(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
  // Needs at least the heading row, and no row may have more entries than it; right needs one flag
  // per column.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TextWidth(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Padding goes by characters shown, not by bytes; with size() a cell holding ± would come
      // out one column short.
      const std::string pad(widths[i] - TextWidth(row[i]), ' ');
      line += (i ? "  " : "") + (right[i] ? pad + row[i] : row[i] + pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// A NaN mean becomes a dash and a mean whose interval is NaN stands alone; otherwise the text
// reads like "31.42 ± 0.15".
std::string MeanWithInterval(const qorv::base::SampleSummary& summary, int decimals) {
  if (std::isnan(summary.mean)) return "-";
  std::string text = Fixed(summary.mean, decimals);
  if (!std::isnan(summary.ci95_half)) text += " \xC2\xB1 " + Fixed(summary.ci95_half, decimals);
  return text;
}

// A difference with its sign.
std::string Signed(double value, int decimals) {
  if (std::isnan(value)) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%+.*f", decimals, value);
  return text;
}

// Strict on both sides: an interval that ends exactly at 0 does not exclude it. NaN bounds compare
// false, so they give no mark.
bool ExcludesZero(double low, double high) { return low > 0 || high < 0; }
// The mark, or as many spaces, so that marked and unmarked figures stay aligned.
std::string ZeroMark(double low, double high) { return ExcludesZero(low, high) ? " *" : "  "; }

// Gives a dash for a NaN mean, the signed mean and two spaces in place of the mark without an
// interval, else the full form: 0.42 with half-width 0.10 becomes "+0.42 ± 0.10 *", since 0.32 to
// 0.52 leaves out 0.
std::string PairedMean(const PairedFigure& figure, int decimals) {
  const qorv::base::SampleSummary& mean = figure.mean;
  if (std::isnan(mean.mean)) return "-";
  if (std::isnan(mean.ci95_half)) return Signed(mean.mean, decimals) + "  ";
  return Signed(mean.mean, decimals) + " \xC2\xB1 " + Fixed(mean.ci95_half, decimals) +
         ZeroMark(mean.ci95_low, mean.ci95_high);
}

std::string Bracketed(double low, double high, int decimals) {
  return "[" + Signed(low, decimals) + ", " + Signed(high, decimals) + "]";
}

std::string PairedBootstrap(const PairedFigure& figure, int decimals) {
  const qorv::base::Interval& interval = figure.bootstrap;
  if (std::isnan(interval.low)) return "";
  return Bracketed(interval.low, interval.high, decimals) + ZeroMark(interval.low, interval.high);
}

// One decimal fewer than the mean: the spread says where the seeds lie, not a figure to compare.
std::string PairedSpread(const PairedFigure& figure, int decimals) {
  // A spread needs two seeds or more; the clean run has one pair at most and stays blank.
  if (figure.mean.count < 2) return "";
  // decimals must be at least 1: with 2 the text reads like "+0.4 [-0.1, +0.9]".
  return Signed(figure.spread.median, decimals - 1) + " " +
         Bracketed(figure.spread.p10, figure.spread.p90, decimals - 1);
}

// The one point every mode codes at ("r48000"), or "" when the modes have several or differ.
std::string SharedPoint(const Study& study) {
  // The first point of the first mode is the candidate, so the study needs at least one mode, and
  // that mode a point.
  const std::string point = PointName(study.modes.front().points.front());
  for (const ModeEntry& mode : study.modes) {
    if (mode.points.size() != 1 || PointName(mode.points.front()) != point) return "";
  }
  return point;
}

// The mode and its point as one name for the text tables: "dp5-hec", "dp5-hec q10"; without a
// point that every mode shares (the tables' heading names it once).
std::string ModePoint(const Study& study, const EncodeJob& encode) {
  const std::string point = PointName(study.modes[encode.mode].points[encode.point]);
  if (point.empty() || point == SharedPoint(study)) return study.modes[encode.mode].name;
  return study.modes[encode.mode].name + " " + point;
}

// Channel and rate must be set together or not at all; only channel is tested before rate is used.
std::string Condition(const Study& study, std::optional<std::size_t> channel, std::optional<std::size_t> rate) {
  return channel ? study.channels[*channel].name + " " + NumberText(study.channels[*channel].rates[*rate]) : "clean";
}

// Three significant digits: a share of bits or packets.
std::string Share(double value) {
  if (std::isnan(value)) return "";
  char text[32];
  // %g turns to exponent form for small shares: 0.0123456 gives "0.0123", 0.00001234 gives
  // "1.23e-05".
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// F: too few events; R: the achieved rate off the nominal one's range.
std::string ChannelMarks(const AchievedChannel& achieved) {
  return std::string(achieved.few_events ? "F" : "") + (achieved.off_nominal ? "R" : "");
}

// Counts are doubles so that NaN can mean not counted; with 0 decimals 1234567 is written in full,
// without an exponent.
std::string Count(double value) { return std::isnan(value) ? "" : Fixed(value, 0); }

}  // namespace

// Zero is taken as not set and gives an empty field rather than a figure of 0.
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

// Writes one row per trial that has an outcome, with the clean score of its encode beside its own,
// so that the loss can be read off a single row.
std::string TrialsCsv(const Study& study, const JobList& jobs, const StudyResults& results) {
  std::string text = CsvLine({"sequence", "mode", "quantizer", "target_bitrate", "channel", "rate", "seed",
                              "bitrate_kbps", "clean_psnr_y", "psnr_y", "psnr_cb", "psnr_cr", "ssim_y",
                              "pictures_missing", "pictures_unusable", "macroblocks_concealed", "achieved_rate",
                              "channel_events", "channel_units", "coded_psnr_y", "coded_ssim_y", "coded_pictures",
                              "displayed_pictures", "coded_frame_rate"});
  for (std::size_t t = 0; t < jobs.trials.size(); ++t) {
    const TrialJob& trial = jobs.trials[t];
    const std::optional<TrialOutcome>& outcome = results.trials[t];
    const std::optional<EncodeOutcome>& encode = results.encodes[trial.encode];
    // An absent trial gets no row at all, whereas a summary cell without trials keeps its row with
    // a count of 0.
    if (!outcome || !encode) continue;
    const EncodeJob& job = jobs.encodes[trial.encode];
    const CodingPoint& point = study.modes[job.mode].points[job.point];
    const ChannelEntry& channel = study.channels[trial.channel];
    // SSIM gets 6 decimals and the achieved rate 8, where 4 would round small values away:
    // 0.00001234 would print as 0.0000.
    text += CsvLine({study.sequences[job.sequence].name, study.modes[job.mode].name, PointField(point, true),
                     PointField(point, false), channel.name, NumberText(channel.rates[trial.rate]),
                     std::to_string(study.seeds[trial.seed]), Fixed(encode->bitrate_kbps, 2),
                     Fixed(encode->psnr_y, 4), Fixed(outcome->psnr_y, 4), Fixed(outcome->psnr_cb, 4),
                     Fixed(outcome->psnr_cr, 4), Fixed(outcome->ssim_y, 6), std::to_string(outcome->missing),
                     std::to_string(outcome->unusable), std::to_string(outcome->concealed),
                     Fixed(outcome->achieved_rate, 8), Count(outcome->channel_events),
                     Count(outcome->channel_units), Fixed(outcome->coded_psnr_y, 4), Fixed(outcome->coded_ssim_y, 6),
                     std::to_string(outcome->coded_pictures), std::to_string(outcome->displayed_pictures),
                     Fixed(outcome->coded_frame_rate, 3)});
  }
  return text;
}

// Writes every cell, clean ones included. A clean cell's achieved figures are NaN and its flags
// false, so its channel columns come out empty.
std::string SummaryCsv(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells) {
  std::string text = CsvLine({"sequence", "mode", "quantizer", "target_bitrate", "channel", "rate", "trials",
                              "bitrate_kbps", "overhead_percent", "psnr_mean", "psnr_sd", "psnr_ci95_low",
                              "psnr_ci95_high", "ssim_mean", "ssim_sd", "ssim_ci95_low", "ssim_ci95_high",
                              "coded_psnr_mean", "coded_frame_rate", "achieved_rate", "channel_events",
                              "channel_units", "nominal_rate_low", "nominal_rate_high", "channel_marks"});
  for (const SummaryCell& cell : cells) {
    std::vector<std::string> fields = CellKey(study, jobs, cell);
    const std::vector<std::string> figures = {
        std::to_string(cell.trials), Fixed(cell.bitrate_kbps, 2), Fixed(cell.overhead_percent, 2),
        Fixed(cell.psnr.mean, 4), Fixed(cell.psnr.sd, 4), Fixed(cell.psnr.ci95_low, 4), Fixed(cell.psnr.ci95_high, 4),
        Fixed(cell.ssim.mean, 6), Fixed(cell.ssim.sd, 6), Fixed(cell.ssim.ci95_low, 6), Fixed(cell.ssim.ci95_high, 6),
        Fixed(cell.coded_psnr.mean, 4), Fixed(cell.coded_frame_rate, 3),
        Fixed(cell.achieved.share, 8), Count(cell.achieved.events), Count(cell.achieved.units),
        Fixed(cell.achieved.nominal.low, 8), Fixed(cell.achieved.nominal.high, 8), ChannelMarks(cell.achieved)};
    fields.insert(fields.end(), figures.begin(), figures.end());
    text += CsvLine(fields);
  }
  return text;
}

// Compares each mode's curve of PSNR over bit rate with that of the reference, per sequence and
// condition. Rows come in the order sequence, condition, mode, without the reference itself.
std::vector<BjontegaardRow> BjontegaardRows(const Study& study, const JobList& jobs,
                                            const std::vector<SummaryCell>& cells) {
  std::vector<BjontegaardRow> rows;
  bool curves = false;
  // One mode with several points is enough to go on; with one point everywhere there is no curve,
  // and the result is empty.
  for (const ModeEntry& mode : study.modes) curves = curves || mode.points.size() > 1;
  if (!curves) return rows;
  // Every encode has the same number of cells, the clean one first: 2 channels of 3 rates give 1 +
  // 6 = 7.
  const std::size_t per_encode = cells.size() / jobs.encodes.size();  // clean + channel x rate cells
  // The curve of one mode under one condition: its points' bit rates and mean PSNR.
  auto curve = [&](std::size_t sequence, std::size_t mode, std::size_t condition) {
    std::vector<RatePoint> points;
    for (std::size_t e = 0; e < jobs.encodes.size(); ++e) {
      if (jobs.encodes[e].sequence != sequence || jobs.encodes[e].mode != mode) continue;
      // Condition 0 is the clean run, the others follow in channel x rate order. With 7 cells per
      // encode, condition 2 of encode 3 is cell 23.
      const SummaryCell& cell = cells[e * per_encode + condition];
      // A point without a mean is left out, so a curve may be shorter than the mode's list of
      // points.
      if (!std::isnan(cell.psnr.mean)) points.push_back({cell.bitrate_kbps, cell.psnr.mean});
    }
    return points;
  };
  for (std::size_t s = 0; s < study.sequences.size(); ++s) {
    // Each sequence must have an encode, since the search stops only at a match.
    std::size_t first = 0;
    while (jobs.encodes[first].sequence != s) ++first;
    for (std::size_t condition = 0; condition < per_encode; ++condition) {
      const std::vector<RatePoint> reference = curve(s, study.reference, condition);
      for (std::size_t m = 0; m < study.modes.size(); ++m) {
        if (m == study.reference) continue;
        const std::vector<RatePoint> test = curve(s, m, condition);
        // The cell of the sequence's first encode serves only to name the channel and rate, which
        // are the same for every encode; its scores are not those of the row.
        rows.push_back({s, m, &cells[first * per_encode + condition], Bjontegaard(reference, test)});
      }
    }
  }
  return rows;
}

std::string BjontegaardCsv(const Study& study, const std::vector<BjontegaardRow>& rows) {
  std::string text = CsvLine({"sequence", "mode", "reference_mode", "channel", "rate", "delta_rate_percent",
                              "delta_psnr_db", "note"});
  for (const BjontegaardRow& row : rows) {
    // The note is quoted because CsvLine does not quote, and a comma in the reason would split the
    // field.
    text += CsvLine({study.sequences[row.sequence].name, study.modes[row.mode].name, study.modes[study.reference].name,
                     ConditionName(study, *row.condition), ConditionRate(study, *row.condition),
                     Fixed(row.delta.rate_percent, 2), Fixed(row.delta.psnr_db, 3),
                     row.delta.valid ? "" : "\"" + row.delta.reason + "\""});
  }
  return text;
}

std::string SummaryText(const Study& study, const JobList& jobs, const std::vector<SummaryCell>& cells) {
  std::vector<std::vector<std::string>> rows = {{"sequence", "mode", "channel", "n", "PSNR-Y dB", "SSIM-Y",
                                                 "achieved", "events", "F/R", "kbit/s", "coded/s", "overhead"}};
  bool few = false, off = false;
  for (const SummaryCell& cell : cells) {
    const EncodeJob& encode = jobs.encodes[cell.encode];
    const bool clean = !cell.channel;
    // Remembered over all rows, so that a mark is explained below the table only if some row
    // carries it.
    few = few || cell.achieved.few_events;
    off = off || cell.achieved.off_nominal;
    // Bit rate, frame rate and overhead belong to the encode and are the same in its channel
    // cells, so only the clean row shows them. A dash there stands for an overhead that is NaN.
    rows.push_back({study.sequences[encode.sequence].name, ModePoint(study, encode),
                    Condition(study, cell.channel, cell.rate), std::to_string(cell.trials),
                    MeanWithInterval(cell.psnr, 2), MeanWithInterval(cell.ssim, 4),
                    Share(cell.achieved.share), Count(cell.achieved.events), ChannelMarks(cell.achieved),
                    clean ? Fixed(cell.bitrate_kbps, 2) : "", clean ? Fixed(cell.coded_frame_rate, 2) : "",
                    !clean ? "" : std::isnan(cell.overhead_percent) ? "-" : Fixed(cell.overhead_percent, 1) + " %"});
  }
  const std::string point = SharedPoint(study);
  // ModePoint leaves a shared point out of the rows, so it has to be named here.
  std::string text =
      (point.empty() ? "" : "Every mode at " + point + ".\n") +
      "PSNR-Y and SSIM-Y: mean over the n seeds \xC2\xB1 half the Student t 95 % interval. achieved: the\n"
      "share of bits inverted or packets lost (mean over the trials); events: their count over all seeds. kbit/s,\n"
      "coded/s (pictures coded per second) and overhead (bit rate against " + study.modes[study.reference].name +
      "): the clean stream.\n";
  // One flag per column, true for right-aligned; a new column needs its flag here too.
  text += Aligned(rows, {false, false, false, true, true, true, true, true, false, true, true, true});
  if (few) {
    text += "F: fewer than " + Fixed(kFewEvents, 0) +
            " events over all seeds (a Gilbert channel's bursts count about once): too few for the\n"
            "   interval to mean much.\n";
  }
  if (off) {
    text += "R: the achieved share lies outside the 95 % range the nominal rate gives over the same bits or packets\n"
            "   (binomial; Gilbert bursts widen it): the cell did not get the channel it names.\n";
  }
  return text;
}

std::string PairedCsv(const Study& study, const JobList& jobs, const std::vector<PairedCell>& cells) {
  std::vector<std::string> header = {"sequence", "mode", "quantizer", "target_bitrate", "reference_mode", "channel",
                                     "rate", "pairs"};
  // Builds 9 columns for each score, from psnr_diff_mean to ssim_diff_p90, PSNR first.
  for (const char* figure : {"psnr", "ssim"}) {
    for (const char* column : {"_diff_mean", "_diff_sd", "_t95_low", "_t95_high", "_bootstrap95_low",
                               "_bootstrap95_high", "_diff_median", "_diff_p10", "_diff_p90"}) {
      header.push_back(std::string(figure) + column);
    }
  }
  std::string text = CsvLine(header);
  for (const PairedCell& cell : cells) {
    const EncodeJob& encode = jobs.encodes[cell.encode];
    const CodingPoint& point = study.modes[encode.mode].points[encode.point];
    std::vector<std::string> fields = {study.sequences[encode.sequence].name, study.modes[encode.mode].name,
                                       PointField(point, true), PointField(point, false),
                                       study.modes[study.reference].name,
                                       cell.channel ? study.channels[*cell.channel].name : "clean",
                                       cell.channel ? NumberText(study.channels[*cell.channel].rates[*cell.rate]) : "",
                                       std::to_string(cell.pairs)};
    for (const auto& [figure, decimals] : {std::pair{&cell.psnr, 4}, std::pair{&cell.ssim, 6}}) {
      // Must match the header's suffixes one for one, with the loop over the scores outside as
      // there; a NaN becomes an empty field.
      for (double value : {figure->mean.mean, figure->mean.sd, figure->mean.ci95_low, figure->mean.ci95_high,
                           figure->bootstrap.low, figure->bootstrap.high, figure->spread.median, figure->spread.p10,
                           figure->spread.p90}) {
        fields.push_back(Fixed(value, decimals));
      }
    }
    text += CsvLine(fields);
  }
  return text;
}

// Takes the summary cells of the same study as well, because the channel marks are kept there and
// not in the paired cells.
std::string PairedText(const Study& study, const JobList& jobs, const std::vector<PairedCell>& cells,
                       const std::vector<SummaryCell>& summary) {
  if (cells.empty()) return "";
  // The channel marks of the mode's cell and of the reference's, together.
  auto marks = [&](const PairedCell& cell) {
    AchievedChannel both;
    for (const SummaryCell& other : summary) {
      // Two empty optionals compare equal, so a clean cell finds its clean counterparts.
      if ((other.encode == cell.encode || other.encode == cell.reference) && other.channel == cell.channel &&
          other.rate == cell.rate) {
        both.few_events = both.few_events || other.achieved.few_events;
        both.off_nominal = both.off_nominal || other.achieved.off_nominal;
      }
    }
    return ChannelMarks(both);
  };
  // The notes are gathered before any row is built, because the padding of n needs the widest of
  // them.
  std::vector<std::string> notes;
  std::size_t note_width = 0;
  for (const PairedCell& cell : cells) {
    notes.push_back(marks(cell));
    note_width = std::max(note_width, notes.back().size());
  }
  // Two trailing spaces in a heading stand over the place of the " *" mark. A \x escape takes in
  // all hex digits after it; P and S are none, so the Δ ends where it should.
  std::vector<std::vector<std::string>> rows = {{"sequence", "mode", "channel", "n", "\xCE\x94PSNR-Y dB (t)",
                                                 "bootstrap  ", "median [p10, p90]", "\xCE\x94SSIM-Y (t)  "}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const PairedCell& cell = cells[i];
    const EncodeJob& encode = jobs.encodes[cell.encode];
    // The marks after n, padded so that the counts stay aligned.
    const std::string n = std::to_string(cell.pairs) + (note_width ? " " + notes[i] : "") +
                          std::string(note_width - notes[i].size(), ' ');
    rows.push_back({study.sequences[encode.sequence].name, ModePoint(study, encode),
                    Condition(study, cell.channel, cell.rate), n, PairedMean(cell.psnr, 2),
                    PairedBootstrap(cell.psnr, 2), PairedSpread(cell.psnr, 2), PairedMean(cell.ssim, 4)});
  }
  const std::string& reference = study.modes[study.reference].name;
  std::string text = "Each mode against " + reference + ", seed by seed: its score minus that of " + reference +
                     " on the same seed.\nMean \xC2\xB1 half the Student t 95 % interval, the bootstrap's 95 % "
                     "interval (" + std::to_string(qorv::base::kBootstrapResamples) +
                     " resamples, fixed seed),\nthe median [10th, 90th percentile]; n: the seeds "
                     "both have. SSIM's bootstrap and spread in paired.csv.\n*: the interval excludes 0.\n";
  text += Aligned(rows, {false, false, false, true, true, true, true, true});
  if (note_width) text += "F, R beside n: the cell or the reference's is marked in the summary.\n";
  return text;
}

std::string BjontegaardText(const Study& study, const std::vector<BjontegaardRow>& rows) {
  // No rows, as when no mode has several points, gives no table rather than a bare heading.
  if (rows.empty()) return "";
  std::vector<std::vector<std::string>> lines = {
      {"sequence", "mode", "against", "channel", "rate", "BD-rate", "BD-PSNR", "note"}};
  for (const BjontegaardRow& row : rows) {
    // An invalid delta shows dashes and its reason, which needs no quotes here, as Aligned only
    // pads.
    lines.push_back({study.sequences[row.sequence].name, study.modes[row.mode].name, study.modes[study.reference].name,
                     ConditionName(study, *row.condition), ConditionRate(study, *row.condition),
                     row.delta.valid ? Fixed(row.delta.rate_percent, 1) + " %" : "-",
                     row.delta.valid ? Fixed(row.delta.psnr_db, 2) + " dB" : "-", row.delta.valid ? "" : row.delta.reason});
  }
  return Aligned(lines, {false, false, false, false, true, true, true, false});
}

}  // namespace qorvlab
