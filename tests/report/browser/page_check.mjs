// The runs page in Debian's chromium, driven through playwright-core: at 1280,
// 400 and 320 px, light and dark, the page never runs wider than the window
// (the table scrolls inside itself), no two pieces of text meet, the numbers
// of the headline, the trends, the charts and the table are those worked out
// from History.csv (history_model.mjs), and axe-core finds no WCAG 2 A or AA
// violation. For the fixture and the histories made below.
//   node page_check.mjs REPORT FIXTURE_CSV FIXTURE_HTML OUT_DIR
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { expectedPage, makeHistory, parseHistory } from './history_model.mjs';
import { readPage } from './read_page.mjs';

const [report, fixtureCsv, fixtureHtml, out] = process.argv.slice(2);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
// The date the page counts as today (SOURCE_DATE_EPOCH), in UTC.
const TODAY = '2026-12-16';
const EPOCH = String(Date.UTC(2026, 11, 16, 12) / 1000);
let failures = 0;
const fail = (what) => { failures++; console.error(`FAIL: ${what}`); };
const same = (what, expected, got) => {
  if (JSON.stringify(expected) !== JSON.stringify(got)) {
    fail(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(got)}`);
  }
};

function makePage(name, csv) {
  const dir = join(out, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'History.csv'), csv);
  const started = process.hrtime.bigint();
  const made = spawnSync(report, [join(dir, 'History.csv')],
                         { env: { ...process.env, SOURCE_DATE_EPOCH: EPOCH, TZ: 'UTC' }, encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (made.status !== 0) throw new Error(`mashmeter-report on ${name}: ${made.status} ${made.stderr}`);
  const page = join(dir, 'History.html');
  console.log(`${name}: ${parseHistory(csv).length} runs, page ${readFileSync(page).length} bytes, made in ${seconds.toFixed(2)} s`);
  return page;
}

// The fixture's own numbers, written out by hand: they hold even if the
// model above shared a mistake with the page.
function checkFixtureByHand(seen) {
  same('fixture: personal best (the cut short run is never one)', { presses: 12, rate: '1.2', day: '2026-12-15' }, seen.best);
  same('fixture: recent form of the two finished runs', { runs: 2, rate: '0.8', beforeRuns: 0, beforeRate: null,
                                                           change: null, changePercent: null }, seen.recent);
  same('fixture: this week, Monday 14 to Wednesday 16', { runs: 2, rate: '0.8', lastRuns: 0, lastRate: null,
                                                          change: null, changePercent: null }, seen.week);
  same('fixture: streak', { days: 3, today: 1, runs: 3 }, seen.streak);
  same('fixture: the game\'s saved best', '5', seen.savedBest);
  same('fixture: the last run, cut short after 4 s, over the time played',
       { when: '2026-12-16T09:15:00+01:00', presses: 6, rate: '1.5', cutShort: true, playedMs: 4000 }, seen.lastRun);
  same('fixture: no fatigue for a run cut short', { first: null, last: null, percent: null }, seen.fatigue);
  same('fixture: interval bars of 200 ms', [3, 1, 1], [seen.rhythm.bins[0], seen.rhythm.bins[2], seen.rhythm.bins[16]]);
  same('fixture: days', ['2026-12-14', '2026-12-15', '2026-12-16'], seen.progress.map((d) => d.day));
  same('fixture: day best', ['0.4', '1.2', null], seen.progress.map((d) => d.best));
  same('fixture: cut short by day', [0, 0, 1], seen.progress.map((d) => d.cutShort));
  same('fixture: first row', { when: '2026-12-16T09:15:00+01:00', text: 'Wed 16 Dec 2026, 09:15:00', rate: '≈1.5',
                               notes: 'cut short after 4.0 s' },
       { when: seen.table[0]?.when, text: seen.table[0]?.text, rate: seen.table[0]?.rate, notes: seen.table[0]?.notes });
  same('fixture: unreadable lines', '2', seen.unreadable);
}

function checkNumbers(name, seen, want) {
  for (const key of ['recent', 'week', 'best', 'streak', 'newBest', 'lastRun', 'curves', 'fatigue', 'span', 'progress']) {
    same(`${name}: ${key}`, key === 'progress' ? want[key].map(({ spread, ...column }) => column) : want[key], seen[key]);
  }
  for (const key of Object.keys(want.rhythm)) same(`${name}: rhythm ${key}`, want.rhythm[key], seen.rhythm[key]);
  same(`${name}: table`, want.table, seen.table.map(({ text, ...row }) => row));
  same(`${name}: progress table rows`, want.progress.length, seen.progressRows);
  if (!seen.progressTitle.endsWith(`by ${want.span}`)) fail(`${name}: progress titled "${seen.progressTitle}", expected by ${want.span}`);
  if (seen.progress.length > 160) fail(`${name}: ${seen.progress.length} progress columns, expected at most 160`);
  same(`${name}: steadiness`, want.progress.filter((c) => c.spread !== null).map(({ day, spread }) => ({ day, spread })),
       seen.steadiness);
  same(`${name}: charts with a title first`, 4, seen.titledCharts);
  same(`${name}: scripts`, 0, seen.scripts);
  same(`${name}: security policy`, "default-src 'none'; style-src 'unsafe-inline'", seen.policy);
}

async function checkPage(browser, name, path, want, byHand) {
  for (const colorScheme of ['light', 'dark']) {
    for (const width of [1280, 400, 320]) {
      const label = `${name} ${width} px ${colorScheme}`;
      const context = await browser.newContext({ viewport: { width, height: 900 }, colorScheme, bypassCSP: true });
      const page = await context.newPage();
      page.on('request', (request) => {
        if (!request.url().startsWith('file:')) fail(`${label}: the page asked for ${request.url()}`);
      });
      const started = Date.now();
      await page.goto(`file://${path}`, { waitUntil: 'load' });
      const loadMs = Date.now() - started;
      const seen = await page.evaluate(readPage);
      if (width === 1280 && colorScheme === 'light') {
        console.log(`${name}: shown in ${loadMs} ms`);
        checkNumbers(name, seen, want);
        if (byHand) byHand(seen);
        // The first screen: the progress chart right under the cards.
        if (seen.progressTop > 800) fail(`${label}: the progress chart starts ${Math.round(seen.progressTop)} px down`);
      }
      if (seen.overlaps.length > 0) fail(`${label}: text meets text: ${seen.overlaps.slice(0, 5).join('; ')}`);
      if (width === 400) same(`${label}: the table's columns in view`, ['When', 'Presses', 'Per second'], seen.tableShows.slice(0, 3));
      if (seen.overflow.length > 0) fail(`${label}: wider than the window: ${seen.overflow.join('; ')}`);
      if (seen.background.dark !== (colorScheme === 'dark')) {
        fail(`${label}: background ${seen.background.colour} in the ${colorScheme} theme`);
      }
      if (width === 400 && want.table.length > 2 && !seen.tableScrolls) fail(`${label}: the table does not scroll inside itself`);
      await page.screenshot({ path: join(out, `${name}-${width}-${colorScheme}.png`), fullPage: true });
      await page.evaluate(axeSource);
      const result = await page.evaluate(() =>
        window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
      for (const violation of result.violations) {
        fail(`${label}: axe ${violation.id}: ${violation.help} (${violation.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      }
      await context.close();
    }
  }
}

function evenRunHistory() {
  const times = Array.from({ length: 155 }, (_, k) => Math.round((k * 1000) / 15.5));
  return `when,presses,score,best_before,passes,cut_short,press_ms\n2026-12-16T09:00:00+01:00,155,15,5,1,no,${times.join(' ')}\n`;
}

function cutShortHistory() {
  const times = Array.from({ length: 44 }, (_, k) => Math.round((k * 3600) / 43));
  const even = Array.from({ length: 93 }, (_, k) => Math.round((k * 9990) / 92));
  return `when,presses,score,best_before,passes,cut_short,press_ms\n2026-12-15T20:00:00+01:00,93,9,5,1,no,${even.join(' ')}\n` +
         `2026-12-16T09:00:00+01:00,44,4,9,1,yes,${times.join(' ')}\n`;
}

function impossibleHistory() {
  const even = Array.from({ length: 93 }, (_, k) => Math.round((k * 9990) / 92)).join(' ');
  const many = Array.from({ length: 20000 }, (_, k) => k % 10000).sort((a, b) => a - b).join(' ');
  return 'when,presses,score,best_before,passes,cut_short,press_ms\n' +
    `2026-12-14T20:00:00+01:00,93,9,5,1,no,${even}\n2026-12-15T20:00:00+01:00,999999,99999,9,1,no,${many}\n` +
    `2099-01-01T20:00:00+01:00,93,9,9,1,no,${even}\n2026-02-30T20:00:00+01:00,93,9,9,1,no,${even}\n` +
    `2026-12-16T20:00:00+01:00,90,9,9,1,no,${even.split(' ').slice(0, 90).join(' ')}\n`;
}

mkdirSync(out, { recursive: true });
const fixturePage = makePage('fixture', readFileSync(fixtureCsv, 'utf8'));
// The page kept beside the fixture is the one the Windows build must make too.
if (readFileSync(fixturePage, 'utf8') !== readFileSync(fixtureHtml, 'utf8')) {
  fail(`the fixture's page differs from ${fixtureHtml} (after a change to the page, copy ${fixturePage} there)`);
}
copyFileSync(fixturePage, join(out, 'fixture.html'));
const cases = [
  { name: 'fixture', path: fixturePage, csv: readFileSync(fixtureCsv, 'utf8'), byHand: checkFixtureByHand },
  { name: 'one-run', csv: makeHistory(1, 1, TODAY) },
  { name: 'runs-40', csv: makeHistory(40, 3, TODAY) },
  { name: 'eleven-years', csv: makeHistory(4100, 1, TODAY) },
  { name: 'runs-100000', csv: makeHistory(100000, 25, TODAY) },
  // An even run at 15.5 a second draws a flat line from its first press.
  { name: 'even-run', csv: evenRunHistory(), byHand: (seen) => {
    const rates = new Set(seen.curves.last.map((point) => point.rate));
    same('even run: one rate all along', ['15.5'], [...rates]);
    same('even run: from the first press', 100, seen.curves.last[0].ms);
  } },
  // The last run cut short after 3.6 s at about 12 a second.
  { name: 'cut-short-last', csv: cutShortHistory(), byHand: (seen) => {
    same('cut short: the curve ends at the last press', 3600, seen.curves.last.at(-1).ms);
    same('cut short: rate while played', '12.2', seen.lastRun.rate);
    if (!seen.fatigueText.includes('cut short after about 3.6 s')) fail(`cut short: fatigue says "${seen.fatigueText}"`);
    same('cut short: never the best', '9.3', seen.best.rate);
  } },
  // Lines no game wrote: a count of 999,999, a run in 2099, 30 February.
  { name: 'impossible-lines', csv: impossibleHistory(), byHand: (seen) => {
    same('impossible lines: left out', '3', seen.unreadable);
    same('impossible lines: the columns stay days', 'day', seen.span);
  } },
];
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
                                        args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (const item of cases) {
    const path = item.path ?? makePage(item.name, item.csv);
    await checkPage(browser, item.name, path, expectedPage(parseHistory(item.csv), TODAY), item.byHand);
  }
} finally {
  await browser.close();
}
if (failures > 0) process.exit(1);
console.log('page in browser: ok');
