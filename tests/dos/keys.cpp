// A test helper: KEYS word ... puts each key (a hexadecimal word, the scan
// code above the character, as 1E61 for "a") into the BIOS keyboard buffer,
// as if typed; KEYS alone prints how many keys the buffer still holds and
// empties it.

#include <cstdint>

namespace {

// The keyboard service; false when the zero flag came back set.
bool interrupt16(std::uint16_t& ax, std::uint16_t cx) {
    std::uint8_t zero = 0;
    asm volatile("int $0x16\n\tsetz %1" : "+a"(ax), "=qm"(zero) : "c"(cx) : "memory", "cc");
    return zero == 0;
}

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
    unsigned length = 0;
    while (text[length] != '\0') ++length;
    std::uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(std::uint16_t(1)), "c"(std::uint16_t(length)),
                   "d"(std::uint16_t(reinterpret_cast<std::uintptr_t>(text)))
                 : "memory", "cc");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::uint16_t ax = 0x0500;
        interrupt16(ax, readWord(argv[i]));
    }
    if (argc > 1) return 0;
    int left = 0;
    for (;;) {
        std::uint16_t ax = 0x0100;
        if (!interrupt16(ax, 0)) break;
        ax = 0x0000;
        interrupt16(ax, 0);
        ++left;
    }
    char text[] = "keys left 00\r\n";
    text[10] = char('0' + left / 10);
    text[11] = char('0' + left % 10);
    print(text);
    return 0;
}
