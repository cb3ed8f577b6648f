/*
 * Builds and takes apart path texts by the rules of a given PlatformStyle, and changes letter
 * case. The functions work on the text alone and keep no state. Those that split a path share one
 * search for the last separator, so the folder part and the file name part join back to the
 * original path.
 */
#include "launcher/model/platform_style.h"

#include <algorithm>
#include <cctype>

#include "base/shell_words.h"
#include "launcher/model/command_words.h"

namespace qorv::launcher {

std::string ComposePath(const PlatformStyle& style, const std::string& folder,
                        const std::string& name) {
  return folder + style.separator + name;
}

std::string ParameterPath(const PlatformStyle& style, const std::string& path) {
  if (style.windows) {
    // Windows programs read double quotes; a path cannot hold one.
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
  }
  return NeedsQuoting(path) ? base::ShellQuoted(path) : path;
}

namespace {

size_t LastSeparator(const PlatformStyle& style, const std::string& path) {
  // Windows also accepts "/" inside a path.
  return style.windows ? path.find_last_of("\\/") : path.rfind('/');
}

}  // namespace

std::string FolderPart(const PlatformStyle& style, const std::string& path) {
  size_t at = LastSeparator(style, path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string ParentFolder(const PlatformStyle& style, const std::string& path) {
  std::string trimmed = path;
  // Without this step a path ending in its separator would come back whole instead of giving the
  // folder above.
  if (!trimmed.empty() && trimmed.back() == style.separator) trimmed.pop_back();
  return FolderPart(style, trimmed);
}

std::string FileNamePart(const PlatformStyle& style, const std::string& path) {
  size_t at = LastSeparator(style, path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtensionPart(const PlatformStyle& style, const std::string& path) {
  std::string name = FileNamePart(style, path);
  // The dot is sought in the file name alone, so "/a.b/c" has no extension.
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperCase(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for the negative values a plain char
  // can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace qorv::launcher
