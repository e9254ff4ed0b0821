// Checking and listing the book files of a folder.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "platform/files.h"
#include "tools/book/book_writer.h"

namespace qv {

struct BookCheck {
  std::vector<std::string> problems;  // what breaks the book's invariants
  std::vector<std::string> warnings;  // what is allowed but probably not meant
  int keys = 0;
  int moves = 0;
  int treeDepth = 0;
  int longestChain = 0;
};

// Walks every record and checks: whole records in both files; links that
// are numbers naming a record of the file (or 0); the search-tree order under
// the key order of the search from record 1 down greaterLink and lessLink; no
// record reached twice (no cycles); every index record reachable; equalLink
// chains that keep the key of their first record and whose records have no
// tree links (those are never followed); dataLinks of 1 or more naming a live
// data record with the same key; keys of a side letter and 64 squares of a
// possible position; legal moves with the right specialCode; at most 17
// moves per key. A move stored twice under one key is a warning.
BookCheck verifyBookFiles(const BookFiles& files);
// The same on record files, read record by record where they stand (a huge
// sparse file costs only the records its tree reaches). A file with more
// records than ten-digit record numbers can name is refused unread.
BookCheck verifyBookFiles(const std::vector<std::string>& descriptionLines, RecordFile& index,
                          RecordFile& data);

// Lists every key in key order, one line each: the side letter, the squares
// as a FEN placement and the moves in chain order (engine-protocol form).
// Moves of records that are not live are shown in parentheses.
void dumpBookFiles(const BookFiles& files, std::ostream& out);
void dumpBookFiles(const std::vector<std::string>& descriptionLines, RecordFile& index,
                   RecordFile& data, std::ostream& out);

// Why `move` is not a legal move with the right specialCode in the position
// of `key`, or the empty text when it is. The key holds no castling rights and
// no last move, so castling counts as allowed when king and rook stand on
// their squares, and en passant when the pawn taken stands beside.
std::string bookMoveProblem(const std::string& key, const Move& move);

// Bytes in memory read as a record file.
std::unique_ptr<RecordFile> memoryRecordFile(std::vector<std::uint8_t> bytes, int recordLength);

// A FEN placement ("rnbqkbnr/pppppppp/8/...") of the 64 squares of a key.
std::string placementOfKey(const std::string& key);

}  // namespace qv
