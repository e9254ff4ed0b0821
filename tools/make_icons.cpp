// Makes the program's icon in every size a desktop asks for, from the text
// source of the piece images, in the layout of an icon theme:
//
//   qv_make_icons SOURCE.txt OUTDIR NAME SIZE...
//
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app_icon.h"
#include "common/service_error.h"
#include "piece_art.h"
#include "platform/page_export.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: qv_make_icons SOURCE.txt OUTDIR NAME SIZE...\n";
    return 2;
  }
  std::array<qv::tools::PieceArt, 6> pieces;
  std::string error;
  if (!qv::tools::readPieceArt(argv[1], pieces, error)) {
    std::cerr << "qv_make_icons: " << error << "\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  const std::string name = argv[3];
  try {
    for (int i = 4; i < argc; ++i) {
      const std::string arg = argv[i];
      const int size = std::atoi(arg.c_str());
      if (size < 1 || size > 1024 || std::to_string(size) != arg) {
        std::cerr << "qv_make_icons: bad size '" << arg << "'\n";
        return 2;
      }
      const std::filesystem::path dir = outDir / (arg + "x" + arg) / "apps";
      std::filesystem::create_directories(dir);
      qv::writeRgbaPng(dir / (name + ".png"), size, size, qv::tools::iconPixels(pieces[1], size));
    }
  } catch (const qv::ServiceError& e) {
    std::cerr << "qv_make_icons: " << e.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "qv_make_icons: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
