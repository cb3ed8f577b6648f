/*
 * Recognises the kit's encoder by its file name, ignoring folder and letter case, and turns a raw
 * file's size into a count of whole pictures.
 */
#include "launcher/model/encoder_facts.h"

#include <array>

namespace qorv::launcher {

namespace {

struct FrameSize {
  long long width, height;
};
// SQCIF, QCIF, CIF, 4CIF, 16CIF, as the coding format list orders them.
constexpr std::array<FrameSize, 5> kFormats = {{{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}}};

std::string WithoutExtension(const PlatformStyle& style, const std::string& path) {
  std::string name = FileNamePart(style, path);
  return name.substr(0, name.size() - ExtensionPart(style, name).size());
}

}  // namespace

bool NamesKitEncoder(const PlatformStyle& style, const std::string& program) {
  const std::string extension = LowerCase(ExtensionPart(style, program));
  return LowerCase(WithoutExtension(style, program)) == "qorv" && (extension.empty() || extension == ".exe");
}

std::string KitRefusedHint(char option) {
  return std::string("Not for qorv, the configured encoder: it refuses -") + option +
         " (\"Illegal option\"). The option is there for other reference encoders.";
}

long long PictureBytes(int format_index) {
  // The 0 is a signal rather than a size: PicturesInFile tests for it before dividing.
  if (format_index < 0 || format_index >= static_cast<int>(kFormats.size())) return 0;
  const FrameSize& size = kFormats[format_index];
  // Two quarter-size colour planes add half the luma size: 176 x 144 gives 25344 x 3 / 2 = 38016
  // bytes.
  return size.width * size.height * 3 / 2;
}

std::optional<long long> PicturesInFile(long long file_size, int format_index) {
  const long long bytes = PictureBytes(format_index);
  if (bytes == 0 || file_size < 0) return std::nullopt;
  // Integer division drops an incomplete last picture: 100000 bytes of QCIF hold 2.
  return file_size / bytes;
}

}  // namespace qorv::launcher
