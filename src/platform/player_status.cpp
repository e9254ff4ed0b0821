/*
 * Puts a player's status into words, as a JSON object and as a window title, and holds the latest
 * one until it is taken. The JSON is joined by hand, so its texts go through jsonString for
 * quoting and its enum values through the name functions first. The mailbox works apart from both
 * and has room for one status.
 */
#include "platform/player_status.h"

#include <cstdio>
#include <utility>

namespace qv {
namespace {

// Bytes from 0x80 up pass through unchanged, so the text must already be UTF-8 for the result to
// be valid JSON.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// With no default case, a compiler can warn when a new colour is not handled; the return after the
// switch serves None.
const char* colourName(PlayerStatus::Colour colour) {
  switch (colour) {
    case PlayerStatus::Colour::White:
      return "white";
    case PlayerStatus::Colour::Black:
      return "black";
    case PlayerStatus::Colour::None:
      break;
  }
  return "none";
}

// These words go out in the JSON, so changing one changes what its reader receives.
const char* phaseName(PlayerStatus::Phase phase) {
  switch (phase) {
    case PlayerStatus::Phase::YourMove:
      return "your-move";
    case PlayerStatus::Phase::Thinking:
      return "thinking";
    case PlayerStatus::Phase::Book:
      return "book";
    case PlayerStatus::Phase::Over:
      return "over";
    case PlayerStatus::Phase::Prompt:
      return "prompt";
    case PlayerStatus::Phase::Benchmark:
      break;
  }
  return "benchmark";
}

// Book does not count, so depth and searching are left out there, although the window title says
// "thinking" for both phases.
bool searching(const PlayerStatus& status) {
  return status.phase == PlayerStatus::Phase::Thinking;
}

}  // namespace

std::string statusJson(const PlayerStatus& status) {
  std::string json = "{\"you\":" + jsonString(colourName(status.you));
  json += ",\"toMove\":" + jsonString(colourName(status.toMove));
  json += ",\"phase\":" + jsonString(phaseName(status.phase));
  if (searching(status)) {
    json += ",\"depth\":" + std::to_string(status.depth);
    json += ",\"searching\":" + jsonString(status.searching);
  }
  json += ",\"result\":" + jsonString(status.result);
  json += ",\"resultText\":" + jsonString(status.resultText);
  json += ",\"notice\":" + jsonString(status.notice);
  // The key is present in either case, with null until there is a last move, unlike startFen,
  // which is left out when empty.
  json += ",\"lastMove\":";
  if (status.lastMove) {
    json += "{\"from\":" + jsonString(status.lastMove->from) +
            ",\"to\":" + jsonString(status.lastMove->to) +
            ",\"san\":" + jsonString(status.lastMove->san) + "}";
  } else {
    json += "null";
  }
  json += ",\"moves\":[";
  for (std::size_t i = 0; i < status.moves.size(); ++i) {
    // The comma goes before each move but the first: e4 and e5 give ["e4","e5"], and no moves give
    // [].
    if (i > 0) json += ",";
    json += jsonString(status.moves[i]);
  }
  json += "]";
  if (!status.startFen.empty()) json += ",\"startFen\":" + jsonString(status.startFen);
  return json + "}";
}

// Built in two halves, the player's side and then the phase: Black with Book gives "you play
// Black" followed by "thinking".
std::string windowTitle(const PlayerStatus& status) {
  std::string title = "Quorvantel \u2014 ";
  switch (status.you) {
    case PlayerStatus::Colour::White:
      title += "you play White";
      break;
    case PlayerStatus::Colour::Black:
      title += "you play Black";
      break;
    case PlayerStatus::Colour::None:
      title += "the engine plays both sides";
      break;
  }
  title += " \u2014 ";
  switch (status.phase) {
    case PlayerStatus::Phase::YourMove:
      return title + "your move";
    case PlayerStatus::Phase::Thinking:
    case PlayerStatus::Phase::Book:
      return title + "thinking";
    case PlayerStatus::Phase::Over:
      // A drawn result is titled in lower case whatever resultText holds; a win shows resultText
      // as it stands.
      return title + (status.result == "1/2-1/2" ? std::string("stalemate") : status.resultText);
    case PlayerStatus::Phase::Prompt:
      return title + "waiting for your answer";
    case PlayerStatus::Phase::Benchmark:
      break;
  }
  return title + "benchmark";
}

// Only the newest status is kept, but an unshown notice moves on to it. If "You now play Black" is
// pending and a status without a notice follows, take returns the second status with that notice;
// a new notice of its own would replace the old one. The notice must be moved before pending_ is
// overwritten.
void StatusMailbox::post(PlayerStatus status) {
  if (status.notice.empty() && pending_ && !pending_->notice.empty()) {
    status.notice = std::move(pending_->notice);
  }
  pending_ = std::move(status);
}

std::optional<PlayerStatus> StatusMailbox::take() {
  // Emptying the slot here is what makes a notice appear once: the next post finds nothing to
  // carry over.
  return std::exchange(pending_, std::nullopt);
}

}  // namespace qv
