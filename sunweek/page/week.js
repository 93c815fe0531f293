// The week page: hands the line to the module (module.cpp), which reads it
// with sundial's own code and works out everything shown; this script only
// draws what it hands back. Redrawn as one types.
"use strict";

const page = {
  ranges: document.getElementById("ranges"),
  shell: document.getElementById("shell"),
  mondayFirst: document.getElementById("monday-first"),
  marked: document.getElementById("marked"),
  status: document.getElementById("status"),
  readings: document.getElementById("readings"),
  week: document.getElementById("week"),
  legend: document.getElementById("legend"),
  now: document.getElementById("now"),
  day: document.getElementById("day"),
  time: document.getElementById("time"),
  readout: document.getElementById("readout"),
  warnings: document.getElementById("warnings"),
  intervals: document.getElementById("intervals"),
  copy: document.getElementById("copy"),
  download: document.getElementById("download"),
  examples: document.getElementById("examples"),
  date: document.getElementById("date"),
  zone: document.getElementById("zone"),
  copyLink: document.getElementById("copy-link"),
  copyCommand: document.getElementById("copy-command"),
  printedLine: document.getElementById("printed-line"),
  painting: document.getElementById("painting"),
  paintLevel: document.getElementById("paint-level"),
  script: document.getElementById("script"),
  scriptShell: document.getElementById("script-shell"),
  scriptStatus: document.getElementById("script-status"),
  scriptReport: document.getElementById("script-report"),
};

// The program's name as each shell's call writes it: sh, cmd, COMMAND.COM.
const programNames = ["sundial", "sundial", "SUNDIAL"];
const cells = [];  // by day, then quarter hour
let module = null;
let rangeCount = -1;  // the line's ranges; -1 while no week shows
let focused = { day: 2, quarter: 40 };
let stroke = null;  // while a stroke paints: its level, and the cell painted last
let listText = "";  // the intervals as the module wrote them, for copy and download
const decoder = new TextDecoder();

function output() {
  const bytes = new Uint8Array(module.memory.buffer, module.outputText(), module.outputSize());
  return decoder.decode(bytes);
}

// The module's text of one writer call.
function written(write, ...args) {
  write(...args);
  return output();
}

function two(n) { return String(n).padStart(2, "0"); }

function dayOrder() {
  return page.mondayFirst.checked ? [1, 2, 3, 4, 5, 6, 0] : [0, 1, 2, 3, 4, 5, 6];
}

// A phone's width holds a column a day, not four.
const narrow = window.matchMedia("(max-width: 40em)");

// The grid's columns and rows as laid out: perDay is a day's columns in
// a row of the grid, each the next quarter hour.
function gridLayout() {
  const days = module.gridDays(), quarters = module.gridQuarters();
  const perDay = narrow.matches ? 1 : quarters / 24;
  return { order: dayOrder(), perDay, columns: days * perDay, rows: quarters / perDay };
}

function gridCell(row, day, quarter) {
  const cell = row.insertCell();
  cell.dataset.day = day;
  cell.dataset.quarter = quarter;
  cell.tabIndex = -1;
  cells[day][quarter] = cell;
}

function rowHeading(row, text) {
  const th = document.createElement("th");
  th.scope = "row";
  th.textContent = text;
  row.appendChild(th);
}

function dayHeadings(head, order, span) {
  head.appendChild(document.createElement("th"));
  for (const day of order) {
    const th = document.createElement("th");
    th.colSpan = span;
    th.scope = span > 1 ? "colgroup" : "col";
    th.textContent = asciiAt(new Uint8Array(module.memory.buffer), module.dayName(day));
    head.appendChild(th);
  }
}

// The grid as the module lays it out: a row an hour, in it each day's
// four quarter hours; at a phone's width a row a quarter hour, in it each
// day's.
function buildGrid() {
  page.week.querySelector("thead")?.remove();
  page.week.querySelector("tbody")?.remove();
  page.week.querySelector("colgroup")?.remove();
  const days = module.gridDays(), quarters = module.gridQuarters(), perHour = quarters / 24;
  const order = dayOrder();
  cells.length = 0;
  for (let day = 0; day < days; ++day) cells.push([]);
  page.week.classList.toggle("by-day", narrow.matches);
  if (narrow.matches) {
    buildDayColumns(order, quarters, perHour);
  } else {
    buildHourRows(order, days, perHour);
  }
  cells[focused.day][focused.quarter].tabIndex = 0;
}

function buildDayColumns(order, quarters, perHour) {
  page.week.style.setProperty("--columns", String(order.length));
  dayHeadings(page.week.createTHead().insertRow(), order, 1);
  const body = page.week.createTBody();
  for (let quarter = 0; quarter < quarters; ++quarter) {
    const row = body.insertRow();
    rowHeading(row, `${two(Math.floor(quarter / perHour))}:${two((quarter % perHour) * 15)}`);
    for (const day of order) gridCell(row, day, quarter);
  }
}

function buildHourRows(order, days, perHour) {
  const columns = document.createElement("colgroup");
  const hours = document.createElement("col");
  hours.className = "hours";
  columns.appendChild(hours);
  page.week.caption.after(columns);
  page.week.style.setProperty("--columns", String(days * perHour));
  dayHeadings(page.week.createTHead().insertRow(), order, perHour);
  const body = page.week.createTBody();
  for (let hour = 0; hour < 24; ++hour) {
    const row = body.insertRow();
    rowHeading(row, `${two(hour)}:00`);
    for (const day of order)
      for (let q = 0; q < perHour; ++q) gridCell(row, day, hour * perHour + q);
  }
}

// Only what changed is written: a cell written anew costs the table's
// layout, and a keystroke changes few.
function drawCells() {
  const memory = new Uint8Array(module.memory.buffer);
  for (let day = 0; day < cells.length; ++day)
    for (let quarter = 0; quarter < cells[day].length; ++quarter) {
      const colour = module.cellColour(day, quarter);
      const className = (colour === -1 ? "mixed" : colour === -2 ? "illegal" : colourClass(colour)) +
                        (quarter % 4 === 0 ? " hour-start" : "");
      const text = asciiAt(memory, module.cellText(day, quarter));
      const cell = cells[day][quarter];
      if (cell.drawnClass !== className) cell.className = cell.drawnClass = className;
      if (cell.drawnText !== text) cell.textContent = cell.drawnText = text;
    }
}

// One item of parent's a line, in order: an item whose line is the one
// drawn before stays, the others are filled anew, and those past the last
// line go, so that a keystroke rewrites only what it changed.
function drawItems(parent, lines, tag, fill) {
  const items = parent.children;
  for (let i = 0; i < lines.length; ++i) {
    if (i === items.length) parent.appendChild(document.createElement(tag));
    if (items[i].drawnLine === lines[i]) continue;
    fill(items[i], lines[i]);
    items[i].drawnLine = lines[i];
  }
  while (items.length > lines.length) items[items.length - 1].remove();
}

// A text of the module's as one block a line, each line's own "\n" kept.
function drawLines(element, text) {
  drawItems(element, text.split(/(?<=\n)/), "div", (block, line) => { block.textContent = line; });
}

// A cell's text: a few ASCII characters, NUL-ended; a decoder's call
// for each of the week's cells would cost more than the rest of the redraw.
function asciiAt(memory, pointer) {
  let text = "";
  for (let at = pointer; memory[at] !== 0; ++at) text += String.fromCharCode(memory[at]);
  return text;
}

// Colour 0 is no range's; the others repeat after the style's fifteen.
function colourClass(colour) {
  return colour === 0 ? "c0" : `c${(colour - 1) % 15 + 1}`;
}

function swatchClass(mark) {
  if (mark === "*") return "mixed";
  if (mark === "!") return "illegal";
  const colour = module.markColour(mark.charCodeAt(0));
  return colour < 0 ? "" : colourClass(colour);
}

// The module's legend, a line a mark, each with its swatch.
function drawLegend() {
  const lines = written(module.writeLegend).split("\n").filter((line) => line.trim());
  drawItems(page.legend, lines, "li", (li, text) => {
    const line = text.trim();
    const swatch = document.createElement("span");
    swatch.className = `swatch ${swatchClass(line[0])}`;
    swatch.textContent = line[0];
    li.replaceChildren(swatch, line.slice(1).trim());
  });
}

// The typed line with the words that a warning is about marked.
function drawMarked() {
  const text = page.ranges.value;
  const places = new Uint32Array(module.memory.buffer, module.spans(), 2 * module.spanCount());
  const spans = [];
  for (let i = 0; i < places.length; i += 2) spans.push([places[i], places[i + 1]]);
  spans.sort((a, b) => a[0] - b[0]);
  const bytes = new TextEncoder().encode(text);
  const parts = [];
  let at = 0;
  for (const [from, to] of spans) {
    if (from < at) continue;
    parts.push(decoder.decode(bytes.subarray(at, from)));
    const mark = document.createElement("mark");
    mark.textContent = decoder.decode(bytes.subarray(from, to));
    parts.push(mark);
    at = to;
  }
  parts.push(decoder.decode(bytes.subarray(at)));
  page.marked.replaceChildren(...parts);
}

function timeOfReadout() {
  const match = /^\s*([01]?\d|2[0-3]):([0-5]\d)\s*$/.exec(page.time.value);
  return match === null ? null : [Number(match[1]), Number(match[2])];
}

// The zone's text into the module, NUL-ended, cut at what it holds.
function handZone() {
  const bytes = new TextEncoder().encode(page.zone.value.trim()).subarray(0, 63);
  const room = new Uint8Array(module.memory.buffer, module.zoneText(), 64);
  room.set(bytes);
  room[bytes.length] = 0;
}

// With a date, the minute sundial reads then (the tools' zone and back, as
// with SUNDIAL_NOW), said when it is another than the one typed.
function dateReadout(time) {
  const match = /^\s*(\d{4})-(\d{2})-(\d{2})\s*$/.exec(page.date.value);
  if (match === null) return "The date is YYYY-MM-DD, from 1980 to 2099.";
  handZone();
  const minute = module.momentMinute(Number(match[1]), Number(match[2]), Number(match[3]), ...time);
  if (minute < 0) return "The date is YYYY-MM-DD, from 1980 to 2099.";
  const typed = `${match[1]}-${match[2]}-${match[3]} ${two(time[0])}:${two(time[1])}`;
  const zone = page.zone.value.trim() ? ` (TZ=${page.zone.value.trim()})` : "";
  const moved = minute % 1440 !== time[0] * 60 + time[1] ? "read as " : "";
  return `${typed}${zone}: ${moved}${written(module.writeAnswerAt, minute).trim()}`;
}

function drawReadout() {
  if (rangeCount < 0 || !module.weekShown()) {
    page.readout.textContent = "";
    return;
  }
  const time = timeOfReadout();
  if (time === null) {
    page.readout.textContent = "The time is HH:MM, from 00:00 to 23:59.";
  } else if (page.date.value.trim()) {
    page.readout.textContent = dateReadout(time);
  } else {
    page.readout.textContent =
      written(module.writeAnswerAt, Number(page.day.value) * 1440 + time[0] * 60 + time[1]).trim();
  }
}

function clearWeek(status) {
  page.status.textContent = status;
  for (const row of cells) for (const cell of row) {
    cell.className = cell.drawnClass = "";
    cell.textContent = cell.drawnText = "";
  }
  for (const part of [page.legend, page.marked, page.readings, page.warnings, page.intervals,
                      page.now])
    part.replaceChildren();
  page.readout.textContent = "";
  listText = "";
}

// The browser's wall clock as seconds in a zone of no offset, as the
// module reads it.
function browserNow() {
  const now = new Date();
  return Date.UTC(now.getFullYear(), now.getMonth(), now.getDate(), now.getHours(),
                  now.getMinutes(), now.getSeconds()) / 1000 | 0;
}

// Writes the line into the module, NUL-ended; false when it is too long.
function handLine() {
  const bytes = new TextEncoder().encode(page.ranges.value);
  const capacity = module.lineCapacity();
  const room = new Uint8Array(module.memory.buffer, module.lineText(), capacity + 1);
  if (bytes.length > capacity) return false;
  room.set(bytes);
  room[bytes.length] = 0;
  return true;
}

// After the redraw, not in it: the browser's history costs more than the
// week's whole reading.
let addressTimer = 0;
function keepAddressNow() {
  const state = new URLSearchParams({ line: page.ranges.value, shell: page.shell.value });
  if (page.mondayFirst.checked) state.set("monday", "1");
  history.replaceState(null, "", `#${state}`);
}

function keepInAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(keepAddressNow, 0);
}

function draw() {
  keepInAddress();
  const quoting = page.shell.options[page.shell.selectedIndex].textContent;
  page.printedLine.textContent = `The line: ${page.ranges.value}\nQuoted as ${quoting}`;
  if (!handLine()) {
    rangeCount = -1;
    clearWeek(`The line is longer than the page reads (${module.lineCapacity()} bytes).`);
    return;
  }
  rangeCount = module.readLine(Number(page.shell.value), browserNow());
  if (module.unclosedQuote()) {
    rangeCount = -1;
    clearWeek("A quote is not closed: sh gives a syntax error and runs nothing.");
    return;
  }
  if (rangeCount < 0) {
    clearWeek("No ranges: sundial /R answers 0 all week, and sunweek shows its usage (255).");
    return;
  }
  const warnings = module.writeWarnings();
  const warningsWhole = module.outputWhole();
  drawLines(page.warnings, output().replace(/^\n/, ""));
  drawMarked();
  page.status.textContent = written(module.writeSummary, warnings).trim();
  drawLines(page.readings, written(module.writeReadings).replace(/^\n.*\n\n/, ""));
  drawCells();
  drawLegend();
  listText = written(module.writeList);
  drawLines(page.intervals, listText);
  if (!module.outputWhole()) page.status.textContent += " The list is longer than the page holds: its end is cut.";
  if (!warningsWhole) page.status.textContent += " The warnings are longer than the page holds: their end is cut.";
  drawLines(page.now, written(module.writeNow).replace(/^\n/, ""));
  drawReadout();
}

// The readout follows the cell that has the keyboard's focus.
function focusCell(day, quarter) {
  cells[focused.day][focused.quarter].tabIndex = -1;
  focused = { day, quarter };
  const cell = cells[day][quarter];
  cell.tabIndex = 0;
  cell.focus();
  cell.title = written(module.writeQuarter, day, quarter).trim();
  page.day.value = String(day);
  page.time.value = `${two(Math.floor(quarter / 4))}:${two((quarter % 4) * 15)}`;
  drawReadout();
}

function moveFocus(event) {
  const cell = event.target.closest("td");
  if (!cell) return;
  const painting = page.painting.checked;
  if (painting && event.key === " ") {
    event.preventDefault();
    paintByKeys([placeOf(cell)]);
    return;
  }
  const grid = gridLayout();
  const [day, quarter] = placeOf(cell);
  let column = grid.order.indexOf(day) * grid.perDay + quarter % grid.perDay;
  let row = Math.floor(quarter / grid.perDay);
  // As a grid's keys do: Home and End to the row's ends (with Ctrl, the
  // grid's), PageUp and PageDown a quarter of the day up or down.
  const [right, down] = [grid.columns - 1, grid.rows - 1];
  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1],
                  Home: [-right, event.ctrlKey ? -down : 0], End: [right, event.ctrlKey ? down : 0],
                  PageUp: [0, -grid.rows / 4], PageDown: [0, grid.rows / 4] };
  const move = moves[event.key];
  if (!move) return;
  event.preventDefault();
  column = Math.min(right, Math.max(0, column + move[0]));
  row = Math.min(down, Math.max(0, row + move[1]));
  focusCell(grid.order[Math.floor(column / grid.perDay)],
            row * grid.perDay + column % grid.perDay);
  if (painting && event.shiftKey) paintByKeys([placeOf(cell), [focused.day, focused.quarter]]);
}

// Painting: the module keeps the painted week, begun at each stroke from
// the week shown, and writes its line into the field.

function placeOf(cell) { return [Number(cell.dataset.day), Number(cell.dataset.quarter)]; }

// The errorlevel to paint, or null with what the field wants said.
function levelToPaint() {
  const text = page.paintLevel.value.trim();
  const highest = module.highestPaintedLevel();
  if (/^\d{1,3}$/.test(text) && Number(text) <= highest) return Number(text);
  page.status.textContent = `The errorlevel to paint is a whole number from 0 to ${highest}.`;
  return null;
}

// A stroke begins from the week that the field's line shows.
function beginStroke() {
  const level = levelToPaint();
  if (level === null) return null;
  module.beginPainting(rangeCount >= 0 && module.weekShown());
  return { level, last: null };
}

function paintPlaces(places, level) {
  for (const [day, quarter] of places) module.paintQuarter(day, quarter, level);
  const length = module.writePaintedLine();
  if (length < 0) {
    page.status.textContent = "The painted line is longer than the page reads.";
    return;
  }
  page.ranges.value = decoder.decode(new Uint8Array(module.memory.buffer, module.lineText(), length));
  draw();
}

function paintByKeys(places) {
  const begun = beginStroke();
  if (begun) paintPlaces(places, begun.level);
}

function paintCell(cell) {
  if (stroke.last === cell) return;
  stroke.last = cell;
  paintPlaces([placeOf(cell)], stroke.level);
}

function startStroke(event) {
  const cell = event.target.closest("td");
  if (!page.painting.checked || event.button !== 0 || !cell) return;
  event.preventDefault();
  stroke = beginStroke();
  if (stroke) paintCell(cell);
}

// A touch keeps its events on the cell it began on: the cell under the
// pointer is found from where it is.
function continueStroke(event) {
  if (!stroke) return;
  const cell = document.elementFromPoint(event.clientX, event.clientY)?.closest("#week td");
  if (cell) paintCell(cell);
}

function endStroke() { stroke = null; }

function choosePainting() { page.week.classList.toggle("painting", page.painting.checked); }

// A cell's details, asked of the module when a cell is pointed at or
// focused rather than for all 672 at each keystroke.
function describeCell(event) {
  const cell = event.target.closest("td");
  if (!cell || rangeCount < 0) return;
  cell.title = written(module.writeQuarter, Number(cell.dataset.day),
                       Number(cell.dataset.quarter)).trim();
  if (event.type === "focusin") {
    focused = { day: Number(cell.dataset.day), quarter: Number(cell.dataset.quarter) };
    page.day.value = cell.dataset.day;
    page.time.value = `${two(Math.floor(focused.quarter / 4))}:${two((focused.quarter % 4) * 15)}`;
    drawReadout();
  }
}

// The pasted script, read as sunweek /B reads a file. Its calls' lines
// leave the module reading them, so the field's line is read anew after.
function checkScript() {
  const bytes = new TextEncoder().encode(page.script.value);
  if (!bytes.length) {
    page.scriptStatus.textContent = "";
    page.scriptReport.replaceChildren();
    return;
  }
  if (bytes.length > module.scriptCapacity()) {
    page.scriptStatus.textContent =
      `The script is longer than the page reads (${module.scriptCapacity()} bytes).`;
    page.scriptReport.replaceChildren();
    return;
  }
  const room = new Uint8Array(module.memory.buffer, module.scriptText(), bytes.length + 1);
  room.set(bytes);
  room[bytes.length] = 0;
  const exitCode = module.checkPastedScript(Number(page.scriptShell.value), browserNow());
  const whole = module.outputWhole();
  drawLines(page.scriptReport, output());
  page.scriptStatus.textContent = `sunweek /B gives exit code ${exitCode}.` +
    (whole ? "" : " The report is longer than the page holds: its end is cut.");
  draw();
}

function copyList() { copyText(listText); }

// The call as typed at the chosen shell's prompt or in its script: the
// line is already quoted as that shell gives it.
function copyCommand() {
  copyText(`${programNames[Number(page.shell.value)]} ${page.ranges.value}`);
}

function copyLink() {
  clearTimeout(addressTimer);
  keepAddressNow();
  copyText(location.href);
}

function chooseExample() {
  if (!page.examples.value) return;
  page.ranges.value = page.examples.value;
  page.examples.value = "";
  draw();
}

function copyText(text) {
  if (navigator.clipboard?.writeText) {
    navigator.clipboard.writeText(text).catch(() => copyBySelection(text));
  } else {
    copyBySelection(text);
  }
}

function copyBySelection(text) {
  const area = document.createElement("textarea");
  area.value = text;
  document.body.appendChild(area);
  area.select();
  document.execCommand("copy");
  area.remove();
}

function downloadList() {
  const blob = new Blob([listText], { type: "text/plain" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = "sunweek-list.txt";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function readAddress() {
  const state = new URLSearchParams(location.hash.slice(1));
  if (state.has("line")) page.ranges.value = state.get("line");
  if (["0", "1", "2"].includes(state.get("shell"))) page.shell.value = state.get("shell");
  page.mondayFirst.checked = state.get("monday") === "1";
}

async function start() {
  const text = atob(document.getElementById("module").textContent.trim());
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  const { instance } = await WebAssembly.instantiate(bytes, {});
  module = instance.exports;
  module._initialize();
  readAddress();
  buildGrid();
  page.ranges.addEventListener("input", draw);
  page.shell.addEventListener("change", draw);
  page.mondayFirst.addEventListener("change", () => { buildGrid(); draw(); });
  narrow.addEventListener("change", () => { buildGrid(); draw(); });
  page.day.addEventListener("input", drawReadout);
  page.day.addEventListener("change", drawReadout);
  page.time.addEventListener("input", drawReadout);
  page.date.addEventListener("input", drawReadout);
  page.zone.addEventListener("input", drawReadout);
  page.week.addEventListener("keydown", moveFocus);
  page.week.addEventListener("focusin", describeCell);
  page.week.addEventListener("pointerover", describeCell);
  page.week.addEventListener("pointerdown", startStroke);
  page.week.addEventListener("pointermove", continueStroke);
  window.addEventListener("pointerup", endStroke);
  window.addEventListener("pointercancel", endStroke);
  page.painting.addEventListener("change", choosePainting);
  page.script.addEventListener("input", checkScript);
  page.scriptShell.addEventListener("change", checkScript);
  choosePainting();
  page.copy.addEventListener("click", copyList);
  page.download.addEventListener("click", downloadList);
  page.examples.addEventListener("change", chooseExample);
  page.copyLink.addEventListener("click", copyLink);
  page.copyCommand.addEventListener("click", copyCommand);
  // A changed address (another link followed in the open page, Back) is
  // the line to show; the page's own keeping of it fires no event.
  window.addEventListener("hashchange", () => { readAddress(); buildGrid(); draw(); });
  draw();
  document.body.dataset.ready = "";
}

start().catch((error) => {
  page.status.textContent = `The page could not start: ${error}`;
});
