// The program's subcommands. Each takes its arguments (without the program
// and command names) and its output streams, and returns the exit status:
// 0 done, 1 a failure while running, 2 bad arguments.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace qv {

using Args = std::vector<std::string>;

int runPerftCommand(const Args& args, std::ostream& out, std::ostream& err);
int runAnalyseCommand(const Args& args, std::ostream& out, std::ostream& err);
int runEvalCommand(const Args& args, std::ostream& out, std::ostream& err);
int runBenchCommand(const Args& args, std::ostream& out, std::ostream& err);

// The searches of `bench`, one line per position on `out`, and their totals.
struct BenchTotals {
  std::uint64_t nodes = 0;
  double milliseconds = 0.0;
};
BenchTotals runBench(std::ostream& out);

// The game: in a window, or with --headless on keys from standard input
// (options in README.md).
int runPlayCommand(const Args& args, std::ostream& err);

// The UCI protocol on `in` and `out`, until quit or the end of the input.
int runUciCommand(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qv
