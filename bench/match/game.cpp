/*
 * Referees one game from its opening to a result and turns the record into PGN. playGame goes
 * round once per ply: the Referee is asked whether the game is over, then the move comes from the
 * opening or from the player on its clock, is matched against the legal moves and is made on the
 * board. Every way out passes through end, which sets result and reason together. pgnGame then
 * works from the finished record alone, without the players or clocks.
 */
#include "match/game.h"

#include <chrono>
#include <ctime>

#include "board/fen.h"
#include "board/notation.h"
#include "match/match_rules.h"

namespace qv::bench {
namespace {

const char* sideName(int side) {
  return side == kWhite ? "white" : "black";
}

// A winner that is neither side, such as -1, gives the draw.
void end(GameRecord& record, int winner, std::string reason) {
  record.result = winner == kWhite ? "1-0" : winner == kBlack ? "0-1" : "1/2-1/2";
  record.reason = std::move(reason);
}

}  // namespace

TimeSource steadyTime() {
  return [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

GameRecord playGame(Player& white, Player& black, const Opening& opening, const GameRules& rules,
                    const TimeSource& now) {
  GameRecord record;
  record.startFen = opening.fen;
  Referee referee(*positionFromFen(opening.fen), opening.quietPlies);
  // Clocks and players are indexed by side, so kWhite has to be 0 and kBlack 1.
  SideClock clocks[2] = {SideClock(rules.tc), SideClock(rules.tc)};
  Player* players[2] = {&white, &black};
  for (const int side : {kWhite, kBlack}) {
    std::string why;
    if (!players[side]->newGame(opening.fen, rules.tc, why)) {
      end(record, otherSide(side), std::string(sideName(side)) + " " + why);
      return record;
    }
  }
  for (;;) {
    const int side = referee.side();
    const int ply = static_cast<int>(record.moves.size());
    const GameEnd over = referee.gameEnd(ply, rules.maxPlies);
    if (over.over) {
      end(record, over.winner, over.reason);
      return record;
    }
    // Opening moves pass the same legality check and repetition count as the players' moves but
    // cost no clock time.
    const bool fromOpening = ply < static_cast<int>(opening.moves.size());
    std::string text;
    if (fromOpening) {
      text = opening.moves[static_cast<std::size_t>(ply)];
      ++record.openingPlies;
    } else {
      // The wait in this request is 4 s with 3 s left and no grace, and 10 s at a fixed 1 s a
      // move.
      MoveRequest request;
      request.startFen = opening.fen;
      request.moves = &record.moves;
      request.tc = rules.tc;
      request.whiteLeft = clocks[kWhite].left();
      request.blackLeft = clocks[kBlack].left();
      request.movesToGo = clocks[side].movesToGo();
      request.whiteToMove = side == kWhite;
      // A second past the flag and the grace tells a late move from none.
      request.wait =
          rules.tc.perMove ? rules.tc.moveTime * 5 + 5 : clocks[side].left() + rules.grace + 1;
      const double before = clocks[side].left();
      const double asked = now();
      const MoveAnswer answer = players[side]->move(request);
      const double used = now() - asked;
      if (answer.move.empty()) {
        if (answer.late && !rules.tc.perMove) {
          record.loserOnTime = side;
          end(record, otherSide(side), std::string(sideName(side)) + " lost on time (no move)");
        } else {
          end(record, otherSide(side), std::string(sideName(side)) + " " + answer.failure);
        }
        return record;
      }
      // The charge changes the clock, so the time before the move was read earlier and the time
      // after it is read below.
      if (!clocks[side].charge(used, rules.grace)) {
        record.loserOnTime = side;
        end(record, otherSide(side), std::string(sideName(side)) + " lost on time");
        return record;
      }
      record.times[side].push_back({ply, before, used, clocks[side].left()});
      text = answer.move;
    }
    const auto move = referee.find(text);
    if (!move) {
      end(record, otherSide(side),
          std::string(sideName(side)) + " played the illegal move '" + text + "'");
      return record;
    }
    // Stored in one form whatever the player wrote, so an answer in algebraic notation such as Nf3
    // goes to the other engine as g1f3.
    record.moves.push_back(uciMoveText(move->move()));
    record.played.push_back(move->move());
    if (referee.play(*move)) {
      end(record, -1, "threefold repetition");
      return record;
    }
  }
}

PgnGame pgnGame(const GameRecord& record, int game, const std::string& white,
                const std::string& black, const TimeControl& tc, const std::string& date) {
  PgnGame pgn;
  pgn.tags = {{"Event", "qv_match"},
              {"Date", date},
              {"Round", std::to_string(game)},
              {"White", white},
              {"Black", black},
              {"TimeControl", timeControlText(tc)},
              {"Termination", record.reason}};
  pgn.start = *positionFromFen(record.startFen);
  pgn.moves = record.played;
  // PGN writes * for a game without a result.
  pgn.result = record.result.empty() ? "*" : record.result;
  return pgn;
}

std::string pgnDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Ten characters and the terminating zero fit in 16.
  char text[16];
  std::strftime(text, sizeof text, "%Y.%m.%d", &local);
  return text;
}

}  // namespace qv::bench
