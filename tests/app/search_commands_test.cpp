// The analyse, eval and bench commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/commands.h"
#include "support/command_run.h"

namespace qv {
namespace {

using test::CommandRun;

TEST(AnalyseCommand, PrintsEveryCompletedIterationAndTheMove) {
  // Depth 1 by hand: every reply is quiet, so each root move costs two
  // evaluations; d2-d4 opens the c1 bishop (5 squares) and gives up the
  // d2 pawn's +4 in the centre: 9, the first root move to reach it.
  const CommandRun r = test::runCommand(runAnalyseCommand, {"--depth", "4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "info depth 1 score cp 9 nodes 40 pv d2d4\n"
            "info depth 2 score cp 0 nodes 360 pv d2d4 e7e6\n"
            "info depth 3 score cp 7 nodes 5674 pv d2d4 d7d5 b1c3\n"
            "info depth 4 score cp 0 nodes 71159 pv d2d4 d7d5 b1c3 g8f6\n"
            "bestmove d2d4\n");
}

TEST(AnalyseCommand, SearchesTheSideToMoveOfAFen) {
  // The benchmark position: Qxa2+ Kxa2 Ra6 mates, found during depth 3,
  // which the mate stops before it completes.
  const CommandRun r = test::runCommand(
      runAnalyseCommand, {"--depth", "5", "--fen", "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6",
                          "b", "-", "-", "0", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "info depth 1 score cp 21 nodes 316 pv g8f7\n"
            "info depth 2 score cp 23 nodes 1245 pv c6a6 e2c1\n"
            "bestmove a3a2\n");
  // One legal move: depth 1 only.
  const CommandRun forced = test::runCommand(
      runAnalyseCommand, {"--fen", "R6k/8/6P1/8/8/8/8/6K1 b - - 0 1", "--depth", "6"});
  EXPECT_TRUE(forced.out.ends_with("\nbestmove h8g7\n")) << forced.out;
  EXPECT_EQ(forced.out.find("info depth 2"), std::string::npos);
  // No legal move.
  const CommandRun mated = test::runCommand(
      runAnalyseCommand,
      {"--depth", "3", "--fen", "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3"});
  EXPECT_EQ(mated.out, "bestmove (none)\n");
}

TEST(AnalyseCommand, AnEvaluationLimitEndsTheSearchAtOnce) {
  // 400 evaluations: depths 1 and 2 complete (360), depth 3 is cut short.
  const CommandRun r = test::runCommand(runAnalyseCommand, {"--nodes", "400"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "info depth 1 score cp 9 nodes 40 pv d2d4\n"
            "info depth 2 score cp 0 nodes 360 pv d2d4 e7e6\n"
            "bestmove d2d4\n");
  // Within depth 1 (twelve root moves scored) with a depth given.
  const CommandRun short1 = test::runCommand(runAnalyseCommand, {"--depth", "3", "--nodes", "25"});
  EXPECT_EQ(short1.out.find("info"), std::string::npos) << short1.out;
  EXPECT_TRUE(short1.out.starts_with("bestmove ")) << short1.out;
}

TEST(EvalCommand, ScorePhaseAndTheTermsFromTheSideToMove) {
  const CommandRun start = test::runCommand(runEvalCommand, {});
  EXPECT_EQ(start.out,
            "score cp 0\nphase 1\nmaterial 0\nkingShelter 0\nminorPiece 0\npawnStructure 0\n"
            "queenTropism 0\nrook 0\nkingCentralisation 0\n");
  const CommandRun e4 = test::runCommand(
      runEvalCommand, {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"});
  EXPECT_EQ(e4.out,
            "score cp -9\nphase 1\nmaterial 0\nkingShelter 0\nminorPiece -5\npawnStructure -4\n"
            "queenTropism 0\nrook 0\nkingCentralisation 0\n");
  // An end game seen from white: the black king on d5 is the better placed.
  const CommandRun ending =
      test::runCommand(runEvalCommand, {"--fen", "8/8/8/3k4/8/8/8/K7 w - - 0 1"});
  EXPECT_TRUE(ending.out.starts_with("score cp -3\nphase 3\n")) << ending.out;
  EXPECT_TRUE(ending.out.ends_with("kingCentralisation -3\n")) << ending.out;
  const CommandRun mated = test::runCommand(
      runEvalCommand, {"--fen", "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3"});
  EXPECT_EQ(mated.out, "score cp -19000\nphase 1\ncheckmate -19000\n");
  const CommandRun stalemate =
      test::runCommand(runEvalCommand, {"--fen", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"});
  EXPECT_EQ(stalemate.out, "score cp 0\nphase 3\nstalemate 0\n");
}

TEST(SearchCommands, BadArgumentsGiveOneLineAndStatusTwo) {
  const struct {
    int (*command)(const Args&, std::ostream&, std::ostream&);
    Args args;
  } cases[] = {
      {runAnalyseCommand, {}},
      {runAnalyseCommand, {"--depth"}},
      {runAnalyseCommand, {"--depth", "0"}},
      {runAnalyseCommand, {"--depth", "21"}},
      {runAnalyseCommand, {"--depth", "x"}},
      {runAnalyseCommand, {"--depth", "3", "--fen"}},
      {runAnalyseCommand, {"--depth", "3", "--fen", "8/8/8/8/8/8/8/8 w - - 0 1"}},
      {runAnalyseCommand, {"--depth", "3", "--color"}},
      {runAnalyseCommand, {"--nodes"}},
      {runAnalyseCommand, {"--nodes", "0"}},
      {runAnalyseCommand, {"--fen", "8/8/8/8/8/8/8/8 w - - 0 1", "--nodes", "x"}},
      {runEvalCommand, {"--depth", "3"}},
      {runEvalCommand, {"--fen", "xyz"}},
      {runBenchCommand, {"5"}},
  };
  for (const auto& c : cases) {
    const CommandRun r = test::runCommand(c.command, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// The node total of bench is the engine's signature: a change meant only to
// make the engine faster leaves it as it is.
TEST(BenchCommand, NodeTotalIsTheSignature) {
  std::ostringstream lines;
  const BenchTotals totals = runBench(lines);
  EXPECT_EQ(totals.nodes, 2743494u);
  const std::string text = lines.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

}  // namespace
}  // namespace qv
