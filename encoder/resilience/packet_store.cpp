#include "encoder/resilience/packet_store.h"

#include <cstdio>
#include <utility>

namespace qorv::encoder {

namespace {

// Records are opened at every macroblock header; one is opened here too if an element of a
// macroblock arrives before any, so that it is kept rather than lost.
MacroblockRecord& CurrentRecord(std::FILE* marks, PacketStore& store) {
  if (store.records.empty()) NewMacroblockRecord(marks, store);
  return store.records.back();
}

BlockBuffer& NewBlockBuffer(std::FILE* marks, PacketStore& store) {
  std::fputc('.', marks);
  return CurrentRecord(marks, store).blocks.emplace_back();
}

}  // namespace

void NewMacroblockRecord(std::FILE* marks, PacketStore& store) {
  std::fputc(':', marks);
  store.records.emplace_back();
  // An INTRADC of the previous macroblock never takes this macroblock's coefficients.
  store.block_waiting = false;
}

void StoreSegment(std::FILE* marks, PacketStore& store, int code, StoredSegment segment) {
  if (int header = HeaderSlotIndex(code); header >= 0) {
    store.headers[header] = std::move(segment);
    if (code == 3) store.records.clear();  // a GN begins a new GOB
  } else if (int slot = MacroblockSlotIndex(code); slot >= 0) {
    CurrentRecord(marks, store).slots[slot] = std::move(segment);
  } else if (code == 19 || code == 20) {
    NewBlockBuffer(marks, store).intradc = std::move(segment);
    store.block_waiting = true;
  } else if (code == 21) {
    BlockBuffer& block = store.block_waiting ? CurrentRecord(marks, store).blocks.back() : NewBlockBuffer(marks, store);
    block.coefficients = std::move(segment);
    store.block_waiting = false;
  }
}

void ClearPacketStore(PacketStore& store) {
  store.start_code = StoredSegment{};
  for (StoredSegment& header : store.headers) header = StoredSegment{};
  store.records.clear();
  store.block_waiting = false;
}

}  // namespace qorv::encoder
