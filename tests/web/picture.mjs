// Makes the README's picture of the week page (docs/week.png) in Debian's
// Chromium, headless: the page as it opens, with its example line.
//   node picture.mjs <chromium> <page> <picture.png>
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [program, pageFile, picture] = process.argv.slice(2);
// The page asks for nothing; the browser's own services get a closed port.
// Chromium's sandbox cannot start as root; a user keeps it.
const browser = await puppeteer.launch({
  browser: "chrome", executablePath: program, headless: true,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--proxy-server=http://127.0.0.1:9",
         ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});
try {
  // Down to the answer at a moment: the grid, its legend and the readout.
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 940 });
  await page.goto(pathToFileURL(pageFile).href);
  await page.waitForSelector("body[data-ready]");
  await page.screenshot({ path: picture });
} finally {
  await browser.close();
}
