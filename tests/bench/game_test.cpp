/*
 * Plays whole games through playGame with two scripted players and a made-up clock, and checks the
 * GameRecord that comes back. The fixture owns the time: a player's move() adds its scripted
 * seconds, and the lambda handed to playGame reads the same value, so no test has to wait. A
 * script holds one answer for each request, so a game must end by a rule, a failure or the ply cap
 * before a script runs out. The last test passes records on to the PGN writer.
 */
#include "match/game.h"

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/fen.h"
#include "board/pgn_writer.h"

namespace qv::bench {
namespace {

// The referee's clock, moved on by the players.
struct FakeTime {
  // Only differences count: taken as time spent, the raw 1000 would overrun the clocks used here.
  double now = 1000;
};

// A player that answers from a script: each answer's move (empty for none,
// with its failure) and the seconds it takes. It keeps what it was asked.
class ScriptedPlayer : public Player {
 public:
  struct Answer {
    std::string move;
    double seconds = 0.1;
    // Returned whole when move is empty. For a failure other than a timeout its text ends the
    // record's reason, as in "white resigned".
    MoveAnswer none = {};
  };
  ScriptedPlayer(FakeTime& time, std::vector<Answer> answers)
      : time_(time), answers_(std::move(answers)) {}

  std::string name() const override { return "scripted"; }
  // An empty refusal accepts the game, so a test that wants a refusal sets it before play().
  bool newGame(const std::string& startFen, const TimeControl&, std::string& why) override {
    started = startFen;
    why = refusal;
    return refusal.empty();
  }
  // The move list is copied at once because the request holds just a pointer to it, and the list
  // may change as the game goes on.
  MoveAnswer move(const MoveRequest& request) override {
    requests.push_back(request);
    played.push_back(*request.moves);
    // at() throws when the script has run out, so an empty script also checks that the player is
    // never asked for a move.
    const Answer& a = answers_.at(next_++);
    // Time moves on before the answer is looked at, so a failure costs its seconds too.
    time_.now += a.seconds;
    if (a.move.empty()) return a.none;
    return {a.move, {}};
  }

  std::string started;
  std::string refusal;
  std::vector<MoveRequest> requests;
  std::vector<std::vector<std::string>> played;  // the game's moves at each request

 private:
  FakeTime& time_;
  std::vector<Answer> answers_;
  // Not reset by newGame, so a player object serves for one game.
  std::size_t next_ = 0;
};

class MatchGame : public ::testing::Test {
 protected:
  // tc must be text that parseTimeControl accepts, since the result is dereferenced without a
  // check.
  GameRecord play(ScriptedPlayer& white, ScriptedPlayer& black, const Opening& opening,
                  const char* tc = "10+1", double grace = 0, int maxPlies = 400) {
    GameRules rules;
    rules.tc = *parseTimeControl(tc);
    rules.grace = grace;
    rules.maxPlies = maxPlies;
    return playGame(white, black, opening, rules, [this] { return time.now; });
  }
  static Opening start(std::vector<std::string> moves = {}) {
    return {std::string(kStartFen), std::move(moves), 0};
  }
  // Players keep a reference to this, and it runs on from one game to the next within a test.
  FakeTime time;
};

TEST_F(MatchGame, TheBoardEndsTheGame) {
  struct Case {
    const char* name;
    std::vector<std::string> white, black;
    const char* result;
    const char* reason;
  };
  // The repetition needs eight plies: the start position counts once, then again after plies 4 and
  // 8. In the castling case Kh1 is legal only if O-O really put the king on g1; the impossible
  // Qxe2 then ends the game.
  const Case cases[] = {
      {"fool's mate", {"f2f3", "g2g4"}, {"e7e5", "d8h4"}, "0-1", "checkmate"},
      {"knights out and back",
       {"g1f3", "f3g1", "g1f3", "f3g1"},
       {"g8f6", "f6g8", "g8f6", "f6g8"},
       "1/2-1/2",
       "threefold repetition"},
      {"an illegal move", {"e2e4"}, {"e7e4"}, "1-0", "black played the illegal move 'e7e4'"},
      // Some xboard engines answer in standard algebraic notation.
      {"castling written O-O",
       {"e4", "Nf3", "Bc4", "O-O", "Kh1"},
       {"e5", "Nc6", "Bc5", "Nf6", "Qxe2"},
       "1-0",
       "black played the illegal move 'Qxe2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptedPlayer::Answer> w, b;
    for (const std::string& m : c.white) w.push_back({m});
    for (const std::string& m : c.black) b.push_back({m});
    ScriptedPlayer white(time, w);
    ScriptedPlayer black(time, b);
    const GameRecord record = play(white, black, start());
    EXPECT_EQ(record.result, c.result);
    EXPECT_EQ(record.reason, c.reason);
  }
}

// The opening's moves are played before the players are asked, off the
// clock; each player is told the whole game and both clocks.
TEST_F(MatchGame, TheOpeningComesFirstAndThePlayersAreToldTheGameAndTheClocks) {
  ScriptedPlayer white(time, {{"f1c4", 2.5}, {"d1h5", 1}, {"h5f7", 0.5}});
  ScriptedPlayer black(time, {{"b8c6", 4}, {"g8f6", 1}});
  const GameRecord record = play(white, black, start({"e2e4", "e7e5"}), "2/10+1");
  EXPECT_EQ(record.result, "1-0");
  EXPECT_EQ(record.reason, "checkmate");
  EXPECT_EQ(record.openingPlies, 2);
  EXPECT_EQ(record.moves,
            (std::vector<std::string>{"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}));
  EXPECT_EQ(white.started, kStartFen);
  ASSERT_EQ(white.played.size(), 3u);
  EXPECT_EQ(white.played[0], (std::vector<std::string>{"e2e4", "e7e5"}));
  // The opening's two moves and white's f1c4.
  EXPECT_EQ(black.played[0].size(), 3u);
  // White: 10 - 2.5 + 1 = 8.5, then 8.5 - 1 + 1 + 10 (a new period of 2 moves).
  ASSERT_EQ(white.requests.size(), 3u);
  EXPECT_EQ(white.requests[1].whiteLeft, 8.5);
  // Black: 10 - 4 + 1 = 7.
  EXPECT_EQ(white.requests[1].blackLeft, 7);
  // Of the period's two moves f1c4 has used one; the opening's e2e4 does not count.
  EXPECT_EQ(white.requests[1].movesToGo, 1);
  EXPECT_EQ(black.requests[1].whiteLeft, 18.5);
  EXPECT_EQ(black.requests[1].blackLeft, 7);
  EXPECT_EQ(white.requests[2].movesToGo, 2);
  EXPECT_TRUE(white.requests[0].whiteToMove);
  EXPECT_FALSE(black.requests[0].whiteToMove);
  EXPECT_EQ(white.requests[0].wait, 11);  // the clock and a second
  ASSERT_EQ(record.times[kWhite].size(), 3u);
  // Plies count from 0 and include the opening, so white's first move of its own is ply 2.
  EXPECT_EQ(record.times[kWhite][0].ply, 2);
  EXPECT_EQ(record.times[kWhite][0].used, 2.5);
  EXPECT_EQ(record.times[kWhite][0].leftAfter, 8.5);
}

TEST_F(MatchGame, TheClockOrAPlayerLosesTheGame) {
  struct Case {
    const char* name;
    ScriptedPlayer::Answer whiteAnswer;
    double grace;
    const char* result;
    const char* reason;
    int loserOnTime;
  };
  // 10.5 s on a 10 s clock is half a second late: lost without grace, but accepted with a grace of
  // 1, and the game goes on to black's illegal 'x'.
  const Case cases[] = {
      {"a move after the flag", {"e2e4", 10.5}, 0, "0-1", "white lost on time", kWhite},
      {"a late move within the grace",
       {"e2e4", 10.5},
       1,
       "1-0",
       "black played the illegal move 'x'",
       -1},
      {"no move within the wait",
       {"", 11, {{}, "no move in time", true}},
       0,
       "0-1",
       "white lost on time (no move)",
       kWhite},
      {"a resignation", {"", 1, {{}, "resigned"}}, 0, "0-1", "white resigned", -1},
      {"an engine that ended", {"", 1, {{}, "ended"}}, 0, "0-1", "white ended", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlayer white(time, {c.whiteAnswer});
    ScriptedPlayer black(time, {{"x"}});
    const GameRecord record = play(white, black, start(), "10", c.grace);
    EXPECT_EQ(record.result, c.result);
    EXPECT_EQ(record.reason, c.reason);
    EXPECT_EQ(record.loserOnTime, c.loserOnTime);
  }
  // With a time per move there is no flag; the wait is five times the time
  // and five seconds.
  ScriptedPlayer white(time, {{"e2e4", 30}});
  ScriptedPlayer black(time, {{"x"}});
  // The scripted player pays no heed to the wait, so its 30 s go past that as well and the move
  // still stands.
  EXPECT_EQ(play(white, black, start(), "st=2").reason, "black played the illegal move 'x'");
  EXPECT_EQ(white.requests[0].wait, 15);
}

TEST_F(MatchGame, AStartPositionTheFiftyMoveRuleAndThePlyCap) {
  // A FEN start with black to move and 99 quiet plies: one more ends it.
  const Opening late{"4k3/8/8/8/8/8/4P3/R3K3 b Q - 99 80", {}, 99};
  ScriptedPlayer white(time, {});
  ScriptedPlayer black(time, {{"e8d8"}});
  // Black's king move is quiet ply 100, so white's empty script is not touched.
  GameRecord record = play(white, black, late);
  EXPECT_EQ(record.reason, "50-move rule");
  EXPECT_EQ(black.started, late.fen);
  EXPECT_EQ(black.requests.at(0).startFen, late.fen);

  ScriptedPlayer w2(time, {{"g1f3"}, {"f3g1"}});
  ScriptedPlayer b2(time, {{"g8f6"}, {"f6g8"}});
  // The cap of 3 stops the game after g1f3 g8f6 f3g1; black's second answer stays unused.
  record = play(w2, b2, start(), "10+1", 0, 3);
  EXPECT_EQ(record.result, "1/2-1/2");
  EXPECT_EQ(record.reason, "move cap");
  EXPECT_EQ(record.moves.size(), 3u);

  // An engine that cannot set up the game loses it unplayed.
  ScriptedPlayer w3(time, {});
  ScriptedPlayer b3(time, {});
  w3.refusal = "cannot be given a start position (no setboard)";
  record = play(w3, b3, late);
  EXPECT_EQ(record.result, "0-1");
  EXPECT_EQ(record.reason, "white cannot be given a start position (no setboard)");
}

TEST_F(MatchGame, TheGameIsWrittenAsPgnWithItsEngines) {
  ScriptedPlayer white(time, {{"f2f3"}, {"g2g4"}});
  // Black answers in algebraic notation and white in coordinates; the PGN must come out in one
  // form.
  ScriptedPlayer black(time, {{"e5"}, {"Qh4#"}});
  const GameRecord record = play(white, black, start(), "60+0.5");
  EXPECT_EQ(pgnText(pgnGame(record, 7, "quorvantel", "Stockfish 15.1", *parseTimeControl("60+0.5"),
                            "2027.01.02")),
            "[Event \"qv_match\"]\n[Site \"?\"]\n[Date \"2027.01.02\"]\n[Round \"7\"]\n"
            "[White \"quorvantel\"]\n[Black \"Stockfish 15.1\"]\n[Result \"0-1\"]\n"
            "[TimeControl \"60+0.5\"]\n[Termination \"checkmate\"]\n\n"
            "1. f3 e5 2. g4 Qh4# 0-1\n\n");
  // From a position: the writer adds SetUp and FEN.
  ScriptedPlayer w2(time, {});
  ScriptedPlayer b2(time, {{"e8d8"}});
  const Opening late{"4k3/8/8/8/8/8/4P3/R3K3 b Q - 99 80", {}, 99};
  const std::string text =
      pgnText(pgnGame(play(w2, b2, late), 1, "a", "b", *parseTimeControl("st=1"), "?"));
  // The tag has the counters 0 1 in place of 99 80, which is why the move text begins at 1... and
  // not at 80...
  EXPECT_NE(text.find("[FEN \"4k3/8/8/8/8/8/4P3/R3K3 b Q - 0 1\"]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Termination \"50-move rule\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("1... Kd8 1/2-1/2"), std::string::npos) << text;
}

}  // namespace
}  // namespace qv::bench
