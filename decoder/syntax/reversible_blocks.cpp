#include "decoder/syntax/reversible_blocks.h"

#include <algorithm>

#include "decoder/syntax/block_reader.h"

namespace qorv::decoder {

// How the backward parse finds block boundaries. The block data is, macroblock after
// macroblock, for each of the six blocks an INTRADC byte (intra types) and, when its bit of the
// coded block pattern is set, its events, the last one with LAST = 1. Partitions 1 and 3 give
// every macroblock's type and pattern, so the sequence of items (INTRADC byte or events of one
// block) is known and only their lengths are not. Each reversible event ends in 0 (a rank code)
// or 1 (the escape), so events can be read from their end. Read backwards, a block's events
// start with its LAST = 1 event, and the next LAST = 1 event met belongs to the coded block
// before: where events precede events, the boundary is certain. Where an INTRADC byte precedes
// (an intra block's own DC, or an intra macroblock whose Cr block has none), any number of
// events could be the block's, so every split whose 8 bits before form a valid INTRADC is kept
// as a candidate and the items before decide: wrong splits soon stop parsing. The first item
// must begin exactly where partition 3 ended. The parse keeps the surviving split positions
// level by level, as far back as any of them gets. Past the damage a wrong split can outlive
// the right one, so a macroblock counts as found only where every parse that gets as far as
// the stream's own surely does agrees on its boundaries.

namespace {

enum class Item { NONE, DC, EVENTS };

struct ItemShape {
  Item kind = Item::NONE;
  bool intra = false;
};

struct Node {
  std::size_t position = 0;  // where the item above begins
  int parent = -1;           // node in the level above
};

// Split candidates kept per level: intra pictures of the kit's encoder need up to about 40;
// the bound keeps a hostile packet's cost linear in its length.
constexpr std::size_t MAX_CANDIDATES = 64;
constexpr int DC_BITS = 8;
constexpr int MAX_ALIGNMENT = 7;

void Add(std::vector<Node>& level, std::size_t position, int parent) { level.push_back({position, parent}); }

// One node per position (the first parent that reached it), at most MAX_CANDIDATES.
void Settle(std::vector<Node>& level) {
  std::stable_sort(level.begin(), level.end(), [](const Node& a, const Node& b) { return a.position > b.position; });
  level.erase(std::unique(level.begin(), level.end(),
                          [](const Node& a, const Node& b) { return a.position == b.position; }),
              level.end());
  if (level.size() > MAX_CANDIDATES) level.resize(MAX_CANDIDATES);
}

// Starts of the item `shape` that ends at `end`, given the kind of the item before it.
void ItemStarts(const BitReader& reader, const CodeTables& tables, const ItemShape& shape, Item before,
                std::size_t begin, std::size_t end, int parent, std::vector<Node>& level) {
  if (shape.kind == Item::DC) {
    if (end < begin + DC_BITS) return;
    BitReader bits = reader;
    bits.Seek(end - DC_BITS);
    const std::uint32_t dc = bits.Read(DC_BITS);
    if (dc == 0 || dc == 128) return;
    if (before != Item::NONE || end - DC_BITS == begin) Add(level, end - DC_BITS, parent);
    return;
  }
  const int limit = shape.intra ? 63 : 64;  // coefficient positions the events may cover
  std::size_t at = end;
  int span = 0;
  for (int count = 0; count < 64; ++count) {
    BlockEvent event;
    std::size_t start = 0;
    if (!ReadReversibleEventBefore(reader, tables, at, begin, &event, &start)) return;
    if ((event.last == 1) != (count == 0)) {
      // A second LAST = 1 ends the coded block before this one.
      if (count > 0 && before == Item::EVENTS) Add(level, at, parent);
      return;
    }
    span += event.run + 1;
    if (span > limit) return;
    at = start;
    if (before == Item::DC && at >= begin + DC_BITS) Add(level, at, parent);
    if (before == Item::NONE && at == begin) Add(level, at, parent);
  }
}

// The items of the block data in order; first_item[k] is macroblock k's first item, and
// first_item[count] the number of items.
std::vector<ItemShape> LayOutItems(const std::vector<BlockLayout>& layout, std::vector<int>& first_item) {
  const int count = static_cast<int>(layout.size());
  std::vector<ItemShape> items;
  first_item.assign(layout.size() + 1, 0);
  for (int k = 0; k < count; ++k) {
    first_item[k] = static_cast<int>(items.size());
    for (int b = 0; b < 6; ++b) {
      if (layout[k].intra) items.push_back({Item::DC, true});
      if ((layout[k].cbp >> (5 - b)) & 1) items.push_back({Item::EVENTS, layout[k].intra});
    }
  }
  first_item[count] = static_cast<int>(items.size());
  return items;
}

// The split candidates level by level, levels[i] holding where item i may begin (levels[n]:
// where the data may end). Returns the deepest level reached, or -1 when the data cannot end.
int ParseBackwards(const BitReader& reader, const CodeTables& tables, const std::vector<ItemShape>& items,
                   std::size_t begin, std::size_t end, std::vector<std::vector<Node>>& levels) {
  const int n = static_cast<int>(items.size());
  levels.assign(static_cast<std::size_t>(n) + 1, {});
  // The data ends at `end` or, at a picture's end, before up to 7 alignment zeros.
  for (int k = 0; k <= MAX_ALIGNMENT && end >= begin + k; ++k) {
    if (k > 0 && reader.BitAt(end - k) != 0) break;
    if (n > 0 || end - k == begin) Add(levels[n], end - k, -1);
  }
  Settle(levels[n]);
  if (levels[n].empty()) return -1;
  int deepest = n;
  for (int i = n; i > 0; --i) {
    const Item before = i >= 2 ? items[i - 2].kind : Item::NONE;
    for (int j = 0; j < static_cast<int>(levels[i].size()); ++j)
      ItemStarts(reader, tables, items[i - 1], before, begin, levels[i][j].position, j, levels[i - 1]);
    Settle(levels[i - 1]);
    if (levels[i - 1].empty()) break;
    deepest = i - 1;
  }
  return deepest;
}

// Per level from `sure` on, the nodes the stream's own parse may pass through: those with a
// descendant at level `sure`, as deep as it surely reaches.
std::vector<int> AliveCounts(const std::vector<std::vector<Node>>& levels, int sure) {
  const std::size_t n = levels.size() - 1;
  std::vector<std::vector<char>> alive(n + 1);
  std::vector<int> alive_count(n + 1, 0);
  alive[sure].assign(levels[sure].size(), 1);
  alive_count[sure] = static_cast<int>(levels[sure].size());
  for (std::size_t i = static_cast<std::size_t>(sure) + 1; i <= n; ++i) {
    alive[i].assign(levels[i].size(), 0);
    for (std::size_t j = 0; j < levels[i - 1].size(); ++j)
      if (alive[i - 1][j]) alive[i][levels[i - 1][j].parent] = 1;
    for (const char a : alive[i]) alive_count[i] += a;
  }
  return alive_count;
}

}  // namespace

BackwardBlocks FindBlocksBackwards(const BitReader& reader, const CodeTables& tables,
                                   const std::vector<BlockLayout>& layout, std::size_t begin, std::size_t end,
                                   int clean_from) {
  const int count = static_cast<int>(layout.size());
  std::vector<int> first_item;
  const std::vector<ItemShape> items = LayOutItems(layout, first_item);
  const int n = static_cast<int>(items.size());

  BackwardBlocks result;
  result.first = count;
  result.reached = end;
  if (end < begin || end > reader.size()) return result;
  std::vector<std::vector<Node>> levels;
  const int deepest = ParseBackwards(reader, tables, items, begin, end, levels);
  if (deepest < 0) return result;

  // A boundary is certain where only one node the stream's parse may pass through is left.
  const int sure = std::max(deepest, first_item[std::clamp(clean_from, 0, count)]);
  const std::vector<int> alive_count = AliveCounts(levels, sure);

  // Item boundaries along the first path of the deepest level.
  std::vector<std::size_t> boundary(static_cast<std::size_t>(n) + 1, 0);
  int node = 0;
  for (int i = deepest; i <= n; ++i) {
    boundary[i] = levels[i][node].position;
    node = levels[i][node].parent;
  }
  result.reached = end;
  for (const Node& candidate : levels[deepest]) result.reached = std::min(result.reached, candidate.position);
  int first = count;
  while (first > 0 && first_item[first - 1] >= deepest) --first;
  result.first = first;
  for (int k = first; k <= count; ++k) result.starts.push_back(boundary[first_item[k]]);
  for (int k = first; k < count; ++k)
    result.certain.push_back(first_item[k] >= sure &&
                             alive_count[first_item[k]] == 1 && alive_count[first_item[k + 1]] == 1);
  return result;
}

}  // namespace qorv::decoder
