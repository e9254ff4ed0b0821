/*
 * Takes rows off the front of a shrinking view of the text, copying each one out.
 */
#include "page/text_wrap.h"

namespace qv {

std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t columns,
                                      std::size_t maxRows) {
  std::vector<std::string> rows;
  while (!text.empty() && rows.size() < maxRows) {
    if (text.size() <= columns) {
      rows.emplace_back(text);
      break;
    }
    // Searching from `columns` itself lets a word fill the row exactly: "abc def" at 3 gives
    // "abc".
    std::size_t cut = text.rfind(' ', columns);
    if (cut == std::string_view::npos || cut == 0) cut = columns;
    rows.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return rows;
}

}  // namespace qv
