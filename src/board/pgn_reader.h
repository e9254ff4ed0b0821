// Reading PGN files: games of tag pairs and movetext in standard algebraic
// notation, every move checked against the legal moves of its position.
#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/pgn_game.h"

namespace qv {

// A fault of the text, at its line (from 1): "illegal move 'Bb6' (half-move
// 5)", "cannot read the FEN tag: ...", "comment '{' not closed before the end
// of the file". A token quoted in it is cut as shownText cuts it.
struct PgnReadError {
  int line = 0;
  std::string message;

  bool operator==(const PgnReadError&) const = default;
};

// Reads a PGN text line by line and hands on each game when it ends (at its
// result, at the next game's first tag, or at the end of the text).
// Comments ({...} and ; to the end of the line), variations (...), numeric
// annotation glyphs ($n), move numbers, annotations (! ?) and "e.p." are
// skipped, as are lines starting with "%". A game starts from its FEN tag
// when it has one, else from the start position. Only the first `maxPlies`
// half-moves of a game are read and checked; the rest of its movetext is
// skipped. A game with a fault is reported through `onError` (once: the rest
// of it is skipped) and not handed on; an unclosed comment or variation at
// the end of the text is a fault too, since it swallows every game after it.
class PgnReader {
 public:
  using GameSink = std::function<void(PgnGame&&)>;
  using ErrorSink = std::function<void(PgnReadError&&)>;

  PgnReader(GameSink onGame, ErrorSink onError, int maxPlies = INT_MAX);

  // The next line of the text, without its line end. A UTF-8 byte-order mark
  // at the start of the first line is skipped.
  void readLine(std::string_view text);
  // The end of the text: ends the last game.
  void finish();

 private:
  void readToken(std::string_view token);
  void readTag(std::string_view tag);
  bool setUpStart(int line);
  void fail(int line, std::string message);
  void endGame();

  GameSink onGame_;
  ErrorSink onError_;
  int maxPlies_;
  int lineNumber_ = 0;
  bool inComment_ = false;
  int commentLine_ = 0;
  int variationDepth_ = 0;
  int variationLine_ = 0;  // where the outermost open variation began

  // The game being read.
  PgnGame game_;
  bool gameBegun_ = false;  // a tag, a move or a result was read
  bool movetext_ = false;   // a move was read: the next tag begins a new game
  bool failed_ = false;
  std::string fen_;  // the FEN tag's value; empty for none
  int fenLine_ = 0;
  bool started_ = false;  // position_ and side_ hold the game's current position
  Position position_;
  int side_ = kWhite;
  MoveList legal_;
};

// Reads a whole text: every game read without a fault, and the faults.
struct PgnText {
  std::vector<PgnGame> games;
  std::vector<PgnReadError> errors;
};
PgnText readPgn(const std::vector<std::string>& lines, int maxPlies = INT_MAX);

// A leading move number ("12.", "12...", "12") is cut off `token`; returns
// its value and the number of dots, or nothing when the token has none.
std::optional<std::pair<int, int>> cutMoveNumber(std::string_view& token);

}  // namespace qv
