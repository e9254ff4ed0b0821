/*
 * Reduces added book moves to distinct pairs of key and move, arranges the keys as a balanced
 * search tree and turns the result into index and data records. Pairs collect in a BookMoves; the
 * BookLayout constructor sorts them by key, groups them and assigns record numbers, and
 * writeRecords walks the same groups again to emit the bytes. Both passes count records from 1 in
 * preorder, so the links worked out first match the records written later. The layout refers to
 * the pairs inside the BookMoves, which must stay alive and unchanged until the records are
 * written.
 */
#include "tools/book/book_writer.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "book/book_layout.h"
#include "book/book_numbers.h"

namespace qv {
namespace {

void appendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Cuts a longer key and pads a shorter one with spaces, so that the fields after it start at a
// fixed offset.
std::string fixedKey(const std::string& key) {
  std::string fixed = key;
  fixed.resize(static_cast<std::size_t>(kBookKeyWidth), ' ');
  return fixed;
}

// Keys in the book's order: their characters as unsigned values.
bool keyBefore(const std::array<char, 65>& a, const std::array<char, 65>& b) {
  // Plain char may be signed, and comparing the arrays with < could then put a byte such as 0x80
  // before 'A'.
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// Moves ordered field by field, for folding equal pairs together.
bool moveBefore(const Move& a, const Move& b) {
  return std::tie(a.fromX, a.fromY, a.toX, a.toY, a.specialCode) <
         std::tie(b.fromX, b.fromY, b.toX, b.toY, b.specialCode);
}

// The smallest list that add folds. After a fold that leaves 3000 pairs the next comes at 6000;
// after one that leaves 1000 it comes at 4096, so short lists are not sorted again and again.
constexpr std::size_t kFirstFold = 4096;

}  // namespace

std::vector<std::uint8_t> indexRecord(const std::string& key, long greaterLink, long lessLink,
                                      long dataLink, long equalLink) {
  std::vector<std::uint8_t> bytes;
  appendText(bytes, fixedKey(key));
  // The greater link comes before the less link in the record; a link of 0 means there is no such
  // record.
  for (const long link : {greaterLink, lessLink, dataLink, equalLink}) {
    appendText(bytes, bookNumberField(link, kBookLinkWidth));
  }
  return bytes;
}

std::vector<std::uint8_t> dataRecord(const std::string& key, const Move& move) {
  std::vector<std::uint8_t> bytes;
  bytes.push_back(static_cast<std::uint8_t>(kLiveRecordMarker));
  appendText(bytes, fixedKey(key));
  for (const int value : {move.fromX, move.fromY, move.toX, move.toY, move.specialCode}) {
    appendText(bytes, bookNumberField(value, kBookMoveFieldWidth));
  }
  return bytes;
}

void BookMoves::add(std::string_view key, const Move& move) {
  Item item{};
  // The spaces go in first, so a short key ends up padded and compares equal to the same key given
  // with its trailing spaces.
  item.key.fill(' ');
  key.copy(item.key.data(), std::min(key.size(), item.key.size()));
  item.move = move;
  item.order = next_++;
  items_.push_back(item);
  if (items_.size() >= std::max(kFirstFold, 2 * folded_)) fold();
}

void BookMoves::addAll(const BookMoves& other) {
  // entries() returns a copy, so adding while looping is sound even when `other` is this object. A
  // pair already here gets a later order number and drops out at the next fold.
  for (const BookEntry& entry : other.entries()) add(entry);
}

void BookMoves::fold() const {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.key != b.key) return keyBefore(a.key, b.key);
    // Equal pairs must end up side by side, because std::unique drops only neighbours. The order
    // number decides last, so the earliest of them stands first and is the one kept.
    if (a.move != b.move) return moveBefore(a.move, b.move);
    return a.order < b.order;
  });
  items_.erase(
      std::unique(items_.begin(), items_.end(),
                  [](const Item& a, const Item& b) { return a.key == b.key && a.move == b.move; }),
      items_.end());
  folded_ = items_.size();
}

std::vector<BookEntry> BookMoves::entries() const {
  fold();
  // Sorting pointers leaves items_ itself in fold order.
  std::vector<const Item*> inOrder;
  inOrder.reserve(items_.size());
  for (const Item& item : items_) inOrder.push_back(&item);
  std::sort(inOrder.begin(), inOrder.end(),
            [](const Item* a, const Item* b) { return a->order < b->order; });
  std::vector<BookEntry> entries;
  entries.reserve(inOrder.size());
  for (const Item* item : inOrder)
    entries.push_back({std::string(item->key.begin(), item->key.end()), item->move});
  return entries;
}

// The writer's look at the folded pairs.
struct BookMovesAccess {
  using Item = BookMoves::Item;
  // The distinct pairs sorted by key, each key's in the order they came.
  static const std::vector<Item>& byKey(const BookMoves& moves) {
    // Repeats have to go before the grouping, or they would use up places among a key's limited
    // number of moves.
    moves.fold();
    std::sort(moves.items_.begin(), moves.items_.end(), [](const Item& a, const Item& b) {
      if (a.key != b.key) return keyBefore(a.key, b.key);
      return a.order < b.order;
    });
    moves.folded_ = 0;  // no longer in fold order
    return moves.items_;
  }
};

namespace {

// One key's moves: where they start among the sorted pairs and how many are
// kept; the links of its first record.
struct KeyGroup {
  std::size_t first = 0;
  int count = 0;
  long head = 0;
  long lessLink = 0;
  long greaterLink = 0;
};

// Lays out the key groups [low, high) as a subtree in preorder; returns its
// root record (0 for none) and tracks the depth.
class TreeLayout {
 public:
  explicit TreeLayout(std::vector<KeyGroup>& groups) : groups_(groups) {}

  long place(std::size_t low, std::size_t high, int depth) {
    if (low >= high) return 0;
    depth_ = std::max(depth_, depth);
    // With four keys of one move each, the root is key 2 as record 1, then key 1 as record 2, key
    // 0 as record 3 and key 3 as record 4; the depth is 3.
    const std::size_t middle = low + (high - low) / 2;
    KeyGroup& group = groups_[middle];
    // A group takes a run of consecutive numbers: with head 5 and three moves it has records 5 to
    // 7, and the next group placed starts at 8.
    group.head = next_;
    next_ += group.count;
    preorder_.push_back(middle);
    const long less = place(low, middle, depth + 1);
    const long greater = place(middle + 1, high, depth + 1);
    // The links can be set only now, since the heads of both subtrees are known once they have
    // been placed.
    groups_[middle].lessLink = less;
    groups_[middle].greaterLink = greater;
    return groups_[middle].head;
  }

  const std::vector<std::size_t>& preorder() const { return preorder_; }
  int depth() const { return depth_; }

 private:
  std::vector<KeyGroup>& groups_;
  std::vector<std::size_t> preorder_;
  // Record numbers start at 1, which leaves 0 free to mean no link.
  long next_ = 1;
  int depth_ = 0;
};

}  // namespace

struct BookLayout::Tree {
  const std::vector<BookMovesAccess::Item>& items;
  std::vector<KeyGroup> groups;
  // Indexes into groups, in the order their records are written.
  std::vector<std::size_t> preorder;
};

BookLayout::BookLayout(const BookMoves& moves)
    : tree_(new Tree{BookMovesAccess::byKey(moves), {}, {}}) {
  const auto& items = tree_->items;
  std::vector<KeyGroup>& groups = tree_->groups;
  // The keys with a move too many, by when that move came.
  std::vector<std::pair<std::uint64_t, std::size_t>> overfull;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The items are sorted by key, so a change of key is enough to open a new group.
    if (groups.empty() || items[groups.back().first].key != items[i].key) groups.push_back({i, 0});
    KeyGroup& group = groups.back();
    // Moves within a key come in order of arrival, so the ones dropped are the latest. Only the
    // first dropped move notes the key, which lists it once.
    if (group.count == kMaxBookMoves) {
      if (overfull.empty() || overfull.back().second != group.first)
        overfull.emplace_back(items[i].order, group.first);
      continue;
    }
    ++group.count;
    ++shape_.moves;
    shape_.longestChain = std::max(shape_.longestChain, group.count);
  }
  std::sort(overfull.begin(), overfull.end());
  for (const auto& [order, first] : overfull)
    shape_.overfullKeys.emplace_back(items[first].key.begin(), items[first].key.end());
  TreeLayout layout(groups);
  // Without keys this returns at once, leaving the depth at 0 and no records to write.
  layout.place(0, groups.size(), 1);
  tree_->preorder = layout.preorder();
  shape_.keys = static_cast<int>(groups.size());
  shape_.treeDepth = layout.depth();
}

// Defined here because unique_ptr needs the complete Tree to delete it.
BookLayout::~BookLayout() = default;

void BookLayout::writeRecords(
    const std::function<void(int file, const std::vector<std::uint8_t>& bytes)>& record) const {
  long number = 0;
  for (const std::size_t g : tree_->preorder) {
    const KeyGroup& group = tree_->groups[g];
    const auto& first = tree_->items[group.first];
    const std::string key(first.key.begin(), first.key.end());
    for (int i = 0; i < group.count; ++i) {
      ++number;
      const bool head = i == 0;
      // Only the first record of a key carries tree links; the others are reached through the
      // equal link. For records 5 to 7 of one key the equal links are 6, 7 and 0, and each data
      // link is the record's own number.
      record(0, indexRecord(key, head ? group.greaterLink : 0, head ? group.lessLink : 0, number,
                            i + 1 < group.count ? number + 1 : 0));
      record(1, dataRecord(key, tree_->items[group.first + static_cast<std::size_t>(i)].move));
    }
  }
}

BookFiles makeBookFiles(const BookMoves& moves, const std::string& description, BookShape* shape) {
  const BookLayout layout(moves);
  BookFiles files;
  files.descriptionLines.push_back(description);
  const auto records = static_cast<std::size_t>(layout.shape().moves);
  files.index.reserve(records * kIndexRecordLength);
  files.data.reserve(records * kDataRecordLength);
  layout.writeRecords([&](int file, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t>& out = file == 0 ? files.index : files.data;
    out.insert(out.end(), bytes.begin(), bytes.end());
  });
  if (shape) *shape = layout.shape();
  return files;
}

BookFiles makeBookFiles(const std::vector<BookEntry>& entries, const std::string& description,
                        BookShape* shape) {
  BookMoves moves;
  for (const BookEntry& entry : entries) moves.add(entry);
  return makeBookFiles(moves, description, shape);
}

}  // namespace qv
