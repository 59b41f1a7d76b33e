// Opens an exported area page in headless chromium through puppeteer-core,
// types into its search box and reports what a person would see, as one
// JSON object on standard output; the test judges it.
//
//   node search_page.js CHROMIUM PAGE WORDS SCREENSHOT PHONE_SCREENSHOT
'use strict';
const puppeteer = require('puppeteer-core');

const [chromium, pagePath, words, screenshot, phoneShot] = process.argv.slice(2);

async function visibleRows(page) {
  return page.$$eval('#files tbody tr', (rows) =>
    rows.filter((r) => r.offsetParent !== null).map((r) => r.querySelector('td.name').textContent));
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  const report = { requests: [], errors: [] };
  try {
    const page = await browser.newPage();
    page.on('request', (r) => report.requests.push(r.url()));
    page.on('pageerror', (e) => report.errors.push(String(e)));
    await page.setViewport({ width: 1000, height: 900 });
    await page.goto('file://' + pagePath, { waitUntil: 'load' });
    report.before = await visibleRows(page);
    report.searchShown = (await page.$('#search')) !== null;
    await page.type('#search', words);
    report.after = await visibleRows(page);
    report.shown = await page.$eval('#shown', (s) => s.textContent);
    report.descriptions = await page.$$eval('#files tbody td.desc', (cells) =>
      cells.map((c) => c.innerText));
    report.title = await page.title();
    report.pwned = await page.evaluate(() => typeof window.pwned !== 'undefined');
    await page.screenshot({ path: screenshot, fullPage: true });
    await page.click('#search', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.setViewport({ width: 360, height: 740, isMobile: true });
    report.phoneRows = (await visibleRows(page)).length;
    report.phoneOverflow = await page.evaluate(
      () => document.documentElement.scrollWidth - window.innerWidth);
    await page.screenshot({ path: phoneShot, fullPage: true });
  } finally {
    await browser.close();
  }
  process.stdout.write(JSON.stringify(report) + '\n');
})().catch((e) => {
  process.stderr.write(String(e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
});
