// What the runs page should show, worked out here from History.csv on its
// own, and the histories the browser test makes.

const STAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2}$/;
const RUN_MS = 10000;

// Rounds half away from zero, to one decimal, as the page prints.
export function oneDecimal(value) {
  const tenths = Math.sign(value) * Math.round(Math.abs(value * 10));
  const sign = tenths < 0 ? '-' : '';
  const abs = Math.abs(tenths);
  return `${sign}${Math.floor(abs / 10)}.${abs % 10}`;
}
const roundHalfAway = (value) => Math.sign(value) * Math.round(Math.abs(value));
const rate = (presses) => `${Math.floor(presses / 10)}.${presses % 10}`;
const dayNumber = (iso) => Date.UTC(+iso.slice(0, 4), +iso.slice(5, 7) - 1, +iso.slice(8, 10)) / 86400000;
const isoDay = (number) => new Date(number * 86400000).toISOString().slice(0, 10);

// Whether a date exists (2026-02-30 does not).
const realDate = (iso) => new Date(Date.UTC(+iso.slice(0, 4), +iso.slice(5, 7) - 1, +iso.slice(8, 10)))
  .toISOString().slice(0, 10) === iso.slice(0, 10);

// notAfter: seconds since 1970 (the file's last change plus a day); later runs are left out.
export function parseHistory(text, notAfter = Date.now() / 1000 + 86400) {
  const runs = [];
  for (const line of text.split('\n')) {
    const fields = line.replace(/\r$/, '').split(',');
    if (fields.length !== 7 || !STAMP.test(fields[0]) || fields[0] === 'when') continue;
    const times = fields[6] === '' ? [] : fields[6].split(' ').map(Number);
    const presses = Number(fields[1]);
    if (times.length !== presses || times.some((t, i) => i > 0 && t < times[i - 1])) continue;
    // No game counts more than one press a millisecond, or writes a day that does not exist.
    if (presses > RUN_MS || +fields[0].slice(0, 4) < 1970 || !realDate(fields[0]) || Date.parse(fields[0]) / 1000 > notAfter) continue;
    runs.push({ when: fields[0], presses, score: Number(fields[2]), bestBefore: Number(fields[3]),
                cutShort: fields[5] === 'yes', times, day: dayNumber(fields[0]) });
  }
  return runs;
}

// Runs in bests and means: finished, with presses.
const counts = (run) => !run.cutShort && run.presses > 0;
const lastMs = (run) => (run.times.length ? run.times[run.times.length - 1] : 0);
const playedRate = (run) => (run.presses >= 2 && lastMs(run) > 0 ? (1000 * run.presses) / lastMs(run) : 0);
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const monday = (day) => day - ((((day + 3) % 7) + 7) % 7);
const monthIndex = (day) => { const d = new Date(day * 86400000); return d.getUTCFullYear() * 12 + d.getUTCMonth(); };
const monthStart = (index) => Date.UTC(Math.floor(index / 12), index % 12, 1) / 86400000;
const yearOf = (day) => new Date(day * 86400000).getUTCFullYear();

// Presses counted up to ms, each interval shared out over its length.
function countAt(times, ms) {
  let index = -1;
  while (index + 1 < times.length && times[index + 1] <= ms) index++;
  if (index < 0) return 0;
  let count = index;
  if (index + 1 < times.length && times[index + 1] > times[index]) {
    count += (ms - times[index]) / (times[index + 1] - times[index]);
  }
  return count;
}

export function rateCurve(times) {
  if (times.length < 2) return null;
  const first = times[0];
  const last = times[times.length - 1];
  const curve = [];
  for (let at = first + 100; ; at += 100) {
    at = Math.min(at, last);
    const from = Math.max(first, at - 1000);
    const rate = at > from ? (1000 * (countAt(times, at) - countAt(times, from))) / (at - from) : 0;
    curve.push({ ms: at, rate: oneDecimal(rate) });
    if (at === last) break;
  }
  return curve;
}

function fastestSecond(times) {
  let fastest = 0;
  let end = 0;
  for (let begin = 0; begin < times.length; begin++) {
    while (end < times.length && times[end] - times[begin] < 1000) end++;
    fastest = Math.max(fastest, end - begin);
  }
  return fastest;
}

// A run's spread of intervals in per mille of their mean, as the report keeps it.
function spreadPermille(times) {
  if (times.length < 3) return null;
  let sum = 0;
  let squares = 0;
  for (let i = 1; i < times.length; i++) {
    const gap = times[i] - times[i - 1];
    sum += gap;
    squares += gap * gap;
  }
  if (sum <= 0) return null;
  const average = sum / (times.length - 1);
  const variance = Math.max(0, squares / (times.length - 1) - average * average);
  return Math.trunc((1000 * Math.sqrt(variance)) / average + 0.5);
}

function rhythm(times) {
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const average = gaps.length ? mean(gaps) : 0;
  const deviation = gaps.length ? Math.sqrt(gaps.reduce((a, g) => a + (g - average) ** 2, 0) / gaps.length) : 0;
  const bins = new Array(30).fill(0);
  if (gaps.length) {
    // The bins hold all but the slowest 1 %, from a round start.
    const sorted = [...gaps].sort((a, b) => a - b);
    const slowest = sorted[Math.floor((sorted.length * 99 + 99) / 100) - 1];
    let width = 0;
    let from = 0;
    for (let power = 1; !width; power *= 10) {
      for (const factor of [1, 2, 5]) {
        const w = factor * power;
        const f = Math.floor(sorted[0] / w) * w;
        if (slowest < f + 29 * w) { width = w; from = f; break; }
      }
    }
    for (const gap of gaps) bins[Math.min(Math.floor((gap - from) / width), 29)]++;
  }
  return { intervals: gaps.length, meanMs: oneDecimal(average), deviationMs: oneDecimal(deviation),
           percent: gaps.length && average > 0 ? roundHalfAway((100 * deviation) / average) : null,
           fastest: fastestSecond(times), longestGap: gaps.length ? Math.max(...gaps) : 0, bins };
}

function form(values) {
  return { runs: values.length, mean: values.length ? mean(values) : 0 };
}

function comparison(now, then) {
  if (!now.runs || !then.runs) return { change: null, changePercent: null };
  return { change: oneDecimal((now.mean - then.mean) / 10), changePercent: oneDecimal((100 * (now.mean - then.mean)) / then.mean) };
}

function progressOf(runs) {
  const days = runs.map((run) => run.day);
  const firstDay = Math.min(...days);
  const lastDay = Math.max(...days);
  let span = 'year';
  if (lastDay - firstDay + 1 <= 120) span = 'day';
  else if ((monday(lastDay) - monday(firstDay)) / 7 + 1 <= 120) span = 'week';
  else if (monthIndex(lastDay) - monthIndex(firstDay) + 1 <= 160) span = 'month';
  const columnOf = {
    day: (d) => d - firstDay, week: (d) => (monday(d) - monday(firstDay)) / 7,
    month: (d) => monthIndex(d) - monthIndex(firstDay), year: (d) => yearOf(d) - yearOf(firstDay),
  }[span];
  const startOf = {
    day: (c) => firstDay + c, week: (c) => monday(firstDay) + 7 * c,
    month: (c) => monthStart(monthIndex(firstDay) + c), year: (c) => Date.UTC(yearOf(firstDay) + c, 0, 1) / 86400000,
  }[span];
  const columns = new Map();
  const window = [];
  for (const run of runs) {
    const key = columnOf(run.day);
    const column = columns.get(key) ?? { day: isoDay(startOf(key)), finished: 0, cutShort: 0, noPresses: 0,
                                         best: 0, sum: 0, moving: 0, fastest: 0, spreads: [] };
    columns.set(key, column);
    if (run.cutShort) { column.cutShort++; continue; }
    if (run.presses === 0) { column.noPresses++; continue; }
    window.push(run.presses);
    if (window.length > 10) window.shift();
    column.best = Math.max(column.best, run.presses);
    column.sum += run.presses;
    column.finished++;
    column.moving = mean(window);
    column.fastest = Math.max(column.fastest, fastestSecond(run.times));
    const spread = spreadPermille(run.times);
    if (spread !== null) column.spreads.push(spread);
  }
  const progress = [...columns.entries()].sort((a, b) => a[0] - b[0]).map(([, c]) => ({
    day: c.day, finished: c.finished, cutShort: c.cutShort, noPresses: c.noPresses,
    best: c.finished ? rate(c.best) : null,
    mean: c.finished ? oneDecimal(c.sum / c.finished / 10) : null,
    moving: c.finished ? oneDecimal(c.moving / 10) : null,
    fastest: c.finished ? c.fastest : null,
    spread: c.spreads.length ? oneDecimal(mean(c.spreads) / 10) : null,
  }));
  return { span, progress };
}

// The page's figures, as the DOM should carry them.
export function expectedPage(runs, today) {
  const todayNumber = dayNumber(today);
  let best = -1;
  runs.forEach((run, i) => { if (counts(run) && (best < 0 || run.presses > runs[best].presses)) best = i; });
  const last = runs[runs.length - 1];
  const counted = runs.filter(counts).map((run) => run.presses);
  const recent = form(counted.slice(-10));
  const before = form(counted.slice(-20, -10));
  const thisMonday = monday(todayNumber);
  const thisWeek = form(runs.filter((r) => counts(r) && r.day >= thisMonday && r.day <= todayNumber).map((r) => r.presses));
  const lastWeek = form(runs.filter((r) => counts(r) && r.day >= thisMonday - 7 && r.day < thisMonday).map((r) => r.presses));
  const played = new Set(runs.map((run) => run.day));
  let streak = 0;
  for (let day = played.has(todayNumber) ? todayNumber : todayNumber - 1; played.has(day); day--) streak++;
  const first = last.times.filter((t) => t < 3000).length;
  const lastThree = last.times.filter((t) => Math.min(t, RUN_MS - 1) >= 7000).length;
  const { span, progress } = progressOf(runs);
  const lastRate = last.cutShort ? (playedRate(last) > 0 ? oneDecimal(playedRate(last)) : null) : rate(last.presses);

  return {
    recent: { runs: recent.runs, rate: recent.runs ? oneDecimal(recent.mean / 10) : null, beforeRuns: before.runs,
              beforeRate: before.runs ? oneDecimal(before.mean / 10) : null, ...comparison(recent, before) },
    week: { runs: thisWeek.runs, rate: thisWeek.runs ? oneDecimal(thisWeek.mean / 10) : null, lastRuns: lastWeek.runs,
            lastRate: lastWeek.runs ? oneDecimal(lastWeek.mean / 10) : null, ...comparison(thisWeek, lastWeek) },
    best: best < 0 ? { presses: null, rate: null, day: null }
      : { presses: runs[best].presses, rate: rate(runs[best].presses), day: runs[best].when.slice(0, 10) },
    streak: { days: streak, today: runs.filter((run) => run.day === todayNumber).length, runs: runs.length },
    newBest: best === runs.length - 1,
    lastRun: { when: last.when, presses: last.presses, rate: lastRate, cutShort: last.cutShort,
               playedMs: last.cutShort ? lastMs(last) : null },
    curves: { last: rateCurve(last.times),
              best: best < 0 || best === runs.length - 1 ? null : rateCurve(runs[best].times) },
    fatigue: last.cutShort ? { first: null, last: null, percent: null }
      : { first, last: lastThree, percent: first ? roundHalfAway((100 * (lastThree - first)) / first) : null },
    rhythm: rhythm(last.times),
    span,
    progress,
    table: runs.slice(-20).reverse().map((run) => ({
      when: run.when, presses: String(run.presses),
      rate: run.cutShort ? (playedRate(run) > 0 ? `≈${oneDecimal(playedRate(run))}` : '–') : rate(run.presses),
      score: String(run.score),
      notes: [run.score > run.bestBefore ? '★ new game best' : '',
              run.cutShort ? `cut short after ${oneDecimal(lastMs(run) / 1000)} s` : run.presses === 0 ? 'no presses' : '']
        .filter(Boolean).join(', '),
    })),
  };
}

// A history of `count` runs, `perDay` a day, ending on lastDay: a player
// who slowly gets faster, with the game's best before each run.
export function makeHistory(count, perDay, lastDay) {
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const lines = ['when,presses,score,best_before,passes,cut_short,press_ms'];
  let hiScore = 5;
  const dayCount = Math.ceil(count / perDay);
  for (let i = 0; i < count; ++i) {
    const day = isoDay(dayNumber(lastDay) - dayCount + 1 + Math.floor(i / perDay));
    const minute = 9 * 60 + (i % perDay) * 2;
    const when = `${day}T${String(Math.floor(minute / 60)).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}:00+01:00`;
    const cut = i % 19 === 18;
    const presses = Math.round(55 + (30 * i) / count + random() * 12) >> (cut ? 1 : 0);
    const end = cut ? 5000 : RUN_MS;
    const times = [];
    for (let k = 0; k < presses; ++k) times.push(Math.floor(((k + random()) * end) / presses));
    const score = Math.floor(presses / 10);
    lines.push(`${when},${presses},${score},${hiScore},28000000,${cut ? 'yes' : 'no'},${times.join(' ')}`);
    hiScore = Math.max(hiScore, score);
  }
  return `${lines.join('\n')}\n`;
}
