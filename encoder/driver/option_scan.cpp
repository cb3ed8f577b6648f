// Each option letter and what it stores. Only the character after the dash counts; an
// option's arguments are taken whatever they look like; words without a dash are skipped.
#include "encoder/driver/option_scan.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/command_line.h"
#include "encoder/driver/number_reading.h"
#include "encoder/driver/usage.h"
#include "encoder/resilience/error_injection.h"

namespace qorv {

namespace {

constexpr int kSliceBitLimitDefault = 110;
constexpr int kErrorMaskFlags = 6;

class ArgumentCursor {
 public:
  ArgumentCursor(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  bool Done() const { return index_ >= argc_; }
  const char* Current() const { return argv_[index_]; }
  void Advance() { ++index_; }
  bool HasNext() const { return index_ + 1 < argc_; }
  const char* PeekNext() const { return argv_[index_ + 1]; }

  // The option's next argument; fatal after the simple help when there is none.
  const char* TakeNext(char option) {
    if (!HasNext()) {
      PrintUsage();
      ReportError("Missing argument for option -%c\n", option);
    }
    return argv_[++index_];
  }

 private:
  int argc_;
  const char* const* argv_;
  int index_ = 1;
};

int ReadQuant(const char* text) {
  int quant = ReadInteger(text);
  if (quant < 0 || quant > MAX_QUANT) {
    std::fprintf(stderr, "QP out of range - clipping it\n");
    quant = quant < 0 ? 0 : MAX_QUANT;
  }
  return quant;
}

// -S and -O give the number of pictures skipped; the stored step is one more.
int ReadStep(const char* text) {
  const int skipped = ReadInteger(text);
  return skipped == INT_MAX ? INT_MAX : skipped + 1;
}

int ReadSliceShape(char letter) {
  if (letter == 'R' || letter == 'r') return RECTANGULAR;
  if (letter != 'F' && letter != 'f') std::fprintf(stderr, "Illegal submodes: %c\n", letter);
  return FREE_RUNNING;
}

int ReadSliceOrder(char letter) {
  if (letter == 'A' || letter == 'a') return ARBITRARY;
  if (letter != 'S' && letter != 's') std::fprintf(stderr, "Illegal submodes: %c\n", letter);
  return SEQUENTIAL;
}

// A slice file argument is taken only when it carries the right extension; otherwise the
// default stands and the scan meets the argument as an ordinary word.
std::string TakeSliceFile(ArgumentCursor& args, bool (*has_extension)(const std::string&), const char* fallback) {
  if (args.HasNext() && has_extension(args.PeekNext())) return args.TakeNext('K');
  return fallback;
}

void ScanSliceMode(ArgumentCursor& args) {
  const std::string word = args.TakeNext('K');
  settings.slice_mode = true;
  settings.extended_ptype = true;
  // A missing letter reads as the default "f" or "s"; letters after the second are ignored.
  settings.slice_shape = word.size() > 0 ? ReadSliceShape(word[0]) : FREE_RUNNING;
  settings.slice_order = word.size() > 1 ? ReadSliceOrder(word[1]) : SEQUENTIAL;
  const bool free_running = settings.slice_shape == FREE_RUNNING;
  if (free_running && settings.slice_order == ARBITRARY) ReportError("FREE_RUNNING + ARBITRARY is not implemented\n");
  if (free_running)
    settings.slice_bit_limit = ReadInteger(args.TakeNext('K'));
  else
    settings.slice_bit_limit = kSliceBitLimitDefault;
  if (settings.slice_shape == RECTANGULAR) settings.sds_file = TakeSliceFile(args, HasSdsExtension, kDefaultSdsFile);
  if (settings.slice_order == ARBITRARY) settings.ord_file = TakeSliceFile(args, HasOrdExtension, kDefaultOrdFile);
}

void ScanErrorInjection(ArgumentCursor& args) {
  const std::string mask = args.TakeNext('1');
  const int single = ReadInteger(args.TakeNext('1'));
  const int first_gob = ReadInteger(args.TakeNext('1'));
  const int seed = ReadInteger(args.TakeNext('1'));
  const int probability = ReadInteger(args.TakeNext('1'));
  bool* const flags[kErrorMaskFlags] = {&error_injection.err_pict_head, &error_injection.err_gob_head,
                                        &error_injection.err_cod_mcbp,  &error_injection.err_cbpy,
                                        &error_injection.err_mvect,     &error_injection.err_dct};
  for (int i = 0; i < kErrorMaskFlags; ++i) *flags[i] = i < static_cast<int>(mask.size()) && mask[i] == '1';
  error_injection.single_error = single != 0;
  error_injection.first_damaged_gob = first_gob;
  error_injection.error_seed = seed;
  error_injection.error_probability = probability;
  SeedErrorRandom(static_cast<std::uint32_t>(seed));
  settings.custom_error_mode = true;
}

void ExitAfterHelp(void (*print)()) {
  print();
  std::fflush(stdout);
  std::exit(0);
}

void ScanOption(char letter, ArgumentCursor& args) {
  switch (letter) {
    case 'i': settings.input_file = args.TakeNext(letter); break;
    case 'B': settings.stream_file = args.TakeNext(letter); break;
    case 'a': settings.start_frame = ReadInteger(args.TakeNext(letter)); break;
    case 'b': settings.stop_frame = ReadInteger(args.TakeNext(letter)); break;
    case 'x': pict.source_format = ReadInteger(args.TakeNext(letter)); break;
    case 's': pict.search_window = ReadInteger(args.TakeNext(letter)); break;
    case 'q': settings.inter_quant = ReadQuant(args.TakeNext(letter)); break;
    case 'I': settings.intra_quant = ReadQuant(args.TakeNext(letter)); break;
    case 'r': pict.bit_rate = ReadInteger(args.TakeNext(letter)); break;
    case 'R': pict.target_rate = ReadFloat(args.TakeNext(letter)); break;
    // Kept as given; negative skips are refused once the scan is over.
    case 'S': settings.frame_step = ReadStep(args.TakeNext(letter)); break;
    case 'Z': settings.reference_rate = static_cast<float>(ReadInteger(args.TakeNext(letter))); break;
    case 'O': settings.source_step = ReadStep(args.TakeNext(letter)); break;
    case 'e': settings.header_bytes = ReadInteger(args.TakeNext(letter)); break;
    case 'g': pict.sync_interval = ReadInteger(args.TakeNext(letter)); break;
    case 'U': settings.intra_refresh = ReadInteger(args.TakeNext(letter)); break;
    case 'Y': settings.isd_mode = true; break;
    case 'C': settings.hec_mode = true; break;
    case 'K': ScanSliceMode(args); break;
    case '9':
      settings.dp_submode = ReadInteger(args.TakeNext(letter));
      settings.dp_mode = true;
      settings.rvlc_mode = settings.dp_submode == 5;
      pict.sync_interval = 1;
      break;
    case '1': ScanErrorInjection(args); break;
    case 'h': ExitAfterHelp(PrintUsage); break;
    case 'H': ExitAfterHelp(PrintAdvancedUsage); break;
    default:
      PrintUsage();
      ReportError("Illegal option: %c\n", letter);
  }
}

}  // namespace

void ScanOptions(int argc, const char* const* argv) {
  for (ArgumentCursor args(argc, argv); !args.Done(); args.Advance()) {
    const char* word = args.Current();
    if (word[0] == '-') ScanOption(word[1], args);
  }
}

}  // namespace qorv
