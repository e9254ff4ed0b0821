// Makes PIECES.EGA from the text source of the piece images.
//
//   qv_make_pieces SOURCE.txt PIECES.EGA
#include <fstream>
#include <iostream>

#include "piece_art.h"
#include "platform/image_file.h"

// Reads the piece source named by the first argument, packs the six pieces into one image table
// and writes it as an image file to the second. It returns 2 for a wrong argument count and 1 when
// reading or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qv_make_pieces SOURCE.txt PIECES.EGA\n";
    return 2;
  }
  std::array<qv::tools::PieceArt, 6> pieces;
  std::string error;
  if (!qv::tools::readPieceArt(argv[1], pieces, error)) {
    std::cerr << "qv_make_pieces: " << error << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes = qv::imageFileBytes(qv::tools::pieceImageTable(pieces));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a late write error.
  out.close();
  if (!out) {
    std::cerr << "qv_make_pieces: " << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
