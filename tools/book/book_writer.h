// Making the three book files from book entries, in memory.
#pragma once

#include <cstdint>
#include <string>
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

// Makes the files. Equal entries (same key, same move) are stored once; each
// key keeps its moves in the order they first appear, at most kMaxBookMoves
// of them, on the equalLink chain of its first record. The keys form a
// balanced search tree: the median key is the root (record 1), the medians of
// the smaller and the greater halves its two subtrees, and so on, which is
// what inserting the keys median-first one by one gives. Data record n holds
// the move of index record n. BOOK.REC's one line is `description`.
BookFiles makeBookFiles(const std::vector<BookEntry>& entries, const std::string& description,
                        BookShape* shape = nullptr);

// The index record and the data record of one entry, with the given links.
std::vector<std::uint8_t> indexRecord(const std::string& key, long greaterLink, long lessLink,
                                      long dataLink, long equalLink);
std::vector<std::uint8_t> dataRecord(const std::string& key, const Move& move);

}  // namespace qv
