#include "codec/cpu_level.h"
#include "encoder/driver/sequence_loop.h"

int main(int argc, char** argv) {
  qorv::codec::ActiveCpuLevel();  // the kernel level, chosen before any work (QORV_CPU)
  return qorv::encoder::driver::RunEncoder(argc, argv);
}
