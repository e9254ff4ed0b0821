/*
 * Checks the text of a game log line by line and then plays its moves on a board. readLog cuts the
 * text at CR LF, requires three header lines and sorts the rest into progress lines and three-line
 * move entries, matching the fields of a line with a Cursor. It stops at the first fault and keeps
 * what it had read by then. replayLog takes the entries and follows a set of possible boards,
 * since one logged move can stand for several promotions.
 */
#include "support/log_replay.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"

namespace qv::test {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the fields of a line from left to right; each read is false when
// the text there does not fit (the line is then refused as a whole).
class Cursor {
 public:
  explicit Cursor(std::string_view line) : rest_(line) {}

  bool atEnd() const { return rest_.empty(); }
  // On a mismatch nothing is consumed, so a caller can try an optional marker, ignore the result
  // and read on from the same place.
  bool literal(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }
  // A whole number right-aligned in `width` places (an optional minus sign
  // before its digits), or "%" and the number in full; its value.
  bool field(int width, long& value, bool decimals = false) {
    std::string_view text;
    if (rest_.starts_with('%')) {
      std::size_t n = 1;
      // A point is taken only in a decimal field: in "%1000. E2E4" the run stops after 1000 and
      // leaves ". " for the literal that follows a move number.
      while (n < rest_.size() &&
             (isDigit(rest_[n]) || rest_[n] == '-' || (decimals && rest_[n] == '.'))) {
        ++n;
      }
      text = rest_.substr(1, n - 1);
      if (text.empty()) return false;
      rest_.remove_prefix(n);
    } else {
      if (rest_.size() < static_cast<std::size_t>(width)) return false;
      text = rest_.substr(0, static_cast<std::size_t>(width));
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      if (text.empty()) return false;
      rest_.remove_prefix(static_cast<std::size_t>(width));
    }
    if (text.front() == '-') text.remove_prefix(1);
    const auto point = text.find('.');
    if (decimals != (point != std::string_view::npos)) return false;
    // Exactly two digits must follow the point: in "1.25" the size 4 less the point's index 1 is
    // 3. The loop below skips the point, so the value is 125, in hundredths.
    if (decimals && text.size() - point != 3) return false;
    value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i == point) continue;
      if (!isDigit(text[i])) return false;
      value = value * 10 + (text[i] - '0');
      ++digits;
    }
    return digits > 0 && (!decimals || point > 0);
  }
  // A move of four characters, "E2E4".
  bool move(std::string& text) {
    // Like literal, a failed read leaves the cursor and the text alone; readMoveLine counts on
    // this for a pass.
    if (rest_.size() < 4 || rest_[0] < 'A' || rest_[0] > 'H' || rest_[1] < '1' || rest_[1] > '8' ||
        rest_[2] < 'A' || rest_[2] > 'H' || rest_[3] < '1' || rest_[3] > '8') {
      return false;
    }
    text = std::string(rest_.substr(0, 4));
    rest_.remove_prefix(4);
    return true;
  }

 private:
  std::string_view rest_;
};

bool isHeaderDate(std::string_view line) {
  constexpr std::string_view kForm = "00-00-0000 00:00:00";
  if (line.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A '0' in the form stands for any digit, other characters for themselves. Ranges are not
    // checked, so "99-99-9999 99:99:99" passes.
    if (kForm[i] == '0' ? !isDigit(line[i]) : line[i] != kForm[i]) return false;
  }
  return true;
}

bool readMoveLine(std::string_view line, LogMoveEntry& entry) {
  Cursor c(line);
  if (!c.field(3, entry.moveNumber) || !c.literal(". ")) return false;
  // The marker, the move and the book note may each be absent, so their results are not tested;
  // atEnd then refuses whatever was not matched.
  entry.black = c.literal(" ... ");
  c.move(entry.move);
  entry.fromBook = c.literal(" (BOOK)");
  return c.atEnd();
}

// Number, seconds, score, depth, the black marker, then each move of the
// best line followed by a blank, then a blank.
bool isProgressLine(std::string_view line) {
  Cursor c(line);
  long value = 0;
  if (!c.field(3, value) || !c.literal(".  ") || !c.field(6, value) || !c.literal("s  ") ||
      !c.field(7, value, true) || !c.literal(" (") || !c.field(2, value) || !c.literal(") ")) {
    return false;
  }
  c.literal(" ... ");
  std::string move;
  for (;;) {
    // A move takes its own blank below, so this one is the closing blank or an empty move: "E2E4
    // E7E5" passes with two blanks after it, not with one.
    if (c.literal(" ")) {
      if (c.atEnd()) return true;
      continue;  // an empty move of the line
    }
    if (!c.move(move) || !c.literal(" ")) return false;
    if (c.atEnd()) return false;  // the closing blank is missing
  }
}

}  // namespace

LogContents readLog(std::string_view text) {
  LogContents log;
  if (text.empty()) return log;
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    if (end == std::string_view::npos) {
      log.problem = "line " + std::to_string(lines.size() + 1) + " is not ended by CR LF: '" +
                    std::string(text) + "'";
      return log;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  // The index counts from 0 and may lie just past the last line when the header is cut short; the
  // quoted text is then empty.
  const auto fault = [&](std::size_t index, const std::string& what) {
    log.problem = "line " + std::to_string(index + 1) + ": " + what + ": '" +
                  (index < lines.size() ? lines[index] : std::string()) + "'";
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of("\r\n") != std::string::npos) {
      fault(i, "a stray line end");
      return log;
    }
  }
  if (lines.size() < 3 || !isHeaderDate(lines[0]) || lines[1] != " " ||
      lines[2] != "MOVE     TIME    SCORE DEPTH LINE") {
    fault(std::min<std::size_t>(lines.size(), 2), "not the three header lines");
    return log;
  }
  log.header = true;
  long lastNumber = 0;
  for (std::size_t i = 3; i < lines.size();) {
    if (isProgressLine(lines[i])) {
      ++log.progressLines;
      ++i;
      continue;
    }
    if (lines[i] != " ") {
      fault(i, "neither a progress line nor the start of a move entry");
      return log;
    }
    // Guards both lines[i + 1] and lines[i + 2] below.
    if (i + 2 >= lines.size()) {
      fault(i, "a move entry cut short");
      return log;
    }
    LogMoveEntry entry;
    if (!readMoveLine(lines[i + 1], entry)) {
      fault(i + 1, "not a move line");
      return log;
    }
    if (lines[i + 2] != " ") {
      fault(i + 2, "a move entry not closed by a blank line");
      return log;
    }
    entry.line = static_cast<int>(i + 2);
    if (entry.fromBook && entry.move.empty()) {
      fault(i + 1, "a book entry without a move");
      return log;
    }
    // Equal numbers pass, as White's and Black's moves share one.
    if (entry.moveNumber < lastNumber) {
      fault(i + 1, "the move number goes down");
      return log;
    }
    lastNumber = entry.moveNumber;
    log.entries.push_back(entry);
    i += 3;
  }
  return log;
}

LogReplay replayLog(const std::vector<LogMoveEntry>& entries, const Board& start, int side) {
  LogReplay replay;
  std::vector<Board> positions{start};
  for (const LogMoveEntry& entry : entries) {
    // A pass leaves the side to move as it was.
    if (entry.move.empty()) continue;
    const std::string at = "line " + std::to_string(entry.line) + " (" + entry.move + ")";
    if (entry.black != (side == kBlack)) {
      replay.problem = at + ": logged as " + (entry.black ? "black's" : "white's") +
                       " move with the other side to move";
      return replay;
    }
    std::vector<Board> next;
    for (const Board& board : positions) {
      Position pos;
      pos.board = board;
      findKings(pos);
      MoveList legal;
      generateMoves(pos, side, legal);
      for (int i = 1; i <= legal.count; ++i) {
        // The logged text lacks the promotion piece, so several legal moves can match and each
        // gives a board of its own.
        if (moveText(legal[i].move()) != entry.move) continue;
        Position after = pos;
        makeMove(after, legal[i].move());
        if (std::find(next.begin(), next.end(), after.board) == next.end()) {
          next.push_back(after.board);
        }
      }
    }
    // Boards on which the move is not legal drop out; the replay fails only when none is left.
    // After E7E8, a later E8E5 rules out a knight or bishop on E8.
    if (next.empty()) {
      replay.problem = at + ": not a legal move in its position";
      return replay;
    }
    positions = std::move(next);
    side = otherSide(side);
    ++replay.moves;
  }
  replay.ends = std::move(positions);
  return replay;
}

}  // namespace qv::test
