// A test helper: SCREEN 50 switches to 80x50 text mode, where the whole
// help screen stays in view; SCREEN FILE writes the text the screen shows
// to FILE, one row a line, CR LF, trailing blanks dropped.

#include <cstdint>

#include "dos_machine.h"

namespace {

using toolkit::dos::callDos;
using toolkit::dos::farByte;
using toolkit::dos::function;
using toolkit::dos::offsetOf;

constexpr std::uint16_t textVideo = 0xB800;
constexpr unsigned longestRow = 250;

void callVideo(toolkit::dos::Registers r) {
    toolkit::dos::interrupt<toolkit::dos::videoServices>(r);
}

void fiftyLines() {
    callVideo({.ax = function(BIOS_SET_VIDEO_MODE, 0x03)});  // 80x25 colour text, cleared
    // The 8x8 font: 50 rows.
    callVideo({.ax = function(BIOS_CHARACTER_GENERATOR, 0x12), .bx = 0x00});
}

int dump(const char* path) {
    const std::uint16_t file =
        callDos({.ax = function(DOS_CREATE_FILE), .cx = 0, .dx = offsetOf(path)}).ax;
    const unsigned columns = farByte(BIOS_DATA_SEGMENT, BIOS_SCREEN_COLUMNS);
    const unsigned rows = farByte(BIOS_DATA_SEGMENT, BIOS_SCREEN_LAST_ROW) + 1U;
    char line[longestRow + 2];
    for (unsigned row = 0; row < rows; ++row) {
        unsigned length = 0;
        for (unsigned column = 0; column < columns && column < longestRow; ++column)
            line[length++] = char(farByte(textVideo, std::uint16_t((row * columns + column) * 2)));
        while (length > 0 && line[length - 1] == ' ') --length;
        line[length++] = '\r';
        line[length++] = '\n';
        callDos({.ax = function(DOS_WRITE_HANDLE),
                 .bx = file,
                 .cx = std::uint16_t(length),
                 .dx = offsetOf(line)});
    }
    callDos({.ax = function(DOS_CLOSE_FILE), .bx = file});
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
