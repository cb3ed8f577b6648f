// The encoder's context: everything one run of the encoder reads and changes, made per run
// from the settings the command line gave and passed by reference to the stages that use
// several of its parts; a stage that uses one or two takes those. The settings are const: what
// changes during the run lives in the sequence, picture and scan states. Two contexts never
// share anything, so two runs in one process (on two threads) give what two processes give.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "codec/types.h"
#include "codec/vector_field.h"
#include "encoder/common/bit_writer.h"
#include "encoder/common/coder_state.h"
#include "encoder/common/error_injection_state.h"
#include "encoder/common/input_state.h"
#include "encoder/common/motion_search_state.h"
#include "encoder/common/picture_alloc.h"
#include "encoder/common/slice_state.h"
#include "encoder/common/worker_pool.h"

namespace qorv::encoder {

struct EncoderContext {
  explicit EncoderContext(const CoderSettings& run_settings, std::FILE* report = stdout, std::FILE* warnings = stderr)
      : settings(run_settings), out(report), err(warnings) {}
  EncoderContext(const EncoderContext&) = delete;
  EncoderContext& operator=(const EncoderContext&) = delete;

  const CoderSettings settings;  // from the command line and QORV_THREADS
  SequenceState sequence;  // from picture to picture
  PictureState picture;    // the picture being coded
  ScanState scan;          // the macroblock being coded
  InputState input;
  RunFiles run_files;
  BitWriter bit_writer;  // with data partitioning, the packet assembler behind it
  ErrorInjectionState error_injection;
  SliceState slice_state;  // the slice scheme and order, and the walk through them
  MotionSearchState motion_search;
  ImagePool pictures;  // the run's pictures no longer in use
  std::unique_ptr<WorkerPool> search_workers;  // the motion search's threads, made when first used
  // Reports and warnings of the run.
  std::FILE* out;
  std::FILE* err;
};

}  // namespace qorv::encoder
