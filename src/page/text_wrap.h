// Text broken into rows for the text grid.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// `text` in rows of at most `columns` characters, broken at blanks where it
// can be and inside a word only where the word is longer than a row; the
// blanks at a break are dropped. At most `maxRows` rows: what does not fit
// in them is left out.
std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t columns,
                                      std::size_t maxRows);

}  // namespace qv
