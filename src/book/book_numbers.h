// Numbers in the book's record files: decimal text in fixed-width fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The value of a numeric field: blanks are skipped wherever they stand, then
// an optional sign, digits, a decimal point and an exponent are read up to the
// first other character (a zero byte ends the number too). The value is
// rounded to the nearest whole number, halves to the even neighbour; a field
// without digits reads as 0. Values too large for any record number are
// limited to +-1e15.
std::int64_t bookNumber(std::string_view text);

// A whole number written into a field of `width` characters: a blank in
// place of the sign, the digits, then blanks up to the width (" 5", " 105  "),
// except that a number whose digits fill the field is written without the
// blank ("10" in a two-character field). Negative numbers start with "-".
// A number too wide for the field is cut to its width.
std::string bookNumberField(std::int64_t value, int width);

}  // namespace qv
