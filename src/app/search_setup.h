// The engine's search for the side to move of a FEN position, as the tools
// run it: both move lists generated first, as the game-end test does.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "board/fen.h"
#include "search/engine.h"
#include "search/search_host.h"

namespace qv {

// The request for the side to move of `fen` (userSide is the other colour),
// with no time limit and `maxDepth` in place of the game's 10. Nothing, with
// the reason in `error`, when the FEN is refused.
std::optional<SearchRequest> searchRequestFromFen(std::string_view fen, int maxDepth,
                                                  std::string* error);

// The arguments shared by analyse and eval: --depth N and --nodes N (for a
// search) and --fen FEN, whose fields may come as one argument or several.
struct SearchToolArgs {
  int depth = 0;
  std::uint64_t nodes = 0;  // 0 = no evaluation limit
  std::string fen = std::string(kStartFen);
};

// With `search`, --depth or --nodes is needed (the depth is then the
// tables' limit when only --nodes is given). Nothing, after one line on
// `err`, when the arguments are bad.
std::optional<SearchToolArgs> parseSearchToolArgs(const Args& args, bool search,
                                                  std::string_view command, std::ostream& err);

// The tools' host: the steady clock of the platform, and no stop key.
class ToolSearchHost : public SearchHost {
 public:
  double clock() override;
  bool stopRequested() override { return false; }
};

}  // namespace qv
