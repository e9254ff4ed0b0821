/*
 * Joins the built-in table with the FENs read from perft.txt, then follows each entry with its
 * side-swapped twin if the parser accepts that. The order is fixed, table first, and duplicates
 * are kept.
 */
#include "search/differential_positions.h"

#include <fstream>
#include <sstream>

#include "board/fen.h"
#include "support/board_fixtures.h"

namespace qv::test {

namespace {

const char* const kPositions[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/pppp1ppp/5n2/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq - 2 3",
    // Middle games.
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "2rq1rk1/pb1nbppp/1p2pn2/3p4/2PP4/1P1BPN2/PB1N1PPP/2RQ1RK1 w - - 0 12",
    "r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1NP1/PP1NBP1P/R1BQ1RK1 b - - 0 8",
    // Checks, and a side in check with only non-capturing replies.
    "rnbqk1nr/pppp1ppp/8/4p3/1b1PP3/8/PPP2PPP/RNBQKBNR w KQkq - 1 3",
    "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",
    "4k3/8/8/8/1b6/8/8/4K2R w K - 0 1",
    // Mates for the side to move, and sides already mated.
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",
    "k7/8/1K6/8/8/8/8/1Q6 w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    "8/8/8/8/8/5k2/6q1/7K w - - 0 1",
    // Stalemates, and positions where careless moves stalemate.
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "k7/8/1Q6/8/8/8/8/7K w - - 0 1",
    "5k2/5P2/5K2/8/8/8/8/8 b - - 0 1",
    // Promotions.
    "8/P7/8/8/8/8/8/k6K w - - 0 1",
    "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1",
    "r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1",
    // En passant.
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    // End games.
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "2k5/8/8/8/8/8/3Q4/4K3 w - - 0 1",
    "8/5pk1/6p1/3R4/7P/6P1/r4PK1/8 w - - 0 1",
    "8/3k4/2n5/8/3PB3/4K3/8/8 w - - 0 1",
    "6k1/5p1p/6p1/8/8/1Q6/5PPP/2q3K1 w - - 0 1",
    // Odd material.
    "1q2k1q1/8/8/8/8/8/8/1Q2K1Q1 w - - 0 1",
};

}  // namespace

std::vector<std::string> differentialPositions() {
  std::vector<std::string> fens(std::begin(kPositions), std::end(kPositions));
  // If the file can't be opened the loop below doesn't run, and the result holds just the table's
  // positions and their twins.
  std::ifstream perft(dataPath("perft.txt"));
  std::string line;
  while (std::getline(perft, line)) {
    // The empty test must come first, as line[0] is read only when there is a character.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    std::string fen;
    // Fields are separated by '|'. The name is read only to get past it, and whatever follows the
    // FEN is ignored.
    std::getline(fields, name, '|');
    std::getline(fields, fen, '|');
    fens.push_back(fen);
  }
  // A second vector, because appending to fens inside the loop over it could invalidate the
  // iterators.
  std::vector<std::string> all;
  for (const std::string& fen : fens) {
    all.push_back(fen);
    // The same placement with the other side to move, when that is legal.
    std::istringstream parts(fen);
    std::string placement, side, castling, passant;
    parts >> placement >> side >> castling >> passant;
    // The en passant target belongs to the side that was to move, so it becomes "-", and the
    // counters restart: "w KQkq f6 0 3" turns into "b KQkq - 0 1".
    const std::string flipped = placement + (side == "w" ? " b " : " w ") + castling + " - 0 1";
    // The qv:: is needed: inside qv::test the plain name would find the fixture's positionFromFen,
    // which returns a Position rather than something testable.
    if (qv::positionFromFen(flipped)) all.push_back(flipped);
  }
  return all;
}

}  // namespace qv::test
