// The week page's view of what its module wrote (platform_web.cpp): one
// text that every output channel appends to.
#pragma once

#include <cstddef>

namespace toolkit::web {

// What was written since the last clear, NUL-ended.
const char* outputText();
std::size_t outputSize();
// False when more was written than the text holds, and the rest was lost.
bool outputWhole();
void clearOutput();

}  // namespace toolkit::web
