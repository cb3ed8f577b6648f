// Code tables of ITU-T Rec. H.263, typed in from their bit strings.
#include "codec/code_tables.h"

namespace qorv::codec {

// The earlier extern declaration in the header gives this table external linkage, which constexpr
// alone would not. Code keeps leading zeros through the length: "1" and "001" both have bits 1 and
// differ only in length, 1 against 3.
constexpr std::array<McbpcEntry, 9> MCBPC_INTRA_CODES = {{
    {3, 0, Code("1")},
    {3, 1, Code("001")},
    {3, 2, Code("010")},
    {3, 3, Code("011")},
    {4, 0, Code("0001")},
    {4, 1, Code("000001")},
    {4, 2, Code("000010")},
    {4, 3, Code("000011")},
    {MCBPC_STUFFING, 0, Code("000000001")},
}};

// Entry order matters because a lookup can compute the position: type 2 with CBPC 3 is entry 2 * 4
// + 3 = 11, code 00000101. Stuffing stays last, at 20, outside that formula.
constexpr std::array<McbpcEntry, 21> MCBPC_INTER_CODES = {{
    {0, 0, Code("1")},
    {0, 1, Code("0011")},
    {0, 2, Code("0010")},
    {0, 3, Code("000101")},
    {1, 0, Code("011")},
    {1, 1, Code("0000111")},
    {1, 2, Code("0000110")},
    {1, 3, Code("000000101")},
    {2, 0, Code("010")},
    {2, 1, Code("0000101")},
    {2, 2, Code("0000100")},
    {2, 3, Code("00000101")},
    {3, 0, Code("00011")},
    {3, 1, Code("00000100")},
    {3, 2, Code("00000011")},
    {3, 3, Code("0000011")},
    {4, 0, Code("000100")},
    {4, 1, Code("000000100")},
    {4, 2, Code("000000011")},
    {4, 3, Code("000000010")},
    {MCBPC_STUFFING, 0, Code("000000001")},
}};

// Entry 5 is binary 0101, so Y2 and Y4 are coded. H.263 gives inter macroblocks the complement, so
// an inter pattern p is found at 15 - p: no coded luminance block is entry 15, the two-bit 11.
constexpr std::array<CbpyEntry, 16> CBPY_CODES = {{
    {0, Code("0011")},
    {1, Code("00101")},
    {2, Code("00100")},
    {3, Code("1001")},
    {4, Code("00011")},
    {5, Code("0111")},
    {6, Code("000010")},
    {7, Code("1011")},
    {8, Code("00010")},
    {9, Code("000011")},
    {10, Code("0101")},
    {11, Code("1010")},
    {12, Code("0100")},
    {13, Code("1000")},
    {14, Code("0110")},
    {15, Code("11")},
}};

// With its sign bit (0 positive, 1 negative) magnitude 2 becomes 0010 or 0011, and the longest
// codes reach 13 bits.
constexpr std::array<MvdEntry, 33> MVD_CODES = {{
    {0, Code("1")},
    {1, Code("01")},
    {2, Code("001")},
    {3, Code("0001")},
    {4, Code("000011")},
    {5, Code("0000101")},
    {6, Code("0000100")},
    {7, Code("0000011")},
    {8, Code("000001011")},
    {9, Code("000001010")},
    {10, Code("000001001")},
    {11, Code("0000010001")},
    {12, Code("0000010000")},
    {13, Code("0000001111")},
    {14, Code("0000001110")},
    {15, Code("0000001101")},
    {16, Code("0000001100")},
    {17, Code("0000001011")},
    {18, Code("0000001010")},
    {19, Code("0000001001")},
    {20, Code("0000001000")},
    {21, Code("0000000111")},
    {22, Code("0000000110")},
    {23, Code("0000000101")},
    {24, Code("0000000100")},
    {25, Code("00000000111")},
    {26, Code("00000000110")},
    {27, Code("00000000101")},
    {28, Code("00000000100")},
    {29, Code("00000000011")},
    {30, Code("00000000010")},
    {31, Code("000000000011")},
    {32, Code("000000000010")},
}};

// LAST, RUN, LEVEL, rank, code without sign.
constexpr std::array<TcoefEntry, TCOEF_EVENTS> TCOEF_CODES = {{
    {0, 0, 1, 1, Code("10")},
    {0, 0, 2, 3, Code("1111")},
    {0, 0, 3, 9, Code("010101")},
    {0, 0, 4, 19, Code("0010111")},
    {0, 0, 5, 27, Code("00011111")},
    {0, 0, 6, 40, Code("000100101")},
    {0, 0, 7, 41, Code("000100100")},
    {0, 0, 8, 61, Code("0000100001")},
    {0, 0, 9, 62, Code("0000100000")},
    {0, 0, 10, 75, Code("00000000111")},
    {0, 0, 11, 76, Code("00000000110")},
    {0, 0, 12, 77, Code("00000100000")},
    {0, 1, 1, 2, Code("110")},
    {0, 1, 2, 10, Code("010100")},
    {0, 1, 3, 28, Code("00011110")},
    {0, 1, 4, 63, Code("0000001111")},
    {0, 1, 5, 78, Code("00000100001")},
    {0, 1, 6, 87, Code("000001010000")},
    {0, 2, 1, 4, Code("1110")},
    {0, 2, 2, 29, Code("00011101")},
    {0, 2, 3, 64, Code("0000001110")},
    {0, 2, 4, 88, Code("000001010001")},
    {0, 3, 1, 6, Code("01101")},
    {0, 3, 2, 42, Code("000100011")},
    {0, 3, 3, 65, Code("0000001101")},
    {0, 4, 1, 7, Code("01100")},
    {0, 4, 2, 43, Code("000100010")},
    {0, 4, 3, 89, Code("000001010010")},
    {0, 5, 1, 8, Code("01011")},
    {0, 5, 2, 66, Code("0000001100")},
    {0, 5, 3, 90, Code("000001010011")},
    {0, 6, 1, 11, Code("010011")},
    {0, 6, 2, 67, Code("0000001011")},
    {0, 6, 3, 91, Code("000001010100")},
    {0, 7, 1, 12, Code("010010")},
    {0, 7, 2, 68, Code("0000001010")},
    {0, 8, 1, 13, Code("010001")},
    {0, 8, 2, 69, Code("0000001001")},
    {0, 9, 1, 14, Code("010000")},
    {0, 9, 2, 70, Code("0000001000")},
    {0, 10, 1, 20, Code("0010110")},
    {0, 10, 2, 92, Code("000001010101")},
    {0, 11, 1, 21, Code("0010101")},
    {0, 12, 1, 22, Code("0010100")},
    {0, 13, 1, 30, Code("00011100")},
    {0, 14, 1, 31, Code("00011011")},
    {0, 15, 1, 44, Code("000100001")},
    {0, 16, 1, 45, Code("000100000")},
    {0, 17, 1, 46, Code("000011111")},
    {0, 18, 1, 47, Code("000011110")},
    {0, 19, 1, 48, Code("000011101")},
    {0, 20, 1, 49, Code("000011100")},
    {0, 21, 1, 50, Code("000011011")},
    {0, 22, 1, 51, Code("000011010")},
    {0, 23, 1, 79, Code("00000100010")},
    {0, 24, 1, 80, Code("00000100011")},
    {0, 25, 1, 93, Code("000001010110")},
    {0, 26, 1, 94, Code("000001010111")},
    {1, 0, 1, 5, Code("0111")},
    {1, 0, 2, 52, Code("000011001")},
    {1, 0, 3, 81, Code("00000000101")},
    {1, 1, 1, 15, Code("001111")},
    {1, 1, 2, 82, Code("00000000100")},
    {1, 2, 1, 16, Code("001110")},
    {1, 3, 1, 17, Code("001101")},
    {1, 4, 1, 18, Code("001100")},
    {1, 5, 1, 23, Code("0010011")},
    {1, 6, 1, 24, Code("0010010")},
    {1, 7, 1, 25, Code("0010001")},
    {1, 8, 1, 26, Code("0010000")},
    {1, 9, 1, 32, Code("00011010")},
    {1, 10, 1, 33, Code("00011001")},
    {1, 11, 1, 34, Code("00011000")},
    {1, 12, 1, 35, Code("00010111")},
    {1, 13, 1, 36, Code("00010110")},
    {1, 14, 1, 37, Code("00010101")},
    {1, 15, 1, 38, Code("00010100")},
    {1, 16, 1, 39, Code("00010011")},
    {1, 17, 1, 53, Code("000011000")},
    {1, 18, 1, 54, Code("000010111")},
    {1, 19, 1, 55, Code("000010110")},
    {1, 20, 1, 56, Code("000010101")},
    {1, 21, 1, 57, Code("000010100")},
    {1, 22, 1, 58, Code("000010011")},
    {1, 23, 1, 59, Code("000010010")},
    {1, 24, 1, 60, Code("000010001")},
    {1, 25, 1, 71, Code("0000000111")},
    {1, 26, 1, 72, Code("0000000110")},
    {1, 27, 1, 73, Code("0000000101")},
    {1, 28, 1, 74, Code("0000000100")},
    {1, 29, 1, 83, Code("00000100100")},
    {1, 30, 1, 84, Code("00000100101")},
    {1, 31, 1, 85, Code("00000100110")},
    {1, 32, 1, 86, Code("00000100111")},
    {1, 33, 1, 95, Code("000001011000")},
    {1, 34, 1, 96, Code("000001011001")},
    {1, 35, 1, 97, Code("000001011010")},
    {1, 36, 1, 98, Code("000001011011")},
    {1, 37, 1, 99, Code("000001011100")},
    {1, 38, 1, 100, Code("000001011101")},
    {1, 39, 1, 101, Code("000001011110")},
    {1, 40, 1, 102, Code("000001011111")},
}};

// Introduces an event written with explicit fields, for events where FindTcoef returns nullptr. No
// entry of TCOEF_CODES begins with these seven bits, so a decoder can tell the two apart.
constexpr VlcCode TCOEF_ESCAPE = Code("0000011");

namespace {

// Every event with a code lies in LAST 0..1, RUN 0..40, LEVEL 1..12; the index maps such an
// event to its entry (-1: no code), built from the table at compile time.
constexpr int TCOEF_MAX_RUN = 40;
constexpr int TCOEF_MAX_LEVEL = 12;
// LEVEL counts from 1, hence the - 1: (0, 2, 1) gives 2 * 12 + 0 = 24, and (1, 40, 12) gives 81 *
// 12 + 11 = 983, the last of 984 slots. Nothing is range-checked here: (0, 0, 13) would land on
// the slot of (0, 1, 1), so FindTcoef tests its arguments first.
constexpr int TcoefSlot(int last, int run, int level) {
  return (last * (TCOEF_MAX_RUN + 1) + run) * TCOEF_MAX_LEVEL + level - 1;
}
using TcoefIndex = std::array<std::int8_t, 2 * (TCOEF_MAX_RUN + 1) * TCOEF_MAX_LEVEL>;

constexpr TcoefIndex BuildTcoefIndex() {
  TcoefIndex index{};
  // Zero-initialised slots would point at entry 0, a real event, so the no-code mark has to be
  // written first.
  for (auto& slot : index) slot = -1;
  for (int i = 0; i < TCOEF_EVENTS; ++i) {
    const TcoefEntry& e = TCOEF_CODES[i];
    // Positions run to 101 and fit in int8_t; a table of more than 128 entries would need a wider
    // element type.
    index[TcoefSlot(e.last, e.run, e.level)] = static_cast<std::int8_t>(i);
  }
  return index;
}
constexpr TcoefIndex TCOEF_INDEX = BuildTcoefIndex();

}  // namespace

// The level is a magnitude: a negative one returns nullptr, so the caller has to strip the sign.
// The result points into the constant table and is not the caller's to free.
const TcoefEntry* FindTcoef(int last, int run, int level) {
  if (last < 0 || last > 1 || run < 0 || run > TCOEF_MAX_RUN || level < 1 || level > TCOEF_MAX_LEVEL) return nullptr;
  const int i = TCOEF_INDEX[TcoefSlot(last, run, level)];
  // (0, 2, 1) reads slot 24, which holds 18, the entry with code 1110; (0, 2, 5) is within the
  // bounds but reads -1, as RUN 2 stops at level 4.
  return i < 0 ? nullptr : &TCOEF_CODES[i];
}

namespace {

// Code numbers of the joint symbol by macroblock type and CBPC. The standard stops at 16;
// an INTRA_Q macroblock of a P picture takes 17 + CBPC, as agreed with the decoder.
constexpr int JOINT_P_CODES[5][4] = {{1, 4, 5, 6}, {2, 8, 9, 12}, {3, 10, 11, 13}, {7, 14, 15, 16}, {17, 18, 19, 20}};
// The first row is INTRA, the second INTRA_Q. Code 0 here is INTRA with CBPC 0, while in a P
// picture it means skipped, so a number can be read back only with the picture type known.
constexpr int JOINT_I_CODES[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}};

}  // namespace

int JointModeCode(int coding_type, int type, int cbpc, int cod) {
  // Keeps the column within the four of each table; higher bits are dropped.
  cbpc &= 3;
  if (coding_type == PICTURE_INTER) {
    // Tested before the type, so a skipped macroblock needs no valid type; in an intra picture cod
    // is not looked at.
    if (cod == 1) return 0;
    // The type is the row number, so the enumerators have to run from INTER at 0 to INTRA_Q at 4;
    // type 1 with CBPC 2 gives 9.
    if (type >= INTER && type <= INTRA_Q) return JOINT_P_CODES[type][cbpc];
  } else if (type == INTRA || type == INTRA_Q) {
    return JOINT_I_CODES[type - INTRA][cbpc];
  }
  // Reached, for example, by an inter type in an intra picture.
  return -1;
}

}  // namespace qorv::codec
