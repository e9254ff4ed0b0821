// Making the three book files from book entries, in memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace qv {

// One book move: the key of the position (side letter and position key, 65
// characters) and the move played there.
struct BookEntry {
  std::string key;
  Move move;

  bool operator==(const BookEntry&) const = default;
};

// The distinct book moves of many entries: each (key, move) pair once, with
// the order in which it first came. Memory follows the distinct pairs, not
// the entries added: the entries are kept as they come and folded (sorted,
// repeats dropped) whenever they have doubled since the last fold.
class BookMoves {
 public:
  // `key`: the side letter and position key; cut or padded to 65 characters.
  void add(std::string_view key, const Move& move);
  void add(const BookEntry& entry) { add(entry.key, entry.move); }
  // Every distinct pair of `other`, in its order, after those already here.
  void addAll(const BookMoves& other);
  bool empty() const { return items_.empty(); }
  // The pairs kept (after a fold, the distinct ones): what memory follows.
  std::size_t held() const { return items_.size(); }
  // The distinct pairs, in the order they first came.
  std::vector<BookEntry> entries() const;

 private:
  friend struct BookMovesAccess;
  struct Item {
    std::array<char, 65> key;
    Move move;
    std::uint64_t order;
  };
  // Sorts by key and move and keeps the first of equal pairs.
  void fold() const;

  mutable std::vector<Item> items_;
  mutable std::size_t folded_ = 0;  // size after the last fold
  std::uint64_t next_ = 0;
};

// The contents of BOOK.REC (its lines), BOOK.IDX and BOOK.DBA.
struct BookFiles {
  std::vector<std::string> descriptionLines;
  std::vector<std::uint8_t> index;
  std::vector<std::uint8_t> data;
};

// What the made book looks like.
struct BookShape {
  int keys = 0;                           // distinct positions
  int moves = 0;                          // stored moves (index and data records)
  int treeDepth = 0;                      // most index records read to reach a key's first record
  int longestChain = 0;                   // most moves under one key
  std::vector<std::string> overfullKeys;  // keys whose moves beyond the first 17 were dropped
};

// The book of the distinct moves laid out as files (see makeBookFiles),
// written record by record, so that its files need not be held whole.
class BookLayout {
 public:
  explicit BookLayout(const BookMoves& moves);
  ~BookLayout();
  BookLayout(const BookLayout&) = delete;
  BookLayout& operator=(const BookLayout&) = delete;

  const BookShape& shape() const { return shape_; }
  // BOOK.IDX's and BOOK.DBA's records in their order, each handed to
  // `record` with its file: 0 for BOOK.IDX, 1 for BOOK.DBA.
  void writeRecords(
      const std::function<void(int file, const std::vector<std::uint8_t>& bytes)>& record) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
  BookShape shape_;
};

// Makes the files. Equal entries (same key, same move) are stored once; each
// key keeps its moves in the order they first appear, at most kMaxBookMoves
// of them, on the equalLink chain of its first record. The keys form a
// balanced search tree: the median key is the root (record 1), the medians of
// the smaller and the greater halves its two subtrees, and so on, which is
// what inserting the keys median-first one by one gives. Data record n holds
// the move of index record n. BOOK.REC's one line is `description`.
BookFiles makeBookFiles(const BookMoves& moves, const std::string& description,
                        BookShape* shape = nullptr);
BookFiles makeBookFiles(const std::vector<BookEntry>& entries, const std::string& description,
                        BookShape* shape = nullptr);

// The index record and the data record of one entry, with the given links.
std::vector<std::uint8_t> indexRecord(const std::string& key, long greaterLink, long lessLink,
                                      long dataLink, long equalLink);
std::vector<std::uint8_t> dataRecord(const std::string& key, const Move& move);

}  // namespace qv
