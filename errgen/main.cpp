// zekra: copies a file inverting random bits, or writes an error pattern.
#include "errgen/run.h"

int main(int argc, char* argv[]) { return zekra::RunZekra(argc, argv); }
