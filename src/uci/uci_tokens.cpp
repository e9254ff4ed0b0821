/*
 * Cuts a protocol stream into lines, a line into words and a word into a number. The words are
 * views into the caller's string, so they hold only while it lives unchanged, and textFrom needs
 * that shared storage to find where a word starts. LineReader takes one character at a time from
 * the stream buffer and carries a pending CR over to its next call.
 */
#include "uci/uci_tokens.h"

#include <cctype>
#include <charconv>
#include <istream>

namespace qv::uci {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string_view textFrom(std::string_view line, std::string_view word) {
  const auto start = static_cast<std::size_t>(word.data() - line.data());
  std::string_view rest = line.substr(start);
  while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
  return rest;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
  // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool LineReader::next(std::string& line) {
  line.clear();
  cut_ = false;
  std::streambuf& in = *in_.rdbuf();
  bool any = false;
  for (;;) {
    const int c = in.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // sbumpc goes round the stream object, so the end flag is set by hand.
      in_.setstate(std::ios::eofbit);
      afterCr_ = false;
      return any;
    }
    // "a\r\nb" gives "a" at the CR; the next call skips the LF here instead of returning an empty
    // line.
    const bool closesPair = afterCr_ && c == '\n';
    afterCr_ = c == '\r';
    if (closesPair) continue;
    if (c == '\n' || c == '\r') return true;
    if (line.size() < longest_) {
      line.push_back(static_cast<char>(c));
    } else {
      cut_ = true;
    }
    any = true;
  }
}

}  // namespace qv::uci
