/*
 * Searches the bench positions in order with one engine, then prints the node total, the time and
 * the speed. The searching is kept in runBench, which returns plain totals; the command around it
 * only checks the arguments and prints the summary.
 */
#include <cmath>
#include <memory>
#include <ostream>

#include "app/bench_positions.h"
#include "app/commands.h"
#include "app/search_setup.h"
#include "board/notation.h"
#include "common/cli_support.h"

namespace qv {

namespace {

constexpr const char* kBenchUsage =
    "usage: quorvantel bench\n"
    "Searches a fixed set of positions, each to a fixed depth as 'analyse' does,\n"
    "one line per position, then\n"
    "  Nodes searched: N      (evaluations, the engine's signature)\n"
    "  Total time (ms): T\n"
    "  Nodes/second: R\n";

}  // namespace

BenchTotals runBench(std::ostream& out) {
  ToolSearchHost host;
  SearchObserver quiet;
  // One engine serves all the positions, so whatever it keeps between searches reaches the next
  // one: reordering the positions can change the node total.
  auto engine = std::make_unique<Engine>();
  BenchTotals totals;
  const double start = host.clock();
  const auto positions = benchPositions();
  int number = 0;
  for (const BenchPosition& p : positions) {
    ++number;
    auto request = searchRequestFromFen(p.fen, p.depth, nullptr);
    // The number has already gone up, so a skipped position leaves a gap: without the third of
    // five, the lines run 1/5, 2/5, 4/5, 5/5.
    if (!request) continue;
    request->searchStartTime = host.clock();
    const SearchResult result = engine->think(*request, host, quiet);
    totals.nodes += result.nodeCount;
    out << "position " << number << "/" << positions.size() << " " << p.name << " depth " << p.depth
        << ": nodes " << result.nodeCount << " score cp " << result.score << " bestmove "
        << (result.move ? uciMoveText(*result.move) : std::string("(none)")) << "\n"
        << std::flush;
  }
  totals.milliseconds = (host.clock() - start) * 1000.0;
  return totals;
}

int runBenchCommand(const Args& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && isHelpFlag(args[0])) {
    out << kBenchUsage;
    return 0;
  }
  if (!args.empty()) {
    err << "quorvantel bench: takes no arguments, not '" << shownArgument(args[0]) << "'\n";
    return 2;
  }
  const BenchTotals totals = runBench(out);
  const long long ms = std::llround(totals.milliseconds);
  // Uses the unrounded time, and 0 when no time was measured, to avoid dividing by zero. For
  // example, 3000000 nodes in 1500 ms give 2000000 per second.
  const double rate = totals.milliseconds > 0 ? totals.nodes * 1000.0 / totals.milliseconds : 0;
  out << "\nNodes searched: " << totals.nodes << "\nTotal time (ms): " << ms
      << "\nNodes/second: " << std::llround(rate) << "\n";
  return 0;
}

}  // namespace qv
