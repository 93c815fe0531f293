#!/bin/sh
# The week page's cost in each browser, headless: the median time of a
# redraw (the page's work for one input event and the layout after it) for
# a line of ten ranges, against one 60 Hz frame (16.7 ms, the goal) and
# against a line of one range in the same run; and the page's size against
# its limit of 150 KB, with its module's share. Not a test: it reports.
set -eu
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
page=build/web/week.html
ten="WK:0800-1200/1 WK:1300-1700/2 SA:0900-1300/3 SU:1000-1200/4 M#W#F:0700-0800/5"
ten="$ten TU#TH:1800-2000/6 A:2200-2400/7 A:0000-0600/8 WN:1400-1800/9 F:1600-1700/10"
one="WK:0800-1700/3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '{"redraws": {"lines": ["%s", "%s"], "count": 61}}' "$ten" "$one" >"$scratch/plan.json"

for browser in chromium firefox; do
    program=$(command -v "$browser" || command -v "$browser-esr")
    HOME="$scratch" node tests/web/drive.mjs "$browser" "$program" "$page" "$scratch/plan.json" |
        python3 -c '
import json, statistics, sys
ten, one = (statistics.median(times) for times in json.load(sys.stdin)["redraws"])
print(f"{sys.argv[1]}: a redraw of ten ranges {ten:.1f} ms (median of 61),"
      f" {ten / (1000 / 60):.2f} of a 16.7 ms frame, {ten / one:.2f} times one range ({one:.1f} ms)")
' "$browser"
done
size=$(stat -c %s "$page")
module=$(stat -c %s build/web/sunweek/page/week_module.wasm)
echo "week.html: $size bytes, $(awk "BEGIN { printf \"%.3f\", $size / (150 * 1024) }") of 150 KB;" \
     "its module $module bytes ($(awk "BEGIN { printf \"%.2f\", $module * 4 / 3 / $size }") of the page as base64)"
