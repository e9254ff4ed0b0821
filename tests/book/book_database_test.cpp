/*
 * Runs searches of an opening book against small files written for each test. BOOK.IDX holds a
 * tree of keys whose records also link into chains, and each chain record points to a move in
 * BOOK.DBA. A search sets bookKey, calls bookFindFirst and then bookFindNext until
 * bookRecordNumber is 0; BookState carries the place in the chain, the configuration and the
 * fields of the current hit between these calls. The later tests feed damaged, circular, random
 * and huge files, where a search has to end or be refused with an error.
 */
#include "book/book_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "board/fen.h"
#include "book/book_fixture.h"
#include "book/book_layout.h"
#include "book/book_numbers.h"
#include "common/service_error.h"
#include "platform/disk_files.h"
#include "support/service_error_text.h"

namespace qv {
namespace {

using test::BookFolder;

// Squares are file and row, with the row counted from rank 8 down: e2 is (5, 7) and e4 is (5, 5).
// The last number is the special code, 0 for an ordinary move.
const Move kE2E4{5, 7, 5, 5, 0};
const Move kD2D4{4, 7, 4, 5, 0};
const Move kC2C4{3, 7, 3, 5, 0};
const Move kG1F3{7, 8, 6, 6, 0};

// The first of the key's 65 characters is the side and the other 64 are the squares. Letters that
// are no side, such as 'A', 'X' or 'Z', give keys that sort below or above the real ones.
std::string startKey(char side) {
  std::string key = test::keyOfFen(kStartFen);
  key[0] = side;
  return key;
}

// The BOOK.DBA record numbers of all hits of a search for `key`, in order. A
// search that does not end within `limit` hits fails the test.
std::vector<long> hitsFor(BookState& book, FileService& files, const std::string& key,
                          int limit = 1000) {
  // The key has to be set first, as bookFindFirst reads it from the state. The same BookState can
  // serve one search after another.
  book.bookKey() = key;
  std::vector<long> hits;
  bookFindFirst(book, files);
  while (book.bookRecordNumber != 0) {
    hits.push_back(book.bookRecordNumber);
    // The check follows the push, so a limit of 10 fails at the eleventh hit. Breaking off keeps
    // an endless search from hanging the test run.
    if (static_cast<int>(hits.size()) > limit) {
      ADD_FAILURE() << "the search does not end";
      break;
    }
    bookFindNext(book, files);
  }
  return hits;
}

// Each test gets its own folder and a new BookState, since the test framework builds a fresh
// fixture for every test.
class BookDatabase : public ::testing::Test {
 protected:
  // bookFindFirst throws when BOOK.REC is missing or empty, so every test starts with one in
  // place.
  void SetUp() override { folder.write("BOOK.REC", "a test book\r\n"); }
  FileService& files() { return folder.files(); }

  BookFolder folder;
  BookState book;
  const std::string white = startKey('W');
};

// The disk service reads the book's three files from one folder.
TEST(BookFiles, AreOneSetOfTheDiskFileService) {
  const std::vector<std::string> book = {std::string(kBookDescriptionFile),
                                         std::string(kBookIndexFile), std::string(kBookDataFile)};
  // The default locations hold exactly one set, with the names in this order: description, index,
  // data.
  EXPECT_EQ(FileLocations{}.dataSets, std::vector<std::vector<std::string>>{book});
}

TEST_F(BookDatabase, ThreeMovesOnOneChainComeInChainOrderThenTheSearchIsIdle) {
  // The arguments after the key are the link to greater keys, the link to smaller keys, the data
  // record and the next record of the chain. Index records 1, 2 and 3 point to data records 3, 1
  // and 2, so the hits come in that order and not in file order.
  folder.writeRecords("BOOK.IDX", {indexRecord(white, 0, 0, 3, 2), indexRecord(white, 0, 0, 1, 3),
                                   indexRecord(white, 0, 0, 2, 0)});
  folder.writeRecords(
      "BOOK.DBA", {dataRecord(white, kD2D4), dataRecord(white, kC2C4), dataRecord(white, kE2E4)});
  book.bookKey() = white;
  bookFindFirst(book, files());
  EXPECT_EQ(book.bookRecordNumber, 3);
  EXPECT_EQ(book.bookField[1], white);
  // Fields 2 to 6 are the move e2e4: from file, from row, to file, to row and special code, each
  // two characters wide.
  EXPECT_EQ((std::vector<std::string>(book.bookField.begin() + 2, book.bookField.begin() + 7)),
            (std::vector<std::string>{" 5", " 7", " 5", " 5", " 0"}));
  EXPECT_EQ(book.bookParam[4].find_first_not_of(' '), 1u);  // the chain resumes at " 2"
  bookFindNext(book, files());
  EXPECT_EQ(book.bookRecordNumber, 1);
  // Data record 1 is d2d4, and field 4 is the file it goes to.
  EXPECT_EQ(book.bookField[4], " 4");
  bookFindNext(book, files());
  EXPECT_EQ(book.bookRecordNumber, 2);
  bookFindNext(book, files());
  EXPECT_EQ(book.bookRecordNumber, 0);
  // The end of the chain also clears the state, so no field of the last hit is left for a caller
  // to take as a new one.
  EXPECT_EQ(book.bookParam[1], "");
  EXPECT_EQ(book.bookField[1], "");
  bookFindNext(book, files());  // idle: still nothing
  EXPECT_EQ(book.bookRecordNumber, 0);
}

TEST_F(BookDatabase, ChainRecordsNotLiveOrWithAnotherKeyArePassedOver) {
  const std::string black = startKey('B');
  std::vector<std::uint8_t> dead = dataRecord(white, kD2D4);
  // The first byte marks a live record; a blank there takes it out of the book while its place in
  // the chain stays.
  dead[0] = ' ';
  folder.writeRecords("BOOK.IDX", {indexRecord(white, 0, 0, 1, 2), indexRecord(white, 0, 0, 2, 3),
                                   indexRecord(white, 0, 0, 3, 4), indexRecord(white, 0, 0, 4, 0)});
  folder.writeRecords("BOOK.DBA", {dataRecord(white, kE2E4), dead, dataRecord(black, kC2C4),
                                   dataRecord(white, kG1F3)});
  // Record 2 is not live and record 3 holds a black key. Neither ends the search, which follows
  // the chain on to record 4.
  EXPECT_EQ(hitsFor(book, files(), white), (std::vector<long>{1, 4}));
}

TEST_F(BookDatabase, TheTreeIsSearchedByKeyAndTheSideLetterMatters) {
  // Record 1 "W..." with the smaller "B..." below it and the greater "X..."
  // above it.
  const std::string black = startKey('B');
  const std::string x = startKey('X');
  // From the root "W", the greater link 3 leads to "X" and the smaller link 2 to "B". A search for
  // "Z" goes from record 1 to record 3 and ends at its link 0; one for "A" goes from record 1 to
  // record 2 and ends there.
  folder.writeRecords("BOOK.IDX", {indexRecord(white, 3, 2, 1, 0), indexRecord(black, 0, 0, 2, 0),
                                   indexRecord(x, 0, 0, 3, 0)});
  folder.writeRecords("BOOK.DBA",
                      {dataRecord(white, kE2E4), dataRecord(black, kD2D4), dataRecord(x, kC2C4)});
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{1});
  EXPECT_EQ(hitsFor(book, files(), black), std::vector<long>{2});
  EXPECT_EQ(hitsFor(book, files(), x), std::vector<long>{3});
  EXPECT_EQ(hitsFor(book, files(), startKey('Z')), std::vector<long>{});  // above every key
  EXPECT_EQ(hitsFor(book, files(), startKey('A')), std::vector<long>{});  // below every key
}

TEST_F(BookDatabase, FindFirstSetsTheConfigurationAndFitsTheKeyTo65Characters) {
  folder.writeBook(std::vector<BookEntry>{{white, kE2E4}});
  // A longer key is cut to 65 characters and still hits, while the "W" further down is filled up
  // with blanks and finds nothing.
  book.bookKey() = white + "and more";
  bookFindFirst(book, files());
  EXPECT_EQ(book.bookKey(), white);
  EXPECT_EQ(book.bookRecordNumber, 1);
  EXPECT_EQ(book.bookDescription, "test book");
  // Entries 11 to 16 are the field widths, ended by the 0 in entry 17: 65 + 5 * 2 = 75 characters,
  // which with the marker byte make the 76 of entry 6.
  const std::vector<std::string> expected = {"",  "BOOK", "",  "",  "",   "",  " 76",
                                             "",  "",     "1", "",  "65", "2", "2",
                                             "2", "2",    "2", "0", "",   "",  ""};
  // Entry 4 holds the chain's next record; the rest is the configuration.
  for (std::size_t i = 1; i < expected.size(); ++i) {
    if (i != 4) {
      EXPECT_EQ(book.bookParam[i], expected[i]) << "entry " << i;
    }
  }
  // With a single record in the chain this call ends the search. Entries 1 to 8 are cleared, while
  // the width in entry 11 stays.
  bookFindNext(book, files());
  for (std::size_t i = 1; i <= 8; ++i) EXPECT_EQ(book.bookParam[i], "") << "entry " << i;
  EXPECT_EQ(book.bookParam[11], "65");

  book.bookKey() = "W";
  bookFindFirst(book, files());
  EXPECT_EQ(book.bookKey(), "W" + std::string(64, ' '));
  EXPECT_EQ(book.bookRecordNumber, 0);
}

TEST_F(BookDatabase, BookRecMissingOrEmptyEndsTheConsultation) {
  folder.remove("BOOK.REC");
  book.bookKey() = white;
  // Turns the outcome into text, so that a search that does not throw shows up as "no error" in
  // the comparison.
  const auto messageOf = [&] {
    try {
      bookFindFirst(book, files());
    } catch (const ServiceError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf(), "BOOK.REC: File not found");
  // A file that exists but has no line to read gives a different error from a missing one.
  folder.write("BOOK.REC", "");
  EXPECT_EQ(messageOf(), "BOOK.REC: Input past end of file");
}

TEST(BookKeys, CompareByteByByteAsUnsignedValuesShorterPrefixSmaller) {
  struct Case {
    std::string a;
    std::string b;
    int expected;
  };
  // The byte E9 is 233 unsigned and so above 'z' at 122; as a signed char it would be negative and
  // sort below. A zero byte counts as a character, which makes a key with one at its end greater
  // than the same key without it. The two-character string is given its length because a plain
  // literal would stop at the zero byte.
  const std::vector<Case> cases = {
      {"Wabc", "Wabc", 0},
      {"Wabd", "Wabc", 1},
      {"B", "W", -1},
      {"Wab", "Wabc", -1},
      {"Wabc", "Wab", 1},
      {"", "", 0},
      {"\xe9", "z", 1},
      {std::string(1, '\0'), "", 1},
      {"W", std::string("W\0", 2), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bookCompareKeys(c.a, c.b), c.expected) << "'" << c.a << "' against '" << c.b << "'";
  }
}

TEST(BookNumbers, FieldsAreReadAsRoundedRealsAndWrittenWithABlankForTheSign) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks inside a number are
  // skipped, reading stops at the first character that does not fit, text without a leading number
  // gives 0, and a huge exponent is held at 10 to the 15th.
  const std::vector<std::pair<std::string, long>> reads = {
      {" 5", 5},           {"10", 10},    {"  ", 0},     {std::string(2, '\0'), 0},
      {" 1 2", 12},        {"2.5", 2},    {"3.5", 4},    {" 1.49", 1},
      {"-3", -3},          {"- 3", -3},   {" 7\0\0", 7}, {"4x", 4},
      {"x4", 0},           {"1E3", 1000}, {"5E", 5},     {"1E999", 1000000000000000},
      {" 105      ", 105}, {"+8", 8},     {".", 0},      {"-", 0},
  };
  for (const auto& [text, value] : reads) EXPECT_EQ(bookNumber(text), value) << "'" << text << "'";

  EXPECT_EQ(bookNumberField(5, 2), " 5");
  // Two digits fill the width of 2, so the blank for the sign gives way.
  EXPECT_EQ(bookNumberField(10, 2), "10");
  EXPECT_EQ(bookNumberField(0, 10), " 0        ");
  EXPECT_EQ(bookNumberField(105, 10), " 105      ");
  EXPECT_EQ(bookNumberField(-3, 2), "-3");
  // Nine digits and the sign blank just fill ten characters, so 123456789 is the widest value
  // tried here that keeps its blank.
  for (const long v : {0L, 7L, 12L, 999L, 123456789L})
    EXPECT_EQ(bookNumber(bookNumberField(v, 10)), v);
}

TEST(BookSplitRecord, CutsTheBodyByTheWidthsUpToAZeroWidth) {
  BookState book;
  book.bookParam[11] = "3";
  book.bookParam[12] = " 2";
  // The zero width ends the cutting, so field 3 stays empty although a width of 4 follows it.
  book.bookParam[13] = "0";
  book.bookParam[14] = "4";
  bookSplitRecord(book, "abcdefghij");
  EXPECT_EQ(book.bookField[1], "abc");
  EXPECT_EQ(book.bookField[2], "de");
  EXPECT_EQ(book.bookField[3], "");
  bookSplitRecord(book, "ab");  // a body cut short gives short fields
  EXPECT_EQ(book.bookField[1], "ab");
  // The "de" of the call before must not remain here.
  EXPECT_EQ(book.bookField[2], "");
}

// Books whose files break the rules: the search ends, never loops or fails.
class HostileBook : public BookDatabase {};

TEST_F(HostileBook, ALinkBackToARecordOnThePathEndsTheWalk) {
  const std::string x = startKey('X');
  struct Case {
    const char* what;
    std::vector<std::vector<std::uint8_t>> index;
    std::vector<long> hits;
  };
  // In the first case the chain runs 1, 2 and back to 1, which has been read already, so the hits
  // are 1 and 2. In the circle both records hold "X", and a search for "W" goes from 1 to 2 and
  // back to 1 without a hit. The last case shows that records read on the way down the tree count
  // as visited for the chain too.
  const std::vector<Case> cases = {
      {"chain back to its start",
       {indexRecord(white, 0, 0, 1, 2), indexRecord(white, 0, 0, 2, 1)},
       {1, 2}},
      {"chain to itself", {indexRecord(white, 0, 0, 1, 1)}, {1}},
      {"descent in a circle",  // W... < X..., and X...'s lessLink leads back to the root
       {indexRecord(x, 0, 2, 2, 0), indexRecord(x, 0, 1, 2, 0)},
       {}},
      {"chain back into the descent",
       {indexRecord(x, 0, 2, 2, 0), indexRecord(white, 0, 0, 1, 1)},
       {1}},
  };
  folder.writeRecords("BOOK.DBA", {dataRecord(white, kE2E4), dataRecord(white, kD2D4)});
  // The low limit of 10 turns a loop into a quick failure. The data file stays the same while the
  // index is replaced for each case.
  for (const Case& c : cases) {
    folder.writeRecords("BOOK.IDX", c.index);
    EXPECT_EQ(hitsFor(book, files(), white, 10), c.hits) << c.what;
  }
}

TEST_F(HostileBook, ADataLinkBelowOneOrLinksOffTheFileArePassedOver) {
  // The data links 0, -3 and 99 name no record, yet the chain goes on past them to the fourth
  // record and its data record 1. Its next link, 77, lies beyond the file and ends the chain.
  folder.writeRecords("BOOK.IDX",
                      {indexRecord(white, 0, 0, 0, 2), indexRecord(white, 0, 0, -3, 3),
                       indexRecord(white, 0, 0, 99, 4), indexRecord(white, 0, 0, 1, 77)});
  folder.writeRecords("BOOK.DBA", {dataRecord(white, kE2E4)});
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{1});
  // A tree link below 0 or past the end leads nowhere.
  folder.writeRecords("BOOK.IDX", {indexRecord(startKey('A'), -4, 0, 1, 0)});
  // "A" is smaller than the key searched for, so the search takes the greater link, -4 here and
  // 500 below.
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});
  folder.writeRecords("BOOK.IDX", {indexRecord(startKey('A'), 500, 0, 1, 0)});
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});
}

TEST_F(HostileBook, TruncatedEmptyOrMissingFilesGiveNoHit) {
  std::vector<std::uint8_t> index = indexRecord(white, 0, 0, 1, 2);
  const std::vector<std::uint8_t> second = indexRecord(white, 0, 0, 2, 0);
  // Record 1 links to this one, of which 50 of 105 bytes are present; it counts as absent.
  index.insert(index.end(), second.begin(), second.begin() + 50);  // record 2 cut short
  std::vector<std::uint8_t> data = dataRecord(white, kE2E4);
  const std::vector<std::uint8_t> more = dataRecord(white, kD2D4);
  data.insert(data.end(), more.begin(), more.begin() + 70);
  folder.write("BOOK.IDX", index);
  folder.write("BOOK.DBA", data);
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{1});
  // Here the index is whole, but it points to the second data record, which has 70 of its 76
  // bytes.
  folder.writeRecords("BOOK.IDX", {indexRecord(white, 0, 0, 2, 0)});
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});  // its data record is cut short

  folder.write("BOOK.IDX", std::vector<std::uint8_t>{});
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});
  folder.remove("BOOK.IDX");
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "BOOK.IDX"));  // nothing was created

  folder.writeRecords("BOOK.IDX", {indexRecord(white, 0, 0, 1, 0)});
  folder.remove("BOOK.DBA");
  EXPECT_EQ(hitsFor(book, files(), white), std::vector<long>{});
}

TEST_F(HostileBook, RandomRecordsNeverMakeASearchLoop) {
  // Index records with keys from a small set and links, data links and
  // markers drawn at random, some of them not numbers at all: every search
  // ends.
  std::mt19937 random(20240611);
  const std::vector<std::string> keys = {white, startKey('B'), startKey('X')};
  const std::vector<std::string> oddLinks = {"", "-1", "x", "1e3", "  3.6", std::string(10, '\0')};
  for (int round = 0; round < 150; ++round) {
    const int count = 1 + static_cast<int>(random() % 12);
    // The range runs from -1 to count + 1, which takes in a negative link, the 0 that ends a path,
    // every real record and one just past the end.
    const auto link = [&]() -> long { return static_cast<long>(random() % (count + 3)) - 1; };
    std::vector<std::vector<std::uint8_t>> index;
    std::vector<std::vector<std::uint8_t>> data;
    for (int i = 0; i < count; ++i) {
      const std::string& key = keys[random() % keys.size()];
      std::vector<std::uint8_t> record = indexRecord(key, link(), link(), link(), link());
      if (random() % 5 == 0) {
        const std::string& odd = oddLinks[random() % oddLinks.size()];
        // The four links stand at bytes 65, 75, 85 and 95, ten characters each. The chosen one is
        // blanked first because most of the odd texts are shorter than that.
        const auto at = static_cast<std::size_t>(65 + 10 * (random() % 4));
        std::fill(record.begin() + static_cast<long>(at),
                  record.begin() + static_cast<long>(at) + 10, ' ');
        std::copy(odd.begin(), odd.end(), record.begin() + static_cast<long>(at));
      }
      index.push_back(record);
      std::vector<std::uint8_t> d = dataRecord(keys[random() % keys.size()], kE2E4);
      if (random() % 4 == 0) d[0] = '-';
      data.push_back(d);
    }
    folder.writeRecords("BOOK.IDX", index);
    folder.writeRecords("BOOK.DBA", data);
    for (const std::string& key : keys) {
      // Each index record is read once per search at most.
      EXPECT_LE(hitsFor(book, files(), key, 100).size(), static_cast<std::size_t>(count));
    }
  }
}

// A sparse index of a huge size (a few KB on disk): the search reads the
// records it needs where they stand. One with more records than ten-digit
// record numbers can name is refused.
TEST_F(BookDatabase, AHugeSparseIndexIsReadWhereItStandsOrRefusedBeyondItsReach) {
  // Growing an empty file adds zero bytes without writing them, so on a file system with sparse
  // files the huge size takes up hardly any disk.
  const auto sparse = [&](std::string_view name, std::uint64_t size) {
    folder.write(name, std::vector<std::uint8_t>{});
    std::filesystem::resize_file(folder.path() / name, size);
  };
  // Ten digits name at most record 9999999999; times 105 bytes per index record this is the
  // largest size accepted, 1049999999895 bytes.
  const std::uint64_t reach = 9'999'999'999ULL * 105;
  std::error_code ec;
  // The chain goes from record 1 straight to the last record that can be named, which after the
  // resize holds nothing but zero bytes and adds no hit.
  folder.writeRecords("BOOK.IDX", {indexRecord(startKey('W'), 0, 0, 1, reach / 105)});
  folder.writeRecords("BOOK.DBA", {dataRecord(startKey('W'), kE2E4)});
  std::filesystem::resize_file(folder.path() / "BOOK.IDX", reach, ec);
  // Not every file system allows a file of this size, and that says nothing about the search.
  if (ec) GTEST_SKIP() << "no sparse file of " << reach << " bytes here: " << ec.message();
  EXPECT_EQ(hitsFor(book, files(), startKey('W')), (std::vector<long>{1}));
  EXPECT_EQ(hitsFor(book, files(), startKey('B')), std::vector<long>{});
  // A single record more is enough for the refusal.
  sparse("BOOK.IDX", reach + 105);
  EXPECT_EQ(test::serviceErrorOf([&] { hitsFor(book, files(), startKey('W')); }),
            "BOOK.IDX: " + std::to_string(reach + 105) +
                " bytes, more than its record numbers can reach (9999999999 records of 105 "
                "bytes)");
  // A small index has to be back in place before the data file is made too large, or the error
  // would again be the one about BOOK.IDX.
  folder.writeRecords("BOOK.IDX", {indexRecord(startKey('W'), 0, 0, 1, 0)});
  sparse("BOOK.DBA", 4'000'000'000'000ULL);
  EXPECT_EQ(test::serviceErrorOf([&] { hitsFor(book, files(), startKey('W')); }),
            "BOOK.DBA: 4000000000000 bytes, more than its record numbers can reach (9999999999 "
            "records of 76 bytes)");
}

}  // namespace
}  // namespace qv
