// volmar: cuts an H.263 stream into packets and leaves out the ones a channel model loses.
#include "lossgen/run.h"

int main(int argc, char* argv[]) { return volmar::RunVolmar(argc, argv); }
