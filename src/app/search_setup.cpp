/*
 * Holds what the search tools share: reading their arguments, building a search request from a
 * FEN, and a clock for the engine. A command parses first, then passes the FEN and depth on, and
 * sets the node limit itself.
 */
#include "app/search_setup.h"

#include <ostream>

#include "common/cli_support.h"

#include "board/attacks.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "platform/clock.h"

namespace qv {

std::optional<SearchRequest> searchRequestFromFen(std::string_view fen, int maxDepth,
                                                  std::string* error) {
  auto setup = positionFromFen(fen, error);
  if (!setup) return std::nullopt;
  return searchRequestForSideToMove(setup->position, setup->sideToMove, maxDepth);
}

std::optional<SearchToolArgs> parseSearchToolArgs(const Args& args, bool search,
                                                  std::string_view command, std::ostream& err) {
  SearchToolArgs parsed;
  bool haveDepth = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (search && args[i] == "--nodes") {
      // A missing value gives nullopt just like an unreadable one, so one message covers both.
      const auto nodes =
          i + 1 < args.size() ? parseInt(args[i + 1], 1, 2'000'000'000) : std::nullopt;
      if (!nodes) {
        err << "quorvantel " << command
            << ": --nodes needs a whole number of evaluations from 1 to 2000000000\n";
        return std::nullopt;
      }
      parsed.nodes = static_cast<std::uint64_t>(*nodes);
      ++i;
    } else if (search && args[i] == "--depth") {
      if (i + 1 >= args.size()) {
        err << "quorvantel " << command << ": --depth needs a number\n";
        return std::nullopt;
      }
      const auto depth = parseInt(args[i + 1], 1, kMaxSearchDepth);
      if (!depth) {
        err << "quorvantel " << command << ": the depth must be a whole number from 1 to "
            << kMaxSearchDepth << ", not '" << shownArgument(args[i + 1]) << "'\n";
        return std::nullopt;
      }
      parsed.depth = *depth;
      haveDepth = true;
      ++i;
    } else if (args[i] == "--fen") {
      // The FEN runs up to the next argument that starts with "--". A lone "-", as in the castling
      // or en passant field, has one dash and stays part of it.
      std::size_t end = i + 1;
      while (end < args.size() && args[end].rfind("--", 0) != 0) ++end;
      if (end == i + 1) {
        err << "quorvantel " << command << ": --fen needs a position\n";
        return std::nullopt;
      }
      parsed.fen = joinArgs(
          Args(args.begin() + static_cast<long>(i) + 1, args.begin() + static_cast<long>(end)), 0);
      // The loop's own ++i then lands on end. With --fen at 0 and six fields at 1 to 6, end is 7
      // and i becomes 6, so reading goes on at 7.
      i = end - 1;
    } else {
      err << "quorvantel " << command << ": unknown argument '" << shownArgument(args[i])
          << "' (see quorvantel " << command << " --help)\n";
      return std::nullopt;
    }
  }
  if (search && !haveDepth) {
    // 0 can only mean that --nodes was absent, since the parser accepts no value below 1.
    if (parsed.nodes == 0) {
      err << "quorvantel " << command << ": missing --depth N (see quorvantel " << command
          << " --help)\n";
      return std::nullopt;
    }
    // With only a node limit, the depth is set to the maximum so that the nodes decide when to
    // stop.
    parsed.depth = kMaxSearchDepth;
  }
  return parsed;
}

double ToolSearchHost::clock() {
  // A new SystemClock is made for each reading, yet callers subtract one reading from another, so
  // the seconds must count from an origin that all instances share.
  SystemClock system;
  return system.monotonicSeconds();
}

}  // namespace qv
