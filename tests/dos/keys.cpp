// A test helper: KEYS word ... puts each key (a hexadecimal word, the scan
// code above the character, as 1E61 for "a") into the BIOS keyboard buffer,
// as if typed; KEYS alone prints how many keys the buffer still holds and
// empties it.

#include <cstdint>

#include "dos_machine.h"

namespace {

using toolkit::dos::callKeyboard;
using toolkit::dos::function;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::uint16_t readWord(const char* text) {
    unsigned value = 0;
    for (; hexValue(*text) >= 0; ++text) value = value * 16U + unsigned(hexValue(*text));
    return std::uint16_t(value);
}

void print(const char* text) {
    std::uint16_t length = 0;
    while (text[length] != '\0') ++length;
    toolkit::dos::callDos({.ax = function(DOS_WRITE_HANDLE),
                           .bx = 1,
                           .cx = length,
                           .dx = toolkit::dos::offsetOf(text)});
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        callKeyboard({.ax = function(BIOS_PUSH_KEY), .cx = readWord(argv[i])});
    if (argc > 1) return 0;
    int left = 0;
    // The check for a key sets the zero flag when no key waits.
    for (; !callKeyboard({.ax = function(BIOS_PEEK_KEY)}).zero; ++left)
        callKeyboard({.ax = function(BIOS_READ_KEY)});
    char text[] = "keys left 00\r\n";
    text[10] = char('0' + left / 10);
    text[11] = char('0' + left % 10);
    print(text);
    return 0;
}
