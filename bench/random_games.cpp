// qv_random_games: random legal games as a PGN text on standard output, the
// book tool's sources for measuring it.
//
// usage: qv_random_games GAMES PLIES [SEED]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/pgn_writer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: qv_random_games GAMES PLIES [SEED]\n";
    return 2;
  }
  const long games = std::atol(argv[1]);
  const int plies = std::atoi(argv[2]);
  std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  for (long g = 1; g <= games; ++g) {
    qv::PgnGame game;
    game.tags = {{"Round", std::to_string(g)}};
    qv::Position pos = game.start.position;
    int side = game.start.sideToMove;
    qv::MoveList legal;
    for (int ply = 0; ply < plies; ++ply) {
      qv::generateMoves(pos, side, legal);
      if (legal.count == 0) break;
      const auto pick = static_cast<int>(random() % static_cast<unsigned>(legal.count));
      const qv::Move move = legal[pick + 1].move();
      game.moves.push_back(move);
      qv::makeMove(pos, move);
      side = qv::otherSide(side);
    }
    std::cout << qv::pgnText(game);
  }
  return 0;
}
