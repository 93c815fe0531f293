// The exit code that every tool gives when it has no answer.
#pragma once

namespace toolkit {

// The exit code of a run that gives no answer: sundial's help screen and
// its illegal day, a clock that cannot be read, a key wait ended by
// Ctrl-C, sunweek without ranges. The errorlevel of no reading.
constexpr int noAnswerExitCode = 255;

}  // namespace toolkit
