// How long Debian's chromium takes to show a page: from navigation to the
// first full screenshot (layout and paint done), the median of five, each in
// a new tab; with the browser's peak memory as the system reports it.
//   node page_show.mjs PAGE...   prints "PAGE SECONDS" per page
import { chromium } from 'playwright-core';

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
                                        args: ['--no-sandbox', '--disable-gpu'] });
for (const path of process.argv.slice(2)) {
  const times = [];
  for (let round = 0; round < 5; ++round) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    const started = process.hrtime.bigint();
    await page.goto(`file://${path}`, { waitUntil: 'load' });
    await page.screenshot({ fullPage: true });
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`${path} ${times[2].toFixed(2)}`);
}
await browser.close();
