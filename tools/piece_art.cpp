/*
 * Reads the text drawings of the six pieces into colour and mask pixels, and packs them into one
 * table of image words. readPieceArt loads the file and hands its text to parsePieceArt, which
 * goes line by line and remembers the piece being drawn; pieceImageTable then works from the
 * finished pieces. Parsing appends to the pieces it is given, so they must come in empty, and
 * after an error they may be partly filled.
 */
#include "piece_art.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "page/image_block.h"

namespace qv::tools {
namespace {

// The position of a name here is the piece's index in `pieces` and decides its blocks in the image
// table. Each name has a letter that is no pixel, so a name cannot be taken for a row.
constexpr std::array<const char*, 6> kNames = {"pawn", "knight", "bishop", "rook", "queen", "king"};
constexpr std::size_t kBlockWords = 400;

int colorOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool parsePieceArt(const std::string& text, std::array<PieceArt, 6>& pieces, std::string& error) {
  std::array<bool, 6> seen{};
  std::istringstream in(text);
  int current = -1;
  int lineNumber = 0;
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Dropped before the other tests, so that with CRLF line ends names still match and blank
    // lines still count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment between two rows does not end the piece, unlike an empty line.
    if (!line.empty() && line[0] == '#') continue;
    if (line.empty()) {
      current = -1;
      continue;
    }
    const auto name = std::find(kNames.begin(), kNames.end(), line);
    if (name != kNames.end()) {
      current = static_cast<int>(name - kNames.begin());
      if (seen[static_cast<std::size_t>(current)]) return fail(line + " is drawn twice");
      seen[static_cast<std::size_t>(current)] = true;
      continue;
    }
    if (current < 0) return fail("pixels outside a piece (a piece starts with its name)");
    PieceArt& piece = pieces[static_cast<std::size_t>(current)];
    const int width = static_cast<int>(line.size());
    // The first row sets the width, and later rows must match it.
    if (piece.height > 0 && width != piece.width) {
      return fail("a row of " + std::to_string(width) + " pixels in a piece " +
                  std::to_string(piece.width) + " wide");
    }
    if (width > kMaxPieceWidth) return fail("wider than 40 pixels");
    if (piece.height == kMaxPieceHeight) return fail("higher than 36 rows");
    for (const char c : line) {
      const int color = c == '.' ? 0 : colorOf(c);
      if (color < 0) return fail(std::string("'") + c + "' is no pixel ('.', 0-9 or A-F)");
      piece.picture.push_back(static_cast<std::uint8_t>(color));
      // '.' and '0' both store colour 0; only the mask tells a see-through pixel from a covered
      // one.
      piece.mask.push_back(c == '.' ? 0 : 15);
    }
    piece.width = width;
    ++piece.height;
  }
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // A name with no rows under it counts as missing too. This error names the piece and no line.
    if (!seen[i] || pieces[i].height == 0) {
      error = std::string("the ") + kNames[i] + " is missing";
      return false;
    }
  }
  return true;
}

std::vector<std::int16_t> pieceImageTable(const std::array<PieceArt, 6>& pieces) {
  // Twelve blocks of 400 words: the knight, index 1, has its picture at word 400 and its mask at
  // 2800. A packed image must fit its block, and the words it leaves over stay 0.
  std::vector<std::int16_t> table(12 * kBlockWords, 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const PieceArt& piece = pieces[i];
    const std::vector<std::int16_t> picture = packImage(piece.width, piece.height, piece.picture);
    const std::vector<std::int16_t> mask = packImage(piece.width, piece.height, piece.mask);
    std::copy(picture.begin(), picture.end(), table.begin() + i * kBlockWords);
    std::copy(mask.begin(), mask.end(), table.begin() + (6 + i) * kBlockWords);
  }
  return table;
}

bool readPieceArt(const std::string& path, std::array<PieceArt, 6>& pieces, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!parsePieceArt(text.str(), pieces, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace qv::tools
