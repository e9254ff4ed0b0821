/*
 * Builds the piece sets by reporting each square to PieceSets::change as newly filled.
 */
#include "board/piece_sets.h"

#include "board/geometry.h"

namespace qv {

PieceSets pieceSetsOf(const Board& board) {
  PieceSets sets;
  for (int bit = 0; bit < 64; ++bit) {
    sets.change(bit, 0, board(square_bits::xOf(bit), square_bits::yOf(bit)));
  }
  return sets;
}

}  // namespace qv
