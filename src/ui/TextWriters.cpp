/*
 * Writes integers into a caller's string in place of what it held, both writers sharing one
 * appending helper.
 */
#include "ui/TextWriters.h"

#include <charconv>

namespace tarvokan {

namespace {

void AppendInt(std::string& out, int value) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

}  // namespace

void WritePlainInt(std::string& out, int value) {
    out.clear();
    AppendInt(out, value);
}

void WriteLevelText(std::string& out, int zeroBasedLevel) {
    out.assign("Lvl ");
    AppendInt(out, zeroBasedLevel + 1);
}

}  // namespace tarvokan
