// Reads a study file. Every refusal names the file, the line and the key:
// "quick.toml:12: key `rates`: expected an array of numbers, found a string".
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "lab/runner/study.h"

namespace qorvlab {

class StudyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sequence files are taken relative to the study file's folder, the output folder relative
// to the current folder. Throws StudyError.
Study ReadStudy(const std::filesystem::path& file);

// The same from text in memory; `file` only names it in messages and places the sequences.
Study ReadStudyText(const std::string& text, const std::filesystem::path& file);

}  // namespace qorvlab
