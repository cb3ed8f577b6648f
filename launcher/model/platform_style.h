#pragma once

#include <string>

namespace qorv::launcher {

// What differs between the Windows launcher and the others: the path
// separator, how a path with spaces is quoted in a parameter text, the
// generator program names and the batch file form.
struct PlatformStyle {
  bool windows = false;
  char separator = '/';

  static PlatformStyle Windows() { return {true, '\\'}; }
  static PlatformStyle Posix() { return {false, '/'}; }

  std::string ZekraProgram() const { return windows ? "ZEKRA.EXE" : "zekra"; }
  std::string VolmarProgram() const { return windows ? "VOLMAR.EXE" : "volmar"; }
  // The kit's own encoder and decoder.
  std::string EncoderProgram() const { return windows ? "qorv.exe" : "qorv"; }
  std::string DecoderProgram() const { return windows ? "qorvdec.exe" : "qorvdec"; }
  std::string BatchExtension() const { return windows ? ".bat" : ".sh"; }
};

// folder, separator, name; no check for a separator already at the end, so an
// empty folder gives the separator followed by the name.
std::string ComposePath(const PlatformStyle& style, const std::string& folder,
                        const std::string& name);

// A path as it goes into a parameter text: unchanged, or quoted when it holds a
// space or a character the argument splitter treats specially.
std::string ParameterPath(const PlatformStyle& style, const std::string& path);

// The folder part of a path with its final separator ("" when there is none).
std::string FolderPart(const PlatformStyle& style, const std::string& path);
// The folder that holds the folder or file, with its final separator: /a/b/ and
// /a/b both give /a/ ("" at the top).
std::string ParentFolder(const PlatformStyle& style, const std::string& path);
// The part after the last separator.
std::string FileNamePart(const PlatformStyle& style, const std::string& path);
// The extension of the file name part, with its dot ("" when there is none).
std::string ExtensionPart(const PlatformStyle& style, const std::string& path);

std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

}  // namespace qorv::launcher
