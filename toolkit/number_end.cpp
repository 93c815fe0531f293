// Apart from number.cpp, so that a program that reads no range, whose
// library is linked file by file, carries none of it (a DOS .COM is small).
#include "characters.h"
#include "number.h"

namespace toolkit {

const char* numberEnd(const char* text) {
    while (isWhiteSpace(*text)) ++text;
    if (*text == '-' || *text == '+') ++text;
    while (isDigit(*text)) ++text;
    return text;
}

}  // namespace toolkit
