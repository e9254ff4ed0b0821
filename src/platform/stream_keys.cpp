/*
 * Turns bytes into keys; next and ended share afterCr_, so a CR LF pair is one Enter whichever of
 * them meets the LF.
 */
#include "platform/stream_keys.h"

#include "platform/keys.h"

namespace qv {

std::optional<std::string> StreamKeys::next() {
  for (;;) {
    const int byte = in_.get();
    if (byte == std::char_traits<char>::eof()) return std::nullopt;
    const bool pairedLf = byte == '\n' && afterCr_;
    // Updated before the skip, so CR LF LF gives two Enters: only the first LF belongs to the
    // pair.
    afterCr_ = byte == '\r';
    if (pairedLf) continue;
    switch (byte) {
      case '\r':
      case '\n':
        return std::string(key::kEnter);
      case 0x08:
      case 0x7F:
        return std::string(key::kBackspace);
      default:
        return std::string(1, static_cast<char>(byte));
    }
  }
}

bool StreamKeys::ended() {
  std::streambuf& in = *in_.rdbuf();
  for (;;) {
    const std::streamsize available = in.in_avail();
    if (available < 0) return true;
    if (available == 0) return false;
    if (!afterCr_ || in.sgetc() != '\n') return false;
    // Takes the pair's LF and looks again, as the stream may end right behind it. Clearing the
    // flag keeps next from swallowing a second LF.
    in.sbumpc();
    afterCr_ = false;
  }
}

}  // namespace qv
