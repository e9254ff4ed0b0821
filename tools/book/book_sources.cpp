/*
 * Turns lines of play into book entries, one per half-move, keyed by the position the move is
 * played from. BookSourceReader takes a source line by line: text lines are parsed and checked
 * here, PGN lines go to a PgnReader that calls back with whole games or errors. Both ways replay
 * the moves on a LinePlayer and hand it to keep() once the line is complete, so a faulty text line
 * adds a message and no entries. Call readLine for the lines in order, then finish once.
 */
#include "tools/book/book_sources.h"

#include <cctype>
#include <optional>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/pgn_reader.h"
#include "book/book_layout.h"
#include "common/shown_text.h"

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

  int side() const { return side_; }
  int ply() const { return ply_; }
  // The move number of the side to move, counted from this line's start.
  int moveNumber() const { return (ply_ + (startSide_ == kBlack ? 1 : 0)) / 2 + 1; }

  // Generates the list at most once per position. The reference is to a member that is refilled
  // after the next play(), so don't hold it across moves.
  const MoveList& legalMoves() {
    if (!legalValid_) {
      generateMoves(position_, side_, legal_);
      legalValid_ = true;
    }
    return legal_;
  }

  // The key has to be taken before makeMove, while the board and side_ still describe the position
  // the move is chosen in.
  void play(const Move& move) {
    entries_.add(bookKeyOf(position_.board, side_), move);
    makeMove(position_, move);
    side_ = otherSide(side_);
    ++ply_;
    legalValid_ = false;
  }

  const BookMoves& entries() const { return entries_; }

 private:
  Position position_;
  int side_ = kWhite;
  // Copies side_ as the constructor set it, which works because side_ is declared first. Members
  // are initialised in declaration order, so keep these two in this order.
  int startSide_ = side_;
  int ply_ = 0;
  MoveList legal_;
  bool legalValid_ = false;
  BookMoves entries_;
};

std::string where(std::string_view fileName, int line) {
  return std::string(fileName) + ":" + std::to_string(line) + ": ";
}

void keep(const LinePlayer& player, BookSourceResult& result) {
  if (result.moves) {
    result.moves->addAll(player.entries());
  } else {
    // One named vector, so that both iterators of the insert belong to the same container.
    const std::vector<BookEntry> entries = player.entries().entries();
    result.entries.insert(result.entries.end(), entries.begin(), entries.end());
  }
  ++result.lines;
}

}  // namespace

bool isPgnFileName(std::string_view fileName) {
  // Without this check size() - 4 would wrap around for shorter names.
  if (fileName.size() < 4) return false;
  std::string tail(fileName.substr(fileName.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pgn";
}

namespace {

// One line of a text source.
void readPlayLine(std::string_view fileName, int lineNumber, std::string_view text,
                  BookSourceResult& result) {
  if (const auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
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
    // cutMoveNumber shortens the token, so the full text is kept for the message.
    const std::string original(token);
    if (const auto number = cutMoveNumber(token)) {
      // A second value of 3 or more marks a black move, 1 or 2 a white one, and 0 fits either
      // side. After one half-move the number due is still (1 + 0) / 2 + 1 = 1, with Black to move;
      // after two it is 2.
      const bool blackMarked = number->second >= 3;
      if (number->first != player.moveNumber() || (blackMarked && player.side() != kBlack) ||
          (number->second > 0 && !blackMarked && player.side() != kWhite)) {
        result.errors.push_back(where(fileName, lineNumber) + "move number '" +
                                shownText(original) + "' where move " +
                                std::to_string(player.moveNumber()) +
                                (player.side() == kWhite ? "." : "...") + " was due");
        failed = true;
        break;
      }
      // The number stood alone, as in "1. e2e4"; in "1.e2e4" the rest of the token is the move and
      // is read below.
      if (token.empty()) continue;
    }
    std::string move(token);
    for (char& c : move) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int x = 0;
    int y = 0;
    // Checks the form alone, so that a typing error is reported as unreadable and a well-formed
    // move that cannot be played as illegal. The x and y found are not used.
    const bool readable =
        (move.size() == 4 ||
         (move.size() == 5 && std::string_view("qrbn").find(move[4]) != std::string_view::npos)) &&
        parseSquare(move.substr(0, 2), x, y) && parseSquare(move.substr(2, 2), x, y);
    if (!readable) {
      result.errors.push_back(where(fileName, lineNumber) + "unreadable move '" + shownText(token) +
                              "'");
      failed = true;
      break;
    }
    const auto record = findUciMove(player.legalMoves(), move);
    if (!record) {
      result.errors.push_back(where(fileName, lineNumber) + "illegal move '" + shownText(token) +
                              "' (half-move " + std::to_string(player.ply() + 1) + ")");
      failed = true;
      break;
    }
    player.play(record->move());
  }
  // Blank and comment-only lines end with no half-move played and are not counted as lines of
  // play.
  if (!failed && player.ply() > 0) keep(player, result);
}

}  // namespace

// Holds the result by reference, so the caller's BookSourceResult must outlive the reader.
struct BookSourceReader::State {
  std::string fileName;
  BookSourceResult& result;
  std::optional<PgnReader> pgn;
  int lineNumber = 0;
};

BookSourceReader::BookSourceReader(std::string_view fileName, bool pgn, int plies,
                                   BookSourceResult& result)
    : state_(new State{std::string(fileName), result, std::nullopt}) {
  if (!pgn) return;
  State& state = *state_;
  // Both callbacks capture the State by reference. It lives on the heap behind state_, so its
  // address stays the same as long as the reader exists.
  state.pgn.emplace(
      [&state](PgnGame&& game) {
        if (game.moves.empty()) return;
        LinePlayer player(game.start);
        for (const Move& move : game.moves) player.play(move);
        keep(player, state.result);
      },
      [&state](PgnReadError&& error) {
        state.result.errors.push_back(where(state.fileName, error.line) + error.message);
      },
      plies);
}

// Defined here because the header only declares State, and deleting it needs the complete type.
BookSourceReader::~BookSourceReader() = default;

void BookSourceReader::readLine(std::string_view text) {
  State& state = *state_;
  if (state.pgn) {
    state.pgn->readLine(text);
    return;
  }
  // A UTF-8 byte-order mark that some editors put at the start of a file is
  // no part of the text.
  if (state.lineNumber++ == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // lineNumber has already been raised above, so messages count lines from 1.
  readPlayLine(state.fileName, state.lineNumber, text, state.result);
}

// A text source has nothing pending at its end, since each line is kept or rejected within
// readLine.
void BookSourceReader::finish() {
  if (state_->pgn) state_->pgn->finish();
}

void readLineSource(std::string_view fileName, const std::vector<std::string>& lines,
                    BookSourceResult& result) {
  BookSourceReader reader(fileName, false, 0, result);
  for (const std::string& line : lines) reader.readLine(line);
  reader.finish();
}

void readPgnSource(std::string_view fileName, const std::vector<std::string>& lines, int plies,
                   BookSourceResult& result) {
  BookSourceReader reader(fileName, true, plies, result);
  for (const std::string& line : lines) reader.readLine(line);
  reader.finish();
}

}  // namespace qv
