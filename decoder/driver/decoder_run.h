// The qorvdec program: options, stream, decoding, picture files, log and PSNR summary.
#pragma once

namespace qorvdec {

// Exit status (base/exit_status.h): EXIT_DONE when the stream was decoded (with concealment
// where needed; with a trace, also when no picture was left in it, whatever modes its damaged
// headers announce), EXIT_FAILED for unusable input (bad command line, unreadable files,
// outputs that are inputs or one another, a failed write, no picture found in a stream
// without a trace). The result files are put in place only on success.
int RunDecoder(int argc, const char* const* argv);

}  // namespace qorvdec
