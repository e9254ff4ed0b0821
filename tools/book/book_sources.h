// Reading lines of play into book entries: plain-text line files and PGN game
// files. Every move is checked against the legal moves of its position.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/book/book_writer.h"

namespace qv {

// What the sources gave: the moves of every line as entries, in source
// order (a move played twice in one position of a line, as a line that
// repeats its moves does, once), and a message for each line that could not
// be read ("FILE:LINE: illegal move 'e2e5' ..."). Entries of a line with a
// fault are not kept. With `moves` set, the entries go there instead of
// `entries`, which then holds each distinct move once whatever the sources'
// size.
struct BookSourceResult {
  std::vector<BookEntry> entries;
  BookMoves* moves = nullptr;
  std::vector<std::string> errors;
  int lines = 0;  // lines of play (text lines or games) read without a fault
};

// Reads one source a line at a time, so that no more than its current line
// is held: a text source (`pgn` false) as readLineSource, a PGN source as
// readPgnSource.
class BookSourceReader {
 public:
  BookSourceReader(std::string_view fileName, bool pgn, int plies, BookSourceResult& result);
  ~BookSourceReader();
  BookSourceReader(const BookSourceReader&) = delete;
  BookSourceReader& operator=(const BookSourceReader&) = delete;

  void readLine(std::string_view text);
  // The end of the source.
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A text source: one line of play per line from the start position, moves in
// the engine-protocol form (e2e4, e7e8q, castling as the king's move e1g1),
// optionally numbered ("1. e2e4 e7e5 2. g1f3"; a number must be the line's
// move number, "3..." a black move); "#" starts a comment that runs to the end
// of the line; lines without moves are skipped.
void readLineSource(std::string_view fileName, const std::vector<std::string>& lines,
                    BookSourceResult& result);

// A PGN source, read by PgnReader (board/pgn_reader.h): the first `plies`
// half-moves of each game become entries, from its FEN tag's position when it
// has one. Each fault is reported as "FILE:LINE: " and the reader's message.
void readPgnSource(std::string_view fileName, const std::vector<std::string>& lines, int plies,
                   BookSourceResult& result);

// True for a file name ending in ".pgn" (any case).
bool isPgnFileName(std::string_view fileName);

}  // namespace qv
