/*
 * Finds strings in a copied environment block and splits a command tail, keeping each read within
 * the copy's size or the tail's capacity. environmentValue and programPath return pointers into
 * the block, so its bytes must outlive them. The vector that splitCommandTail fills points into
 * the text of the same Arguments, so a copied Arguments would still point into the first one.
 */
#include "dos_process.h"

#include <cstring>

namespace toolkit::dos {
namespace {

constexpr char carriageReturn = '\r';

// Where the string that starts at offset ends, or block.size when it runs
// past the copy.
std::size_t stringEnd(EnvironmentBlock block, std::size_t offset) {
    while (offset < block.size && block.bytes[offset] != '\0') ++offset;
    return offset;
}

// The offset of the empty string that closes the variables, or block.size.
std::size_t closingString(EnvironmentBlock block) {
    std::size_t offset = 0;
    while (offset < block.size && block.bytes[offset] != '\0')
        offset = stringEnd(block, offset) + 1;
    return offset;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

const char* environmentValue(EnvironmentBlock block, const char* name) {
    const std::size_t length = std::strlen(name);
    std::size_t offset = 0;
    while (offset < block.size && block.bytes[offset] != '\0') {
        const std::size_t end = stringEnd(block, offset);
        if (end == block.size) return nullptr;  // cut off by the copy
        const char* text = block.bytes + offset;
        // The byte after the name is read only once the whole name has matched, and the '=' keeps
        // "TZ" from matching "TZX=1".
        if (std::strncmp(text, name, length) == 0 && text[length] == '=') return text + length + 1;
        offset = end + 1;
    }
    return nullptr;
}

const char* programPath(EnvironmentBlock block) {
    const std::size_t closing = closingString(block);
    // The count word, little-endian, then the path.
    const std::size_t path = closing + 3;
    // Comes before the count is read, since both its bytes lie below path. For "A=1" alone,
    // closing is 4, the count stands at 5 and 6 and the path at 7.
    if (path >= block.size) return "";
    const auto count = static_cast<unsigned>(static_cast<unsigned char>(block.bytes[closing + 1])) |
                       static_cast<unsigned>(static_cast<unsigned char>(block.bytes[closing + 2]))
                           << 8U;
    if (count == 0 || stringEnd(block, path) == block.size) return "";
    return block.bytes + path;
}

void splitCommandTail(const unsigned char* tail, Arguments& arguments) {
    arguments = Arguments{};
    // The length byte can say up to 255; no more than 127 characters are read.
    const int length = tail[0] < tailCapacity ? tail[0] : tailCapacity;
    const unsigned char* text = tail + 1;
    char* out = arguments.text;
    int i = 0;
    // Sixty-four one-character arguments and the 63 blanks between them fill all 127 characters,
    // so this limit drops none. The vector's extra entry stays null after the last argument.
    while (arguments.count < argumentCapacity) {
        while (i < length && text[i] != carriageReturn && isBlank(text[i])) ++i;
        if (i == length || text[i] == carriageReturn) break;
        arguments.vector[arguments.count++] = out;
        // Quotes toggle within an argument: a"b c"d gives "ab cd", a bare pair gives an empty
        // argument, and an unclosed quote runs to the tail's end.
        bool quoted = false;
        for (; i < length && text[i] != carriageReturn && (quoted || !isBlank(text[i])); ++i)
            if (text[i] == '"')
                quoted = !quoted;
            else
                *out++ = static_cast<char>(text[i]);
        *out++ = '\0';
    }
}

}  // namespace toolkit::dos
