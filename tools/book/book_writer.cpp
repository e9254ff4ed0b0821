/*
 * Turns a list of book entries into index and data bytes held in memory. makeBookFiles groups the
 * moves by padded key in a sorted map, TreeLayout::place appends and links the records in
 * preorder, and indexRecord and dataRecord then give each one its bytes. A record's 1-based
 * position in the layout is both the target of links to it and its data record number, so the
 * records must be written in exactly the order they were laid out.
 */
#include "tools/book/book_writer.h"

#include <algorithm>
#include <map>

#include "book/book_layout.h"
#include "book/book_numbers.h"

namespace qv {
namespace {

void appendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Pads a short key with spaces and cuts a longer one, so entries whose keys agree after this share
// one move list.
std::string fixedKey(const std::string& key) {
  std::string fixed = key;
  fixed.resize(static_cast<std::size_t>(kBookKeyWidth), ' ');
  return fixed;
}

// There is no data link here: makeBookFiles passes the record's own number for it.
struct IndexRecord {
  std::string key;
  long greaterLink = 0;
  long lessLink = 0;
  long equalLink = 0;
  Move move;
};

class TreeLayout {
 public:
  TreeLayout(const std::vector<std::string>& keys,
             const std::map<std::string, std::vector<Move>>& moves)
      : keys_(keys), moves_(moves) {}

  // Lays out keys [low, high) as a subtree in preorder; returns its root
  // record (0 for none) and tracks the depth.
  long place(std::size_t low, std::size_t high, int depth) {
    if (low >= high) return 0;
    depth_ = std::max(depth_, depth);
    // For three keys the middle is 1, with one key on either side. For two it is also 1, so an
    // even range puts its extra key on the smaller side.
    const std::size_t middle = low + (high - low) / 2;
    const std::string& key = keys_[middle];
    // Counting starts at 1 because link 0 means none. The moves of a key take consecutive records,
    // so with head 5 and three moves the equal links are 6, 7 and 0.
    const long head = static_cast<long>(records_.size()) + 1;
    const std::vector<Move>& moves = moves_.at(key);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      IndexRecord record;
      record.key = key;
      record.move = moves[i];
      record.equalLink = i + 1 < moves.size() ? head + static_cast<long>(i) + 1 : 0;
      records_.push_back(record);
    }
    const long less = place(low, middle, depth + 1);
    const long greater = place(middle + 1, high, depth + 1);
    // The record is looked up again by number because the recursive calls grow records_, which can
    // move its elements. Only the first record of a chain gets these two links; the others keep 0.
    records_[static_cast<std::size_t>(head - 1)].lessLink = less;
    records_[static_cast<std::size_t>(head - 1)].greaterLink = greater;
    return head;
  }

  const std::vector<IndexRecord>& records() const { return records_; }
  int depth() const { return depth_; }

 private:
  // Both references point at the caller's containers, which must outlive the layout.
  const std::vector<std::string>& keys_;
  const std::map<std::string, std::vector<Move>>& moves_;
  std::vector<IndexRecord> records_;
  int depth_ = 0;
};

}  // namespace

std::vector<std::uint8_t> indexRecord(const std::string& key, long greaterLink, long lessLink,
                                      long dataLink, long equalLink) {
  std::vector<std::uint8_t> bytes;
  appendText(bytes, fixedKey(key));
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

BookFiles makeBookFiles(const std::vector<BookEntry>& entries, const std::string& description,
                        BookShape* shape) {
  // std::string orders its characters as unsigned values, as the book does.
  std::map<std::string, std::vector<Move>> moves;
  std::vector<std::string> overfull;
  for (const BookEntry& entry : entries) {
    std::vector<Move>& list = moves[fixedKey(entry.key)];
    // Tested before the limit, so repeating a stored move does not mark a full key as overfull.
    if (std::find(list.begin(), list.end(), entry.move) != list.end()) continue;
    if (static_cast<int>(list.size()) == kMaxBookMoves) {
      if (std::find(overfull.begin(), overfull.end(), fixedKey(entry.key)) == overfull.end())
        overfull.push_back(fixedKey(entry.key));
      continue;
    }
    list.push_back(entry.move);
  }
  std::vector<std::string> keys;
  for (const auto& [key, list] : moves) keys.push_back(key);

  TreeLayout layout(keys, moves);
  layout.place(0, keys.size(), 1);

  BookFiles files;
  files.descriptionLines.push_back(description);
  long number = 0;
  for (const IndexRecord& record : layout.records()) {
    ++number;
    const auto index =
        indexRecord(record.key, record.greaterLink, record.lessLink, number, record.equalLink);
    files.index.insert(files.index.end(), index.begin(), index.end());
    const auto data = dataRecord(record.key, record.move);
    files.data.insert(files.data.end(), data.begin(), data.end());
  }
  if (shape) {
    shape->keys = static_cast<int>(keys.size());
    shape->moves = static_cast<int>(number);
    shape->treeDepth = layout.depth();
    shape->longestChain = 0;
    for (const auto& [key, list] : moves)
      shape->longestChain = std::max(shape->longestChain, static_cast<int>(list.size()));
    shape->overfullKeys = overfull;
  }
  return files;
}

}  // namespace qv
