#!/bin/sh
# The week page's cost in each browser, headless: the median time of a
# redraw (the page's work for one input event and the layout after it, the
# line's last range typed a key at a time) for
# a line of four ranges and one of 128, against their goals (1 ms and 4 ms)
# and against a line of one range in the same run; the median time of a
# painting stroke's redraw (a cell painted, the line written and drawn)
# over the four ranges' week and an empty one, against its 4 ms goal and
# against a typed redraw of the four; and the page's size
# against its limit of 150 KB, with its module's share. Not a test: it
# reports.
set -eu
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
page=build/web/week.html
four="WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3"
many=$(bench/ranges.sh 128)
one="WK:0800-1700/3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '{"redraws": {"lines": ["%s", "%s", "%s"], "count": 61},
         "strokes": {"lines": ["%s", "/Q /R"], "level": 5, "count": 201}}' \
       "$four" "$many" "$one" "$four" >"$scratch/plan.json"

for browser in chromium firefox; do
    program=$(command -v "$browser" || command -v "$browser-esr")
    HOME="$scratch" node tests/web/drive.mjs "$browser" "$program" "$page" "$scratch/plan.json" |
        python3 -c '
import json, statistics, sys
shown = json.load(sys.stdin)
four, many, one = (statistics.median(times) for times in shown["redraws"])
over_four, over_none = (statistics.median(times) for times in shown["strokes"])
print(f"{sys.argv[1]}: a redraw (median of 61) of four ranges {four:.2f} ms, {four / 1:.2f} of"
      f" its 1 ms goal; of 128 ranges {many:.2f} ms, {many / 4:.2f} of its 4 ms goal;"
      f" one range {one:.2f} ms")
print(f"{sys.argv[1]}: a painting stroke: a redraw (median of 201) over four ranges"
      f" {over_four:.2f} ms, {over_four / 4:.2f} of its 4 ms goal,"
      f" {over_four / four:.2f} times a typed redraw; from an empty week {over_none:.2f} ms")
' "$browser"
done
size=$(stat -c %s "$page")
module=$(stat -c %s build/web/sunweek/page/week_module.wasm)
echo "week.html: $size bytes, $(awk "BEGIN { printf \"%.3f\", $size / (150 * 1024) }") of 150 KB;" \
     "its module $module bytes ($(awk "BEGIN { printf \"%.2f\", $module * 4 / 3 / $size }") of the page as base64)"
