// The horizon's candidates found from the piece sets, for the usual node: the
// side to move with its king squares naming its king, and two legal moves or
// more. The captures are found per piece from the sets and put in
// the generator's record order afterwards.
#pragma once

#include "search/horizon_moves.h"
#include "search/search_node.h"

namespace qv {

// Fills `out` as generateHorizonCandidates does and returns true, or returns
// false, leaving `out` to be filled by the full collector, when the node is
// not such a node. The board is left as it was.
bool quickHorizonCandidates(SearchNode& node, int side, HorizonCandidates& out);

}  // namespace qv
