/*
 * Reads PGN text as a small state machine fed one line at a time, so open comments, variation
 * depth and the current game carry over between lines. readLine splits each line and passes tags
 * to readTag and words outside variations to readToken, which plays every accepted move on
 * position_ so that the next one is checked against the right legal moves. endGame hands the game
 * on, or drops it after a fault, and clears the state for the next. finish must follow the last
 * line, or a game without a result token is never handed on.
 */
#include "board/pgn_reader.h"

#include <cctype>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/san.h"
#include "common/shown_text.h"

namespace qv {

std::optional<std::pair<int, int>> cutMoveNumber(std::string_view& token) {
  std::size_t digits = 0;
  while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
  // At most four digits, which keeps std::stoi below in range. When nothing is returned, the token
  // is left as it was.
  if (digits == 0 || digits > 4) return std::nullopt;
  std::size_t dots = digits;
  while (dots < token.size() && token[dots] == '.') ++dots;
  // Digits followed by neither a dot nor the end are no move number, so "0-0" stays whole and can
  // be read as castling. "12.e4" gives (12, 1) and leaves "e4".
  if (dots == digits && dots != token.size()) return std::nullopt;
  const int number = std::stoi(std::string(token.substr(0, digits)));
  const int dotCount = static_cast<int>(dots - digits);
  token.remove_prefix(dots);
  return std::make_pair(number, dotCount);
}

PgnReader::PgnReader(GameSink onGame, ErrorSink onError, int maxPlies)
    : onGame_(std::move(onGame)), onError_(std::move(onError)), maxPlies_(maxPlies) {}

void PgnReader::readLine(std::string_view text) {
  ++lineNumber_;
  // A UTF-8 byte-order mark that some editors put at the start of a file is
  // no part of the text.
  if (lineNumber_ == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Not inside a comment: there the line must still be searched, as it may hold the closing brace.
  if (!inComment_ && !text.empty() && text.front() == '%') return;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (inComment_) {
      const auto close = text.find('}', i);
      if (close == std::string_view::npos) break;
      inComment_ = false;
      i = close + 1;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == ';') break;
    if (c == '{') {
      inComment_ = true;
      commentLine_ = lineNumber_;
      ++i;
      continue;
    }
    if (c == '(') {
      // Only the outermost "(" sets the line, so finish can point at the place where the unclosed
      // text began.
      if (variationDepth_++ == 0) variationLine_ = lineNumber_;
      ++i;
      continue;
    }
    if (c == ')') {
      if (variationDepth_ > 0) --variationDepth_;
      ++i;
      continue;
    }
    // A "}" outside a comment, or a "[" inside a variation, where no tag can
    // stand: skipped like the text around it.
    if (c == '}' || (c == '[' && variationDepth_ > 0)) {
      ++i;
      continue;
    }
    if (c == '[') {
      // A tag after moves means the previous game had no result token, so it ends here. Tags in a
      // row, with no move between them, collect in the same game.
      if (movetext_) endGame();
      const auto close = text.find(']', i);
      // Without a "]" the tag takes the rest of the line; a tag never runs on to the next line.
      readTag(text.substr(
          i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    // The character at i is neither a blank nor one of the stopping characters, so the token is
    // never empty: the loop moves on, and readToken may look at its front. "e4{good}" gives "e4"
    // and then opens the comment.
    std::size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           std::string_view("{}();[").find(text[end]) == std::string_view::npos) {
      ++end;
    }
    // Words in a variation are dropped whole, so a result written there does not end the game.
    if (variationDepth_ == 0) readToken(text.substr(i, end - i));
    i = end;
  }
}

// `tag` is the text between "[" and "]": a name, then the value in quotes,
// in which a backslash makes the next character plain.
void PgnReader::readTag(std::string_view tag) {
  gameBegun_ = true;
  const auto quote = tag.find('"');
  std::string name(tag.substr(0, quote == std::string_view::npos ? tag.size() : quote));
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  if (quote == std::string_view::npos) return;
  std::string value;
  for (std::size_t k = quote + 1; k < tag.size() && tag[k] != '"'; ++k) {
    if (tag[k] == '\\' && k + 1 < tag.size()) ++k;
    value += tag[k];
  }
  if (name == "FEN") {
    fen_ = value;
    fenLine_ = lineNumber_;
  }
  game_.tags.push_back(PgnTag{std::move(name), std::move(value)});
}

void PgnReader::readToken(std::string_view token) {
  // Handled even after a fault, since the result is what ends the faulty game and lets the next
  // one be read.
  if (isPgnResult(token)) {
    game_.result = std::string(token);
    gameBegun_ = true;
    endGame();
    return;
  }
  if (token.front() == '$') return;
  // "12." leaves an empty token and "12.e4" leaves "e4"; the number itself is not compared with
  // the moves read so far.
  cutMoveNumber(token);
  while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.remove_suffix(1);
  if (token.empty() || token == "e.p.") return;
  movetext_ = true;
  gameBegun_ = true;
  const int ply = static_cast<int>(game_.moves.size());
  // The two flags above are set first, so that even a skipped move makes the next tag begin a new
  // game.
  if (failed_ || ply >= maxPlies_) return;
  // The start is set up at the first move rather than at the FEN tag, when all the tags before the
  // moves have been read.
  if (!started_ && !setUpStart(lineNumber_)) return;
  generateMoves(position_, side_, legal_);
  std::string reason;
  const auto record = findSanMove(position_.board, legal_, token, &reason);
  if (!record) {
    fail(lineNumber_,
         reason + " '" + shownText(token) + "' (half-move " + std::to_string(ply + 1) + ")");
    return;
  }
  // The list and the position advance together: the list's size gives the half-move number in
  // messages (four moves stored, so a fault is at half-move 5), and position_ is where the next
  // token is checked.
  game_.moves.push_back(record->move());
  makeMove(position_, record->move());
  side_ = otherSide(side_);
}

// Sets the game's start from its FEN tag, if it has one; a FEN that cannot
// be read is a fault at `line`.
bool PgnReader::setUpStart(int line) {
  if (!fen_.empty()) {
    std::string reason;
    const auto start = positionFromFen(fen_, &reason);
    if (!start) {
      fail(line, "cannot read the FEN tag: " + reason);
      return false;
    }
    game_.start = *start;
  }
  position_ = game_.start.position;
  side_ = game_.start.sideToMove;
  started_ = true;
  return true;
}

void PgnReader::fail(int line, std::string message) {
  onError_(PgnReadError{line, std::move(message)});
  failed_ = true;
}

void PgnReader::endGame() {
  // A game without moves still has its start read: a fault of its FEN tag
  // is then one at the tag's line.
  if (!failed_ && !started_ && !fen_.empty()) setUpStart(fenLine_);
  // A result alone is enough for a game to be handed on, with no moves in it. The moved-from game_
  // is replaced just below, before anything reads it.
  if (gameBegun_ && !failed_) onGame_(std::move(game_));
  game_ = PgnGame{};
  gameBegun_ = false;
  movetext_ = false;
  failed_ = false;
  fen_.clear();
  started_ = false;
}

void PgnReader::finish() {
  // The fault is raised before endGame, so the game still open is dropped instead of being handed
  // on cut short.
  if (inComment_) {
    fail(commentLine_, "comment '{' not closed before the end of the file");
  } else if (variationDepth_ > 0) {
    fail(variationLine_, "variation '(' not closed before the end of the file");
  }
  endGame();
  inComment_ = false;
  variationDepth_ = 0;
}

PgnText readPgn(const std::vector<std::string>& lines, int maxPlies) {
  PgnText text;
  PgnReader reader([&](PgnGame&& game) { text.games.push_back(std::move(game)); },
                   [&](PgnReadError&& error) { text.errors.push_back(std::move(error)); },
                   maxPlies);
  for (const std::string& line : lines) reader.readLine(line);
  reader.finish();
  return text;
}

}  // namespace qv
