// Keys read from a byte stream (standard input in the headless mode).
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace qv {

// Each byte is a key; CR, LF or a CR LF pair is one Enter ("\r"), ESC is Esc,
// BS and DEL are Backspace ("\b").
class StreamKeys {
 public:
  explicit StreamKeys(std::istream& in) : in_(in) {}
  // The next key, or nothing at the end of the stream. Waits for the stream.
  std::optional<std::string> next();
  // True when the stream has ended with no key left in it (an LF that
  // closes a CR LF pair is none). Never waits: it asks the stream's buffer
  // what it holds (in_avail), and a stream that cannot tell counts as going
  // on.
  bool ended();

 private:
  std::istream& in_;
  bool afterCr_ = false;
};

}  // namespace qv
