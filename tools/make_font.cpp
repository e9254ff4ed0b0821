// Build-time generator: reads a PSF1 console font (gzipped or plain) and
// writes a C++ source with the 8x14 glyph of every character code 0..255,
// taken through the font's Unicode table as Latin-1 code points. Control codes
// and characters the font lacks get an empty glyph.
//
//   qv_make_font FONT.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphHeight = 14;

std::vector<std::uint8_t> readGzipFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  gzFile file = gzopen(path, "rb");
  if (!file) return bytes;
  std::array<std::uint8_t, 4096> buffer;
  for (int n; (n = gzread(file, buffer.data(), buffer.size())) > 0;) {
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
  }
  gzclose(file);
  return bytes;
}

int fail(const std::string& message) {
  std::cerr << "qv_make_font: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: qv_make_font FONT.psf.gz OUTPUT.cpp");
  const std::vector<std::uint8_t> font = readGzipFile(argv[1]);
  if (font.size() < 4) return fail(std::string(argv[1]) + ": cannot be read");
  // PSF1: magic 36 04, mode, glyph height; 256 or 512 glyphs of one byte a row.
  if (font[0] != 0x36 || font[1] != 0x04) return fail(std::string(argv[1]) + ": not a PSF1 font");
  const int mode = font[2];
  const int height = font[3];
  if (height != kGlyphHeight) return fail(std::string(argv[1]) + ": glyphs are not 14 rows high");
  const int glyphCount = (mode & 0x01) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(glyphCount) * kGlyphHeight;
  if (font.size() < 4 + glyphBytes) return fail(std::string(argv[1]) + ": truncated");

  // The Unicode table: per glyph, 16-bit code points (0xFFFE starts a
  // sequence, which maps no single character), ended by 0xFFFF.
  std::map<unsigned, int> glyphOf;
  if (mode & 0x02) {
    int glyph = 0;
    bool inSequence = false;
    for (std::size_t i = 4 + glyphBytes; i + 1 < font.size() && glyph < glyphCount; i += 2) {
      const unsigned code = font[i] | (font[i + 1] << 8);
      if (code == 0xFFFF) {
        ++glyph;
        inSequence = false;
      } else if (code == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        glyphOf.emplace(code, glyph);
      }
    }
  } else {
    for (int c = 0; c < 256; ++c) glyphOf.emplace(c, c);
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "// Generated at build time from " << argv[1] << " by qv_make_font.\n"
      << "#include \"page/console_font.h\"\n\n"
      << "namespace qv {\n\n"
      << "const std::array<Glyph, 256> kConsoleFont = {{\n";
  for (unsigned c = 0; c < 256; ++c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const auto found = glyphOf.find(c);
    out << "    {{";
    for (int row = 0; row < kGlyphHeight; ++row) {
      unsigned bits = 0;
      if (!control && found != glyphOf.end()) {
        bits = font[4 + static_cast<std::size_t>(found->second) * kGlyphHeight + row];
      }
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X", bits);
      out << (row ? ", " : "") << text;
    }
    out << "}},  // " << c << "\n";
  }
  out << "}};\n\n}  // namespace qv\n";
  out.close();
  if (!out) return fail(std::string(argv[2]) + ": cannot be written");
  return 0;
}
