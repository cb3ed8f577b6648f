#include "encoder/driver/sequence_loop.h"

int main(int argc, char** argv) { return qorv::RunEncoder(argc, argv); }
