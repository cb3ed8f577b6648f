// Each option letter and what it stores. Only the character after the dash counts; an
// option's file and letter arguments are taken whatever they look like, a number argument
// must start as one; words without a dash are skipped.
#include "encoder/driver/option_scan.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/command_line.h"
#include "encoder/driver/number_reading.h"
#include "encoder/driver/usage.h"
#include "encoder/resilience/error_injection.h"

namespace qorv {

namespace {

constexpr int SLICE_BIT_LIMIT_DEFAULT = 110;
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

int ReadQuant(EncoderContext& e, const char* text) {
  int quant = ReadInteger(text);
  if (quant < 0 || quant > codec::MAX_QUANT) {
    std::fprintf(e.err, "QP out of range - clipping it\n");
    quant = quant < 0 ? 0 : codec::MAX_QUANT;
  }
  return quant;
}

// -S and -O give the number of pictures skipped; the stored step is one more.
int ReadStep(const char* text) {
  const int skipped = ReadInteger(text);
  return skipped == INT_MAX ? INT_MAX : skipped + 1;
}

int ReadSliceShape(EncoderContext& e, char letter) {
  if (letter == 'R' || letter == 'r') return RECTANGULAR;
  if (letter != 'F' && letter != 'f') std::fprintf(e.err, "Illegal submodes: %c\n", letter);
  return FREE_RUNNING;
}

int ReadSliceOrder(EncoderContext& e, char letter) {
  if (letter == 'A' || letter == 'a') return ARBITRARY;
  if (letter != 'S' && letter != 's') std::fprintf(e.err, "Illegal submodes: %c\n", letter);
  return SEQUENTIAL;
}

// A slice file argument is taken only when it carries the right extension; otherwise the
// default stands and the scan meets the argument as an ordinary word.
std::string TakeSliceFile(ArgumentCursor& args, bool (*has_extension)(const std::string&), const char* fallback) {
  if (args.HasNext() && has_extension(args.PeekNext())) return args.TakeNext('K');
  return fallback;
}

void ScanSliceMode(EncoderContext& e, ArgumentCursor& args) {
  const std::string word = args.TakeNext('K');
  e.settings.slice_mode = true;
  e.settings.extended_ptype = true;
  // A missing letter reads as the default "f" or "s"; letters after the second are ignored.
  e.settings.slice_shape = word.size() > 0 ? ReadSliceShape(e, word[0]) : FREE_RUNNING;
  e.settings.slice_order = word.size() > 1 ? ReadSliceOrder(e, word[1]) : SEQUENTIAL;
  const bool free_running = e.settings.slice_shape == FREE_RUNNING;
  if (free_running && e.settings.slice_order == ARBITRARY) ReportError("FREE_RUNNING + ARBITRARY is not implemented\n");
  if (free_running)
    e.settings.slice_bit_limit = ReadInteger(args.TakeNumber('K'));
  else
    e.settings.slice_bit_limit = SLICE_BIT_LIMIT_DEFAULT;
  if (e.settings.slice_shape == RECTANGULAR) e.settings.sds_file = TakeSliceFile(args, HasSdsExtension, DEFAULT_SDS_FILE);
  if (e.settings.slice_order == ARBITRARY) e.settings.ord_file = TakeSliceFile(args, HasOrdExtension, DEFAULT_ORD_FILE);
}

void ScanErrorInjection(EncoderContext& e, ArgumentCursor& args) {
  const std::string mask = args.TakeNext('1');
  const int single = ReadInteger(args.TakeNumber('1'));
  const int first_gob = ReadInteger(args.TakeNumber('1'));
  const int seed = ReadInteger(args.TakeNumber('1'));
  const int probability = ReadInteger(args.TakeNumber('1'));
  bool* const flags[ERROR_MASK_FLAGS] = {&e.error_injection.err_pict_head, &e.error_injection.err_gob_head,
                                        &e.error_injection.err_cod_mcbp,  &e.error_injection.err_cbpy,
                                        &e.error_injection.err_mvect,     &e.error_injection.err_dct};
  for (int i = 0; i < ERROR_MASK_FLAGS; ++i) *flags[i] = i < static_cast<int>(mask.size()) && mask[i] == '1';
  e.error_injection.single_error = single != 0;
  e.error_injection.first_damaged_gob = first_gob;
  e.error_injection.error_seed = seed;
  e.error_injection.error_probability = probability;
  SeedErrorRandom(e.error_injection, static_cast<std::uint32_t>(seed));
  e.settings.custom_error_mode = true;
  e.error_injection.requested = true;
}

void ExitAfterHelp(EncoderContext& e, void (*print)(std::FILE* out)) {
  print(e.out);
  throw RunEnd{0, ""};
}

void ScanOption(EncoderContext& e, char letter, ArgumentCursor& args) {
  switch (letter) {
    case 'i': e.settings.input_file = args.TakeNext(letter); break;
    case 'B': e.settings.stream_file = args.TakeNext(letter); break;
    case 'a': e.settings.start_frame = ReadInteger(args.TakeNumber(letter)); break;
    case 'b': e.settings.stop_frame = ReadInteger(args.TakeNumber(letter)); break;
    case 'x':
      e.settings.source_format = ReadInteger(args.TakeNumber(letter));
      e.settings.format_given = true;
      break;
    case 's': e.settings.search_window = ReadInteger(args.TakeNumber(letter)); break;
    case 'q': e.settings.inter_quant = ReadQuant(e, args.TakeNumber(letter)); break;
    case 'I': e.settings.intra_quant = ReadQuant(e, args.TakeNumber(letter)); break;
    case 'r': e.settings.bit_rate = ReadInteger(args.TakeNumber(letter)); break;
    case 'R': e.settings.target_rate = ReadFloat(args.TakeNumber(letter, StartsAsFloat)); break;
    // Kept as given; negative skips are refused once the scan is over.
    case 'S': e.settings.frame_step = ReadStep(args.TakeNumber(letter)); break;
    case 'Z': e.settings.reference_rate = static_cast<float>(ReadInteger(args.TakeNumber(letter))); break;
    case 'O': e.settings.source_step = ReadStep(args.TakeNumber(letter)); break;
    case 'e': e.settings.header_bytes = ReadInteger(args.TakeNumber(letter)); break;
    case 'g': e.settings.sync_interval = ReadInteger(args.TakeNumber(letter)); break;
    case 'U': e.settings.intra_refresh = ReadInteger(args.TakeNumber(letter)); break;
    case 'Y': e.settings.isd_mode = true; break;
    case 'C': e.settings.hec_mode = true; break;
    case 'K': ScanSliceMode(e, args); break;
    case '9':
      e.settings.dp_submode = ReadInteger(args.TakeNumber(letter));
      e.settings.dp_mode = true;
      e.settings.rvlc_mode = e.settings.dp_submode == 5;
      e.settings.sync_interval = 1;
      break;
    case '1': ScanErrorInjection(e, args); break;
    case 'h': ExitAfterHelp(e, PrintUsage); break;
    case 'H': ExitAfterHelp(e, PrintAdvancedUsage); break;
    default:
      PrintUsage(e.out);
      ReportError("Illegal option: %c\n", letter);
  }
}

}  // namespace

void ScanOptions(EncoderContext& e, int argc, const char* const* argv) {
  for (ArgumentCursor args(argc, argv, e.out); !args.Done(); args.Advance()) {
    const char* word = args.Current();
    if (word[0] == '-') ScanOption(e, word[1], args);
  }
}

}  // namespace qorv
