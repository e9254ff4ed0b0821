/*
 * Checks and lists a book of moves kept in two files of fixed-length records. The index records
 * form a binary tree ordered by key, with record 1 as root; further moves for the same key hang on
 * a chain of equal links, and each index record points to a data record holding one move.
 * verifyBookFiles walks the tree with the key bounds of each subtree, judges every move it can
 * read through bookMoveProblem and collects what it finds. dumpBookFiles walks the same tree in
 * key order and prints it. Both remember the records reached, so links that run in a circle cannot
 * keep them going.
 */
#include "tools/book/book_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <unordered_set>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/piece_letters.h"
#include "board/position_key.h"
#include "book/book_database.h"
#include "book/book_layout.h"
#include "book/book_numbers.h"

namespace qv {
namespace {

constexpr std::array<const char*, 4> kLinkNames = {"greaterLink", "lessLink", "dataLink",
                                                   "equalLink"};
// The values are the positions of the link fields in an index record, as parseIndex cuts them, and
// also index kLinkNames. The three must change together.
enum Link { kGreater = 0, kLess = 1, kData = 2, kEqual = 3 };

// A number field as the builder writes it: blanks around one run of digits.
bool cleanNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(' ');
  // Blanks are allowed only outside the digits: ' 12 ' passes, while '1 2', '-3' and a field of
  // blanks do not.
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Keeps damaged bytes from upsetting a message: a line feed is shown as \x0a.
std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // A plain char may be negative, and its shifted value would then index before the start of the
    // hex table.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      shown += c;
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      shown += "\\x";
      shown += hex[u >> 4];
      shown += hex[u & 15];
    }
  }
  return shown;
}

// The raw link texts are kept beside the numbers because linkTarget also reports fields that are
// not written as plain numbers.
struct IndexRecord {
  std::string key;
  std::array<std::int64_t, 4> links{};
  std::array<std::string, 4> texts;
};

// The five fields are fromX, fromY, toX, toY and specialCode, in the order moveOf takes them. One
// badly written field makes the whole record unreadable.
struct DataRecord {
  bool live = false;
  std::string key;
  std::array<std::int64_t, 5> fields{};
  bool readable = true;
};

// The record must have its full length, since substr throws when a field would start beyond the
// end.
IndexRecord parseIndex(const std::vector<std::uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  IndexRecord record;
  record.key = text.substr(0, kBookKeyWidth);
  for (std::size_t link = 0; link < 4; ++link) {
    record.texts[link] = text.substr(kBookKeyWidth + link * kBookLinkWidth, kBookLinkWidth);
    record.links[link] = bookNumber(record.texts[link]);
  }
  return record;
}

DataRecord parseData(const std::vector<std::uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  DataRecord record;
  record.live = text[data_field::marker] == kLiveRecordMarker;
  record.key = text.substr(data_field::key, kBookKeyWidth);
  for (std::size_t f = 0; f < 5; ++f) {
    const std::string field =
        text.substr(data_field::fromX + f * kBookMoveFieldWidth, kBookMoveFieldWidth);
    record.fields[f] = bookNumber(field);
    if (!cleanNumber(field)) record.readable = false;
  }
  return record;
}

// Records read by number where they stand in their file.
class Records {
 public:
  // Only a reference is kept, so the file must outlive this reader.
  explicit Records(RecordFile& file) : file_(file) {}
  std::int64_t count() const { return file_.recordCount(); }
  IndexRecord index(std::int64_t n) const { return parseIndex(file_.read(n)); }
  DataRecord data(std::int64_t n) const { return parseData(file_.read(n)); }

 private:
  RecordFile& file_;
};

// A book file in memory, read as a record file.
class MemoryRecords : public RecordFile {
 public:
  // Takes over the bytes it is given. The record length must be above zero, as recordCount divides
  // by it.
  MemoryRecords(std::vector<std::uint8_t> bytes, int recordLength)
      : bytes_(std::move(bytes)), recordLength_(recordLength) {}
  std::vector<std::uint8_t> read(std::int64_t n) override {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordLength_), 0);
    // Records are numbered from 1. A number outside the file yields a full-length record of zeros,
    // so the parse functions can still cut their fields from it.
    if (n < 1 || n > recordCount()) return record;
    const auto start = static_cast<std::size_t>(n - 1) * record.size();
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), record.size(), record.begin());
    return record;
  }
  std::int64_t recordCount() const override {
    // The division drops an incomplete last record; verifyBookFiles notices it by comparing
    // byteSize with the record length.
    return static_cast<std::int64_t>(bytes_.size() / static_cast<std::size_t>(recordLength_));
  }
  std::uint64_t byteSize() const override { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
  int recordLength_;
};

// The clamp comes before the narrowing to 16 bits. Without it a value such as 65537 would wrap to
// 1 and pass for a square; as 99 it stays off the board.
Move moveOf(const DataRecord& record) {
  const auto small = [](std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp(v, -99L, 99L));
  };
  return Move{small(record.fields[0]), small(record.fields[1]), small(record.fields[2]),
              small(record.fields[3]), small(record.fields[4])};
}

std::string moveName(const Move& move) {
  const std::string text = uciMoveText(move);
  // When there is no usual text for the move, the raw coordinates are shown, for example
  // (0,9)-(5,4), so that a message still tells what the record holds.
  if (text != "0000") return text;
  std::string squares = "(";
  squares += std::to_string(move.fromX) + "," + std::to_string(move.fromY) + ")-(";
  squares += std::to_string(move.toX) + "," + std::to_string(move.toY) + ")";
  return squares;
}

std::string keyName(const std::string& key) {
  if (key.empty()) return "(empty key)";
  return std::string(1, key[0]) + " " + placementOfKey(key);
}

// Why a key is not a side letter and the squares of a possible position.
std::string keyProblem(const std::string& key) {
  // The length is tested first because everything below relies on a side letter and 64 squares.
  if (key.size() != static_cast<std::size_t>(kBookKeyWidth)) return "key is not 65 characters";
  if (key[0] != 'W' && key[0] != 'B') return "key does not start with W or B";
  int whiteKings = 0;
  int blackKings = 0;
  for (std::size_t i = 1; i < key.size(); ++i) {
    const char c = key[i];
    if (c != '.' && pieceCodeOfLetter(c) == kEmpty) {
      return "key holds '" + printable(std::string(1, c)) + "', not a square";
    }
    // Square characters stand at 1 to 64, so 1 to 8 and 57 to 64 are the two outer ranks.
    const bool edgeRank = i <= 8 || i > 56;
    if ((c == 'P' || c == 'p') && edgeRank) return "key has a pawn on the first or last rank";
    whiteKings += c == 'K';
    blackKings += c == 'k';
  }
  if (whiteKings != 1 || blackKings != 1) return "key does not have one king of each colour";
  Position pos;
  setSquaresFromKey(std::string_view(key).substr(1), pos.board);
  findKings(pos);
  // With W to move it is the black king that must not be attacked: black would have ended its own
  // move in check.
  if (isKingAttacked(pos, key[0] == 'W' ? kBlack : kWhite))
    return "key has the side not to move in check";
  return {};
}

std::string kindName(int code) {
  switch (code) {
    case kOrdinaryMove:
      return "an ordinary move (0)";
    case kKingSideCastle:
      return "king-side castling (1)";
    case kQueenSideCastle:
      return "queen-side castling (2)";
    case kEnPassant:
      return "en passant (7)";
    // Every remaining code is called a promotion, which suits the one caller: it passes codes
    // taken from generated moves.
    default:
      return "a promotion (" + std::to_string(code) + ")";
  }
}

}  // namespace

// Writes the squares in the style of a FEN placement, counting runs of empty squares: '....P...'
// becomes 4P3. Squares missing from a short key count as empty, so a damaged key can still be
// shown.
std::string placementOfKey(const std::string& key) {
  std::string placement;
  for (int y = 1; y <= 8; ++y) {
    int empty = 0;
    for (int x = 1; x <= 8; ++x) {
      // Skips the side letter: row 2, column 3 is character 1 + 8 + 2 = 11.
      const std::size_t i = static_cast<std::size_t>(1 + (y - 1) * 8 + (x - 1));
      const char c = i < key.size() ? key[i] : '.';
      if (c == '.') {
        ++empty;
        continue;
      }
      if (empty > 0) placement += static_cast<char>('0' + empty);
      empty = 0;
      placement += printable(std::string(1, c));
    }
    if (empty > 0) placement += static_cast<char>('0' + empty);
    if (y < 8) placement += '/';
  }
  return placement;
}

// Returns an empty text for a good move, otherwise the first reason found. The key and the ranges
// are checked before the position is set up, and the verdict then comes from comparing the move
// with the generated legal ones.
std::string bookMoveProblem(const std::string& key, const Move& move) {
  if (const std::string problem = keyProblem(key); !problem.empty()) return problem;
  const auto onBoard = [](int v) { return v >= 1 && v <= 8; };
  if (!onBoard(move.fromX) || !onBoard(move.fromY) || !onBoard(move.toX) || !onBoard(move.toY))
    return "the move's squares lie off the board";
  if (move.specialCode < 0 || move.specialCode > 7)
    return "specialCode " + std::to_string(move.specialCode) + " is not a kind of move";
  Position pos;
  setSquaresFromKey(std::string_view(key).substr(1), pos.board);
  const int side = key[0] == 'W' ? kWhite : kBlack;
  // The key records only the side and the squares, nothing about castling rights, so all four
  // cells are given here before the moves are generated.
  for (int cell = state::whiteKingSideCastle; cell <= state::blackQueenSideCastle; ++cell)
    pos.board.stateCell(cell) = 1;
  if (move.specialCode == kEnPassant) {
    // The pawn taken must just have made its double step.
    const int step = side == kWhite ? 1 : -1;
    // For white taking onto row 3 this records a last move from row 2 to row 4; for black taking
    // onto row 6, one from row 7 to row 5.
    pos.board.stateCell(state::lastFromX) = move.toX;
    pos.board.stateCell(state::lastFromY) = static_cast<std::int16_t>(move.toY - step);
    pos.board.stateCell(state::lastToX) = move.toX;
    pos.board.stateCell(state::lastToY) = static_cast<std::int16_t>(move.toY + step);
  }
  findKings(pos);
  MoveList legal;
  generateMoves(pos, side, legal);
  // Remembers that the squares were right and only the code differed, which gets its own message.
  std::optional<int> otherCode;
  for (int i = 1; i <= legal.count; ++i) {
    const MoveRecord& r = legal[i];
    if (r.fromX != move.fromX || r.fromY != move.fromY || r.toX != move.toX || r.toY != move.toY)
      continue;
    // Promotions share their squares and differ in the code, so a mismatch must not end the
    // search.
    if (r.specialCode == move.specialCode) return {};
    otherCode = r.specialCode;
  }
  if (otherCode) {
    return "specialCode " + std::to_string(move.specialCode) + ", but the move is " +
           kindName(*otherCode);
  }
  return "not a legal move for " + std::string(side == kWhite ? "white" : "black");
}

std::unique_ptr<RecordFile> memoryRecordFile(std::vector<std::uint8_t> bytes, int recordLength) {
  return std::make_unique<MemoryRecords>(std::move(bytes), recordLength);
}

BookCheck verifyBookFiles(const BookFiles& files) {
  // The bytes are copied, so the caller's book stays as it was.
  MemoryRecords index(files.index, kIndexRecordLength);
  MemoryRecords data(files.data, kDataRecordLength);
  return verifyBookFiles(files.descriptionLines, index, data);
}

void dumpBookFiles(const BookFiles& files, std::ostream& out) {
  MemoryRecords index(files.index, kIndexRecordLength);
  MemoryRecords data(files.data, kDataRecordLength);
  dumpBookFiles(files.descriptionLines, index, data, out);
}

// Gathers problems instead of stopping at the first. Only a file beyond reach ends the check
// early, before any record is read and with all counts still at their start.
BookCheck verifyBookFiles(const std::vector<std::string>& descriptionLines, RecordFile& indexFile,
                          RecordFile& dataFile) {
  BookCheck check;
  auto& problems = check.problems;
  if (descriptionLines.empty()) problems.push_back("BOOK.REC: the file has no line");
  bool beyondReach = false;
  for (const std::string& reach : {bookReachProblem(indexFile, kBookIndexFile, kIndexRecordLength),
                                   bookReachProblem(dataFile, kBookDataFile, kDataRecordLength)}) {
    if (!reach.empty()) problems.push_back(reach);
    beyondReach = beyondReach || !reach.empty();
  }
  if (beyondReach) return check;
  // A cut last record is reported, but the check goes on with the whole records before it.
  if (indexFile.byteSize() % kIndexRecordLength != 0) {
    problems.push_back("BOOK.IDX: " + std::to_string(indexFile.byteSize()) +
                       " bytes, the last record is cut short");
  }
  if (dataFile.byteSize() % kDataRecordLength != 0) {
    problems.push_back("BOOK.DBA: " + std::to_string(dataFile.byteSize()) +
                       " bytes, the last record is cut short");
  }
  const Records index(indexFile);
  const Records data(dataFile);
  const std::int64_t indexCount = index.count();
  const std::int64_t dataCount = data.count();
  // Only the records reached are marked: a huge sparse index costs no more
  // than the records its tree leads to.
  std::unordered_set<std::int64_t> reached;

  const auto where = [](std::int64_t record) {
    return "BOOK.IDX record " + std::to_string(record) + ": ";
  };
  // A link's value, or 0 after reporting it when it names no record.
  const auto linkTarget = [&](std::int64_t record, const IndexRecord& r, int link) -> std::int64_t {
    const std::int64_t value = r.links[static_cast<std::size_t>(link)];
    const std::int64_t count = link == kData ? dataCount : indexCount;
    // A badly written field is reported here and its number still goes through the range checks
    // below, so one link can give two problems.
    if (!cleanNumber(r.texts[static_cast<std::size_t>(link)])) {
      problems.push_back(where(record) + kLinkNames[static_cast<std::size_t>(link)] + " '" +
                         printable(r.texts[static_cast<std::size_t>(link)]) + "' is not a number");
    }
    // Zero means no link for the three index links, but a data link must name a record, so there
    // it is an error.
    if (link == kData ? value < 1 : value < 0) {
      problems.push_back(where(record) + kLinkNames[static_cast<std::size_t>(link)] + " " +
                         std::to_string(value) + (link == kData ? " is below 1" : " is below 0"));
      return 0;
    }
    if (value > count) {
      problems.push_back(where(record) + kLinkNames[static_cast<std::size_t>(link)] + " " +
                         std::to_string(value) + " names no record (the file has " +
                         std::to_string(count) + ")");
      return 0;
    }
    return value;
  };

  struct Bound {
    std::int64_t record = 0;  // 0: none
    std::string key;
  };
  struct Subtree {
    std::int64_t record;
    Bound low;   // the record whose key every key here must exceed
    Bound high;  // the record whose key every key here must stay below
    int depth;
  };
  // The subtrees wait on a stack of their own rather than in recursive calls, so a tree that has
  // degenerated into a long list does not use up the call stack.
  std::vector<Subtree> pending;
  if (indexCount >= 1) pending.push_back({1, {}, {}, 1});
  while (!pending.empty()) {
    const Subtree tree = pending.back();
    pending.pop_back();
    const std::int64_t head = tree.record;
    // Marking a record on its first visit is what makes the walk end when links form a loop.
    if (!reached.insert(head).second) {
      problems.push_back(where(head) + "reached a second time: a link leads back into the tree");
      continue;
    }
    const IndexRecord headRecord = index.index(head);
    const std::string& key = headRecord.key;
    // The bounds come from all ancestors, not only the parent. With root M and F on its less side,
    // a P on the greater side of F satisfies F but breaks the upper bound M.
    if (tree.low.record && bookCompareKeys(key, tree.low.key) <= 0) {
      problems.push_back(where(head) + "key not greater than the key of record " +
                         std::to_string(tree.low.record) + ", out of tree order");
    }
    if (tree.high.record && bookCompareKeys(key, tree.high.key) >= 0) {
      problems.push_back(where(head) + "key not smaller than the key of record " +
                         std::to_string(tree.high.record) + ", out of tree order");
    }
    ++check.keys;
    check.treeDepth = std::max(check.treeDepth, tree.depth);
    const std::string keyFault = keyProblem(key);
    if (!keyFault.empty())
      problems.push_back(where(head) + keyFault + ": '" + printable(key) + "'");

    std::vector<Move> moves;
    int chain = 0;
    IndexRecord current = headRecord;
    for (std::int64_t record = head; record != 0;) {
      ++chain;
      ++check.moves;
      const std::int64_t dataLink = linkTarget(record, current, kData);
      if (dataLink != 0) {
        const DataRecord d = data.data(dataLink);
        const std::string at = where(record) + "data record " + std::to_string(dataLink);
        // The tests run from the most basic fault onward and only the first is reported; a move is
        // decoded only when the record is live, belongs to this key and is readable.
        if (!d.live) {
          problems.push_back(at + " is not live");
        } else if (d.key != key) {
          problems.push_back(at + " has another key: '" + printable(d.key) + "'");
        } else if (!d.readable) {
          problems.push_back(at + ": a move field is not a number");
        } else {
          const Move move = moveOf(d);
          // With a faulty key bookMoveProblem would return that same fault again for each move of
          // the chain.
          if (keyFault.empty()) {
            if (const std::string fault = bookMoveProblem(key, move); !fault.empty())
              problems.push_back(at + ": " + moveName(move) + ": " + fault);
          }
          // A repeated move does not make the book wrong, so it goes to the warnings and not to
          // the problems.
          if (std::find(moves.begin(), moves.end(), move) != moves.end()) {
            check.warnings.push_back(at + ": " + moveName(move) + " is stored twice for " +
                                     keyName(key));
          }
          moves.push_back(move);
        }
      }
      const std::int64_t next = linkTarget(record, current, kEqual);
      if (next == 0) break;
      // Tree and chain share one set of reached records, so this also catches a chain that runs
      // into another part of the tree.
      if (!reached.insert(next).second) {
        problems.push_back(where(record) + "equalLink " + std::to_string(next) +
                           " leads back to a record already reached");
        break;
      }
      current = index.index(next);
      // The walk continues past a foreign key, and the data records that follow are still compared
      // with the key of the head.
      if (current.key != key) {
        problems.push_back(where(next) + "on the chain of record " + std::to_string(head) +
                           " with another key");
      }
      for (const int link : {kGreater, kLess}) {
        // Only the head's less and greater links are put on the stack below, so a subtree hanging
        // here would be lost.
        if (current.links[static_cast<std::size_t>(link)] != 0) {
          problems.push_back(where(next) + "on the chain of record " + std::to_string(head) +
                             ", its " + kLinkNames[static_cast<std::size_t>(link)] +
                             " is never followed");
        }
      }
      record = next;
    }
    check.longestChain = std::max(check.longestChain, chain);
    if (chain > kMaxBookMoves) {
      problems.push_back(where(head) + std::to_string(chain) + " moves for " + keyName(key) +
                         ", more than " + std::to_string(kMaxBookMoves));
    }
    const Bound here{head, key};
    // The smaller side keeps the lower bound and gets this key as its upper one; the greater side
    // does the reverse. A link of 0, or one already reported as bad, adds nothing.
    if (const std::int64_t less = linkTarget(head, headRecord, kLess))
      pending.push_back({less, tree.low, here, tree.depth + 1});
    if (const std::int64_t greater = linkTarget(head, headRecord, kGreater))
      pending.push_back({greater, here, tree.high, tree.depth + 1});
  }
  // The records no link reaches: the first few by number, then how many more.
  constexpr std::int64_t kListed = 20;
  // Each entry in reached is a number from 1 to indexCount, so the difference is exact. With 25
  // unreached records, 20 are listed and the last line speaks of 5 more.
  const std::int64_t unreached = indexCount - static_cast<std::int64_t>(reached.size());
  std::int64_t listed = 0;
  for (std::int64_t record = 1; record <= indexCount && listed < std::min(unreached, kListed);
       ++record) {
    if (reached.count(record) == 0) {
      problems.push_back(where(record) + "not reachable from the root");
      ++listed;
    }
  }
  if (unreached > listed) {
    problems.push_back("BOOK.IDX: " + std::to_string(unreached - listed) +
                       " more records not reachable from the root");
  }
  return check;
}

// Reports no faults: a link that cannot be followed is passed over, so a damaged book can still be
// listed as far as its links lead.
void dumpBookFiles(const std::vector<std::string>& descriptionLines, RecordFile& indexFile,
                   RecordFile& dataFile, std::ostream& out) {
  const Records index(indexFile);
  const Records data(dataFile);
  const std::int64_t indexCount = index.count();
  const std::int64_t dataCount = data.count();
  out << "# " << (descriptionLines.empty() ? "" : descriptionLines.front()) << "\n";
  std::unordered_set<std::int64_t> reached;
  // Refusing records already reached keeps a circular link from printing entries twice or without
  // end.
  const auto valid = [&](std::int64_t record) {
    return record >= 1 && record <= indexCount && reached.count(record) == 0;
  };
  // In-order walk: the smaller keys, the key, the greater keys.
  struct Pending {
    std::int64_t record;
    bool lessDone;  // its smaller keys already listed
  };
  std::vector<Pending> pending;
  if (valid(1)) {
    reached.insert(1);
    pending.push_back({1, false});
  }
  int keys = 0;
  int moves = 0;
  while (!pending.empty()) {
    const Pending top = pending.back();
    pending.pop_back();
    const IndexRecord head = index.index(top.record);
    if (!top.lessDone) {
      // The record goes back under its smaller child and is printed when it comes up again, after
      // that whole subtree. A root M with children F and T gives F, M, T.
      pending.push_back({top.record, true});
      const std::int64_t less = head.links[kLess];
      if (valid(less)) {
        // Marked when put on the stack, not when taken off, so that no second link can add a
        // record that is still waiting.
        reached.insert(less);
        pending.push_back({less, false});
      }
      continue;
    }
    ++keys;
    out << keyName(head.key) << " ";
    IndexRecord entry = head;
    for (;;) {
      const std::int64_t d = entry.links[kData];
      // Counts chain entries, including those shown as having no data.
      ++moves;
      if (d >= 1 && d <= dataCount) {
        const DataRecord rec = data.data(d);
        const std::string name = moveName(moveOf(rec));
        // Brackets mark a move whose data record is not live or belongs to another key.
        out << " " << (rec.live && rec.key == head.key ? name : "(" + name + ")");
      } else {
        out << " (no data)";
      }
      const std::int64_t next = entry.links[kEqual];
      if (!valid(next)) break;
      reached.insert(next);
      entry = index.index(next);
    }
    out << "\n";
    // Followed only after the key's own line is out, which keeps the listing in key order.
    const std::int64_t greater = head.links[kGreater];
    if (valid(greater)) {
      reached.insert(greater);
      pending.push_back({greater, false});
    }
  }
  out << "# " << keys << " positions, " << moves << " moves\n";
}

}  // namespace qv
