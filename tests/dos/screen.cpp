// A test helper: SCREEN 50 switches to 80x50 text mode, where the whole
// help screen stays in view; SCREEN FILE writes the text the screen shows
// to FILE, one row a line, CR LF, trailing blanks dropped.

#include <cstdint>

namespace {

struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

Registers interrupt21(Registers r) {
    asm volatile("int $0x21" : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx) : : "memory", "cc");
    return r;
}

void interrupt10(Registers r) {
    asm volatile("int $0x10" : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx) : : "memory", "cc");
}

std::uint16_t offsetOf(const void* p) { return std::uint16_t(reinterpret_cast<std::uintptr_t>(p)); }

// A byte of another segment (the BIOS data, the video memory).
std::uint8_t farByte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value = 0;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(std::uint32_t(offset))
                 : "memory");
    return value;
}

constexpr std::uint16_t biosData = 0x40;
constexpr std::uint16_t textVideo = 0xB800;

void fiftyLines() {
    interrupt10({.ax = 0x0003});              // 80x25 colour text, cleared
    interrupt10({.ax = 0x1112, .bx = 0x00});  // the 8x8 font: 50 rows
}

int dump(const char* path) {
    const Registers created = interrupt21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(path)});
    const std::uint16_t file = created.ax;
    const unsigned columns = farByte(biosData, 0x4A);
    const unsigned rows = farByte(biosData, 0x84) + 1U;
    char line[256];
    for (unsigned row = 0; row < rows; ++row) {
        unsigned length = 0;
        for (unsigned column = 0; column < columns && column < 250; ++column)
            line[length++] = char(farByte(textVideo, std::uint16_t((row * columns + column) * 2)));
        while (length > 0 && line[length - 1] == ' ') --length;
        line[length++] = '\r';
        line[length++] = '\n';
        interrupt21({.ax = 0x4000, .bx = file, .cx = std::uint16_t(length), .dx = offsetOf(line)});
    }
    interrupt21({.ax = 0x3E00, .bx = file});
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
