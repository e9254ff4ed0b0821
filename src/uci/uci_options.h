// The engine's options: their declarations for the uci answer and setoption.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uci/uci_strength.h"

namespace qv::uci {

inline constexpr int kLargestMoveOverhead = 5000;  // milliseconds
inline constexpr int kLargestMultiPv = 64;

struct UciOptions {
  bool ownBook = true;   // OwnBook: answer from the opening book first
  std::string bookPath;  // BookPath: the folder of BOOK.*; empty = the usual data folders
  // Move Overhead: milliseconds lost between the engine and the GUI's clock,
  // taken off every time the GUI sends.
  int moveOverhead = 10;
  // Ponder: the GUI may send go ponder (the engine ponders only when told).
  bool ponder = false;
  // MultiPV: the best lines shown in analysis, each with its score; the move
  // played is the best line's.
  int multiPv = 1;
  // UCI_LimitStrength: play at the rating UCI_Elo instead of full strength.
  bool limitStrength = false;
  int elo = kFullStrengthElo;  // UCI_Elo
};

// The "option name ..." lines of the uci answer.
std::vector<std::string> optionLines();

// Applies the text after "setoption": "name NAME [value VALUE]" (the name may
// hold blanks and is matched without regard to case; the value is the rest
// of the line as it stands). The text of an info string when the option is
// unknown or the value does not fit it (the option is then left alone);
// empty when applied.
std::string applySetOption(UciOptions& options, std::string_view text);

}  // namespace qv::uci
