// The three book files: their names, record layouts and the key the book is
// searched by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/board.h"

namespace qv {

// BOOK.REC: a text file whose first line describes the book.
inline constexpr std::string_view kBookDescriptionFile = "BOOK.REC";
// Only its first line is read, and a larger BOOK.REC is refused unread.
inline constexpr std::size_t kBookDescriptionLimit = 65536;
// BOOK.IDX: the tree index, records of kIndexRecordLength bytes.
inline constexpr std::string_view kBookIndexFile = "BOOK.IDX";
// BOOK.DBA: the data records, one move each.
inline constexpr std::string_view kBookDataFile = "BOOK.DBA";

// A key is the side letter ("W" white to move, "B" black to move) and the 64
// squares of the position key.
inline constexpr int kBookKeyWidth = 65;
inline constexpr int kBookLinkWidth = 10;
inline constexpr int kBookMoveFieldWidth = 2;
// The largest record number a ten-digit link field holds.
inline constexpr std::int64_t kMaxBookRecordNumber = 9'999'999'999;

// Index record: key, then greaterLink, lessLink, dataLink, equalLink.
namespace index_field {
inline constexpr int key = 0;
inline constexpr int greaterLink = 65;
inline constexpr int lessLink = 75;
inline constexpr int dataLink = 85;
inline constexpr int equalLink = 95;
}  // namespace index_field
inline constexpr int kIndexRecordLength = kBookKeyWidth + 4 * kBookLinkWidth;  // 105

// Data record: the marker byte, then the body of the key and five move
// fields (fromX, fromY, toX, toY, specialCode).
inline constexpr char kLiveRecordMarker = '+';
namespace data_field {
inline constexpr int marker = 0;
inline constexpr int key = 1;
inline constexpr int fromX = 66;
inline constexpr int fromY = 68;
inline constexpr int toX = 70;
inline constexpr int toY = 72;
inline constexpr int specialCode = 74;
}  // namespace data_field
inline constexpr int kDataBodyLength = kBookKeyWidth + 5 * kBookMoveFieldWidth;  // 75
inline constexpr int kDataRecordLength = 1 + kDataBodyLength;                    // 76

// The panel lists one book move per row from row 7 to row 23 at the latest,
// so no more moves of one key are listed or picked.
inline constexpr int kMaxBookMoves = 17;

// The side letter of a key.
inline constexpr char bookSideLetter(int sideToMove) {
  return sideToMove == kWhite ? 'W' : 'B';
}

// The key of a position with `sideToMove` to move.
std::string bookKeyOf(const Board& board, int sideToMove);

}  // namespace qv
