// The week page: hands the line to the module (module.cpp), which reads it
// with sundial's own code, and shows what it answers. Redrawn as one types.
"use strict";

const minutesPerDay = 24 * 60;
const minutesPerWeek = 7 * minutesPerDay;
const quartersPerDay = 96;
const minutesPerQuarter = 15;
const rangeColours = 12;  // .r0 to .r11 in the style
const dayNames = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];

const page = {
  ranges: document.getElementById("ranges"),
  status: document.getElementById("status"),
  week: document.getElementById("week"),
  legend: document.getElementById("legend"),
  day: document.getElementById("day"),
  time: document.getElementById("time"),
  readout: document.getElementById("readout"),
  warnings: document.getElementById("warnings"),
  intervals: document.getElementById("intervals"),
};
const answers = new Uint32Array(minutesPerWeek);
const cells = [];  // by day, then quarter hour
let module = null;
let rangeCount = 0;
let rangeTexts = [];  // by ordinal, as read
const decoder = new TextDecoder();

// An answer as the module packs it (answerAt in module.cpp).
function unpack(packed) {
  return { level: packed & 0xff, range: (packed >>> 8) & 0xffff, illegal: (packed >>> 24) === 1 };
}

function cString(pointer) {
  const bytes = new Uint8Array(module.memory.buffer, pointer);
  return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
}

function output() {
  const bytes = new Uint8Array(module.memory.buffer, module.outputText(), module.outputSize());
  return decoder.decode(bytes);
}

function clock(minuteOfDay) {
  const two = (n) => String(n).padStart(2, "0");
  return `${two(Math.floor(minuteOfDay / 60))}:${two(minuteOfDay % 60)}`;
}

function classOf(answer) {
  if (answer.illegal) return "illegal";
  if (answer.range === 0) return "none";
  return `r${(answer.range - 1) % rangeColours}`;
}

function describe(answer) {
  const text = rangeTexts[answer.range] ?? "";
  if (answer.illegal) return `Illegal day specified, range ${answer.range}: ${text}`;
  if (answer.range === 0) return "no range holds";
  return `range ${answer.range}: ${text}`;
}

function buildGrid() {
  const head = page.week.createTHead().insertRow();
  head.appendChild(document.createElement("th"));
  for (const name of dayNames) {
    const th = document.createElement("th");
    th.colSpan = 4;
    th.scope = "colgroup";
    th.textContent = name;
    head.appendChild(th);
  }
  // A row an hour; in it, each day's four quarter hours.
  const body = page.week.createTBody();
  for (let day = 0; day < 7; ++day) cells.push([]);
  for (let hour = 0; hour < 24; ++hour) {
    const row = body.insertRow();
    const th = document.createElement("th");
    th.scope = "row";
    th.textContent = clock(hour * 60);
    row.appendChild(th);
    for (let day = 0; day < 7; ++day)
      for (let q = 0; q < 4; ++q) cells[day].push(row.insertCell());
  }
}

function drawQuarter(day, quarter) {
  const first = day * minutesPerDay + quarter * minutesPerQuarter;
  const seen = [];
  for (let m = first; m < first + minutesPerQuarter; ++m)
    if (!seen.includes(answers[m])) seen.push(answers[m]);
  const cell = cells[day][quarter];
  const from = clock(quarter * minutesPerQuarter);
  const to = clock(quarter * minutesPerQuarter + minutesPerQuarter - 1);
  const said = seen.map(unpack);
  const className = (said.length > 1 ? "mixed" : classOf(said[0])) +
                    (quarter % 4 === 0 ? " day-start" : "");
  const text = said.length > 1 ? "*" : String(said[0].level);
  const title = `${dayNames[day]} ${from}-${to}: ` +
                said.map((a) => `errorlevel ${a.level} (${describe(a)})`).join(", then ");
  if (cell.className !== className) cell.className = className;
  if (cell.textContent !== text) cell.textContent = text;
  if (cell.title !== title) cell.title = title;
}

function drawLegend() {
  const items = [];
  const deciding = new Set(), illegal = new Set();
  let none = false, mixed = false;
  for (const packed of answers) {
    const answer = unpack(packed);
    if (answer.illegal) illegal.add(answer.range);
    else if (answer.range === 0) none = true;
    else deciding.add(answer.range);
  }
  for (const row of cells) mixed = mixed || row.some((cell) => cell.textContent === "*");
  const item = (className, mark, words) => {
    const li = document.createElement("li");
    const swatch = document.createElement("span");
    swatch.className = `swatch ${className}`;
    swatch.textContent = mark;
    li.append(swatch, words);
    items.push(li);
  };
  for (let range = 1; range <= rangeCount; ++range) {
    const text = rangeTexts[range];
    if (illegal.has(range))
      item("illegal", "255", `Illegal day specified, in range ${range}: ${text}`);
    else if (deciding.has(range))
      item(classOf({ range }), String(module.rangeLevel(range)),
           `errorlevel ${module.rangeLevel(range)}, range ${range}: ${text}`);
  }
  if (none) item("none", "0", "errorlevel 0, no range holds");
  if (mixed) item("mixed", "*", "more than one answer in the quarter hour");
  page.legend.replaceChildren(...items);
}

function minuteOfReadout() {
  const match = /^\s*([01]?\d|2[0-3]):([0-5]\d)\s*$/.exec(page.time.value);
  if (match === null) return -1;
  return Number(page.day.value) * minutesPerDay + Number(match[1]) * 60 + Number(match[2]);
}

function drawReadout() {
  if (rangeCount <= 0) {
    page.readout.textContent = "";
    return;
  }
  const minute = minuteOfReadout();
  if (minute < 0) {
    page.readout.textContent = "The time is HH:MM, from 00:00 to 23:59.";
    return;
  }
  const answer = unpack(answers[minute]);
  page.readout.textContent =
    `${dayNames[Math.floor(minute / minutesPerDay)]} ${clock(minute % minutesPerDay)}: ` +
    `sundial /R answers ${answer.level} (${describe(answer)})`;
}

function clearWeek(status) {
  page.status.textContent = status;
  answers.fill(0);
  for (const row of cells) for (const cell of row) {
    cell.className = "";
    cell.textContent = "";
    cell.title = "";
  }
  page.legend.replaceChildren();
  page.warnings.textContent = "";
  page.intervals.textContent = "";
  drawReadout();
}

// Writes the line into the module, NUL-ended; false when it is too long.
function handLine() {
  const bytes = new TextEncoder().encode(page.ranges.value);
  const capacity = module.lineCapacity();
  const room = new Uint8Array(module.memory.buffer, module.lineText(), capacity + 1);
  room.fill(0);
  if (bytes.length > capacity) return false;
  room.set(bytes);
  return true;
}

function draw() {
  if (!handLine()) {
    rangeCount = 0;
    clearWeek(`The line is longer than the page reads (${module.lineCapacity()} bytes).`);
    return;
  }
  rangeCount = module.readLine();
  if (rangeCount < 0) {
    clearWeek("The line holds more ranges than sunweek reads (128).");
    return;
  }
  if (rangeCount === 0) {
    clearWeek("No ranges: sundial /R answers 0 all week, and sunweek shows its usage (255).");
    return;
  }
  rangeTexts = [""];
  for (let range = 1; range <= rangeCount; ++range) rangeTexts.push(cString(module.rangeText(range)));
  answers.set(new Uint32Array(module.memory.buffer, module.weekAnswers(), minutesPerWeek));
  for (let day = 0; day < 7; ++day)
    for (let quarter = 0; quarter < quartersPerDay; ++quarter) drawQuarter(day, quarter);
  drawLegend();
  module.writeList();
  page.intervals.textContent = output();
  const whole = module.outputWhole();
  const warnings = module.writeWarnings();
  page.warnings.textContent = output().replace(/^\n/, "");
  page.status.textContent =
    `${rangeCount} range${rangeCount === 1 ? "" : "s"}, ` +
    `${warnings} warning${warnings === 1 ? "" : "s"}: sunweek exits with ${warnings > 0 ? 1 : 0}.` +
    (whole ? "" : " The list is longer than the page holds: its end is cut.");
  drawReadout();
}

async function start() {
  const text = atob(document.getElementById("module").textContent.trim());
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  const { instance } = await WebAssembly.instantiate(bytes, {});
  module = instance.exports;
  module._initialize();
  buildGrid();
  page.ranges.addEventListener("input", draw);
  page.day.addEventListener("input", drawReadout);
  page.day.addEventListener("change", drawReadout);
  page.time.addEventListener("input", drawReadout);
  draw();
  document.body.dataset.ready = "";
}

start().catch((error) => {
  page.status.textContent = `The page could not start: ${error}`;
});
