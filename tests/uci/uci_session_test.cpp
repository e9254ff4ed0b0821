// Scripted sessions: the handshake, positions, each go form, stop, isready
// and quit during a search, the book, and lines that are not commands.
#include "uci/uci_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "uci/uci_search.h"
#include "uci/uci_tokens.h"
#include "uci_session_fixture.h"

namespace qv::uci {
namespace {

using test::legalMovesAfter;
using test::SessionFixture;

constexpr std::string_view kMateInOne = "fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1";

bool isLegal(const std::string& move, std::string_view positionArguments) {
  const auto legal = legalMovesAfter(positionArguments);
  return std::find(legal.begin(), legal.end(), move) != legal.end();
}

bool isNumber(std::string_view word, bool sign) {
  if (sign && word.starts_with('-')) word.remove_prefix(1);
  return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isMoveText(std::string_view w) {
  return (w.size() == 4 || (w.size() == 5 && std::string_view("qrbn").find(w[4]) != w.npos)) &&
         w[0] >= 'a' && w[0] <= 'h' && w[1] >= '1' && w[1] <= '8' && w[2] >= 'a' && w[2] <= 'h' &&
         w[3] >= '1' && w[3] <= '8';
}

// "info depth D [multipv K] score cp|mate S [upperbound] nodes N nps R time T
// [pv M...]",
// "info depth D currmove M currmovenumber K" or "info nodes N nps R time T".
bool isInfoLine(std::string_view line) {
  auto w = splitWords(line);
  if (w.size() == 7 && w[0] == "info" && w[1] == "depth" && isNumber(w[2], false) &&
      w[3] == "currmove" && isMoveText(w[4]) && w[5] == "currmovenumber" && isNumber(w[6], false)) {
    return true;
  }
  if (w.size() == 7 && w[0] == "info" && w[1] == "nodes" && isNumber(w[2], false) &&
      w[3] == "nps" && isNumber(w[4], false) && w[5] == "time" && isNumber(w[6], false)) {
    return true;
  }
  if (w.size() > 4 && w[3] == "multipv" && isNumber(w[4], false))
    w.erase(w.begin() + 3, w.begin() + 5);
  if (w.size() > 6 && w[6] == "upperbound") w.erase(w.begin() + 6);
  if (w.size() < 12 || w[0] != "info" || w[1] != "depth" || !isNumber(w[2], false) ||
      w[3] != "score" || (w[4] != "cp" && w[4] != "mate") || !isNumber(w[5], true) ||
      w[6] != "nodes" || !isNumber(w[7], false) || w[8] != "nps" || !isNumber(w[9], false) ||
      w[10] != "time" || !isNumber(w[11], false)) {
    return false;
  }
  if (w.size() == 12) return true;
  return w[12] == "pv" && w.size() > 13 &&
         std::all_of(w.begin() + 13, w.end(), [](std::string_view m) { return isMoveText(m); });
}

// Checks that the session answered exactly once, with a final info line just
// before, and that every info line has the protocol's form; the move.
std::string answerOf(SessionFixture& s, std::size_t from = 0) {
  const int at = s.out().waitFor("bestmove ", from);
  EXPECT_GE(at, 1) << "no bestmove";
  if (at < 1) return {};
  s.session().waitForSearch();
  const auto lines = s.out().lines();
  EXPECT_EQ(s.linesStarting("bestmove", from).size(), 1u);
  // The final line has the search's figures.
  EXPECT_NE(lines[static_cast<std::size_t>(at) - 1].find(" score "), std::string::npos)
      << lines[at - 1];
  for (std::size_t i = from; i < lines.size(); ++i) {
    if ((lines[i].starts_with("info depth") && !lines[i].starts_with("info depth 0 ")) ||
        lines[i].starts_with("info nodes")) {
      EXPECT_TRUE(isInfoLine(lines[i])) << lines[i];
    }
  }
  return lines[static_cast<std::size_t>(at)].substr(9);
}

TEST(UciSession, Handshake) {
  SessionFixture s;
  EXPECT_TRUE(s.send({"uci", "isready"}));
  EXPECT_EQ(
      s.out().lines(),
      (std::vector<std::string>{
          "id name Quorvantel " QV_TEST_VERSION,
          "id author the Quorvantel developers",
          "option name OwnBook type check default true",
          "option name BookPath type string default <empty>",
          "option name Move Overhead type spin default 10 min 0 max 5000",
          "option name Ponder type check default false",
          "option name MultiPV type spin default 1 min 1 max 64",
          "option name UCI_LimitStrength type check default false",
          "option name UCI_Elo type spin default " + std::to_string(kFullStrengthElo) + " min " +
              std::to_string(kLeastElo) + " max " + std::to_string(kFullStrengthElo),
          "uciok",
          "readyok",
      }));
}

TEST(UciSession, EachGoFormAnswersOnceWithALegalMove) {
  struct Case {
    std::string_view position;
    std::string_view go;
  };
  const Case cases[] = {
      {"startpos", "go depth 3"},
      {"startpos moves e2e4 c7c5 g1f3", "go depth 2"},
      {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
       "go movetime 50"},
      {"startpos moves d2d4", "go wtime 3000 btime 2000 winc 20 binc 20"},
      {"startpos moves d2d4 d7d5", "go wtime 300 btime 300 movestogo 1"},
      // Nothing to go by: the game's hourly account; the mate ends it at once.
      {kMateInOne, "go"},
  };
  for (const Case& c : cases) {
    SessionFixture s;
    const std::string position = "position " + std::string(c.position);
    s.send({"setoption name OwnBook value false", position, c.go});
    const std::string move = answerOf(s);
    EXPECT_TRUE(isLegal(move, c.position)) << c.go << ": " << move;
    EXPECT_TRUE(s.linesStarting("info string").empty()) << c.go;
  }
}

TEST(UciSession, GoDepthSearchesToThatDepthAndReportsIt) {
  SessionFixture s;
  s.send({"setoption name OwnBook value false", "position startpos", "go depth 3"});
  answerOf(s);
  EXPECT_FALSE(s.linesStarting("info depth 3").empty());
  EXPECT_TRUE(s.linesStarting("info depth 4").empty());
  // A depth beyond the search's tables is capped, with a word about it.
  const std::size_t mark = s.out().lines().size();
  s.send({"position " + std::string(kMateInOne), "go depth 40"});
  EXPECT_EQ(answerOf(s, mark).size(), 4u);
  const auto notes = s.linesStarting("info string", mark);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("searching to 20"), std::string::npos) << notes[0];
}

TEST(UciSession, MateScoresAndNoLegalMove) {
  SessionFixture s;
  s.send({"position " + std::string(kMateInOne), "go depth 3"});
  const std::string move = answerOf(s);
  EXPECT_TRUE(move == "f7g7" || move == "f7f8" || move == "f7e8") << move;
  EXPECT_FALSE(s.linesStarting("info depth 1 score mate 1").empty());

  struct Case {
    std::string_view position;
    std::string_view finalInfo;
  };
  const Case ends[] = {
      {"fen R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", "info depth 0 score mate 0"},  // checkmated
      {"fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"},     // stalemated
  };
  for (const Case& c : ends) {
    SessionFixture t;
    t.send({"position " + std::string(c.position), "go movetime 100"});
    EXPECT_EQ(answerOf(t), "0000");
    EXPECT_EQ(t.out().lines(),
              (std::vector<std::string>{std::string(c.finalInfo), "bestmove 0000"}));
  }
}

TEST(UciSession, GoInfiniteAnswersOnlyAfterStopEvenWhenTheSearchHasEnded) {
  const std::string_view cases[] = {
      kMateInOne,  // the mate ends the search at depth 2
      "startpos",  // with depth 1 the depth limit ends it
  };
  for (std::string_view position : cases) {
    SessionFixture s;
    s.send({"position " + std::string(position),
            position == "startpos" ? "go infinite depth 1" : "go infinite"});
    ASSERT_GE(s.out().waitFor("info depth 1"), 0);
    // Time for a wrong answer to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(s.linesStarting("bestmove").empty()) << position;
    EXPECT_TRUE(s.session().searching());
    s.send({"isready"});
    EXPECT_EQ(s.out().lines().back(), "readyok");
    s.send({"stop"});
    EXPECT_TRUE(isLegal(answerOf(s), position));
  }
}

TEST(UciSession, ALimitedStrengthAnswersEveryGo) {
  const std::string weakest = "setoption name UCI_Elo value " + std::to_string(kLeastElo);
  const char* goes[] = {"go wtime 10000 btime 10000 winc 100 binc 100", "go depth 1",
                        "go movetime 300", "go"};
  for (const char* go : goes) {
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "setoption name UCI_LimitStrength value true",
            weakest, "position startpos moves e2e4", go});
    EXPECT_TRUE(isLegal(answerOf(s), "startpos moves e2e4")) << go;
    // One line of figures, at the level's depth (or the one asked, when lower).
    const auto figures = s.linesStarting("info depth");
    ASSERT_EQ(figures.size(), 1u) << go;
    EXPECT_TRUE(figures[0].starts_with("info depth 2 ")) << figures[0];
  }
  {  // searchmoves limits the moves chosen from
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "setoption name UCI_LimitStrength value true",
            weakest, "position startpos", "go searchmoves a2a3 h2h4"});
    const std::string move = answerOf(s);
    EXPECT_TRUE(move == "a2a3" || move == "h2h4") << move;
  }
  // go infinite answers only after stop, as at full strength.
  SessionFixture s;
  s.send({"setoption name UCI_LimitStrength value true", weakest, "position startpos moves e2e4",
          "go infinite"});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(s.session().searching());
  EXPECT_TRUE(s.linesStarting("bestmove").empty());
  s.send({"stop"});
  EXPECT_TRUE(isLegal(answerOf(s), "startpos moves e2e4"));
}

TEST(UciSession, StopAndIsreadyDuringALongSearch) {
  SessionFixture s;
  s.send({"position startpos moves e2e4", "go infinite"});
  ASSERT_GE(s.out().waitFor("info depth 3"), 0);
  s.send({"isready"});
  ASSERT_GE(s.out().waitFor("readyok"), 0);
  EXPECT_TRUE(s.session().searching());
  s.send({"stop"});
  EXPECT_TRUE(isLegal(answerOf(s), "startpos moves e2e4"));
  // No book at go infinite: the search ran.
  EXPECT_TRUE(s.linesStarting("info string").empty());
}

TEST(UciSession, CommandsDuringASearchAndStopWhenIdle) {
  SessionFixture s;
  s.send({"position startpos", "go infinite"});
  ASSERT_GE(s.out().waitFor("info depth 2"), 0);
  // A second go is refused; position and options wait for the next go.
  s.send({"go depth 1", "position startpos moves e2e4", "setoption name OwnBook value false"});
  const auto refused = s.linesStarting("info string");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("go ignored"), std::string::npos);
  s.send({"stop"});
  EXPECT_TRUE(isLegal(answerOf(s), "startpos"));  // the running search's position

  const std::size_t mark = s.out().lines().size();
  s.send({"stop", "stop"});
  EXPECT_EQ(s.out().lines().size(), mark);  // nothing to stop: no answer
  s.send({"go depth 2"});
  EXPECT_TRUE(isLegal(answerOf(s, mark), "startpos moves e2e4"));
  EXPECT_TRUE(s.linesStarting("info string", mark).empty());  // no book: the option applied
}

TEST(UciSession, AGoAfterStopStartsOnceTheStoppedSearchHasAnswered) {
  SessionFixture s;
  s.send({"position startpos", "go infinite"});
  ASSERT_GE(s.out().waitFor("info depth 1"), 0);
  // As a GUI stepping through a game sends them, without waiting.
  s.send({"stop", "position startpos moves e2e4", "go infinite"});
  EXPECT_TRUE(s.linesStarting("info string").empty());
  ASSERT_EQ(s.linesStarting("bestmove").size(), 1u);
  EXPECT_TRUE(isLegal(s.linesStarting("bestmove")[0].substr(9), "startpos"));
  EXPECT_TRUE(s.session().searching());
  s.send({"stop"});
  s.session().waitForSearch();
  const auto answers = s.linesStarting("bestmove");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(isLegal(answers[1].substr(9), "startpos moves e2e4"));

  // Pairs sent without waiting: every go gets its bestmove.
  SessionFixture t;
  t.send({"setoption name OwnBook value false", "position startpos"});
  for (int i = 0; i < 50; ++i) t.send({"go depth 6", "stop"});
  t.session().waitForSearch();
  EXPECT_EQ(t.linesStarting("bestmove").size(), 50u);
  EXPECT_TRUE(t.linesStarting("info string").empty());
}

TEST(UciSession, GoPonderAnswersOnlyAfterPonderhitOrStop) {
  // ponderhit: the time limits count from it, so a movetime long past while
  // pondering still gives a searched answer after the ponderhit.
  SessionFixture s;
  s.send({"setoption name OwnBook value false", "setoption name Ponder value true",
          "position startpos moves e2e4 e7e5", "go ponder movetime 100"});
  ASSERT_GE(s.out().waitFor("info depth 2"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(s.linesStarting("bestmove").empty());
  EXPECT_TRUE(s.session().searching());
  s.send({"ponderhit"});
  const int at = s.out().waitFor("bestmove ");
  ASSERT_GE(at, 0);
  s.session().waitForSearch();
  const std::string bestmove = s.out().lines()[static_cast<std::size_t>(at)];
  const auto answer = splitWords(bestmove);
  ASSERT_GE(answer.size(), 2u);
  EXPECT_TRUE(isLegal(std::string(answer[1]), "startpos moves e2e4 e7e5"));
  // With the Ponder option the expected reply comes with the move.
  ASSERT_EQ(answer.size(), 4u);
  EXPECT_EQ(answer[2], "ponder");
  EXPECT_TRUE(
      isLegal(std::string(answer[3]), "startpos moves e2e4 e7e5 " + std::string(answer[1])));
  EXPECT_TRUE(s.linesStarting("info string").empty());

  struct Case {
    std::string_view position;
    std::string_view go;
  };
  const Case cases[] = {
      {kMateInOne, "go ponder"},                               // the search ends at once
      {"startpos moves e2e4", "go ponder wtime 10 btime 10"},  // a book move
      {"fen R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", "go ponder"},    // no legal move
  };
  for (const Case& c : cases) {
    for (const std::string_view end : {"ponderhit", "stop"}) {
      SessionFixture t;
      t.send({"position " + std::string(c.position), c.go});
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(t.linesStarting("bestmove").empty()) << c.go;
      t.send({end});
      const std::string move = answerOf(t);
      EXPECT_TRUE(move == "0000" || isLegal(move, c.position)) << move;
    }
  }
  // ponderhit without a pondering search.
  SessionFixture idle;
  idle.send({"ponderhit", "position startpos", "go depth 1", "ponderhit"});
  idle.session().waitForSearch();
  EXPECT_EQ(idle.linesStarting("info string ponderhit ignored").size(), 2u);
}

TEST(UciSession, AMateCountsTheMovesOfItsLineNotTheDepth) {
  // Whatever black plays (Kg8, b6, b5), Ra8 mates: the walk finds that at
  // depth 2, and depths 3 to 5 keep the same line; at depth 6 it shows a
  // longer mate, and says so.
  SessionFixture s;
  constexpr std::string_view kMated = "fen 7k/1p6/6K1/8/8/8/8/R7 b - - 0 1";
  s.send({"position " + std::string(kMated), "go depth 6"});
  EXPECT_TRUE(isLegal(answerOf(s), kMated));
  std::size_t mates = 0;
  for (const std::string& line : s.linesStarting("info depth")) {
    const auto words = splitWords(line);
    const auto score = std::find(words.begin(), words.end(), "score");
    if (score == words.end() || score[1] != "mate") continue;
    const auto pv = std::find(words.begin(), words.end(), "pv");
    ASSERT_NE(pv, words.end()) << line;
    const auto plies = words.end() - pv - 1;
    EXPECT_TRUE(score[2].starts_with('-')) << line;
    EXPECT_EQ(score[2].substr(1), std::to_string((plies + 1) / 2)) << line;
    if (words[2] >= "3" && words[2] <= "5") {
      EXPECT_EQ(score[2], "-1") << line;
    }
    ++mates;
  }
  EXPECT_GE(mates, 4u);
}

TEST(UciSession, LinesOfAnUnfinishedFirstRootMoveAreBoundsNeverMates) {
  // The first root move of depth 2, a1b2, first meets h7h5, which Rxh5
  // mates: its running score is a mate until the other replies come. Only
  // a finished root move's line shows its score; an unfinished one's is an
  // upper bound, and never a mate.
  SessionFixture s;
  s.send({"position fen 6rk/6pp/8/8/8/8/8/K6R w - - 0 1", "go depth 3"});
  EXPECT_EQ(answerOf(s), "h1f1");
  EXPECT_TRUE(s.linesStarting("info depth 2 score mate").empty());
  const auto bounds = s.linesStarting("info depth 2 score cp -198 upperbound");
  ASSERT_EQ(bounds.size(), 1u);
  EXPECT_NE(bounds[0].find(" pv a1b2 h7h6"), std::string::npos) << bounds[0];
  // The first root move's own line once it is finished, at each depth.
  EXPECT_FALSE(s.linesStarting("info depth 2 score cp -214 nodes").empty());
  EXPECT_FALSE(s.linesStarting("info depth 3 score cp -213 nodes").empty());
  const auto lines = s.linesStarting("info depth");
  EXPECT_EQ(lines[lines.size() - 1].rfind("info depth 3 score cp -208 nodes ", 0), 0u);
  for (const std::string& line : lines) {
    if (line.find(" upperbound ") == std::string::npos) continue;
    EXPECT_NE(line.find(" pv a1b2 "), std::string::npos) << line;  // the first root move only
  }
}

TEST(UciSession, AMateFoundDuringDepthTwoIsPlayedAndItsLineIsTheLast) {
  // The best depth-1 move is f2f4; depth 2 finds the mate of e5b8.
  SessionFixture s;
  s.send({"position fen 5k2/4bpp1/5r2/3RQ2p/8/6P1/2q2P1P/6KR w - - 1 32", "go depth 3"});
  EXPECT_EQ(answerOf(s), "e5b8");
  const auto lines = s.linesStarting("info depth");
  const std::string& last = lines.back();
  EXPECT_EQ(last.rfind("info depth 2 score mate ", 0), 0u) << last;
  EXPECT_NE(last.find(" pv e5b8 c2c8"), std::string::npos) << last;
  // No depth-1 line after the depth-2 ones.
  const auto depthTwo = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("info depth 2 score");
  });
  ASSERT_NE(depthTwo, lines.end());
  EXPECT_TRUE(std::none_of(depthTwo, lines.end(), [](const std::string& l) {
    return l.starts_with("info depth 1 score");
  }));
}

// From a game of the engine with itself: white, five pawns ahead, has gone to
// and fro with Rc7-c8, and Rc8-c7 would bring back a position a third time.
constexpr std::string_view kRepeatingRook =
    "startpos moves e2e4 c7c6 d2d4 d7d5 e4e5 c8f5 b1c3 e7e6 f1e2 f8e7 g1f3 b7b5 e1g1 b8d7 e2d3 "
    "f5g4 c1d2 d8b6 d2e3 d7e5 d4e5 d5d4 e3d4 g4f3 d1f3 e7c5 d4c5 b6c5 d3b5 g8e7 b5a4 a8b8 b2b3 "
    "e8g8 f1e1 e7d5 c3d5 e6d5 f3f5 d5d4 f5d7 c5c2 d7d4 a7a5 e1c1 c6c5 d4c5 c2c5 c1c5 b8a8 a1c1 "
    "f8d8 c5c7 d8d2 c7c8 d2d8 c8c7 d8d2 c7c8 d2d8";
// From another: black, lost, has one move, and it repeats a position.
constexpr std::string_view kRepeatingKing =
    "startpos moves d2d4 d7d5 c2c4 c7c6 g1f3 d5c4 b1c3 g8f6 e2e4 c8e6 f3e5 b7b5 a2a3 g7g6 f1e2 "
    "f8g7 e1g1 f6d7 e2g4 g7e5 g4e6 e5h2 g1h2 d8c7 e4e5 f7e6 d1g4 c7b6 c1e3 c6c5 d4c5 d7c5 e3c5 "
    "b6c5 g4e6 b8d7 f2f4 h8f8 c3e4 c5e3 e4d6 e8d8 d6f7 d8e8 f7d6 e8d8 d6f7 d8e8 f7d6";

// The evaluations of an info line.
long long nodesOf(const std::string& line) {
  const auto words = splitWords(line);
  const auto at = std::find(words.begin(), words.end(), "nodes");
  return at == words.end() ? -1 : std::stoll(std::string(at[1]));
}

TEST(UciSession, AWinningEngineLeavesOutAMoveThatRepeatsAPositionAThirdTime) {
  const std::string position = "position " + std::string(kRepeatingRook);
  const std::string note = "info string c8c7 would repeat a position a third time; ";
  {
    // At depth 3 the other root moves were refuted by c8c7's score, which
    // says nothing of their order: they are searched again.
    SessionFixture s;
    s.send({"setoption name OwnBook value false", position, "go depth 3"});
    EXPECT_EQ(answerOf(s), "c8a8");
    EXPECT_EQ(s.linesStarting("info string"), std::vector<std::string>{note + "c8a8 instead"});
    const auto lines = s.linesStarting("info depth 3 score");
    EXPECT_NE(lines[lines.size() - 2].find(" pv c8c7 "), std::string::npos);
    EXPECT_NE(lines.back().find(" pv c8a8 "), std::string::npos);
    EXPECT_GT(nodesOf(lines.back()), nodesOf(lines[lines.size() - 2]));
  }
  {
    // At depth 1 every root move has its own score: the next one is played
    // without another search.
    SessionFixture s;
    s.send({"setoption name OwnBook value false", position, "go depth 1"});
    EXPECT_EQ(answerOf(s), "c8c6");
    EXPECT_EQ(s.linesStarting("info string"), std::vector<std::string>{note + "c8c6 instead"});
    const auto lines = s.linesStarting("info depth 1 score");
    EXPECT_EQ(nodesOf(lines.back()), nodesOf(lines[lines.size() - 2]));
  }
  {
    // With two lines the second one is the next best.
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "setoption name MultiPV value 2", position,
            "go depth 3"});
    EXPECT_EQ(answerOf(s), "c8a8");
    EXPECT_EQ(s.linesStarting("info string"), std::vector<std::string>{note + "c8a8 instead"});
  }
  {
    // A level chooses among the other moves.
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "setoption name UCI_LimitStrength value true",
            "setoption name UCI_Elo value 1300", position, "go depth 3"});
    EXPECT_NE(answerOf(s), "c8c7");
    EXPECT_EQ(s.linesStarting("info string"),
              std::vector<std::string>{"info string c8c7 would repeat a position a third time; "
                                       "left out"});
  }
  {
    // The losing side takes the draw.
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "position " + std::string(kRepeatingKing),
            "go depth 3"});
    EXPECT_EQ(answerOf(s), "e8d8");
    EXPECT_TRUE(s.linesStarting("info string").empty());
  }
}

TEST(UciSession, MultiPvStoppedAtOnceStillPlaysALegalMove) {
  for (const char* go : {"go infinite", "go nodes 1", "go depth 4"}) {
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "setoption name MultiPV value 3",
            "position startpos moves e2e4", go, "stop"});
    EXPECT_TRUE(isLegal(answerOf(s), "startpos moves e2e4")) << go;
  }
}

// The first words of each info line with a pv, and the move after "pv".
std::vector<std::string> pvStarts(SessionFixture& s, std::string_view prefix) {
  std::vector<std::string> moves;
  for (const std::string& line : s.linesStarting(prefix)) {
    const auto at = line.find(" pv ");
    if (at != std::string::npos)
      moves.push_back(line.substr(at + 4, line.find(' ', at + 4) - at - 4));
  }
  return moves;
}

TEST(UciSession, SearchmovesNodesAndMateLimitTheSearch) {
  {
    SessionFixture s;
    s.send({"setoption name OwnBook value false", "position startpos",
            "go depth 3 searchmoves a2a3 h2h4"});
    const std::string move = answerOf(s);
    EXPECT_TRUE(move == "a2a3" || move == "h2h4") << move;
    for (const std::string& first : pvStarts(s, "info depth")) {
      EXPECT_TRUE(first == "a2a3" || first == "h2h4") << first;
    }
    const auto searched = s.linesStarting("info depth 3 currmove");
    ASSERT_EQ(searched.size(), 2u);
    EXPECT_TRUE(s.linesStarting("info string").empty());
  }
  {
    // go nodes: the evaluations stop at the limit, inside depth 1 too.
    for (const char* go : {"go nodes 3000", "go nodes 5"}) {
      SessionFixture s;
      s.send({"setoption name OwnBook value false",
              "position fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
              go});
      EXPECT_TRUE(isLegal(
          answerOf(s), "fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"));
      const std::string final = s.linesStarting("info depth").back();
      const auto words = splitWords(final);
      const auto nodes = std::find(words.begin(), words.end(), "nodes");
      ASSERT_NE(nodes, words.end()) << final;
      EXPECT_LE(std::stoll(std::string(nodes[1])), std::stoll(std::string(splitWords(go)[2])))
          << final;
    }
  }
  {
    // go mate 1: the mate ends the search at depth 1; without a mate in one
    // the search ends there too.
    SessionFixture s;
    s.send({"position " + std::string(kMateInOne), "go mate 1"});
    const std::string move = answerOf(s);
    EXPECT_TRUE(move == "f7g7" || move == "f7f8" || move == "f7e8") << move;
    EXPECT_FALSE(s.linesStarting("info depth 1 score mate 1").empty());
    EXPECT_TRUE(s.linesStarting("info depth 2").empty());
    SessionFixture t;
    t.send({"setoption name OwnBook value false", "position startpos", "go mate 1"});
    EXPECT_TRUE(isLegal(answerOf(t), "startpos"));
    EXPECT_TRUE(t.linesStarting("info depth 2").empty());
  }
}

TEST(UciSession, MultiPvShowsTheBestLinesEachWithItsScore) {
  SessionFixture s;
  s.send({"setoption name OwnBook value false", "setoption name MultiPV value 3",
          "position startpos moves e2e4 e7e5", "go depth 3"});
  const std::string move = answerOf(s);
  for (int depth = 1; depth <= 3; ++depth) {
    const std::string prefix = "info depth " + std::to_string(depth) + " multipv ";
    const auto lines = s.linesStarting(prefix);
    ASSERT_EQ(lines.size(), depth == 3 ? 4u : 3u) << depth;  // and the final line at 3
    std::vector<std::string> firsts = pvStarts(s, prefix);
    int lastScore = 1 << 20;
    for (int k = 1; k <= 3; ++k) {
      const auto words = splitWords(lines[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(words[4], std::to_string(k)) << lines[k - 1];
      ASSERT_EQ(words[6], "cp") << lines[k - 1];
      const int score = std::stoi(std::string(words[7]));
      EXPECT_LE(score, lastScore) << lines[k - 1];
      lastScore = score;
    }
    firsts.resize(3);
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(std::unique(firsts.begin(), firsts.end()), firsts.end()) << depth;
  }
  // The move played is the first line's at the deepest depth.
  EXPECT_EQ(pvStarts(s, "info depth 3 multipv 1")[0], move);
  EXPECT_TRUE(s.linesStarting("info depth 4").empty());

  // Fewer root moves than lines: as many lines as moves.
  const std::size_t mark = s.out().lines().size();
  s.send({"go depth 2 searchmoves d2d4 g1f3"});
  answerOf(s, mark);
  EXPECT_EQ(s.linesStarting("info depth 2 multipv 2", mark).size(), 1u);
  EXPECT_TRUE(s.linesStarting("info depth 2 multipv 3", mark).empty());

  // On a game clock the engine plays as with one line.
  const std::size_t clock = s.out().lines().size();
  s.send({"go wtime 2000 btime 2000"});
  answerOf(s, clock);
  const auto all = s.out().lines();
  EXPECT_TRUE(
      std::none_of(all.begin() + static_cast<long>(clock), all.end(),
                   [](const std::string& l) { return l.find(" multipv ") != std::string::npos; }));
}

TEST(UciSession, ProgressWhileItThinks) {
  // Each root move as it starts, at every depth.
  SessionFixture s;
  s.send({"setoption name OwnBook value false", "position startpos", "go depth 2"});
  answerOf(s);
  const auto started = s.linesStarting("info depth 1 currmove");
  ASSERT_EQ(started.size(), 20u);
  EXPECT_EQ(started.back().substr(started.back().rfind(' ') + 1), "20");
  EXPECT_EQ(s.linesStarting("info depth 2 currmove").size(), 20u);

  // A depth 1 of some 58 million evaluations: the figures at least once a
  // second.
  SessionFixture t;
  t.send(
      {"position fen r1b1kb1r/1n1q1n2/pppppppp/PPPPPPPP/8/8/8/R1BQKBNR w - - 0 1", "go infinite"});
  ASSERT_GE(t.out().waitFor("info nodes "), 0);
  t.send({"stop"});
  answerOf(t);
  EXPECT_TRUE(t.linesStarting("info depth 2").empty());
}

TEST(UciSession, QuitAndUcinewgameDuringASearchAnswerItFirst) {
  {
    SessionFixture s;
    s.send({"position startpos", "go infinite"});
    ASSERT_GE(s.out().waitFor("info depth 2"), 0);
    EXPECT_FALSE(s.send({"quit"}));
    EXPECT_FALSE(s.session().searching());
    EXPECT_EQ(s.linesStarting("bestmove").size(), 1u);
  }
  {
    SessionFixture s;
    s.send({"position startpos moves e2e4", "go infinite"});
    ASSERT_GE(s.out().waitFor("info depth 2"), 0);
    s.send({"ucinewgame"});
    EXPECT_FALSE(s.session().searching());
    ASSERT_EQ(s.linesStarting("bestmove").size(), 1u);
    EXPECT_TRUE(isLegal(s.linesStarting("bestmove")[0].substr(9), "startpos moves e2e4"));
    // The position is the start position again.
    const std::size_t mark = s.out().lines().size();
    s.send({"setoption name OwnBook value false", "go depth 1"});
    EXPECT_TRUE(isLegal(answerOf(s, mark), "startpos"));
  }
}

TEST(UciSession, AnIllegalMoveKeepsThePositionUpToIt) {
  SessionFixture s;
  s.send({"setoption name OwnBook value false", "position startpos moves e2e4 e7e5 e1e3 d2d4",
          "go depth 1"});
  const auto notes = s.linesStarting("info string");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("'e1e3'"), std::string::npos) << notes[0];
  EXPECT_TRUE(isLegal(answerOf(s), "startpos moves e2e4 e7e5"));
}

TEST(UciSession, TheOpeningBook) {
  {
    // The book the build makes, in the fixture's data folder.
    SessionFixture s;
    s.send({"position startpos moves e2e4", "go wtime 60000 btime 60000"});
    const std::string move = answerOf(s);
    EXPECT_TRUE(isLegal(move, "startpos moves e2e4"));
    // The move is the pv of a final info line too: GUIs take it from there.
    EXPECT_EQ(s.out().lines(),
              (std::vector<std::string>{"info string book move " + move,
                                        "info depth 1 score cp 0 nodes 0 nps 0 time 0 pv " + move,
                                        "bestmove " + move}));
  }
  {
    // A folder without a book: said once per go, and the engine searches.
    SessionFixture s;
    s.send({"setoption name BookPath value /nonexistent/book folder", "position startpos",
            "go depth 2"});
    EXPECT_TRUE(isLegal(answerOf(s), "startpos"));
    const auto notes = s.linesStarting("info string");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "info string no opening book (BOOK.REC: File not found); searching instead");
    EXPECT_FALSE(s.linesStarting("info depth 2").empty());
  }
}

TEST(UciSession, LinesThatAreNotCommandsNeverEndTheSession) {
  SessionFixture s;
  const std::string longLine(100000, 'a');
  std::string shuffle = "position startpos moves";
  for (int i = 0; i < 300; ++i) shuffle += " g1f3 g8f6 f3g1 f6g8";
  struct Case {
    std::string line;
    std::size_t notes;  // info strings it gets
  };
  const Case cases[] = {
      {"", 0},
      {" \t \r", 0},
      {"xyzzy", 1},
      {"xy\rzzy", 1},     // echoed with the CR shown as '?'
      {"stop\rquit", 0},  // a CR inside a line is a blank: stop (idle), with a word it ignores
      {longLine, 1},
      {std::string("\x00\xff\x01 \x7f", 6), 1},
      {"debug on", 0},
      {"register later", 0},
      {"ponderhit", 1},
      {"position", 1},
      {"position fen", 1},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e9e10", 1},
      {"setoption", 1},
      {"setoption name", 1},
      {"setoption name OwnBook value perhaps", 1},
      // The position is in the book: each go adds the book move's note.
      {"go depth", 2},
      {"go depth -3 wtime abc", 4},  // raised to 1; abc; abc again as a word
      {shuffle, 0},
      {"position startpos moves e2e4 e7e5 e4e5", 1},
  };
  for (const Case& c : cases) {
    const std::size_t mark = s.out().lines().size();
    ASSERT_TRUE(s.send({c.line})) << c.line.substr(0, 40);
    s.session().waitForSearch();
    EXPECT_EQ(s.linesStarting("info string", mark).size(), c.notes) << c.line.substr(0, 40);
  }
  // Every note is one printable line of modest length, whatever it echoes.
  for (const std::string& line : s.out().lines()) {
    EXPECT_LT(line.size(), 300u);
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20;
    })) << line;
  }
  // Unknown words before a command are skipped, the command carried out.
  const std::size_t mark = s.out().lines().size();
  s.send({"joho isready"});
  EXPECT_EQ(s.out().lines().size(), mark + 2);
  EXPECT_EQ(s.out().lines().back(), "readyok");
  // The position from the long list of moves is searched.
  s.send({shuffle, "setoption name OwnBook value false", "go depth 2"});
  EXPECT_TRUE(isLegal(answerOf(s, mark + 2), "startpos"));
}

TEST(UciSession, ALineLongerThanTheLimitIsCutAndTheRestUpToItsEndDropped) {
  std::istringstream in(std::string("uci\r\nabcdefghijkl\rxy\nabcdefgh\n") +
                        std::string(100000, 'z'));
  LineReader reader(in, 8);
  struct Line {
    std::string text;
    bool cut;
  };
  const Line expected[] = {
      {"uci", false}, {"abcdefgh", true}, {"xy", false}, {"abcdefgh", false}, {"zzzzzzzz", true}};
  std::string line;
  for (const Line& want : expected) {
    ASSERT_TRUE(reader.next(line)) << want.text;
    EXPECT_EQ(line, want.text);
    EXPECT_EQ(reader.cut(), want.cut) << want.text;
  }
  EXPECT_FALSE(reader.next(line));

  // The session says so once, handles the part kept and reads on.
  std::istringstream input(std::string(kLongestLine + 5000, 'y') + "\nisready\n");
  std::ostringstream output;
  SystemClock clock;
  ClockSeededRandom random(clock);
  EXPECT_EQ(runUciSession(input, output, UciServices{clock, random, nullptr}), 0);
  std::vector<std::string> lines;
  for (std::istringstream text(output.str()); std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << output.str().substr(0, 500);
  EXPECT_EQ(lines[0], "info string a line longer than " + std::to_string(kLongestLine) +
                          " bytes: the rest of it is ignored");
  EXPECT_TRUE(lines[1].starts_with("info string unknown command 'yyyy")) << lines[1];
  EXPECT_EQ(lines[2], "readyok");
}

// The searcher's state across games: the hourly account and the best-line
// memory start again with ucinewgame.
class SilentChannel : public SearchChannel {
 public:
  void send(const std::string&) override {}
  bool stopRequested() override { return false; }
  void waitForStop() override {}
  std::optional<double> ponderhitTime() override { return 0.0; }
  void waitForPonderEnd() override {}
};

TEST(UciSearcher, NewGameStartsTheTimeAccountAndTheEngineAfresh) {
  SystemClock clock;
  ClockSeededRandom random(clock);
  UciServices services{clock, random, nullptr};
  UciSearcher searcher(services);
  SilentChannel channel;
  std::vector<std::string> words;
  std::vector<std::string> messages;
  const UciPosition position = *readPositionCommand(
      std::vector<std::string_view>{"fen", "7k/5Q2/6K1/8/8/8/8/8", "w", "-", "-", "0", "1"},
      messages);
  SearchJob job =
      searchJobFor(GoParameters{}, position, UciOptions{}, clock.monotonicSeconds(), messages);
  job.options.ownBook = false;
  ASSERT_TRUE(job.plan.useTimeAccount);
  EXPECT_EQ(searcher.search(job, channel).substr(0, 2), "f7");
  EXPECT_EQ(searcher.timeAccount().engineMoveCount, 1);
  EXPECT_GT(searcher.timeAccount().engineTimeUsed, 0.0f);
  EXPECT_NE(searcher.engine().bestLineMemory().lastShownDepth, 0);
  searcher.newGame();
  EXPECT_EQ(searcher.timeAccount().engineMoveCount, 0);
  EXPECT_EQ(searcher.timeAccount().engineTimeUsed, 0.0f);
  EXPECT_EQ(searcher.timeAccount().timePerMove, 10);
  EXPECT_EQ(searcher.engine().bestLineMemory().lastShownDepth, 0);
}

}  // namespace
}  // namespace qv::uci
