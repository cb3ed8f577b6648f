// qorvdec: decodes a stream of the kit's encoder (or plain H.263) to pictures, log and PSNR.
#include "decoder/decoder_run.h"

int main(int argc, char** argv) { return qorvdec::RunDecoder(argc, argv); }
