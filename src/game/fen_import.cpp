#include "game/fen_import.h"

#include <sstream>

#include "board/fen.h"
#include "board/piece_letters.h"

namespace qv {
namespace {

// Reads the placement; returns the index of the character at which it ended
// (the line's length when the line ended first).
// Kept on purpose: read leniently, unchecked; squares the line does not reach keep their pieces.
std::size_t readPlacement(const std::string& line, Board& board) {
  int x = 0;
  int y = 1;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '/') {
      x = 0;
      ++y;
    }
    // The wrap waits for the character after the eighth square. A "/" there has already reset x,
    // so the row advances once; after the eighth row a blank makes y 9 and ends the placement.
    if (x > 7) {
      x = 0;
      ++y;
    }
    if (y > 8) return i;
    if (c >= '1' && c <= '8') {
      for (int n = 0; n < c - '0'; ++n) {
        ++x;
        // A digit can run past the row's end: 8 after five squares takes x to 13, and just squares
        // 6 to 8 are emptied.
        if (x <= 8) board(x, y) = 0;
      }
    } else if (const int code = pieceCodeOfLetter(c)) {
      ++x;
      board(x, y) = static_cast<std::int16_t>(code);
    }
  }
  return line.size();
}

}  // namespace

std::string longestLine(const std::vector<std::string>& lines) {
  std::string kept;
  for (const std::string& line : lines) {
    if (line.size() > kept.size()) kept = line;
  }
  return kept;
}

int importFenLine(const std::string& line, Board& board) {
  const std::size_t end = readPlacement(line, board);
  const std::string rest = end < line.size() ? line.substr(end + 1) : std::string();
  const int side = !rest.empty() && (rest[0] == 'b' || rest[0] == 'B') ? kBlack : kWhite;

  std::istringstream in(rest);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);

  for (int cell = 1; cell <= 8; ++cell) board.stateCell(cell) = 0;
  const std::string castling = fields.size() > 1 ? fields[1] : "KQkq";
  for (char c : castling) grantCastlingRight(c, board);
  if (fields.size() > 2) setLastMoveFromEnPassantSquare(fields[2], side, board);
  return side;
}

}  // namespace qv
