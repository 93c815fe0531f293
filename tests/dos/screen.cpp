// A test helper: SCREEN 50 switches to 80x50 text mode, where the whole
// help screen stays in view; SCREEN FILE writes the text the screen shows
// to FILE, one row a line, CR LF, trailing blanks dropped.

#include <cstdint>

#include "dos_machine.h"

namespace {

using toolkit::dos::callDos;
using toolkit::dos::farByte;
using toolkit::dos::offsetOf;

constexpr std::uint16_t biosData = toolkit::dos::biosDataSegment;
constexpr std::uint16_t textVideo = 0xB800;
constexpr unsigned longestRow = 250;

void callVideo(toolkit::dos::Registers r) {
    toolkit::dos::interrupt<toolkit::dos::videoServices>(r);
}

void fiftyLines() {
    callVideo({.ax = 0x0003});              // 80x25 colour text, cleared
    callVideo({.ax = 0x1112, .bx = 0x00});  // the 8x8 font: 50 rows
}

int dump(const char* path) {
    const std::uint16_t file = callDos({.ax = 0x3C00, .cx = 0, .dx = offsetOf(path)}).ax;
    const unsigned columns = farByte(biosData, 0x4A);
    const unsigned rows = farByte(biosData, 0x84) + 1U;
    char line[longestRow + 2];
    for (unsigned row = 0; row < rows; ++row) {
        unsigned length = 0;
        for (unsigned column = 0; column < columns && column < longestRow; ++column)
            line[length++] = char(farByte(textVideo, std::uint16_t((row * columns + column) * 2)));
        while (length > 0 && line[length - 1] == ' ') --length;
        line[length++] = '\r';
        line[length++] = '\n';
        callDos({.ax = 0x4000, .bx = file, .cx = std::uint16_t(length), .dx = offsetOf(line)});
    }
    callDos({.ax = 0x3E00, .bx = file});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    if (argv[1][0] == '5' && argv[1][1] == '0' && argv[1][2] == '\0') {
        fiftyLines();
        return 0;
    }
    return dump(argv[1]);
}
