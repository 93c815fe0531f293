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
    intervals: text("intervals"),
    warnings: text("warnings"),
    readout: text("readout"),
    legend: [...document.querySelectorAll("#legend li")].map((li) =>
      [li.textContent, li.querySelector(".swatch").className]),
    cells,  // a row an hour; in it each day's quarter hours
  };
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
  for (let i = 0; i < count; ++i) {
    // Every other time a blank more, so that each redraw starts afresh.
    field.value = i % 2 === 0 ? line : `${line} `;
    const start = performance.now();
    field.dispatchEvent(new Event("input"));
    void document.body.offsetHeight;
    times.push(performance.now() - start);
  }
  return times;
}

async function selectAllAndType(page, text) {
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(text);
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
    await page.goto(url);
    await page.waitForSelector("body[data-ready]");
    result = { url, first: await page.evaluate(shown), lines: [] };

    // Only the benchmark asks for timings; the tests never do.
    if (plan.redraws) {
      result.redraws = [];
      for (const line of plan.redraws.lines)
        result.redraws.push(await page.evaluate(redraws, [line, plan.redraws.count]));
      return result;
    }

    // Each line typed into the field, key by key, as a reader types it.
    for (const { line, moments } of plan.lines) {
      await page.focus("#ranges");
      await selectAllAndType(page, line);
      const after = await page.evaluate(shown);
      after.readouts = await page.evaluate(readouts, moments);
      result.lines.push(after);
    }

    // The keyboard alone, from a fresh load: Tab to each field in turn.
    await page.goto(url);
    await page.waitForSelector("body[data-ready]");
    const keys = plan.keyboard;
    const visits = [];
    await page.keyboard.press("Tab");
    visits.push(await page.evaluate(focused));
    await selectAllAndType(page, keys.line);
    await page.keyboard.press("Tab");
    visits.push(await page.evaluate(focused));
    await page.keyboard.type(keys.day);
    await page.keyboard.press("Tab");
    visits.push(await page.evaluate(focused));
    await selectAllAndType(page, keys.time);
    result.keyboard = { visits, shown: await page.evaluate(shown) };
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
