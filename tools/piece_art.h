// The text source of the piece images: one character a pixel.
//
// A piece starts with a line holding its name (pawn, knight, bishop, rook,
// queen, king) and goes on with its rows of pixels, all of one width, up to an
// empty line. A pixel is '.' where the square shows through (mask 0, picture
// 0), or a colour 0-9, A-F where the piece covers it (mask 15, picture that
// colour: a white piece shows the colour, a black one its complement).
// Lines starting with '#' are comments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::tools {

inline constexpr int kMaxPieceWidth = 40;
inline constexpr int kMaxPieceHeight = 36;

struct PieceArt {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> picture;  // colours, row by row
  std::vector<std::uint8_t> mask;     // 15 covered, 0 shows through
};

// The six pieces by type (index 0 pawn .. 5 king) from the source text, or
// an error naming the line in `error`.
bool parsePieceArt(const std::string& text, std::array<PieceArt, 6>& pieces, std::string& error);

// The six pieces from the source file at `path`, or an error in `error`
// starting with the path: "cannot be read", or the line at fault.
bool readPieceArt(const std::string& path, std::array<PieceArt, 6>& pieces, std::string& error);

// The 4800-word image table: picture blocks of types 1..6, then their masks.
std::vector<std::int16_t> pieceImageTable(const std::array<PieceArt, 6>& pieces);

}  // namespace qv::tools
