// Opens the week page from a file in a real browser, headless, does what a
// plan asks and prints what the page showed and the requests the browser
// made, as JSON, for test_web.py.
//   node drive.mjs chromium|firefox <browser program> <page> <plan.json>
// puppeteer-core drives both: Chromium over the DevTools protocol, Firefox
// over WebDriver BiDi.
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [kind, program, pageFile, planFile] = process.argv.slice(2);
const plan = JSON.parse(readFileSync(planFile, "utf8"));

// Without these Chromium reaches for Google's servers at every start. Its
// sandbox cannot start as root, which CI is; a user keeps it.
const quietChromium = ["--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])];

// Every request the browser sends over the network goes to this proxy on
// loopback, which answers it: neither the page nor the browser's own
// services reach the network.
async function startProxy() {
  const server = createServer((_, answer) => answer.end("answered on loopback"));
  server.on("connect", (_, socket) => socket.destroy());
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  return { server, address: `127.0.0.1:${server.address().port}` };
}

async function launch(proxy) {
  if (kind === "chromium")
    return puppeteer.launch({
      browser: "chrome", executablePath: program, headless: true,
      args: [...quietChromium, `--proxy-server=http://${proxy.address}`,
             "--proxy-bypass-list=<-loopback>"],
    });
  if (kind === "firefox") {
    const [host, port] = proxy.address.split(":");
    return puppeteer.launch({
      browser: "firefox", executablePath: program, headless: true,
      extraPrefsFirefox: {
        "network.proxy.type": 1, "network.proxy.http": host, "network.proxy.http_port": Number(port),
        "network.proxy.ssl": host, "network.proxy.ssl_port": Number(port),
        "network.proxy.allow_hijacking_localhost": true, "network.proxy.no_proxies_on": "",
      },
    });
  }
  throw new Error(`no such browser: ${kind}`);
}

// What the page shows now.
function shown() {
  const text = (id) => document.getElementById(id).textContent;
  const cells = [...document.querySelectorAll("#week tbody tr")].map((row) =>
    [...row.querySelectorAll("td")].map((cell) => [cell.textContent, cell.className]));
  return {
    status: text("status"),
    readings: text("readings"),
    intervals: text("intervals"),
    warnings: text("warnings"),
    now: text("now"),
    readout: text("readout"),
    marked: [...document.querySelectorAll("#marked mark")].map((mark) => mark.textContent),
    legend: [...document.querySelectorAll("#legend li")].map((li) =>
      [li.textContent, li.querySelector(".swatch").className]),
    cells,  // a row an hour; in it each day's quarter hours
    address: location.hash,
  };
}

// A line handed to the field as a paste would: all at once.
function paste([line, shell]) {
  document.getElementById("shell").value = String(shell);
  const field = document.getElementById("ranges");
  field.value = line;
  field.dispatchEvent(new Event("input"));
}

// The contrast of every cell's and swatch's text with its background, as
// the browser computes their colours (a hatched cell's lighter stripe).
function contrasts() {
  const rgb = (colour) => (colour.match(/[\d.]+/g) ?? []).slice(0, 3).map(Number);
  const luminance = ([r, g, b]) => {
    const linear = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const worst = { ratio: Infinity, where: "" };
  for (const element of document.querySelectorAll("#week td, .swatch, #marked mark, body")) {
    if (!element.textContent) continue;
    const style = getComputedStyle(element);
    let background = style.backgroundColor;
    if (style.backgroundImage !== "none") background = "rgb(204, 204, 204)";
    if (rgb(background).length < 3 || /, 0\)$/.test(background)) background = "rgb(255, 255, 255)";
    const [a, b] = [luminance(rgb(style.color)), luminance(rgb(background))];
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    if (ratio < worst.ratio) Object.assign(worst, { ratio, where: `${element.className} ${element.textContent}` });
  }
  return worst;
}

// How the page lays out now: whether it scrolls sideways, and whether a
// cell's text overflows it.
function layout() {
  const overflowing = [...document.querySelectorAll("#week td")].filter(
    (cell) => cell.scrollWidth > cell.clientWidth + 1).length;
  const grid = document.getElementById("week").getBoundingClientRect();
  const boxes = ["readings", "grid", "now", "warnings", "intervals", "script-report"];
  return { pageWidth: document.documentElement.scrollWidth, viewport: window.innerWidth,
           sideways: boxes.filter((id) => {
             const box = document.getElementById(id);
             return box.scrollWidth > box.clientWidth + 1;
           }),
           shape: [document.querySelectorAll("#week tbody tr").length,
                   document.querySelectorAll("#week tbody tr:first-child td").length,
                   document.querySelectorAll("#week thead th").length],
           overflowing, gridWidth: grid.width, gridHeight: grid.height,
           colourAdjust: getComputedStyle(document.querySelector("#week td")).printColorAdjust ??
             getComputedStyle(document.querySelector("#week td")).webkitPrintColorAdjust,
           inputShown: getComputedStyle(document.getElementById("ranges")).display !== "none",
           printedLine: getComputedStyle(document.getElementById("printed-line")).display !== "none"
             ? document.getElementById("printed-line").textContent : null,
           readout: document.getElementById("readout").textContent,
           readoutShown: getComputedStyle(document.getElementById("readout")).display !== "none" };
}

// Holds the page's print rules for all media, or for print again; the
// number of them.
function holdPrintRules(all) {
  let count = 0;
  for (const sheet of document.styleSheets)
    for (const rule of sheet.cssRules)
      if (rule.media && rule.media.mediaText === (all ? "print" : "all")) {
        rule.media.mediaText = all ? "all" : "print";
        ++count;
      }
  return count;
}

// What the copy and download buttons hand over, caught where the page
// gives it to the browser.
async function handedOver() {
  let copied = null, blob = null;
  Object.defineProperty(navigator, "clipboard", { configurable: true,
    value: { writeText: async (text) => { copied = text; } } });
  const create = URL.createObjectURL;
  URL.createObjectURL = (made) => { blob = made; return create(made); };
  document.getElementById("copy").click();
  document.getElementById("download").click();
  await new Promise((done) => setTimeout(done, 50));
  URL.createObjectURL = create;
  return { copied, downloaded: blob ? await blob.text() : null };
}

// Each example line chosen in turn: the line it puts in the field and the
// summary it gives.
function examples() {
  const choice = document.getElementById("examples");
  return [...choice.options].filter((option) => option.value).map((option) => {
    choice.value = option.value;
    choice.dispatchEvent(new Event("change"));
    return { label: option.textContent, field: document.getElementById("ranges").value,
             status: document.getElementById("status").textContent, left: choice.value };
  });
}

// What the link and the command buttons copy, for a line quoted as each
// shell gives it.
async function copiedCalls(lines) {
  let copied = null;
  Object.defineProperty(navigator, "clipboard", { configurable: true,
    value: { writeText: async (text) => { copied = text; } } });
  const field = document.getElementById("ranges");
  const shell = document.getElementById("shell");
  const found = [];
  for (const [line, quoting] of lines) {
    field.value = line;
    field.dispatchEvent(new Event("input"));
    shell.value = String(quoting);
    shell.dispatchEvent(new Event("change"));
    document.getElementById("copy-command").click();
    await new Promise((done) => setTimeout(done, 10));
    const command = copied;
    document.getElementById("copy-link").click();
    await new Promise((done) => setTimeout(done, 10));
    found.push({ command, link: copied, address: location.href });
  }
  return found;
}

// The readout at each [date, "HH:MM", TZ], typed into the fields; the
// date left empty again after.
function dateReadouts(moments) {
  const field = (id) => document.getElementById(id);
  const read = moments.map(([date, time, zone]) => {
    for (const [id, value] of [["date", date], ["zone", zone], ["time", time]]) {
      field(id).value = value;
      field(id).dispatchEvent(new Event("input"));
    }
    return field("readout").textContent;
  });
  field("date").value = "";
  field("date").dispatchEvent(new Event("input"));
  return read;
}

// The readout at each moment [day, "HH:MM"], set as a change of the fields.
function readouts(moments) {
  const day = document.getElementById("day");
  const time = document.getElementById("time");
  return moments.map(([d, t]) => {
    day.value = String(d);
    day.dispatchEvent(new Event("change"));
    time.value = t;
    time.dispatchEvent(new Event("input"));
    return document.getElementById("readout").textContent;
  });
}

const focused = () => document.activeElement?.id ?? "";

// Milliseconds of each redraw of the page for a line, the layout that
// follows included: the input event's work, then a forced layout.
function redraws([line, count]) {
  const field = document.getElementById("ranges");
  const times = [];
  // Keystrokes as a reader makes them: the line's last range typed onto
  // the others a character at a time, over and over.
  const typedFrom = line.lastIndexOf(" ") + 1;
  while (times.length < count)
    for (let end = typedFrom + 1; end <= line.length && times.length < count; ++end) {
      field.value = line.slice(0, end);
      const start = performance.now();
      field.dispatchEvent(new Event("input"));
      void document.body.offsetHeight;
      times.push(performance.now() - start);
    }
  return times;
}

// Milliseconds of each redraw of a painting stroke over the line's week:
// the pointer moved onto the next cell, the line written and the page
// drawn, then a forced layout. The stroke goes along the rows of hours,
// a quarter hour at a time, at the level given.
function strokeRedraws([level, count]) {
  const box = document.getElementById("painting");
  if (!box.checked) box.click();
  document.getElementById("paint-level").value = String(level);
  document.getElementById("week").scrollIntoView({ block: "start" });
  const cells = [...document.querySelectorAll("#week tbody td")];
  const pointer = (type, cell) => {
    const place = cell.getBoundingClientRect();
    cell.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, isPrimary: true,
      clientX: place.x + place.width / 2, clientY: place.y + place.height / 2 }));
  };
  pointer("pointerdown", cells[0]);
  const times = [];
  for (let i = 1; times.length < count; ++i) {
    const start = performance.now();
    pointer("pointermove", cells[i % cells.length]);
    void document.body.offsetHeight;
    times.push(performance.now() - start);
  }
  window.dispatchEvent(new PointerEvent("pointerup"));
  return times;
}

// Each script pasted in, read as the shell given: what the page says of it.
function pastedScripts(scripts) {
  const script = document.getElementById("script");
  const shell = document.getElementById("script-shell");
  return scripts.map(([text, quoting]) => {
    shell.value = String(quoting);
    script.value = text;
    script.dispatchEvent(new Event("input"));
    return { status: document.getElementById("script-status").textContent,
             report: document.getElementById("script-report").textContent };
  });
}

async function selectAllAndType(page, text) {
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(text);
}

// The browser's clock held at one moment, local time, before the page's
// own script runs, so that "now" is the same on every run.
function pinClock(moment) {
  const Real = Date;
  const pinned = new Real(moment).getTime();
  globalThis.Date = class extends Real {
    constructor(...args) { super(...(args.length ? args : [pinned])); }
    static now() { return pinned; }
  };
}

// Each painting from an empty line: its strokes painted with the mouse
// (a drag from cell to cell) or the keys (Space on the first cell, then
// Shift and the arrow keys), then what the page shows and the field holds.
async function paintings(page, plans) {
  await page.setViewport({ width: 1400, height: 2400 });
  const painted = [];
  for (const strokes of plans) {
    await page.evaluate(paste, ["/Q /R", 0]);
    await page.evaluate(() => {
      const box = document.getElementById("painting");
      if (!box.checked) box.click();
      document.getElementById("week").scrollIntoView({ block: "start" });
    });
    for (const { level, cells, keys } of strokes) {
      await page.evaluate((text) => { document.getElementById("paint-level").value = text; },
                          String(level));
      const at = ([day, quarter]) => `#week td[data-day="${day}"][data-quarter="${quarter}"]`;
      if (keys) {
        await page.focus(at(cells[0]));
        await page.keyboard.press(" ");
        await page.keyboard.down("Shift");
        for (const key of keys) await page.keyboard.press(key);
        await page.keyboard.up("Shift");
        continue;
      }
      for (const [i, cell] of cells.entries()) {
        const box = await (await page.$(at(cell))).boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        if (i === 0) await page.mouse.down();
      }
      await page.mouse.up();
    }
    painted.push({ ...await page.evaluate(shown),
                   field: await page.evaluate(() => document.getElementById("ranges").value) });
  }
  return painted;
}

async function run() {
  const proxy = await startProxy();
  const browser = await launch(proxy);
  let result;
  try {
    const page = await browser.newPage();
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    const url = pathToFileURL(pageFile).href;
    if (plan.now) await page.evaluateOnNewDocument(pinClock, plan.now);
    await page.goto(url);
    await page.waitForSelector("body[data-ready]");
    result = { url, first: await page.evaluate(shown), lines: [] };

    // Only the benchmark asks for timings; the tests never do.
    if (plan.redraws) {
      result.redraws = [];
      for (const line of plan.redraws.lines)
        result.redraws.push(await page.evaluate(redraws, [line, plan.redraws.count]));
      if (plan.strokes) {
        await page.setViewport({ width: 1400, height: 2400 });
        result.strokes = [];
        for (const line of plan.strokes.lines) {
          await page.evaluate(paste, [line, 0]);
          result.strokes.push(await page.evaluate(strokeRedraws,
                                                  [plan.strokes.level, plan.strokes.count]));
        }
      }
      return result;
    }

    // Each line handed to the field as pasted, then its readouts.
    for (const { line, moments } of plan.lines) {
      await page.evaluate(paste, [line, 0]);
      const after = await page.evaluate(shown);
      after.readouts = await page.evaluate(readouts, moments);
      result.lines.push(after);
    }
    // One typed key by key, as a reader types it.
    await page.focus("#ranges");
    await selectAllAndType(page, plan.typed);
    result.typed = await page.evaluate(shown);

    // The same line as each shell hands it.
    result.shells = [];
    for (const { line, shell } of plan.shells) {
      await page.evaluate(paste, [line, shell]);
      result.shells.push(await page.evaluate(shown));
    }

    // The address keeps the line: a reload shows it again.
    await page.evaluate(paste, [plan.kept.line, plan.kept.shell]);
    const before = await page.evaluate(shown);
    await page.goto("about:blank");
    await page.goto(`${url}${before.address}`);
    await page.waitForSelector("body[data-ready]");
    result.kept = { before, after: await page.evaluate(shown),
                    field: await page.evaluate(() => document.getElementById("ranges").value) };

    // A changed address in the open page: the line, the shell and the
    // week follow it.
    const follow = (hash) => new Promise((resolve) => {
      window.addEventListener("hashchange", () => setTimeout(resolve, 50), { once: true });
      location.hash = hash;
    });
    const previous = await page.evaluate(() => location.hash);
    await page.evaluate(follow, "#line=SA%2F6&shell=2&monday=1");
    result.followed = { ...await page.evaluate(shown),
                        field: await page.evaluate(() => document.getElementById("ranges").value),
                        shell: await page.evaluate(() => document.getElementById("shell").value),
                        first: await page.evaluate(() =>
                          document.querySelector("#week thead th:nth-child(2)").textContent) };
    await page.evaluate(follow, previous);

    const shownLine = await page.evaluate(() => [document.getElementById("ranges").value,
                                                 Number(document.getElementById("shell").value)]);
    result.examples = await page.evaluate(examples);
    result.copiedCalls = await page.evaluate(copiedCalls, plan.calls);
    await page.evaluate(paste, [plan.dated.line, 0]);
    result.dated = await page.evaluate(dateReadouts, plan.dated.moments);
    await page.evaluate(paste, shownLine);
    result.handedOver = await page.evaluate(handedOver);
    result.contrast = await page.evaluate(contrasts);
    await page.evaluate(paste, [plan.wide, 0]);
    result.wideGrid = (await page.evaluate(shown)).cells.map((row) => row.map(([text]) => text));
    result.wideCells = await page.evaluate(() =>
      [...new Set([...document.querySelectorAll("#week td")].map((td) => td.textContent))]);
    // The grid is laid out anew when the width crosses a phone's.
    const settled = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    await page.setViewport({ width: 375, height: 800 });
    await page.evaluate(settled);
    result.phone = await page.evaluate(layout);
    result.phoneCells = await page.evaluate(() =>
      [...document.querySelectorAll("#week tbody tr")].map((row) =>
        [...row.querySelectorAll("td")].map((cell) => cell.textContent)));
    await page.setViewport({ width: 1000, height: 800 });
    await page.evaluate(settled);
    // Print as the page's own print rules lay it out, held for screen
    // too (Firefox's driver emulates no print media), and its PDF.
    const rules = await page.evaluate(holdPrintRules, true);
    result.print = { ...await page.evaluate(layout), rules };
    await page.evaluate(holdPrintRules, false);
    result.printed = (await page.pdf({ format: "A4" })).length;

    // The keyboard alone to a cell: Tab from the field to the grid, then
    // the arrow keys; the readout follows the cell.
    await page.evaluate(paste, [plan.cellLine, 0]);
    await page.focus("#ranges");
    let tabs = 0;
    while (tabs < 10 && await page.evaluate(() => document.activeElement?.tagName) !== "TD") {
      await page.keyboard.press("Tab");
      ++tabs;
    }
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowDown");
    result.cell = await page.evaluate(() => ({
      tag: document.activeElement?.tagName,
      day: document.activeElement?.dataset.day, quarter: document.activeElement?.dataset.quarter,
      title: document.activeElement?.title,
      readout: document.getElementById("readout").textContent }));
    // The grid's other keys, each from where the one before left the focus.
    result.gridKeys = [];
    for (const key of ["End", "Home", "PageDown", "PageUp", "PageUp", "Control+End", "Control+Home"]) {
      const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(name);
      if (modifier) await page.keyboard.up(modifier);
      result.gridKeys.push(await page.evaluate(() => [document.activeElement?.dataset.day,
                                                      document.activeElement?.dataset.quarter]));
    }

    // Monday first: the grid's first day column.
    await page.evaluate(() => {
      const box = document.getElementById("monday-first");
      box.checked = true;
      box.dispatchEvent(new Event("change"));
    });
    const headings = () => [...document.querySelectorAll("#week thead th")].map((th) => th.textContent);
    result.mondayFirst = await page.evaluate(headings);
    // The address keeps it, once the page has written it after the
    // redraw: a reload shows Monday first again.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
    const address = await page.evaluate(() => location.search + location.hash);
    await page.goto("about:blank");
    await page.goto(`${url}${address}`);
    await page.waitForSelector("body[data-ready]");
    result.mondayFirstKept = await page.evaluate(headings);

    // The keyboard alone, from a fresh load: Tab to each field in turn,
    // the grid's one stop among them.
    await page.goto("about:blank");
    await page.goto(url);
    await page.waitForSelector("body[data-ready]");
    const keys = plan.keyboard;
    const visits = [];
    const visit = async () => {
      await page.keyboard.press("Tab");
      visits.push(await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName));
    };
    await visit();
    await selectAllAndType(page, keys.line);
    // Up to the day's field: a box of text that scrolls may be a stop of
    // its own on the way, as Firefox makes one.
    while (visits.length < 20 && visits[visits.length - 1] !== "day") await visit();
    await page.keyboard.type(keys.day);
    await visit();
    await selectAllAndType(page, keys.time);
    result.keyboard = { visits, shown: await page.evaluate(shown) };

    if (plan.paintings) result.paintings = await paintings(page, plan.paintings);
    if (plan.scripts) {
      await page.evaluate(paste, [plan.scripts.line, 0]);
      const described = () => {
        const cell = document.querySelector('#week td[data-day="2"][data-quarter="40"]');
        cell.dispatchEvent(new PointerEvent("pointerover", { bubbles: true }));
        return cell.title;
      };
      result.scripts = { before: { ...await page.evaluate(shown), cell: await page.evaluate(described) },
                         read: await page.evaluate(pastedScripts, plan.scripts.texts) };
      result.scripts.after = { ...await page.evaluate(shown), cell: await page.evaluate(described) };
    }
    result.requests = [...requests];


    // A page that does ask for something: its request is seen, so that
    // none seen above means none made.
    const control = "http://control.invalid/asked";
    await page.goto(control);
    result.control = { url: control, seen: requests.slice(result.requests.length) };
  } finally {
    await browser.close();
    proxy.server.close();
  }
  return result;
}

process.stdout.write(JSON.stringify(await run()));
