// The words of a protocol line and the numbers in them.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::uci {

// The words of `line`, split at blanks, tabs and a trailing CR; each view
// points into `line`, so the raw text after a word can still be taken.
std::vector<std::string_view> splitWords(std::string_view line);

// The text of `line` from the start of `word` (a view into it) to the end,
// trailing blanks removed.
std::string_view textFrom(std::string_view line, std::string_view word);

// A whole decimal number (an optional sign and digits), or nothing; values
// beyond the range of long long are refused.
std::optional<long long> parseWholeNumber(std::string_view text);

std::string lowerCase(std::string_view text);

// The longest line kept whole: far beyond any real command (a position
// line of 100,000 moves is about 500 KB), yet a stream without line ends
// cannot fill the memory.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// The lines of a stream, each ended by LF, CR or a CR LF pair (a CR alone is
// taken at once: no read waits to see whether an LF follows it); a last line
// without an end counts too. A line longer than `longest` is cut there: the
// rest of it, up to its end, is read and dropped.
class LineReader {
 public:
  explicit LineReader(std::istream& in, std::size_t longest = kLongestLine)
      : in_(in), longest_(longest) {}
  // The next line without its end; false at the end of the input.
  bool next(std::string& line);
  // True when the line that next returned last was cut.
  bool cut() const { return cut_; }
  std::size_t longest() const { return longest_; }

 private:
  std::istream& in_;
  std::size_t longest_;
  bool afterCr_ = false;  // an LF next ends nothing: it closes a CR LF pair
  bool cut_ = false;
};

}  // namespace qv::uci
