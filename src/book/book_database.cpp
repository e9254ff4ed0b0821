#include "book/book_database.h"

#include <algorithm>
#include <cstdint>

#include "book/book_layout.h"
#include "book/book_numbers.h"
#include "common/service_error.h"

namespace qv {
namespace {

// The configuration of the book: the widths of the key and the five move
// fields, ended by 0 (bookParam 11..17).
constexpr std::array<std::string_view, 7> kFieldWidths = {"65", "2", "2", "2", "2", "2", "0"};
constexpr std::size_t kFieldCount = 6;
// The link fields after an index record's key, in record order.
enum IndexLink { kGreaterLink = 0, kLessLink = 1, kDataLink = 2, kEqualLink = 3 };

std::string bytesText(const std::vector<std::uint8_t>& record, std::size_t offset,
                      std::size_t width) {
  if (offset >= record.size()) return {};
  const std::size_t end = std::min(record.size(), offset + width);
  return std::string(record.begin() + static_cast<std::ptrdiff_t>(offset),
                     record.begin() + static_cast<std::ptrdiff_t>(end));
}

// A parameter read as a width or count, kept within [low, high].
int paramNumber(const BookState& book, int entry, std::int64_t low, std::int64_t high) {
  return static_cast<int>(std::clamp(bookNumber(book.bookParam[entry]), low, high));
}

// Marks an index record as read in this search; false when it already was,
// that is, when a link led back to a record on the path. Only the records
// read are kept, so a huge (sparse) index costs nothing.
bool markWalked(BookState& book, std::int64_t record, std::int64_t recordCount) {
  // Records beyond the end read as zero bytes, whose links are 0: the walk
  // ends there, so only records inside the file need a mark.
  if (record > recordCount) return true;
  return book.walked.insert(record).second;
}

void checkReach(const RecordFile& file, std::string_view name, int recordLength) {
  if (const std::string problem = bookReachProblem(file, name, recordLength); !problem.empty())
    throw ServiceError(problem);
}

void setParam(BookState& book, std::size_t entry, std::string_view value) {
  book.bookParam[entry] = std::string(value);
}

void endSearch(BookState& book) {
  for (int i = 1; i <= 8; ++i) book.bookParam[i].clear();
  for (int i = 1; i <= 10; ++i) book.bookField[i].clear();
  book.bookRecordNumber = 0;
}

}  // namespace

void bookFindFirst(BookState& book, FileService& files) {
  for (int i = 1; i <= 9; ++i) book.bookParam[i].clear();
  setParam(book, 1, "BOOK");
  const std::string descriptionFile(kBookDescriptionFile);
  // Kept on purpose: a missing or empty BOOK.REC fails the consultation; the game ends on it.
  const std::vector<std::string> lines =
      files.readTextLines(descriptionFile, FileKind::Data, kBookDescriptionLimit);
  if (lines.empty()) throw ServiceError(descriptionFile + ": Input past end of file");
  book.bookDescription = lines.front();
  for (std::size_t i = 0; i < kFieldWidths.size(); ++i) {
    setParam(book, 11 + i, kFieldWidths[i]);
  }
  setParam(book, 6, " 76");
  setParam(book, 9, "1");
  setParam(book, 4, "1");
  const int keyWidth = paramNumber(book, 11, 0, 1000);
  book.bookQuery[static_cast<std::size_t>(paramNumber(book, 9, 1, 10))].resize(
      static_cast<std::size_t>(keyWidth), ' ');
  book.walked.clear();
  bookFindNext(book, files);
}

void bookFindNext(BookState& book, FileService& files) {
  if (book.bookParam[1].empty()) {
    endSearch(book);
    return;
  }
  const int keyWidth = paramNumber(book, 11, 0, 1000);
  const int indexLength = keyWidth + 4 * kBookLinkWidth;
  const int dataLength = paramNumber(book, 6, 1, 1000);
  const std::string& searchKey =
      book.bookQuery[static_cast<std::size_t>(paramNumber(book, 9, 1, 10))];
  const auto linkAt = [&](const std::vector<std::uint8_t>& record, IndexLink link) {
    return bytesText(record, static_cast<std::size_t>(keyWidth + link * kBookLinkWidth),
                     kBookLinkWidth);
  };

  const auto index = files.openRecordFile(std::string(kBookIndexFile), indexLength, FileKind::Data);
  checkReach(*index, kBookIndexFile, indexLength);
  const std::int64_t recordCount = index->recordCount();
  // A link below 1 means none: the walk ends there.
  for (std::int64_t current = bookNumber(book.bookParam[4]); current >= 1;) {
    if (!markWalked(book, current, recordCount)) break;
    const std::vector<std::uint8_t> record = index->read(current);
    const int order =
        bookCompareKeys(searchKey, bytesText(record, 0, static_cast<std::size_t>(keyWidth)));
    const std::string next = linkAt(record, order == 0  ? kEqualLink
                                            : order > 0 ? kGreaterLink
                                                        : kLessLink);
    book.bookRecordNumber = bookNumber(linkAt(record, kDataLink));
    // A dataLink below 1 names no data record: the entry is passed over like
    // one whose data record is not live.
    if (order == 0 && book.bookRecordNumber >= 1) {
      const auto data =
          files.openRecordFile(std::string(kBookDataFile), dataLength, FileKind::Data);
      checkReach(*data, kBookDataFile, dataLength);
      const std::vector<std::uint8_t> bytes = data->read(book.bookRecordNumber);
      if (bytes[0] == static_cast<std::uint8_t>(kLiveRecordMarker)) {
        book.bookParam[4] = next;
        bookSplitRecord(book, bytesText(bytes, 1, bytes.size() - 1));
        std::size_t matching = 0;
        for (std::size_t n = 1; n <= kFieldCount; ++n) {
          if (book.bookQuery[n].empty() || book.bookQuery[n] == book.bookField[n]) ++matching;
        }
        if (matching == kFieldCount) return;
      }
    }
    current = bookNumber(next);
  }
  endSearch(book);
}

std::string bookReachProblem(const RecordFile& file, std::string_view name, int recordLength) {
  if (file.recordCount() <= kMaxBookRecordNumber) return {};
  return std::string(name) + ": " + std::to_string(file.byteSize()) +
         " bytes, more than its record numbers can reach (" + std::to_string(kMaxBookRecordNumber) +
         " records of " + std::to_string(recordLength) + " bytes)";
}

void bookSplitRecord(BookState& book, std::string_view body) {
  std::size_t position = 0;
  for (int n = 1; n <= 10; ++n) {
    const std::int64_t width = bookNumber(book.bookParam[static_cast<std::size_t>(10 + n)]);
    if (width <= 0) break;
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(width, 1000));
    book.bookField[static_cast<std::size_t>(n)] =
        position < body.size() ? std::string(body.substr(position, size)) : std::string();
    position += size;
  }
}

int bookCompareKeys(std::string_view searchKey, std::string_view indexKey) {
  const std::size_t common = std::min(searchKey.size(), indexKey.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(searchKey[i]);
    const auto b = static_cast<unsigned char>(indexKey[i]);
    if (a != b) return a > b ? 1 : -1;
  }
  if (searchKey.size() == indexKey.size()) return 0;
  return searchKey.size() > indexKey.size() ? 1 : -1;
}

}  // namespace qv
