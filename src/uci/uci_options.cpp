/*
 * Lists the engine's options for the GUI and applies setoption commands to UciOptions.
 * applySetOption splits the text into a name and a value, matches the name in lower case and
 * passes most values to readCheck or readSpin, which write the option only after the value has
 * passed. An empty result means the option was set; other text says why it was refused, and the
 * options then stay as they were.
 */
#include "uci/uci_options.h"

#include "uci/uci_tokens.h"

namespace qv::uci {

namespace {

// Stands for an empty string in the protocol's text; sent back as the BookPath value, it clears
// the path.
constexpr std::string_view kEmptyDefault = "<empty>";

// A check option's value, or the text of its refusal.
std::string readCheck(std::string_view name, std::string_view value, bool& flag) {
  const std::string word = lowerCase(value);
  if (word != "true" && word != "false") {
    return std::string(name) + " takes true or false, not '" + std::string(value) + "'";
  }
  flag = word == "true";
  return {};
}

// A spin option's value within [least, most], or the text of its refusal.
std::string readSpin(std::string_view name, std::string_view value, int least, int most,
                     int& number) {
  const auto parsed = parseWholeNumber(value);
  // The range is tested before the cast to int, so a huge number is refused instead of being cut
  // down to one that fits.
  if (!parsed || *parsed < least || *parsed > most) {
    return std::string(name) + " takes a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not '" + std::string(value) + "'";
  }
  number = static_cast<int>(*parsed);
  return {};
}

}  // namespace

std::vector<std::string> optionLines() {
  // Some defaults come from this object and the constants, but the check options and MultiPV have
  // theirs written in the text, so a change to those must be made here too.
  const UciOptions defaults;
  return {"option name OwnBook type check default true",
          "option name BookPath type string default " + std::string(kEmptyDefault),
          "option name Move Overhead type spin default " + std::to_string(defaults.moveOverhead) +
              " min 0 max " + std::to_string(kLargestMoveOverhead),
          "option name Ponder type check default false",
          "option name MultiPV type spin default 1 min 1 max " + std::to_string(kLargestMultiPv),
          "option name UCI_LimitStrength type check default false",
          "option name UCI_Elo type spin default " + std::to_string(kFullStrengthElo) + " min " +
              std::to_string(kLeastElo) + " max " + std::to_string(kFullStrengthElo)};
}

std::string applySetOption(UciOptions& options, std::string_view text) {
  const auto words = splitWords(text);
  if (words.empty() || words[0] != "name") return "setoption needs: name NAME [value VALUE]";
  std::string name;
  std::size_t i = 1;
  // An option name may have several words: they are joined by single spaces up to the word value,
  // so "Move   Overhead" still matches.
  for (; i < words.size() && words[i] != "value"; ++i) {
    if (!name.empty()) name += ' ';
    name += words[i];
  }
  const bool hasValue = i < words.size();
  // The last word alone would not do for a path with spaces. A missing value becomes an empty
  // view, which the check options refuse and BookPath takes as no path.
  const std::string_view value =
      hasValue && i + 1 < words.size() ? textFrom(text, words[i + 1]) : std::string_view();
  const std::string key = lowerCase(name);
  if (key == "ownbook") return readCheck("OwnBook", value, options.ownBook);
  if (key == "ponder") return readCheck("Ponder", value, options.ponder);
  if (key == "move overhead") {
    return readSpin("Move Overhead", value, 0, kLargestMoveOverhead, options.moveOverhead);
  }
  if (key == "multipv") return readSpin("MultiPV", value, 1, kLargestMultiPv, options.multiPv);
  if (key == "uci_limitstrength") {
    return readCheck("UCI_LimitStrength", value, options.limitStrength);
  }
  if (key == "uci_elo") return readSpin("UCI_Elo", value, kLeastElo, kFullStrengthElo, options.elo);
  if (key == "bookpath") {
    options.bookPath = value == kEmptyDefault ? std::string() : std::string(value);
    return {};
  }
  return "unknown option '" + name + "' ignored";
}

}  // namespace qv::uci
