#!/usr/bin/env python3
"""SUNWEEK /L of a line of twenty ranges under DOSBox at 3,000 cycles (a
386-class machine), timed by the BIOS tick count before and after it,
against one SUNDIAL /Q /R run of the same line in the same session. Run by
bench/sunweek.sh, with the DOS build's helpers. Not a test: it reports."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import dos  # noqa: E402  (the suites' own runner)

TICK = 1 / 18.2065  # seconds
DAYS = ["M", "W", "F", "A"]
# Twenty ranges within DOS's 126 characters of a command tail, each from
# its own start to the day's end.
LINE = " ".join(f"{DAYS[i % 4]}:{6 + i % 4}{15 * (i // 4) % 60:02d}" for i in range(20))
RUNS = 3


def main():
    dos.HELPERS["TICKS.COM"] = dos._BUILD["TICKS_COM"]
    dos.CONFIG = dos.CONFIG.replace("cycles=max", "cycles=fixed 3000")
    lines = []
    for run in range(RUNS):
        lines += [f"TICKS > A{run}.TXT", f"sunweek /L {LINE} > L{run}.TXT", f"TICKS > B{run}.TXT",
                  f"sundial /Q /R {LINE}", f"TICKS > C{run}.TXT"]
    session = dos.run_session(lines, "2026-12-22 10:15:00", timeout=300)
    ticks = lambda name: int(session.text(name).strip(), 16)
    week = sorted(ticks(f"B{r}.TXT") - ticks(f"A{r}.TXT") for r in range(RUNS))[RUNS // 2]
    once = sorted(ticks(f"C{r}.TXT") - ticks(f"B{r}.TXT") for r in range(RUNS))[RUNS // 2]
    listed = session.text("L0.TXT").count("\n")
    assert len(LINE) + len("/L ") <= 126, LINE
    print(f"SUNWEEK /L, 20 ranges ({len(LINE)} characters), {listed} intervals: "
          f"{week * TICK:.2f} s at 3,000 cycles (median of {RUNS}, {week} ticks), "
          f"{week * TICK:.2f} of the 1 s goal; one SUNDIAL /Q /R of the line "
          f"{once * TICK:.2f} s ({once} ticks)")


if __name__ == "__main__":
    main()
