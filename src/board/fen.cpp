/*
 * Turns FEN text into a position and a position back into FEN text. Reading places the pieces
 * first, because the castling and en passant fields are checked against the pieces on the board
 * before they change any state cell. The counts of kings, pawns and material and the check test
 * follow once the board is complete. The first failure ends the reading, leaves its reason in the
 * caller's string and yields no position. Writing rebuilds the en passant field from the last-move
 * cells.
 */
#include "board/fen.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>
#include <vector>

#include "board/attacks.h"
#include "board/notation.h"
#include "board/piece_letters.h"

namespace qv {
namespace {

// Returns false in every case, so a reader can report and leave in one statement; a null `error`
// just drops the reason.
bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// x is the next file to fill and reaches 9 when a rank is full: in "4P3" it goes from 1 to 5, the
// pawn makes it 6, and the 3 makes it 9. Digits write nothing to the board, so it must come in
// empty.
bool readPlacement(std::string_view field, Board& b, std::string* error) {
  int x = 1;
  int y = 1;
  for (char c : field) {
    if (c == '/') {
      if (x != 9) return fail(error, "a rank of the placement does not have eight squares");
      if (++y > 8) return fail(error, "the placement has more than eight ranks");
      x = 1;
    } else if (c >= '1' && c <= '8') {
      x += c - '0';
      if (x > 9) return fail(error, "a rank of the placement has more than eight squares");
    } else if (const int code = pieceCodeOfLetter(c)) {
      // Tested before the write, since x = 9 is already past the h-file.
      if (x > 8) return fail(error, "a rank of the placement has more than eight squares");
      b(x, y) = static_cast<std::int16_t>(code);
      ++x;
    } else {
      return fail(error, std::string("unexpected character '") + c + "' in the placement");
    }
  }
  // No slash follows the last rank, so its width is checked here, together with the number of
  // ranks.
  if (y != 8 || x != 9)
    return fail(error, "the placement does not have eight ranks of eight squares");
  return true;
}

// A known letter whose king or rook is not at home is accepted without granting the right. Order
// and repeats do not matter, as a repeat sets the same cell to 1 again.
bool readCastling(std::string_view field, Board& b, std::string* error) {
  if (field == "-") return true;
  for (char c : field) {
    if (!grantCastlingRight(c, b)) {
      return fail(error, std::string("unexpected character '") + c + "' in the castling field");
    }
  }
  return true;
}

bool readEnPassant(std::string_view field, int side, Board& b, std::string* error) {
  if (field == "-" || setLastMoveFromEnPassantSquare(field, side, b)) return true;
  return fail(error, "the en passant field is not a square on the third or sixth rank");
}

// Why the pieces of one colour (sign 1 white, -1 black) are more than a game
// can give it, or nothing: at most eight pawns, and no more queens, rooks,
// bishops and knights beyond the first one, two, two and two than there are
// pawns missing (each promoted from one). So no side has more moves than a
// move list holds.
std::optional<std::string> materialProblem(const Board& b, int sign) {
  std::array<int, 7> count{};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      // The sign makes this colour's codes positive and the enemy's negative, so one test skips
      // both enemies and empty squares.
      const int p = b(x, y) * sign;
      if (p > 0 && p <= kKing) ++count[static_cast<std::size_t>(p)];
    }
  }
  const char* colour = sign > 0 ? "white" : "black";
  if (count[kPawn] > 8) return std::string(colour) + " has more than eight pawns";
  int promoted = 0;
  for (const auto& [type, original] :
       {std::pair{kKnight, 2}, std::pair{kBishop, 2}, std::pair{kRook, 2}, std::pair{kQueen, 1}}) {
    // Clamped at zero so that a missing piece of one type does not pay for an extra one of
    // another: three queens and no knights still count as two promotions.
    promoted += std::max(0, count[static_cast<std::size_t>(type)] - original);
  }
  // With six pawns, two queens and three knights, promoted is 1 + 1 = 2 and 8 - 6 = 2 allows it; a
  // third rook would make it 3 and be refused.
  if (promoted > 8 - count[kPawn]) {
    return std::string(colour) + " has more pieces than promotions of its missing pawns can give";
  }
  return std::nullopt;
}

// Looks at the characters only and converts nothing, so a long run of digits cannot overflow; a
// sign is refused.
bool isNumber(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// The result says whether the letter is known, not whether the right was granted.
bool grantCastlingRight(char letter, Board& b) {
  int cell = 0, kingY = 0, rookX = 0, sign = 0;
  switch (letter) {
    case 'K':
      cell = state::whiteKingSideCastle, kingY = 8, rookX = 8, sign = 1;
      break;
    case 'Q':
      cell = state::whiteQueenSideCastle, kingY = 8, rookX = 1, sign = 1;
      break;
    case 'k':
      cell = state::blackKingSideCastle, kingY = 1, rookX = 8, sign = -1;
      break;
    case 'q':
      cell = state::blackQueenSideCastle, kingY = 1, rookX = 1, sign = -1;
      break;
    default:
      return false;
  }
  if (b(5, kingY) == sign * kKing && b(rookX, kingY) == sign * kRook) b.stateCell(cell) = 1;
  return true;
}

bool setLastMoveFromEnPassantSquare(std::string_view square, int sideToMove, Board& b) {
  int x = 0, y = 0;
  if (!parseSquare(square, x, y) || (y != 3 && y != 6)) return false;
  // y = 6 (rank 3): white has just moved a pawn from x,7 to x,5; y = 3: black from x,2 to x,4.
  const bool whiteJustMoved = y == 6;
  // A square on the wrong rank for the side to move is well formed but implies no double step, so
  // it counts as read and the last-move cells stay as they were.
  if (whiteJustMoved != (sideToMove == kBlack)) return true;
  const int pawnY = whiteJustMoved ? 5 : 4;
  const int fromY = whiteJustMoved ? 7 : 2;
  const int pawn = whiteJustMoved ? kPawn : -kPawn;
  // For e3 with black to move, x = 5 and y = 6: a white pawn must stand on (5, 5), with (5, 6) and
  // (5, 7) empty. The cells then record 5,7 to 5,5.
  if (b(x, pawnY) != pawn || b(x, y) != 0 || b(x, fromY) != 0) return true;
  b.stateCell(state::lastFromX) = static_cast<std::int16_t>(x);
  b.stateCell(state::lastFromY) = static_cast<std::int16_t>(fromY);
  b.stateCell(state::lastToX) = static_cast<std::int16_t>(x);
  b.stateCell(state::lastToY) = static_cast<std::int16_t>(pawnY);
  return true;
}

std::optional<FenPosition> positionFromFen(std::string_view fen, std::string* error) {
  std::vector<std::string> fields;
  std::istringstream in{std::string(fen)};
  for (std::string f; in >> f;) fields.push_back(f);
  if (fields.empty()) {
    fail(error, "empty FEN");
    return std::nullopt;
  }
  if (fields.size() > 6) {
    fail(error, "a FEN has at most six fields");
    return std::nullopt;
  }
  FenPosition result;
  Board& b = result.position.board;
  if (!readPlacement(fields[0], b, error)) return std::nullopt;
  if (fields.size() > 1) {
    if (fields[1] == "w") {
      result.sideToMove = kWhite;
    } else if (fields[1] == "b") {
      result.sideToMove = kBlack;
    } else {
      fail(error, "the side to move must be w or b");
      return std::nullopt;
    }
  }
  if (fields.size() > 2 && !readCastling(fields[2], b, error)) return std::nullopt;
  if (fields.size() > 3 && !readEnPassant(fields[3], result.sideToMove, b, error)) {
    return std::nullopt;
  }
  for (std::size_t i = 4; i < fields.size(); ++i) {
    if (!isNumber(fields[i])) {
      fail(error, "the move counters must be numbers");
      return std::nullopt;
    }
  }
  int whiteKings = 0, blackKings = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == kKing) ++whiteKings;
      if (p == -kKing) ++blackKings;
      if ((p == kPawn || p == -kPawn) && (y == 1 || y == 8)) {
        fail(error, "a pawn stands on the first or last rank");
        return std::nullopt;
      }
    }
  }
  // Must pass before the kings are located and tested for attack below, which presume one of each.
  if (whiteKings != 1 || blackKings != 1) {
    fail(error, "the position must have exactly one king of each colour");
    return std::nullopt;
  }
  for (const int sign : {1, -1}) {
    if (const auto problem = materialProblem(b, sign)) {
      fail(error, *problem);
      return std::nullopt;
    }
  }
  Position& pos = result.position;
  findKings(pos);
  // Such a position would let the side to move take the king.
  if (isKingAttacked(pos, otherSide(result.sideToMove))) {
    fail(error, "the side not to move is in check");
    return std::nullopt;
  }
  // Both flags leave here cleared even when the side to move is in check, so a caller cannot read
  // them as the answer to that.
  pos.whiteKingAttacked = false;
  pos.blackKingAttacked = false;
  return result;
}

std::string positionToFen(const Position& pos, int sideToMove) {
  const Board& b = pos.board;
  std::string fen;
  for (int y = 1; y <= 8; ++y) {
    int empty = 0;
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == 0) {
        ++empty;
        continue;
      }
      // A run of empty squares is written only when a piece or the end of the rank closes it; at
      // most 8, it always fits one digit.
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += pieceLetterOfCode(p);
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (y < 8) fen += '/';
  }
  fen += sideToMove == kWhite ? " w " : " b ";
  std::string castling;
  if (b.stateCell(state::whiteKingSideCastle) == 1) castling += 'K';
  if (b.stateCell(state::whiteQueenSideCastle) == 1) castling += 'Q';
  if (b.stateCell(state::blackKingSideCastle) == 1) castling += 'k';
  if (b.stateCell(state::blackQueenSideCastle) == 1) castling += 'q';
  fen += castling.empty() ? "-" : castling;
  fen += ' ';
  const int lastFromY = b.stateCell(state::lastFromY);
  const int lastToX = b.stateCell(state::lastToX);
  const int lastToY = b.stateCell(state::lastToY);
  // The range test keeps the board from being read at a square that does not exist, as when the
  // last-move cells are 0.
  const int moved =
      lastToX >= 1 && lastToX <= 8 && lastToY >= 1 && lastToY <= 8 ? b(lastToX, lastToY) : 0;
  // The source row tells a double step from a single one. The square is written whether or not an
  // enemy pawn could take there.
  if (moved == kPawn && lastFromY == 7 && lastToY == 5 && sideToMove == kBlack) {
    fen += squareName(lastToX, 6);
  } else if (moved == -kPawn && lastFromY == 2 && lastToY == 4 && sideToMove == kWhite) {
    fen += squareName(lastToX, 3);
  } else {
    fen += '-';
  }
  fen += " 0 1";
  return fen;
}

}  // namespace qv
