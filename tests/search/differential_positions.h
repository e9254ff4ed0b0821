// Positions on which the production engine and evaluation are compared with
// the literal reference: openings, middle games, end games, checks, mates,
// stalemates, promotions, en passant, and the perft reference positions.
#pragma once

#include <string>
#include <vector>

namespace qv::test {

// Every position of the list, and for each the same placement with the other
// side to move when that side is not in check there.
std::vector<std::string> differentialPositions();

}  // namespace qv::test
