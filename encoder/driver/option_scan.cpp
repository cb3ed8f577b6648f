// Each option letter and what it stores. Only the character after the dash counts; an
// option's file and letter arguments are taken whatever they look like, a number argument
// must start as one; words without a dash are skipped.
#include "encoder/driver/option_scan.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoder/common/report_error.h"
#include "encoder/driver/command_line.h"
#include "encoder/driver/number_reading.h"
#include "encoder/driver/usage.h"
#include "encoder/resilience/error_injection.h"

namespace qorv::encoder::driver {

namespace {

constexpr int SLICE_BIT_LIMIT_DEFAULT = 110;
// One flag for each position of the -1 mask; it sizes the flag table and bounds the loop over it.
constexpr int ERROR_MASK_FLAGS = 6;

class ArgumentCursor {
 public:
  ArgumentCursor(int argc, const char* const* argv, std::FILE* out) : argc_(argc), argv_(argv), out_(out) {}

  bool Done() const { return index_ >= argc_; }
  const char* Current() const { return argv_[index_]; }
  void Advance() { ++index_; }
  bool HasNext() const { return index_ + 1 < argc_; }
  const char* PeekNext() const { return argv_[index_ + 1]; }

  // The option's next argument; fatal after the simple help when there is none.
  const char* TakeNext(char option) {
    if (!HasNext()) {
      PrintUsage(out_);
      ReportError("Missing argument for option -%c\n", option);
    }
    // Stops on the argument itself, because the scan's own Advance then steps past it: with -q at
    // index 1 this returns word 2 and the scan goes on at word 3.
    return argv_[++index_];
  }

  // The option's next argument as a number's text; fatal when it does not start as one (a
  // missing number would otherwise take the next option, "-K fs -r 48000", as 0).
  const char* TakeNumber(char option, bool (*starts_as_number)(const char*) = StartsAsInteger) {
    const char* text = TakeNext(option);
    if (!starts_as_number(text)) ReportError("Illegal value for option -%c: %s (a number is needed)\n", option, text);
    return text;
  }

 private:
  int argc_;
  const char* const* argv_;
  std::FILE* out_;
  int index_ = 1;
};

int ReadQuant(std::FILE* err, const char* text) {
  int quant = ReadInteger(text);
  if (quant < 0 || quant > codec::MAX_QUANT) {
    std::fprintf(err, "QP out of range - clipping it\n");
    quant = quant < 0 ? 0 : codec::MAX_QUANT;
  }
  return quant;
}

// -S and -O give the number of pictures skipped; the stored step is one more.
int ReadStep(const char* text) {
  const int skipped = ReadInteger(text);
  // A skip of 2 is stored as step 3, and a skip of -1 as step 0. INT_MAX is kept as it is because
  // adding one would overflow.
  return skipped == INT_MAX ? INT_MAX : skipped + 1;
}

int ReadSliceShape(std::FILE* err, char letter) {
  if (letter == 'R' || letter == 'r') return RECTANGULAR;
  if (letter != 'F' && letter != 'f') std::fprintf(err, "Illegal submodes: %c\n", letter);
  return FREE_RUNNING;
}

int ReadSliceOrder(std::FILE* err, char letter) {
  if (letter == 'A' || letter == 'a') return ARBITRARY;
  if (letter != 'S' && letter != 's') std::fprintf(err, "Illegal submodes: %c\n", letter);
  return SEQUENTIAL;
}

// A slice file argument is taken only when it carries the right extension; otherwise the
// default stands and the scan meets the argument as an ordinary word.
std::string TakeSliceFile(ArgumentCursor& args, bool (*has_extension)(const std::string&), const char* fallback) {
  if (args.HasNext() && has_extension(args.PeekNext())) return args.TakeNext('K');
  return fallback;
}

void ScanSliceMode(RunStart& start, ArgumentCursor& args, std::FILE* err) {
  const std::string word = args.TakeNext('K');
  start.settings.slice_mode = true;
  start.settings.extended_ptype = true;
  // A missing letter reads as the default "f" or "s"; letters after the second are ignored.
  start.settings.slice_shape = word.size() > 0 ? ReadSliceShape(err, word[0]) : FREE_RUNNING;
  start.settings.slice_order = word.size() > 1 ? ReadSliceOrder(err, word[1]) : SEQUENTIAL;
  const bool free_running = start.settings.slice_shape == FREE_RUNNING;
  if (free_running && start.settings.slice_order == ARBITRARY) ReportError("FREE_RUNNING + ARBITRARY is not implemented\n");
  if (free_running)
    start.settings.slice_bit_limit = ReadInteger(args.TakeNumber('K'));
  else
    start.settings.slice_bit_limit = SLICE_BIT_LIMIT_DEFAULT;
  if (start.settings.slice_shape == RECTANGULAR) start.settings.sds_file = TakeSliceFile(args, HasSdsExtension, DEFAULT_SDS_FILE);
  if (start.settings.slice_order == ARBITRARY) start.settings.ord_file = TakeSliceFile(args, HasOrdExtension, DEFAULT_ORD_FILE);
}

void ScanErrorInjection(RunStart& start, ArgumentCursor& args) {
  const std::string mask = args.TakeNext('1');
  const int single = ReadInteger(args.TakeNumber('1'));
  const int first_gob = ReadInteger(args.TakeNumber('1'));
  const int seed = ReadInteger(args.TakeNumber('1'));
  const int probability = ReadInteger(args.TakeNumber('1'));
  bool* const flags[ERROR_MASK_FLAGS] = {&start.error_injection.err_pict_head, &start.error_injection.err_gob_head,
                                        &start.error_injection.err_cod_mcbp,  &start.error_injection.err_cbpy,
                                        &start.error_injection.err_mvect,     &start.error_injection.err_dct};
  for (int i = 0; i < ERROR_MASK_FLAGS; ++i) *flags[i] = i < static_cast<int>(mask.size()) && mask[i] == '1';
  start.error_injection.single_error = single != 0;
  start.error_injection.first_damaged_gob = first_gob;
  start.error_injection.error_seed = seed;
  start.error_injection.error_probability = probability;
  SeedErrorRandom(start.error_injection, static_cast<std::uint32_t>(seed));
  start.settings.custom_error_mode = true;
  start.error_injection.requested = true;
}

void ExitAfterHelp(std::FILE* out, void (*print)(std::FILE* out)) {
  print(out);
  throw RunEnd{0, ""};
}

void ScanOption(RunStart& start, char letter, ArgumentCursor& args, std::FILE* out, std::FILE* err) {
  switch (letter) {
    case 'i': start.settings.input_file = args.TakeNext(letter); break;
    case 'B': start.settings.stream_file = args.TakeNext(letter); break;
    case 'a': start.settings.start_frame = ReadInteger(args.TakeNumber(letter)); break;
    case 'b': start.settings.stop_frame = ReadInteger(args.TakeNumber(letter)); break;
    case 'x':
      start.settings.source_format = ReadInteger(args.TakeNumber(letter));
      start.settings.format_given = true;
      break;
    case 's': start.settings.search_window = ReadInteger(args.TakeNumber(letter)); break;
    case 'q': start.settings.inter_quant = ReadQuant(err, args.TakeNumber(letter)); break;
    case 'I': start.settings.intra_quant = ReadQuant(err, args.TakeNumber(letter)); break;
    case 'r': start.settings.bit_rate = ReadInteger(args.TakeNumber(letter)); break;
    case 'R': start.settings.target_rate = ReadFloat(args.TakeNumber(letter, StartsAsFloat)); break;
    // Kept as given; negative skips are refused once the scan is over.
    case 'S': start.settings.frame_step = ReadStep(args.TakeNumber(letter)); break;
    case 'Z': start.settings.reference_rate = static_cast<float>(ReadInteger(args.TakeNumber(letter))); break;
    case 'O': start.settings.source_step = ReadStep(args.TakeNumber(letter)); break;
    case 'e': start.settings.header_bytes = ReadInteger(args.TakeNumber(letter)); break;
    case 'g': start.settings.sync_interval = ReadInteger(args.TakeNumber(letter)); break;
    case 'U': start.settings.intra_refresh = ReadInteger(args.TakeNumber(letter)); break;
    case 'Y': start.settings.isd_mode = true; break;
    case 'C': start.settings.hec_mode = true; break;
    case 'K': ScanSliceMode(start, args, err); break;
    case '9':
      start.settings.dp_submode = ReadInteger(args.TakeNumber(letter));
      start.settings.dp_mode = true;
      start.settings.rvlc_mode = start.settings.dp_submode == 5;
      start.settings.sync_interval = 1;
      break;
    case '1': ScanErrorInjection(start, args); break;
    case 'h': ExitAfterHelp(out, PrintUsage); break;
    case 'H': ExitAfterHelp(out, PrintAdvancedUsage); break;
    default:
      PrintUsage(out);
      ReportError("Illegal option: %c\n", letter);
  }
}

}  // namespace

void ScanOptions(RunStart& start, int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  for (ArgumentCursor args(argc, argv, out); !args.Done(); args.Advance()) {
    const char* word = args.Current();
    if (word[0] == '-') ScanOption(start, word[1], args, out, err);
  }
}

}  // namespace qorv::encoder::driver
