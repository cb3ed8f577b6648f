// The qorvdec program: options, stream, decoding, picture files, log and PSNR summary.
#pragma once

namespace qorvdec {

// Exit status: 0 when the stream was decoded (with concealment where needed; with a trace,
// also when no picture was left in it), -1 for unusable input (bad command line, unreadable
// files, no picture found in a stream without a trace).
int RunDecoder(int argc, const char* const* argv);

}  // namespace qorvdec
