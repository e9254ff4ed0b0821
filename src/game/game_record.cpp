/*
 * Turns a game's history into its record: the result, the start position, the moves in notation
 * and the PGN text. The history holds only a start position and moves, so the notation and PGN
 * code is handed both and works forward from there. The result is not derived from the history:
 * gamePgn takes it from its caller, who can get it from positionResult.
 */
#include "game/game_record.h"

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/pgn_game.h"
#include "board/pgn_writer.h"
#include "board/san.h"

namespace qv {

// Works on a position of its own, since the board alone carries no king squares. The side to move
// is the one that can be mated: white without a move and attacked gives BlackWins, which pgnResult
// writes as "0-1".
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
  // The comparison is on the whole FEN text, so the usual squares with black to move still give a
  // FEN.
  return fen == kStartFen ? std::string() : fen;
}

std::vector<std::string> sanMoves(const MoveHistory& history) {
  return sanLine(historyStart(history), history.moveHistory);
}

// The list counts from 1. A move that is not in it is still named, in UCI form.
std::string sanOf(const Board& board, int side, const MoveList& moves, const Move& move) {
  for (int k = 1; k <= moves.count; ++k) {
    if (moves[k].move() != move) continue;
    Position pos;
    pos.board = board;
    findKings(pos);
    return sanTextWithSign(pos, side, moves, moves[k]);
  }
  return uciMoveText(move);
}

std::string gamePgn(const MoveHistory& history, GameResult result, PgnPlayers players,
                    const std::string& startDate, const std::string& startTime) {
  // A start date that is not ten characters long becomes question marks, PGN's form for an unknown
  // date.
  PgnGame game;
  // mm-dd-yyyy becomes yyyy.mm.dd.
  const std::string date =
      startDate.size() == 10
          ? startDate.substr(6, 4) + "." + startDate.substr(0, 2) + "." + startDate.substr(3, 2)
          : "????.??.??";
  game.tags = {{"Event", "Casual game"},
               {"Site", "Quorvantel"},
               {"Date", date},
               {"Round", "-"},
               {"White", players.playerWhite ? "Player" : "Quorvantel"},
               {"Black", players.playerBlack ? "Player" : "Quorvantel"}};
  if (!startTime.empty()) game.tags.push_back({"Time", startTime});
  game.start = historyStart(history);
  game.moves = history.moveHistory;
  game.result = pgnResult(result);
  return pgnText(game);
}

}  // namespace qv
