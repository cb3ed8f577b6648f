/*
 * Turns a channel's generator kind into its lower-case name, or ? for an unlisted value.
 */
#include "lab/runner/study.h"

namespace qorvlab {

const char* GeneratorName(Generator generator) {
  switch (generator) {
    case Generator::kZekra: return "zekra";
    case Generator::kVolmar: return "volmar";
    case Generator::kCustom: return "custom";
  }
  return "?";
}

}  // namespace qorvlab
