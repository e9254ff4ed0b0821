#include "uci/uci_options.h"

#include "uci/uci_tokens.h"

namespace qv::uci {

namespace {

constexpr std::string_view kEmptyDefault = "<empty>";

}  // namespace

std::vector<std::string> optionLines() {
  return {"option name OwnBook type check default true",
          "option name BookPath type string default " + std::string(kEmptyDefault),
          "option name UCI_LimitStrength type check default false",
          "option name UCI_Elo type spin default " + std::to_string(kFullStrengthElo) + " min " +
              std::to_string(kLeastElo) + " max " + std::to_string(kFullStrengthElo)};
}

std::string applySetOption(UciOptions& options, std::string_view text) {
  const auto words = splitWords(text);
  if (words.empty() || words[0] != "name") return "setoption needs: name NAME [value VALUE]";
  std::string name;
  std::size_t i = 1;
  for (; i < words.size() && words[i] != "value"; ++i) {
    if (!name.empty()) name += ' ';
    name += words[i];
  }
  const bool hasValue = i < words.size();
  const std::string_view value =
      hasValue && i + 1 < words.size() ? textFrom(text, words[i + 1]) : std::string_view();
  const std::string key = lowerCase(name);
  if (key == "ownbook") {
    const std::string flag = lowerCase(value);
    if (flag != "true" && flag != "false") {
      return "OwnBook takes true or false, not '" + std::string(value) + "'";
    }
    options.ownBook = flag == "true";
    return {};
  }
  if (key == "uci_limitstrength") {
    const std::string flag = lowerCase(value);
    if (flag != "true" && flag != "false") {
      return "UCI_LimitStrength takes true or false, not '" + std::string(value) + "'";
    }
    options.limitStrength = flag == "true";
    return {};
  }
  if (key == "uci_elo") {
    const auto number = parseWholeNumber(value);
    if (!number || *number < kLeastElo || *number > kFullStrengthElo) {
      return "UCI_Elo takes a whole number from " + std::to_string(kLeastElo) + " to " +
             std::to_string(kFullStrengthElo) + ", not '" + std::string(value) + "'";
    }
    options.elo = static_cast<int>(*number);
    return {};
  }
  if (key == "bookpath") {
    options.bookPath = value == kEmptyDefault ? std::string() : std::string(value);
    return {};
  }
  return "unknown option '" + name + "' ignored";
}

}  // namespace qv::uci
