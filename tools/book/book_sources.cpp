#include "tools/book/book_sources.h"

#include <cctype>
#include <optional>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/san.h"
#include "book/book_layout.h"

namespace qv {
namespace {

// Plays one line of play from its start position and keeps an entry per move.
class LinePlayer {
 public:
  LinePlayer() {
    position_.board = startBoard();
    findKings(position_);
  }
  explicit LinePlayer(const FenPosition& start)
      : position_(start.position), side_(start.sideToMove) {}

  const Board& board() const { return position_.board; }
  int side() const { return side_; }
  int ply() const { return ply_; }
  // The move number of the side to move, counted from this line's start.
  int moveNumber() const { return (ply_ + (startSide_ == kBlack ? 1 : 0)) / 2 + 1; }

  const MoveList& legalMoves() {
    if (!legalValid_) {
      generateMoves(position_, side_, legal_);
      legalValid_ = true;
    }
    return legal_;
  }

  void play(const MoveRecord& record) {
    entries_.push_back(BookEntry{bookKeyOf(position_.board, side_), record.move()});
    makeMove(position_, record.move());
    side_ = otherSide(side_);
    ++ply_;
    legalValid_ = false;
  }

  std::vector<BookEntry>& entries() { return entries_; }

 private:
  Position position_;
  int side_ = kWhite;
  int startSide_ = side_;
  int ply_ = 0;
  MoveList legal_;
  bool legalValid_ = false;
  std::vector<BookEntry> entries_;
};

std::string where(std::string_view fileName, int line) {
  return std::string(fileName) + ":" + std::to_string(line) + ": ";
}

void keep(LinePlayer& player, BookSourceResult& result) {
  result.entries.insert(result.entries.end(), player.entries().begin(), player.entries().end());
  ++result.lines;
}

// A leading move number ("12.", "12...", "12") is cut off `token`; returns
// its value and the number of dots, or nothing when the token has none.
std::optional<std::pair<int, int>> cutMoveNumber(std::string_view& token) {
  std::size_t digits = 0;
  while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
  if (digits == 0 || digits > 4) return std::nullopt;
  std::size_t dots = digits;
  while (dots < token.size() && token[dots] == '.') ++dots;
  if (dots == digits && dots != token.size()) return std::nullopt;
  const int number = std::stoi(std::string(token.substr(0, digits)));
  const int dotCount = static_cast<int>(dots - digits);
  token.remove_prefix(dots);
  return std::make_pair(number, dotCount);
}

// A UTF-8 byte-order mark that some editors put at the start of a file is no
// part of the text.
std::string_view lineText(const std::vector<std::string>& lines, std::size_t n) {
  std::string_view text = lines[n];
  if (n == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

bool isResult(std::string_view token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

}  // namespace

bool isPgnFileName(std::string_view fileName) {
  if (fileName.size() < 4) return false;
  std::string tail(fileName.substr(fileName.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pgn";
}

void readLineSource(std::string_view fileName, const std::vector<std::string>& lines,
                    BookSourceResult& result) {
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNumber = static_cast<int>(n) + 1;
    std::string_view text = lineText(lines, n);
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    LinePlayer player;
    bool failed = false;
    std::size_t i = 0;
    while (!failed) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size()) break;
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      std::string_view token = text.substr(i, end - i);
      i = end;
      const std::string original(token);
      if (const auto number = cutMoveNumber(token)) {
        const bool blackMarked = number->second >= 3;
        if (number->first != player.moveNumber() || (blackMarked && player.side() != kBlack) ||
            (number->second > 0 && !blackMarked && player.side() != kWhite)) {
          result.errors.push_back(where(fileName, lineNumber) + "move number '" + original +
                                  "' where move " + std::to_string(player.moveNumber()) +
                                  (player.side() == kWhite ? "." : "...") + " was due");
          failed = true;
          break;
        }
        if (token.empty()) continue;
      }
      std::string move(token);
      for (char& c : move) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      int x = 0;
      int y = 0;
      const bool readable =
          (move.size() == 4 || (move.size() == 5 && std::string_view("qrbn").find(move[4]) !=
                                                        std::string_view::npos)) &&
          parseSquare(move.substr(0, 2), x, y) && parseSquare(move.substr(2, 2), x, y);
      if (!readable) {
        result.errors.push_back(where(fileName, lineNumber) + "unreadable move '" +
                                std::string(token) + "'");
        failed = true;
        break;
      }
      const auto record = findUciMove(player.legalMoves(), move);
      if (!record) {
        result.errors.push_back(where(fileName, lineNumber) + "illegal move '" +
                                std::string(token) + "' (half-move " +
                                std::to_string(player.ply() + 1) + ")");
        failed = true;
        break;
      }
      player.play(*record);
    }
    if (!failed && player.ply() > 0) keep(player, result);
  }
}

void readPgnSource(std::string_view fileName, const std::vector<std::string>& lines, int plies,
                   BookSourceResult& result) {
  std::optional<LinePlayer> player;
  std::string fen;
  bool movetext = false;
  bool failed = false;

  const auto finishGame = [&] {
    if (player && !failed && player->ply() > 0) keep(*player, result);
    player.reset();
    fen.clear();
    movetext = false;
    failed = false;
  };

  bool inComment = false;
  int commentLine = 0;
  int variationDepth = 0;
  int variationLine = 0;  // where the outermost open variation began
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNumber = static_cast<int>(n) + 1;
    const std::string_view text = lineText(lines, n);
    if (!inComment && !text.empty() && text.front() == '%') continue;
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (inComment) {
        const auto close = text.find('}', i);
        if (close == std::string_view::npos) break;
        inComment = false;
        i = close + 1;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
        continue;
      }
      if (c == ';') break;
      if (c == '{') {
        inComment = true;
        commentLine = lineNumber;
        ++i;
        continue;
      }
      if (c == '(') {
        if (variationDepth++ == 0) variationLine = lineNumber;
        ++i;
        continue;
      }
      if (c == ')') {
        if (variationDepth > 0) --variationDepth;
        ++i;
        continue;
      }
      // A "}" outside a comment, or a "[" inside a variation, where no tag
      // can stand: skipped like the text around it.
      if (c == '}' || (c == '[' && variationDepth > 0)) {
        ++i;
        continue;
      }
      if (c == '[' && variationDepth == 0) {
        if (movetext) finishGame();
        const auto close = text.find(']', i);
        const std::string_view tag = text.substr(
            i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        i = close == std::string_view::npos ? text.size() : close + 1;
        const auto quote = tag.find('"');
        std::string name(tag.substr(0, quote == std::string_view::npos ? tag.size() : quote));
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
          name.pop_back();
        if (name == "FEN" && quote != std::string_view::npos) {
          std::string value;
          for (std::size_t k = quote + 1; k < tag.size() && tag[k] != '"'; ++k) {
            if (tag[k] == '\\' && k + 1 < tag.size()) ++k;
            value += tag[k];
          }
          fen = value;
        }
        continue;
      }
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string_view("{}();[").find(text[end]) == std::string_view::npos) {
        ++end;
      }
      std::string_view token = text.substr(i, end - i);
      i = end;
      if (variationDepth > 0) continue;
      if (isResult(token)) {
        finishGame();
        continue;
      }
      if (token.front() == '$') continue;
      cutMoveNumber(token);
      while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.remove_suffix(1);
      if (token.empty() || token == "e.p.") continue;
      movetext = true;
      if (failed || plies <= 0 || (player && player->ply() >= plies)) continue;
      if (!player) {
        if (fen.empty()) {
          player.emplace();
        } else {
          std::string reason;
          const auto start = positionFromFen(fen, &reason);
          if (!start) {
            result.errors.push_back(where(fileName, lineNumber) +
                                    "cannot read the FEN tag: " + reason);
            failed = true;
            continue;
          }
          player.emplace(*start);
        }
      }
      std::string reason;
      const auto record = findSanMove(player->board(), player->legalMoves(), token, &reason);
      if (!record) {
        result.errors.push_back(where(fileName, lineNumber) + reason + " '" + std::string(token) +
                                "' (half-move " + std::to_string(player->ply() + 1) + ")");
        failed = true;
        continue;
      }
      player->play(*record);
    }
  }
  // An unclosed comment or variation swallows every game after it: the
  // source is faulty, not merely short.
  if (inComment) {
    result.errors.push_back(where(fileName, commentLine) +
                            "comment '{' not closed before the end of the file");
    failed = true;
  } else if (variationDepth > 0) {
    result.errors.push_back(where(fileName, variationLine) +
                            "variation '(' not closed before the end of the file");
    failed = true;
  }
  finishGame();
}

}  // namespace qv
