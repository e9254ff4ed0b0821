// Small helpers shared by the subcommands' argument parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A whole decimal number in [low, high], or nothing.
std::optional<int> parseInt(std::string_view text, int low, int high);

// The arguments from `first` on, joined by single blanks (a FEN given
// without quotes arrives as several arguments).
std::string joinArgs(const std::vector<std::string>& args, std::size_t first);

bool isHelpFlag(std::string_view arg);

// An argument as an error message shows it: cut after its first 60
// characters when it is longer than 80, with its length (shownText).
std::string shownArgument(std::string_view arg);

}  // namespace qv
