// Where the packet store keeps each element class, and how each kept slot is emitted.
#pragma once

#include "encoder/resilience/error_injection.h"

namespace qorv::encoder {

constexpr int HEADER_SLOTS = 14;
constexpr int MACROBLOCK_SLOTS = 11;

// Header slot codes in emission order, which is the order the GOB and slice header writers
// write them.
inline constexpr int HEADER_SLOT_CODES[HEADER_SLOTS] = {30, 31, 32, 33, 34, 35, 3,
                                                       4,  5,  6,  40, 41, 42, 43};

// A slot of a macroblock record. Partition 0: kept, but left out of partitioned packets.
struct MacroblockSlot {
  int code;
  ErrorClass error_class;
  int partition;
};

// In macroblock-layer order; codes 7 and 8 (the two alternating COD forms) share slot 0.
inline constexpr MacroblockSlot MACROBLOCK_SLOT_TABLE[MACROBLOCK_SLOTS] = {
    {7, ErrorClass::COD_MCBP, 1},  {9, ErrorClass::COD_MCBP, 1},  {10, ErrorClass::COD_MCBP, 3},
    {11, ErrorClass::COD_MCBP, 3}, {12, ErrorClass::CBPY, 3},     {13, ErrorClass::CBPY, 3},
    {14, ErrorClass::MVECT, 2},    {15, ErrorClass::MVECT, 0},    {16, ErrorClass::MVECT, 0},
    {17, ErrorClass::MVECT, 0},    {18, ErrorClass::MVECT, 0},
};

// Slot index of a code, or -1 when the code has no slot of that kind.
constexpr int HeaderSlotIndex(int code) {
  for (int i = 0; i < HEADER_SLOTS; ++i) {
    if (HEADER_SLOT_CODES[i] == code) return i;
  }
  return -1;
}

constexpr int MacroblockSlotIndex(int code) {
  if (code == 8) return 0;
  for (int i = 0; i < MACROBLOCK_SLOTS; ++i) {
    if (MACROBLOCK_SLOT_TABLE[i].code == code) return i;
  }
  return -1;
}

}  // namespace qorv::encoder
