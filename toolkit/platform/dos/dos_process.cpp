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

// Clears only the count: a copy of a whole empty record would cost a .COM
// as many bytes of constant as it has.
void splitLine(const char* line, int length, Arguments& arguments) {
    arguments.count = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    char* out = arguments.text;
    int i = 0;
    while (arguments.count < argumentCapacity) {
        while (i < length && text[i] != carriageReturn && isBlank(text[i])) ++i;
        if (i == length || text[i] == carriageReturn) break;
        arguments.vector[arguments.count++] = out;
        bool quoted = false;
        for (; i < length && text[i] != carriageReturn && (quoted || !isBlank(text[i])); ++i)
            if (text[i] == '"')
                quoted = !quoted;
            else
                *out++ = static_cast<char>(text[i]);
        *out++ = '\0';
    }
    arguments.vector[arguments.count] = nullptr;
}

// A program's name as a path or a typed command gives it: without its
// folder, drive or extension.
struct Name {
    const char* text = nullptr;
    std::size_t length = 0;
};

Name baseName(const char* path, std::size_t length) {
    std::size_t start = length;
    while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' && path[start - 1] != ':')
        --start;
    std::size_t end = start;
    while (end < length && path[end] != '.') ++end;
    return {.text = path + start, .length = end - start};
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool sameName(Name a, Name b) {
    if (a.length != b.length) return false;
    for (std::size_t i = 0; i < a.length; ++i)
        if (upper(a.text[i]) != upper(b.text[i])) return false;
    return true;
}

// Whether the text, past its leading blanks, begins with the tail's text
// past its own and without its trailing ones (where DOS leaves a blank in
// place of a redirection), in any case, as the tools read their words.
bool beginsWithTail(const char* text, const unsigned char* tail) {
    const unsigned char* given = tail + 1;
    const int most = tail[0] < tailCapacity ? tail[0] : tailCapacity;
    int length = 0;
    while (length < most && given[length] != carriageReturn) ++length;
    int first = 0;
    while (first < length && isBlank(given[first])) ++first;
    while (length > first && isBlank(given[length - 1])) --length;
    while (isBlank(static_cast<unsigned char>(*text))) ++text;
    for (int i = first; i < length; ++i, ++text)
        if (*text == '\0' || upper(*text) != upper(char(given[i]))) return false;
    return true;
}

}  // namespace

const char* environmentValue(EnvironmentBlock block, const char* name) {
    const std::size_t length = std::strlen(name);
    std::size_t offset = 0;
    while (offset < block.size && block.bytes[offset] != '\0') {
        const std::size_t end = stringEnd(block, offset);
        if (end == block.size) return nullptr;  // cut off by the copy
        const char* text = block.bytes + offset;
        if (std::strncmp(text, name, length) == 0 && text[length] == '=') return text + length + 1;
        offset = end + 1;
    }
    return nullptr;
}

const char* programPath(EnvironmentBlock block) {
    const std::size_t closing = closingString(block);
    // The count word, little-endian, then the path.
    const std::size_t path = closing + 3;
    if (path >= block.size) return "";
    const auto count = static_cast<unsigned>(static_cast<unsigned char>(block.bytes[closing + 1])) |
                       static_cast<unsigned>(static_cast<unsigned char>(block.bytes[closing + 2]))
                           << 8U;
    if (count == 0 || stringEnd(block, path) == block.size) return "";
    return block.bytes + path;
}

void splitCommandTail(const unsigned char* tail, Arguments& arguments) {
    const int length = tail[0] < tailCapacity ? tail[0] : tailCapacity;
    splitLine(reinterpret_cast<const char*>(tail + 1), length, arguments);
}

bool isFullTail(const unsigned char* tail) { return tail[0] >= fullTail; }

ShellLine splitShellLine(const char* line, const char* path, const unsigned char* tail,
                         Arguments& arguments) {
    const std::size_t length = std::strlen(line);
    if (length > std::size_t(lineCapacity)) return ShellLine::notTheProgram;
    std::size_t start = 0;
    while (start < length && isBlank(static_cast<unsigned char>(line[start]))) ++start;
    std::size_t end = start;
    while (end < length && !isBlank(static_cast<unsigned char>(line[end]))) ++end;
    const Name invoked = baseName(line + start, end - start);
    const Name program = baseName(path, std::strlen(path));
    if (invoked.length == 0 || !sameName(invoked, program)) return ShellLine::notTheProgram;
    if (!beginsWithTail(line + end, tail)) return ShellLine::anotherCall;
    splitLine(line + end, int(length - end), arguments);
    return ShellLine::thisCall;
}

}  // namespace toolkit::dos
