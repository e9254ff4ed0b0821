// The one-line input field every text entry of the game uses.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace qv {

// A field's first character cell and the number of characters it holds.
struct InputField {
  int row;
  int column;
  int width;
};

inline constexpr InputField kMoveField{23, 66, 4};
inline constexpr InputField kResponseTimeField{17, 57, 5};
inline constexpr InputField kPromotionField{16, 68, 1};

// How a field that takes clicks and drags sees the board: the square under
// a page point, and what the field holds while it waits.
class FieldBoard {
 public:
  virtual ~FieldBoard() = default;
  // The name of the board square under a page point ("E2"), nothing off the
  // board.
  virtual std::optional<std::string> squareName(PagePoint point) = 0;
  // Whether the square named ("E2") holds one of the pieces of the colour
  // that moves.
  virtual bool holdsUserPiece(const std::string& square) = 0;
  // The field's text as it stands, each time the field looks for input.
  virtual void fieldShows(const std::string& text) = 0;
};

// Shows the field ("[" and "]" in white around it, the text and the "_"
// cursor in light green) and reads keys until Enter; returns the text typed,
// letters in upper case. A comma, a key past the field's width and Backspace
// at its start beep and change nothing. A function or cursor key (two
// characters) is taken whole as one key and shown as "?"; Backspace removes
// the last key. Esc throws GameInterrupt Restart.
//
// Clicks count only where `board` is given (the move field); other fields
// drop them, and so does a click off the board. A click on a square types
// the square's name as its two keys would. When the field holds one square's
// name, a click on another square types that one and Enter, so two clicks
// make a move, unless that square holds another of the user's pieces, whose
// name then replaces the first; a click on the same square again empties the
// field. When the field holds any other text, a click replaces it with the
// square's name.
// A drag from one square to another makes the move the two squares name
// whatever the field held (the field shows the two names, and Enter); a drag
// that ends on the square it began on is a click there, and one that begins
// or ends off the board does nothing.
std::string editLine(Platform& platform, InputField field, FieldBoard* board = nullptr);

// What the field shows for a key: the key itself when it is one printable
// character, "?" otherwise.
char keyGlyph(const std::string& key);

}  // namespace qv
