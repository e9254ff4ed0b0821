// The words of a protocol line and the numbers in them.
#pragma once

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

// The lines of a stream, each ended by LF, CR or a CR LF pair (a CR alone is
// taken at once: no read waits to see whether an LF follows it); a last line
// without an end counts too.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}
  // The next line without its end; false at the end of the input.
  bool next(std::string& line);

 private:
  std::istream& in_;
  bool afterCr_ = false;  // an LF next ends nothing: it closes a CR LF pair
};

}  // namespace qv::uci
