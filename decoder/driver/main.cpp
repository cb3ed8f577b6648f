// qorvdec: decodes a stream of the kit's encoder (or plain H.263) to pictures, log and PSNR.
#include "codec/cpu_level.h"
#include "decoder/driver/decoder_run.h"

int main(int argc, char** argv) {
  qorv::codec::ActiveCpuLevel();  // the kernel level, chosen before any work (QORV_CPU)
  return qorvdec::RunDecoder(argc, argv);
}
