// The opening book as the protocol asks it: the game's book move choice,
// with no panel to show its list on.
#pragma once

#include <optional>
#include <string>

#include "board/board.h"
#include "book/book_database.h"
#include "platform/files.h"
#include "platform/random_source.h"

namespace qv::uci {

struct UciBookAnswer {
  std::optional<Move> move;  // a book move of the position, picked at random
  std::string problem;       // why the book could not be read (empty when it was)
};

// The book move for `sideToMove` in `position`, as the game picks it; the
// book's file errors (a missing BOOK.REC, a broken index) and a failed pick
// come back as the problem instead of ending the program.
UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const Position& position, int sideToMove);

}  // namespace qv::uci
