/*
 * Holds the table of named positions with their search depths and hands it out as a read-only
 * view.
 */
#include "app/bench_positions.h"

namespace qv {

namespace {

// The node total is used as the engine's signature, so totals compare only between runs with the
// same entries and depths.
constexpr BenchPosition kPositions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"benchmark", "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6 b - - 0 1", 5},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPP1/R4RK1 w - - 0 10", 4},
    {"mirror-castle", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4},
    {"rook-ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6},
    {"rook-pawns", "8/5pk1/6p1/3R4/7P/6P1/r4PK1/8 w - - 0 1", 5},
    {"minor-ending", "8/3k4/2n5/8/3PB3/4K3/8/8 w - - 0 1", 6},
};

}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run.
std::span<const BenchPosition> benchPositions() {
  return kPositions;
}

}  // namespace qv
