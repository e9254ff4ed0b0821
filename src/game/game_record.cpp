#include "game/game_record.h"

#include <cctype>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/notation.h"

namespace qv {

GameResult positionResult(const Board& board, int sideToMove) {
  Position pos;
  pos.board = board;
  findKings(pos);
  MoveList moves;
  generateMoves(pos, sideToMove, moves);
  if (moves.count > 0) return GameResult::Ongoing;
  if (!kingAttacked(pos, sideToMove)) return GameResult::Stalemate;
  return sideToMove == kWhite ? GameResult::BlackWins : GameResult::WhiteWins;
}

std::string pgnResult(GameResult result) {
  switch (result) {
    case GameResult::WhiteWins:
      return "1-0";
    case GameResult::BlackWins:
      return "0-1";
    case GameResult::Stalemate:
      return "1/2-1/2";
    case GameResult::Ongoing:
      break;
  }
  return "*";
}

std::string resultWords(GameResult result) {
  switch (result) {
    case GameResult::WhiteWins:
      return "White wins by checkmate";
    case GameResult::BlackWins:
      return "Black wins by checkmate";
    case GameResult::Stalemate:
      return "Stalemate";
    case GameResult::Ongoing:
      break;
  }
  return "";
}

FenPosition historyStart(const MoveHistory& history) {
  FenPosition start;
  start.position.board = historyStartBoard(history);
  findKings(start.position);
  start.sideToMove = history.startSide;
  return start;
}

std::string startFen(const MoveHistory& history) {
  const FenPosition start = historyStart(history);
  const std::string fen = positionToFen(start.position, start.sideToMove);
  return fen == kStartFen ? std::string() : fen;
}

std::vector<std::string> sanMoves(const MoveHistory& history) {
  std::vector<std::string> moves;
  for (const Move& move : history.moveHistory) {
    std::string text = uciMoveText(move);
    moves.push_back(text);
  }
  return moves;
}

std::string sanOf(const Board&, int, const MoveList&, const Move& move) {
  return uciMoveText(move);
}

std::string gamePgn(const MoveHistory&, GameResult, PgnPlayers, const std::string&,
                    const std::string&) {
  return "";
}

}  // namespace qv
