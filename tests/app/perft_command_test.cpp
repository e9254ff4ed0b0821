/*
 * Runs the perft command through a helper that captures its status, output and error text, and
 * checks all three. The expected node counts are fixed numbers, so a change in move generation,
 * move order or output format shows up here. Bad arguments must leave standard output empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/commands.h"
#include "support/command_run.h"

namespace qv {
namespace {

using test::CommandRun;

CommandRun perftCommand(const Args& args) {
  return test::runCommand(runPerftCommand, args);
}

TEST(PerftCommand, PrintsEachMoveThenTheTotal) {
  const CommandRun run = perftCommand({"2"});
  EXPECT_EQ(run.status, 0);
  // The start position has 20 moves, each with 20 replies, so every line shows 20 and the total is
  // 400.
  EXPECT_TRUE(run.out.starts_with("a2a4: 20\na2a3: 20\nb2b4: 20\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("g1h3: 20\n\nNodes searched: 400\n")) << run.out;
  EXPECT_TRUE(run.err.empty());
}

TEST(PerftCommand, TakesAFenInOneOrSeveralArguments) {
  const std::string fen = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
  const CommandRun quoted = perftCommand({"3", fen});
  EXPECT_EQ(quoted.status, 0);
  EXPECT_TRUE(quoted.out.ends_with("Nodes searched: 2812\n"));
  // The same FEN cut at its spaces, as a shell passes it unquoted, must give identical output.
  const CommandRun split =
      perftCommand({"3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", "w", "-", "-", "0", "1"});
  EXPECT_EQ(split.out, quoted.out);
  const CommandRun promotion = perftCommand({"1", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"});
  // The four promotions of one pawn move are listed separately, queen first.
  EXPECT_TRUE(promotion.out.starts_with("b7b8q: 1\nb7b8r: 1\nb7b8b: 1\nb7b8n: 1\n"));
}

TEST(PerftCommand, BadArgumentsGiveOneLineOnStderrAndStatusTwo) {
  for (const Args& args : {Args{}, Args{"0"}, Args{"-1"}, Args{"x"}, Args{"3x"},
                           Args{"2", "not a fen"}, Args{"2", "8/8/8/8/8/8/8/8 w - - 0 1"}}) {
    const CommandRun run = perftCommand(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // The message says what is allowed, and a huge argument is cut.
  EXPECT_EQ(perftCommand({"65"}).err,
            "quorvantel perft: DEPTH must be a whole number from 1 to 64, not '65'\n");
  // Ten million digits check that the message quotes just the first 60 and then gives the full
  // length.
  const std::string huge(10'000'000, '9');
  EXPECT_EQ(perftCommand({huge}).err,
            "quorvantel perft: DEPTH must be a whole number from 1 to 64, not '" +
                std::string(60, '9') + "... (10000000 bytes)'\n");
  const CommandRun help = perftCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: quorvantel perft"));
}

}  // namespace
}  // namespace qv
