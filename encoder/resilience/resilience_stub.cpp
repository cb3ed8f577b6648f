// Placeholders until data partitioning, error injection and the slice walks land; each is
// removed as its real one arrives.
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {


}  // namespace qorv
