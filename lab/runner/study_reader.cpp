/*
 * Turns the TOML text of a study into a checked Study, or throws a StudyError at the first thing
 * it refuses. ReadStudyText parses the text, then a TableReader for each table hands out typed
 * values and notes which keys were asked for. RefuseUnknown compares the table with those notes,
 * so it has to run after the last read from that table. Sequences, modes, channels and seeds are
 * filled in first, because the plot choice and the trial count are checked against them at the
 * end.
 */
#include "lab/runner/study_reader.h"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

// Codes start at 1, which leaves 0 free to mean "no match" in ReadSequence.
struct FormatName {
  std::string_view name;
  int code;
};
constexpr std::array<FormatName, 5> kFormats = {{
    {"sqcif", 1}, {"qcif", 2}, {"cif", 3}, {"4cif", 4}, {"16cif", 5}}};

// Words that the trial step replaces by its own file names; refused in user words so that a
// value from the study cannot name the trial's files.
constexpr std::array<std::string_view, 3> kPlaceholders = {"{in}", "{out}", "{loss}"};

// Job lists and result files hold one command a line.
bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Without the cast, a platform with signed char would see the bytes of UTF-8 letters as
    // negative, hence below 0x20, and refuse names with accents.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

const char* TypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::array: return "an array";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

// Letters to insert, delete or change to turn one word into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the usual distance table is enough: before round i, row[j] holds the cost of
  // turning the first i-1 letters of a into the first j of b. "rats" against "rates" gives 1, for
  // the one inserted letter.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The cell up and to the left is overwritten before it is needed, so its old value is carried
    // along in diagonal.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Reads the keys of one table, remembers which it used and refuses the rest.
class TableReader {
 public:
  // Keeps references to the table and the file name, so both must outlive the reader; where is
  // copied and may be a temporary.
  TableReader(const toml::table& table, const std::string& file, std::string where)
      : table_(table), file_(file), where_(std::move(where)) {}

  // Builds the one message form that the refusals of keys share, for example "quick.toml:12: key
  // `rates` (channel 2): the list is empty". The part in parentheses is left out for the top
  // table, whose where is empty.
  [[noreturn]] void Fail(long line, std::string_view key, const std::string& what) const {
    std::ostringstream text;
    text << file_ << ':' << line << ": key `" << key << "`";
    if (!where_.empty()) text << " (" << where_ << ")";
    text << ": " << what;
    throw StudyError(text.str());
  }
  [[noreturn]] void FailAt(const toml::node& node, std::string_view key, const std::string& what) const {
    Fail(static_cast<long>(node.source().begin.line), key, what);
  }

  // The one place that marks a key as used. The mark is set even when the key is absent, and a
  // read that goes round Find would leave its key to be refused by RefuseUnknown.
  const toml::node* Find(std::string_view key, bool required) {
    used_.insert(std::string(key));
    const toml::node* node = table_.get(key);
    // A missing key has no line of its own, so the message points to where its table begins.
    if (!node && required) Fail(static_cast<long>(table_.source().begin.line), key, "missing" + Misspelt(key));
    return node;
  }

  // A key of this table not read yet that is one or two letters away from `key`: most often
  // the missing key, misspelt.
  std::string Misspelt(std::string_view key) const {
    for (auto&& [other, node] : table_) {
      // Skipping keys already read keeps a correct neighbour from being called a misspelling; it
      // makes the hint depend on the order of the reads.
      if (used_.count(std::string(other.str())) == 0 && EditDistance(other.str(), key) <= 2) {
        return " (`" + std::string(other.str()) + "` on line " + std::to_string(other.source().begin.line) +
               " is no key: a misspelling?)";
      }
    }
    return {};
  }

  std::string String(std::string_view key, bool required, std::string fallback = {}) {
    const toml::node* node = Find(key, required);
    if (!node) return fallback;
    if (!node->is_string()) FailAt(*node, key, std::string("expected a string, found ") + TypeName(*node));
    // The first star follows the pointer to the toml value node, the second takes the string out
    // of it.
    return std::string(**node->as_string());
  }

  // Both bounds are inclusive. The fallback is returned unchecked, so a caller can pass one
  // outside the range to tell a missing key from a given one.
  std::int64_t Integer(std::string_view key, bool required, std::int64_t low, std::int64_t high,
                       std::int64_t fallback = 0) {
    const toml::node* node = Find(key, required);
    if (!node) return fallback;
    return IntegerValue(*node, key, low, high);
  }

  // Split from Integer so that items of an array, which have no key of their own, get the same
  // check and report their own line.
  std::int64_t IntegerValue(const toml::node& node, std::string_view key, std::int64_t low,
                            std::int64_t high) const {
    if (!node.is_integer()) FailAt(node, key, std::string("expected an integer, found ") + TypeName(node));
    const std::int64_t value = **node.as_integer();
    if (value < low || value > high) {
      FailAt(node, key, std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    return value;
  }

  double Number(const toml::node& node, std::string_view key) const {
    // Whole numbers are accepted too, so a list may mix 0 and 0.05.
    if (node.is_integer()) return static_cast<double>(**node.as_integer());
    if (!node.is_floating_point()) FailAt(node, key, std::string("expected a number, found ") + TypeName(node));
    const double value = **node.as_floating_point();
    // TOML can spell inf and nan. A nan would slip through later tests such as rate < 0 or a
    // search for duplicates, since its comparisons come out false.
    if (!std::isfinite(value)) FailAt(node, key, "expected a finite number");
    return value;
  }

  // A word list given as one string (split at blanks) or as an array of strings.
  std::vector<std::string> Words(std::string_view key) {
    const toml::node* node = Find(key, false);
    // A missing key and an empty array both end as an empty list; callers cannot tell them apart.
    if (!node) return {};
    std::vector<std::string> words;
    if (node->is_string()) {
      words = SplitWords(**node->as_string());
    } else if (const toml::array* array = node->as_array()) {
      for (const toml::node& item : *array) {
        if (!item.is_string()) {
          FailAt(item, key, std::string("expected an array of strings, found ") + TypeName(item) + " in it");
        }
        words.push_back(std::string(**item.as_string()));
      }
    } else {
      FailAt(*node, key, std::string("expected a string or an array of strings, found ") + TypeName(*node));
    }
    // Runs after both spellings have become one list, so a string and an array obey the same
    // rules.
    for (const std::string& word : words) {
      if (HasControlCharacter(word)) FailAt(*node, key, "a word holds a control character");
      for (std::string_view placeholder : kPlaceholders) {
        if (word == placeholder) FailAt(*node, key, "the word " + word + " is reserved for the trial's files");
      }
    }
    return words;
  }

  // An optional table: null when missing.
  const toml::table* Table(std::string_view key) {
    const toml::node* node = Find(key, false);
    if (!node) return nullptr;
    const toml::table* table = node->as_table();
    if (!table) FailAt(*node, key, std::string("expected a table, found ") + TypeName(*node));
    return table;
  }

  const toml::array* Array(std::string_view key, bool required) {
    const toml::node* node = Find(key, required);
    if (!node) return nullptr;
    const toml::array* array = node->as_array();
    if (!array) FailAt(*node, key, std::string("expected an array, found ") + TypeName(*node));
    // An empty list is refused even for an optional key. Callers can thus take null as "not given"
    // and count on at least one item otherwise.
    if (array->empty()) FailAt(*node, key, "the list is empty");
    return array;
  }

  // A short name: it becomes part of file names, so letters, digits and _ + - . only.
  std::string Name() {
    const std::string name = String("name", true);
    // The lookup cannot give null here: String with required set has already thrown if the key is
    // missing.
    const toml::node& node = *table_.get("name");
    if (name.empty()) FailAt(node, "name", "empty");
    for (char c : name) {
      // Spelled-out ranges, unlike isalnum, do not change with the locale.
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '+' || c == '-' || c == '.';
      if (!plain) FailAt(node, "name", "`" + name + "` may hold only letters, digits and _ + - .");
    }
    // Reading the first character relies on the refusal of an empty name above.
    if (name.front() == '.' || name.front() == '-') FailAt(node, "name", "`" + name + "` may not begin with . or -");
    return name;
  }

  // Call it last for a table: a valid key that has not been read yet counts as unknown. The line
  // reported is that of the key itself, not of its value.
  void RefuseUnknown() const {
    for (auto&& [key, node] : table_) {
      if (!used_.count(std::string(key.str()))) {
        Fail(static_cast<long>(key.source().begin.line), key.str(), "unknown key");
      }
    }
  }

  long Line() const { return static_cast<long>(table_.source().begin.line); }
  const std::string& file() const { return file_; }

 private:
  const toml::table& table_;
  const std::string& file_;
  std::string where_;
  // Filled by Find, including for absent optional keys, and read by Misspelt and RefuseUnknown.
  std::set<std::string> used_;
};

// The tables of an array of tables ([[sequence]]), each with its position for messages.
template <typename ReadOne>
void ForEachTable(TableReader& top, std::string_view key, ReadOne read_one) {
  // Required and not empty, so a study has at least one sequence, one mode and one channel.
  const toml::array* array = top.Array(key, true);
  int index = 0;
  for (const toml::node& item : *array) {
    const toml::table* table = item.as_table();
    if (!table) top.FailAt(item, key, std::string("expected tables ([[") + std::string(key) + "]]), found " + TypeName(item));
    // Positions count from 1: the second [[mode]] is reported as "mode 2". The reader lasts for
    // one round, so its used keys do not leak into the next table.
    TableReader reader(*table, top.file(), std::string(key) + " " + std::to_string(++index));
    read_one(reader);
    // Must follow read_one, which marks the keys that belong to this kind of table.
    reader.RefuseUnknown();
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The form of equal with both ends also compares lengths, so a name that merely begins like
  // another is not taken for it.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                std::tolower(static_cast<unsigned char>(y)); });
}

// Names become parts of file names: two that differ only in case name one file where the
// file system does not tell case apart (a shared folder mounted from such a system).
template <typename Entry>
void RefuseDuplicateName(const std::vector<Entry>& entries, TableReader& reader, std::string_view what) {
  // Expects the entry just read to be at the back already, and compares it with those before it.
  // Calling this after each push_back covers all pairs.
  const std::string& name = entries.back().name;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    // The index plus one is also the table's position in the file, since each table adds exactly
    // one entry.
    const std::string other = std::string(what) + " " + std::to_string(i + 1);
    if (entries[i].name == name) reader.Fail(reader.Line(), "name", "`" + name + "` is used twice (also " + other + ")");
    if (SameIgnoringCase(entries[i].name, name)) {
      reader.Fail(reader.Line(), "name", "`" + name + "` and `" + entries[i].name + "` (" + other +
                                             ") differ only in case and would name one file");
    }
  }
}

// size:modification time in nanoseconds.
std::string FileStamp(const std::filesystem::path& file) {
  struct stat status {};
  // A file that cannot be examined gives an empty stamp instead of an error.
  if (stat(file.c_str(), &status) != 0) return "";
  // The nanoseconds are not padded with zeros: 900 bytes changed at 12 s and 5 ns give "900:12.5".
  // Compare stamps as whole text; the last part is no decimal fraction.
  return std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
         std::to_string(status.st_mtim.tv_nsec);
}

SequenceEntry ReadSequence(TableReader& reader, const std::filesystem::path& study_folder) {
  SequenceEntry sequence;
  sequence.name = reader.Name();
  const std::string file = reader.String("file", true);
  if (file.empty()) reader.FailAt(*reader.Find("file", true), "file", "empty");
  if (HasControlCharacter(file)) reader.FailAt(*reader.Find("file", true), "file", "holds a control character");
  // An absolute path in the study replaces the folder, as operator/ does for paths; a relative one
  // is joined to it.
  sequence.file = std::filesystem::absolute(study_folder / file).lexically_normal();
  std::error_code error;
  // With the error_code form, a folder that may not be searched ends in the refusal below, with
  // file, line and key, instead of a filesystem_error.
  if (!std::filesystem::is_regular_file(sequence.file, error)) {
    reader.FailAt(*reader.Find("file", true), "file", "no such file: " + sequence.file.string());
  }
  sequence.stamp = FileStamp(sequence.file);
  const std::string format = reader.String("format", false, "qcif");
  sequence.format = 0;
  for (const FormatName& entry : kFormats) {
    if (format == entry.name) sequence.format = entry.code;
  }
  if (!sequence.format) {
    // The fallback "qcif" is in the table, so getting here means the key was given and Find does
    // not return null.
    reader.FailAt(*reader.Find("format", false), "format", "`" + format + "` is not sqcif, qcif, cif, 4cif or 16cif");
  }
  // The bound 1 << 30 keeps both numbers, and the count last - first + 1, within a 32-bit int.
  sequence.first = static_cast<int>(reader.Integer("first", false, 0, 1 << 30, 0));
  sequence.last = static_cast<int>(reader.Integer("last", true, 0, 1 << 30));
  // Equal values pass and name a single picture position.
  if (sequence.last < sequence.first) {
    reader.FailAt(*reader.Find("last", true), "last", "comes before first (" + std::to_string(sequence.first) + ")");
  }
  return sequence;
}

// Turns the mode's list into points: quantizers = [8, 12] gives {8, 0} and {12, 0}, while bitrates
// = [64000] gives {0, 64000}. The member left at 0 shows which kind a point is.
ModeEntry ReadMode(TableReader& reader) {
  ModeEntry mode;
  mode.name = reader.Name();
  mode.arguments = reader.Words("qorv");
  const toml::array* quantizers = reader.Array("quantizers", false);
  const toml::array* bitrates = reader.Array("bitrates", false);
  if (quantizers && bitrates) {
    reader.FailAt(*reader.Find("bitrates", false), "bitrates", "a mode takes quantizers or bitrates, not both");
  }
  if (quantizers) {
    for (const toml::node& item : *quantizers) {
      mode.points.push_back({static_cast<int>(reader.IntegerValue(item, "quantizers", 1, 31)), 0});
    }
  } else if (bitrates) {
    for (const toml::node& item : *bitrates) {
      mode.points.push_back({0, static_cast<long>(reader.IntegerValue(item, "bitrates", 1, 1000000000))});
    }
  } else {
    // Without either list the mode still gets one default point. With none it would add nothing to
    // the encodes counted in RefuseTooManyTrials.
    mode.points.push_back({});
  }
  return mode;
}

ChannelEntry ReadChannel(TableReader& reader) {
  ChannelEntry channel;
  channel.name = reader.Name();
  if (channel.name == "clean") reader.FailAt(*reader.Find("name", true), "name", "`clean` names the undamaged runs");
  const std::string generator = reader.String("generator", true);
  if (generator == "zekra") {
    channel.generator = Generator::kZekra;
  } else if (generator == "volmar") {
    channel.generator = Generator::kVolmar;
  } else if (generator == "custom") {
    channel.generator = Generator::kCustom;
  } else {
    reader.FailAt(*reader.Find("generator", true), "generator", "`" + generator + "` is not zekra, volmar or custom");
  }
  // Read for every generator, so that options given to zekra meet the specific message below and
  // not "unknown key".
  channel.options = reader.Words("options");
  if (channel.generator == Generator::kZekra && !channel.options.empty()) {
    reader.FailAt(*reader.Find("options", false), "options", "zekra takes no options");
  }
  for (const toml::node& item : *reader.Array("rates", true)) {
    const double rate = reader.Number(item, "rates");
    if (rate < 0) reader.FailAt(item, "rates", "a rate below 0");
    for (double earlier : channel.rates) {
      // An exact comparison of doubles: 1 and 1.0 count as the same rate, while two values that
      // differ in the last bit are both kept.
      if (earlier == rate) reader.FailAt(item, "rates", "a rate given twice");
    }
    channel.rates.push_back(rate);
  }
  channel.bitrate = static_cast<long>(reader.Integer("bitrate", false, 0, 2147483647, 64000));
  return channel;
}

// Accepts a range, {first = 1, last = 3} for 1, 2, 3, or an explicit list, whose order is kept.
// Either way the result is not empty, holds no duplicates and has at most kMostSeeds entries.
std::vector<int> ReadSeeds(TableReader& top) {
  const toml::node* node = top.Find("seeds", true);
  std::vector<int> seeds;
  constexpr std::int64_t kLow = -2147483648LL, kHigh = 2147483647LL;
  constexpr std::size_t kMostSeeds = 100000;
  if (const toml::table* range = node->as_table()) {
    TableReader reader(*range, top.file(), "seeds");
    const std::int64_t first = reader.Integer("first", true, kLow, kHigh);
    const std::int64_t last = reader.Integer("last", true, kLow, kHigh);
    reader.RefuseUnknown();
    if (last < first) reader.FailAt(*range->get("last"), "last", "comes before first");
    // The range holds last - first + 1 seeds, hence >=: 1..100000 has difference 99999 and passes,
    // 0..100000 is refused. In 64 bits the difference cannot overflow, even from kLow to kHigh.
    if (last - first >= static_cast<std::int64_t>(kMostSeeds)) {
      reader.FailAt(*range->get("last"), "last", "more than " + std::to_string(kMostSeeds) + " seeds");
    }
    // The counter is 64 bits wide because an int could not step past a last of 2147483647 to end
    // the loop.
    for (std::int64_t seed = first; seed <= last; ++seed) seeds.push_back(static_cast<int>(seed));
  } else if (node->is_array()) {
    // Goes through Array for its refusal of an empty list; the type is already known.
    const toml::array& list = *top.Array("seeds", true);
    if (list.size() > kMostSeeds) top.FailAt(*node, "seeds", "more than " + std::to_string(kMostSeeds) + " seeds");
    std::set<int> seen;
    for (const toml::node& item : list) {
      const int seed = static_cast<int>(top.IntegerValue(item, "seeds", kLow, kHigh));
      if (!seen.insert(seed).second) top.FailAt(item, "seeds", "the seed " + std::to_string(seed) + " is given twice");
      seeds.push_back(seed);
    }
  } else {
    top.FailAt(*node, "seeds", std::string("expected an array or a table {first, last}, found ") + TypeName(*node));
  }
  return seeds;
}

void ReadPlotChoice(TableReader& top, PictureTrialChoice& choice) {
  const toml::table* plot = top.Table("plot");
  if (!plot) return;
  TableReader plot_reader(*plot, top.file(), "plot");
  if (const toml::table* trial = plot_reader.Table("trial")) {
    TableReader reader(*trial, top.file(), "plot.trial");
    // Looking first with Find keeps a missing key apart from an empty string: the choice stays
    // unset in the one case and is set in the other.
    if (reader.Find("sequence", false)) choice.sequence = reader.String("sequence", true);
    if (reader.Find("mode", false)) choice.mode = reader.String("mode", true);
    if (reader.Find("channel", false)) choice.channel = reader.String("channel", true);
    if (const toml::node* rate = reader.Find("rate", false)) choice.rate = reader.Number(*rate, "rate");
    if (reader.Find("seed", false)) choice.seed = static_cast<int>(reader.Integer("seed", true, -2147483648LL, 2147483647LL));
    reader.RefuseUnknown();
  }
  plot_reader.RefuseUnknown();
}

// Values that go into slurm.sh's #SBATCH lines: letters, digits and : - only.
void ReadCluster(TableReader& top, ClusterSettings& cluster) {
  const toml::table* table = top.Table("cluster");
  if (!table) return;
  TableReader reader(*table, top.file(), "cluster");
  cluster.bin = reader.String("bin", false);
  if (HasControlCharacter(cluster.bin)) reader.FailAt(*reader.Find("bin", false), "bin", "holds a control character");
  // Pairs each key with its field so that one loop reads and checks both; the field's present
  // value serves as the fallback.
  for (auto [key, value] : {std::pair<const char*, std::string*>{"time", &cluster.time}, {"memory", &cluster.memory}}) {
    *value = reader.String(key, false, *value);
    for (char c : *value) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != ':' && c != '-') {
        reader.FailAt(*reader.Find(key, false), key, "`" + *value + "` may hold only letters, digits, : and -");
      }
    }
  }
  cluster.cpus = static_cast<int>(reader.Integer("cpus", false, 1, 4096, cluster.cpus));
  cluster.max_array = static_cast<int>(reader.Integer("max_array", false, 1, 100000000, cluster.max_array));
  reader.RefuseUnknown();
}

// A chosen trial must name what the study has.
void CheckPlotChoice(const Study& study, TableReader& top) {
  const PictureTrialChoice& choice = study.picture_trial;
  auto refuse = [&](std::string_view key, const std::string& value) {
    // The nodes of the plot table are not at hand any more, so the message gives the line of the
    // top table and names plot.trial in its text.
    top.Fail(top.Line(), key, "(plot.trial) the study has no " + std::string(key) + " `" + value + "`");
  };
  auto has_name = [](const auto& entries, const std::string& name) {
    for (const auto& entry : entries) {
      if (entry.name == name) return true;
    }
    return false;
  };
  // An unset choice passes; one that is set is compared exactly, with case.
  if (choice.sequence && !has_name(study.sequences, *choice.sequence)) refuse("sequence", *choice.sequence);
  if (choice.mode && !has_name(study.modes, *choice.mode)) refuse("mode", *choice.mode);
  if (choice.channel && !has_name(study.channels, *choice.channel)) refuse("channel", *choice.channel);
}

// Every job is held in memory as its command line: a bound on the count bounds the memory.
void RefuseTooManyTrials(const Study& study, TableReader& top) {
  // Trials are encodes times conditions times seeds. Two sequences, three modes of 4 points,
  // channels with 5 rates in total and 100 seeds make 24 * 5 * 100 = 12000. Exactly 200000 still
  // passes.
  constexpr std::size_t kMostTrials = 200000;
  std::size_t encodes = 0, conditions = 0;
  for (const ModeEntry& mode : study.modes) encodes += mode.points.size() * study.sequences.size();
  for (const ChannelEntry& channel : study.channels) conditions += channel.rates.size();
  // Multiplied as doubles, since the product of large counts could wrap round in an integer and
  // slip under the bound.
  const double trials = static_cast<double>(encodes) * static_cast<double>(conditions) * static_cast<double>(study.seeds.size());
  if (trials > kMostTrials) {
    top.FailAt(*top.Find("seeds", true), "seeds", "the study makes " + std::to_string(static_cast<unsigned long long>(trials)) + " trials, more than " +
                                      std::to_string(kMostTrials) + ": split it into several studies");
  }
}

}  // namespace

Study ReadStudyText(const std::string& text, const std::filesystem::path& file) {
  const std::string name = file.string();
  toml::table root;
  try {
    root = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    // Syntax errors become StudyError too, so callers have one type to catch. They name file and
    // line but no key.
    throw StudyError(name + ":" + std::to_string(error.source().begin.line) + ": " + std::string(error.description()));
  }
  Study study;
  // Made absolute before its folder is taken: a bare "quick.toml" has an empty parent path.
  study.file = std::filesystem::absolute(file);
  const std::filesystem::path folder = study.file.parent_path();
  // Holds references to root and name, which is why both are declared before it and live to the
  // end of the function.
  TableReader top(root, name, "");
  ForEachTable(top, "sequence", [&](TableReader& reader) {
    study.sequences.push_back(ReadSequence(reader, folder));
    RefuseDuplicateName(study.sequences, reader, "sequence");
  });
  ForEachTable(top, "mode", [&](TableReader& reader) {
    study.modes.push_back(ReadMode(reader));
    RefuseDuplicateName(study.modes, reader, "mode");
  });
  ForEachTable(top, "channel", [&](TableReader& reader) {
    study.channels.push_back(ReadChannel(reader));
    RefuseDuplicateName(study.channels, reader, "channel");
  });
  study.seeds = ReadSeeds(top);
  // For quick.toml the default is "quick-results".
  const std::string output = top.String("output", false, file.stem().string() + "-results");
  if (output.empty() || HasControlCharacter(output)) {
    top.FailAt(*top.Find("output", false), "output", "empty or holding a control character");
  }
  study.output = std::filesystem::absolute(output).lexically_normal();
  if (const toml::node* reference = top.Find("reference", false)) {
    const std::string name = top.String("reference", true);
    while (study.reference < study.modes.size() && study.modes[study.reference].name != name) ++study.reference;
    // The search stops at size() when no mode has the name, so this must be tested before
    // study.reference is used as an index. The modes have to be read by now.
    if (study.reference == study.modes.size()) {
      top.FailAt(*reference, "reference", "the study has no mode `" + name + "`");
    }
  }
  // The fallback 0 lies outside 1..1000000, so 0 in the study means that no limit was given.
  study.time_limit = static_cast<int>(top.Integer("time_limit", false, 1, 1000000, 0));
  ReadPlotChoice(top, study.picture_trial);
  ReadCluster(top, study.cluster);
  // Read a new top-level key above this line, or studies that use it are refused.
  top.RefuseUnknown();
  CheckPlotChoice(study, top);
  RefuseTooManyTrials(study, top);
  return study;
}

Study ReadStudy(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser unchanged.
  std::ifstream input(file, std::ios::binary);
  if (!input) throw StudyError(file.string() + ": cannot open the study file");
  std::ostringstream text;
  // An empty file copies nothing and leaves the text empty; it parses as an empty table and is
  // then refused for its missing sequences.
  text << input.rdbuf();
  return ReadStudyText(text.str(), file);
}

}  // namespace qorvlab
