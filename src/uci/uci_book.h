// The opening book as the protocol asks it: the game's book move choice,
// with no panel to show its list on.
#pragma once

#include <optional>
#include <string>

#include "board/board.h"
#include "book/book_database.h"
#include "platform/files.h"
#include "platform/random_source.h"
#include "search/search_root.h"

namespace qv::uci {

struct UciBookAnswer {
  std::optional<Move> move;  // a book move of the position, picked at random
  std::string problem;       // why the book could not be read (empty when it was)
};

// The book move of `root`'s side to move, as the game picks it among the
// root's legal moves; the book's file errors (a missing BOOK.REC, a broken
// index) and a failed pick come back as the problem instead of ending the
// program.
UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const SearchRoot& root);

}  // namespace qv::uci
