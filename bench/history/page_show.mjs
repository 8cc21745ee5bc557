// How long Debian's chromium takes to show a page: from the start of the
// navigation until the window's first picture is taken (a screenshot of the
// 1280 x 900 window waits for layout and paint; headless Chromium records no
// paint timing of its own). The median of five, each in a new tab.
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
    await page.screenshot();
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`${path} ${times[2].toFixed(2)}`);
}
await browser.close();
