// The book database: a general query over the fields of BOOK.DBA's data
// records, found through the binary tree of BOOK.IDX and steered by the text
// parameters of bookParam. The book uses one configuration, which
// bookFindFirst sets up on every call. Every file is opened and closed within
// the call that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/files.h"

namespace qv {

// The query, the fields of the last hit and the search in progress. The
// tables are numbered from 1 as the database counts them; entry 0 is unused.
struct BookState {
  // Query values, one per data field; an empty entry matches any value.
  // Entry 1 is bookKey.
  std::array<std::string, 11> bookQuery;
  // The fields cut from the last live data record read: 1 the key, 2..6
  // fromX, fromY, toX, toY, specialCode.
  std::array<std::string, 11> bookField;
  // The configuration and the search in progress: entry 1 non-empty while a
  // search runs, entry 4 the index record the next walk starts at, entries
  // 11.. the field widths ending with "0".
  std::array<std::string, 21> bookParam;
  // BOOK.DBA record of the last hit, 0 for none.
  std::int64_t bookRecordNumber = 0;
  // The first line of BOOK.REC, as read by the last bookFindFirst.
  std::string bookDescription;
  // Index records read since the last bookFindFirst: a link back to one of
  // them ends the walk, so a damaged index cannot make a search loop.
  std::unordered_set<std::int64_t> walked;

  std::string& bookKey() { return bookQuery[1]; }
  const std::string& bookKey() const { return bookQuery[1]; }
};

// Starts a search for the data records whose fields match bookQuery (the
// book: whose key equals bookKey) and finds the first. Reads BOOK.REC's first
// line into bookDescription: a missing BOOK.REC is a ServiceError
// ("BOOK.REC: File not found"), an empty one "BOOK.REC: Input past end of
// file". Cuts or pads bookKey to 65 characters.
void bookFindFirst(BookState& book, FileService& files);

// The next hit of the search in progress: bookRecordNumber and bookField 1..6
// on a hit; bookRecordNumber 0 and the search idle when there is none. The
// walk descends from the root by greaterLink and lessLink to the first record
// with an equal key and then follows its equalLink chain; data records that
// are not live ("+"), that do not match, or whose dataLink is below 1 are
// passed over. Missing BOOK.IDX or BOOK.DBA files read as empty ones; a file
// with more records than its ten-digit record numbers can name is a
// ServiceError ("BOOK.IDX: ... more than its record numbers can reach").
void bookFindNext(BookState& book, FileService& files);

// Record numbers are ten-digit fields: why a book record file has more
// records than they can name, or the empty text.
std::string bookReachProblem(const RecordFile& file, std::string_view name, int recordLength);

// Cuts a data record's body into bookField by the widths in bookParam 11..20,
// up to the first width of 0.
void bookSplitRecord(BookState& book, std::string_view body);

// Compares byte by byte as unsigned values; a text that is a prefix of the
// other is the smaller. 1 when searchKey is greater, -1 when it is smaller,
// 0 when they are equal.
int bookCompareKeys(std::string_view searchKey, std::string_view indexKey);

}  // namespace qv
