/*
 * Translates between legal moves and their algebraic text, in both directions. findSanMove strips
 * the text from both ends until only hints about the origin are left, then looks for the single
 * legal move that fits them. sanText goes the other way and adds just enough of the origin to tell
 * the move from its rivals; checkSign plays the move on a copy to find its sign. In each case the
 * move list must have been generated for the very position passed in, before the move is made.
 * sanLine keeps that order while it replays a whole game.
 */
#include "board/san.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/piece_letters.h"

namespace qv {
namespace {

// The type of a piece letter of SAN (upper case; a pawn has none), or 0.
int pieceType(char letter) {
  const int code = pieceCodeOfLetter(letter);
  // Black's lower-case letters give negative codes and so 0 here, which keeps the b of "bxc3" a
  // file and not a bishop.
  return code > kPawn ? code : 0;
}

int promotionCode(char letter) {
  const int type = pieceType(letter);
  // A promotion's special code is one above its piece type: Q is type 5 and gives 6. sanText
  // subtracts the one again.
  return type >= kKnight && type <= kQueen ? type + 1 : 0;
}

std::optional<MoveRecord> fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

std::optional<MoveRecord> findCastling(const MoveList& moves, int code, std::string* error) {
  // Move lists are indexed from 1 to count.
  for (int i = 1; i <= moves.count; ++i) {
    if (moves[i].specialCode == code) return moves[i];
  }
  return fail(error, "illegal move");
}

}  // namespace

std::optional<MoveRecord> findSanMove(const Board& board, const MoveList& moves,
                                      std::string_view san, std::string* error) {
  while (!san.empty() &&
         (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?')) {
    san.remove_suffix(1);
  }
  if (san == "O-O" || san == "0-0") return findCastling(moves, kKingSideCastle, error);
  if (san == "O-O-O" || san == "0-0-0") return findCastling(moves, kQueenSideCastle, error);

  int type = kPawn;
  if (!san.empty() && pieceType(san.front()) != 0) {
    type = pieceType(san.front());
    san.remove_prefix(1);
  }
  int promotion = 0;
  // Cut off before the square is read, as the square must then be the last two characters: "e8=Q"
  // and "e8Q" both become "e8".
  if (type == kPawn && !san.empty() && promotionCode(san.back()) != 0) {
    promotion = promotionCode(san.back());
    san.remove_suffix(1);
    if (!san.empty() && san.back() == '=') san.remove_suffix(1);
  }
  int toX = 0;
  int toY = 0;
  // Reading goes from the end because the origin hints vary in length. "Nbxd7" has lost its N by
  // now: "d7" is the target, "x" is dropped, and "b" is left as file 2.
  if (san.size() < 2 || !parseSquare(san.substr(san.size() - 2), toX, toY)) {
    return fail(error, "unreadable move");
  }
  san.remove_suffix(2);
  if (!san.empty() && (san.back() == 'x' || san.back() == ':')) san.remove_suffix(1);
  int fromX = 0;
  int fromY = 0;
  if (!san.empty() && san.front() >= 'a' && san.front() <= 'h') {
    fromX = san.front() - 'a' + 1;
    san.remove_prefix(1);
  }
  if (!san.empty() && san.front() >= '1' && san.front() <= '8') {
    // Rows count down from rank 8, which is y = 1, so rank 7 is y = 2.
    fromY = 9 - (san.front() - '0');
    san.remove_prefix(1);
  }
  // Anything left over fits no known form: in "Ng1-f3" the g and the 1 are taken and "-" remains.
  if (!san.empty()) return fail(error, "unreadable move");
  // A pawn that does not capture stays on its file.
  if (type == kPawn && fromX == 0) fromX = toX;

  std::optional<MoveRecord> found;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    if (r.toX != toX || r.toY != toY) continue;
    if (std::abs(board(r.fromX, r.fromY)) != type) continue;
    // A 0 means that the text gave no such hint, so that coordinate is not compared.
    if ((fromX != 0 && r.fromX != fromX) || (fromY != 0 && r.fromY != fromY)) continue;
    const int code =
        r.specialCode >= kPromoteKnight && r.specialCode <= kPromoteQueen ? r.specialCode : 0;
    // The comparison works both ways: a bare "e8" does not match a promotion, and "e4=Q" does not
    // match a plain move.
    if (code != promotion) continue;
    // Castling is named only by its own notation, so a king move such as "Kg1" does not select it.
    if (r.specialCode == kKingSideCastle || r.specialCode == kQueenSideCastle) continue;
    // The search runs on after a match to catch a second one. Only legal moves are in the list, so
    // a pinned piece that cannot go there causes no ambiguity.
    if (found) return fail(error, "ambiguous move");
    found = r;
  }
  if (!found) return fail(error, "illegal move");
  return found;
}

std::string sanText(const Board& board, const MoveList& moves, const MoveRecord& move) {
  if (move.specialCode == kKingSideCastle) return "O-O";
  if (move.specialCode == kQueenSideCastle) return "O-O-O";
  const int type = std::abs(board(move.fromX, move.fromY));
  const std::string from = squareName(move.fromX, move.fromY);
  const std::string to = squareName(move.toX, move.toY);
  const bool capture = move.captured != 0;
  std::string text;
  if (type == kPawn) {
    // A pawn capture carries its file even when no other pawn could take, so the search for rivals
    // below is not needed for pawns.
    if (capture) text = from.substr(0, 1) + "x";
    text += to;
    if (move.specialCode >= kPromoteKnight && move.specialCode <= kPromoteQueen) {
      text += '=';
      text += pieceLetterOfCode(move.specialCode - 1);
    }
    return text;
  }
  text = pieceLetterOfCode(type);
  bool sameFile = false;
  bool sameRank = false;
  bool other = false;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    if (r.toX != move.toX || r.toY != move.toY) continue;
    if (r.fromX == move.fromX && r.fromY == move.fromY) continue;
    if (std::abs(board(r.fromX, r.fromY)) != type) continue;
    // A rival that shares neither file nor rank still calls for a hint, and the file is preferred:
    // knights on b1 and f3 give "Nbd2".
    other = true;
    if (r.fromX == move.fromX) sameFile = true;
    if (r.fromY == move.fromY) sameRank = true;
  }
  if (other) {
    // The file serves unless a rival stands on it; then the rank does, as in "R1a3" with rooks on
    // a1 and a5. With rivals on both the file and the rank, the whole square is written.
    if (!sameFile) {
      text += from[0];
    } else if (!sameRank) {
      text += from[1];
    } else {
      text += from;
    }
  }
  if (capture) text += 'x';
  return text + to;
}

std::string_view checkSign(const Position& pos, int side, const MoveRecord& move) {
  Position after = pos;
  makeMove(after, move.move());
  const int other = otherSide(side);
  if (!kingAttacked(after, other)) return {};
  // Reached only when the king is attacked, so stalemate gets no sign and the count is spared
  // after moves that give no check.
  return countLegalMoves(after, other) == 0 ? "#" : "+";
}

std::string sanTextWithSign(const Position& pos, int side, const MoveList& moves,
                            const MoveRecord& move) {
  return sanText(pos.board, moves, move) + std::string(checkSign(pos, side, move));
}

std::vector<std::string> sanLine(const FenPosition& start, const std::vector<Move>& moves) {
  std::vector<std::string> texts;
  Position pos = start.position;
  int side = start.sideToMove;
  MoveList legal;
  for (const Move& move : moves) {
    generateMoves(pos, side, legal);
    // Points into legal, so it holds only until the next generateMoves refills the list.
    const MoveRecord* record = nullptr;
    for (int i = 1; i <= legal.count && !record; ++i) {
      if (legal[i].move() == move) record = &legal[i];
    }
    if (!record) break;
    // The text is made before the move is played, since sanText finds the moving piece on its
    // square of origin.
    texts.push_back(sanTextWithSign(pos, side, legal, *record));
    makeMove(pos, move);
    side = otherSide(side);
  }
  return texts;
}

}  // namespace qv
