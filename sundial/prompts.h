// The two key prompts of sundial's help screen, each with the line end
// before it. Macros, one a line, so that the tests read them as the program
// has them.
#pragma once

#define FIRST_PROMPT "\r\nPress any key for help...."
#define LAST_PROMPT "\r\nHit any key to end..."
