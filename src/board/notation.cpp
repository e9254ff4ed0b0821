/*
 * Turns moves and squares into text and engine-protocol text back into a listed move. Both
 * directions share the same square numbering, with x counting from the a-file and y from rank 8
 * down, and the same promotion letters. Input text is matched against a supplied list, so the
 * result is a copy of an existing record, never a move built from the text.
 */
#include "board/notation.h"

namespace qv {
namespace {

std::string_view fileOf(int x) {
  return x >= 0 && x <= 8 ? fileLetter[x] : "";
}
std::string_view rankOf(int y) {
  return y >= 0 && y <= 8 ? rankDigit[y] : "";
}

// The 0 for other codes means no letter: uciMoveText appends nothing, and findUciMove matches it
// with four-character text.
char promotionLetter(int code) {
  switch (code) {
    case kPromoteQueen:
      return 'q';
    case kPromoteRook:
      return 'r';
    case kPromoteBishop:
      return 'b';
    case kPromoteKnight:
      return 'n';
    default:
      return 0;
  }
}

}  // namespace

std::string moveText(const Move& move) {
  std::string text;
  text += fileOf(move.fromX);
  text += rankOf(move.fromY);
  text += fileOf(move.toX);
  text += rankOf(move.toY);
  return text;
}

std::string squareName(int x, int y) {
  if (x < 1 || x > 8 || y < 1 || y > 8) return {};
  // For (5, 7), 'a' + 4 is 'e' and '0' + 2 is '2', giving "e2".
  return {static_cast<char>('a' + x - 1), static_cast<char>('0' + 9 - y)};
}

std::string uciMoveText(const Move& move) {
  const std::string from = squareName(move.fromX, move.fromY);
  const std::string to = squareName(move.toX, move.toY);
  if (from.empty() || to.empty()) return "0000";
  std::string text = from + to;
  if (const char p = promotionLetter(move.specialCode)) text += p;
  return text;
}

bool parseSquare(std::string_view text, int& x, int& y) {
  if (text.size() != 2) return false;
  const char f = text[0];
  const char r = text[1];
  if (f < 'a' || f > 'h' || r < '1' || r > '8') return false;
  x = f - 'a' + 1;
  y = 9 - (r - '0');
  return true;
}

std::optional<MoveRecord> findUciMove(const MoveList& moves, std::string_view text) {
  if (text.size() != 4 && text.size() != 5) return std::nullopt;
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  if (!parseSquare(text.substr(0, 2), fromX, fromY) || !parseSquare(text.substr(2, 2), toX, toY)) {
    return std::nullopt;
  }
  const char promotion = text.size() == 5 ? text[4] : 0;
  // Records are numbered from 1, so count itself is a valid index.
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    if (r.fromX == fromX && r.fromY == fromY && r.toX == toX && r.toY == toY &&
        promotionLetter(r.specialCode) == promotion) {
      return r;
    }
  }
  return std::nullopt;
}

}  // namespace qv
