// printf-style formatting of the tools' own, for the conversions their
// texts use, written out a piece at a time: a text of any length comes
// out whole without a buffer to hold it, and a platform without a C
// library formats the same way.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace toolkit {

// Where formatted text goes; each call passes the next piece.
struct TextSink {
    void (*write)(void* context, const char* text, std::size_t length) = nullptr;
    void* context = nullptr;
};

// Formats as printf does for %d and %s with the flags '-' and '0', a width
// and a precision, either of them '*' (taken from the next argument), and
// for %%. Any other conversion is written as it stands and takes no
// argument.
void formatText(const TextSink& sink, const char* format, std::va_list given);

}  // namespace toolkit
