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

export function parseHistory(text) {
  const runs = [];
  for (const line of text.split('\n')) {
    const fields = line.replace(/\r$/, '').split(',');
    if (fields.length !== 7 || !STAMP.test(fields[0]) || fields[0] === 'when') continue;
    const times = fields[6] === '' ? [] : fields[6].split(' ').map(Number);
    const presses = Number(fields[1]);
    if (times.length !== presses || times.some((t, i) => i > 0 && t < times[i - 1])) continue;
    runs.push({ when: fields[0], presses, score: Number(fields[2]), bestBefore: Number(fields[3]),
                cutShort: fields[5] === 'yes', times });
  }
  return runs;
}

function rateCurve(times) {
  const curve = [];
  for (let at = 1000; at <= RUN_MS; at += 100) {
    curve.push(times.filter((t) => Math.min(t, RUN_MS - 1) < at && Math.min(t, RUN_MS - 1) >= at - 1000).length);
  }
  return curve;
}

function rhythm(times) {
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const mean = gaps.length ? gaps.reduce((a, b) => a + b, 0) / gaps.length : 0;
  const deviation = gaps.length ? Math.sqrt(gaps.reduce((a, g) => a + (g - mean) ** 2, 0) / gaps.length) : 0;
  const bins = new Array(30).fill(0);
  for (const gap of gaps) bins[Math.min(Math.floor(gap / 10), 29)]++;
  let fastest = 0;
  for (const t of times) fastest = Math.max(fastest, times.filter((u) => u >= t && u - t < 1000).length);
  return { intervals: gaps.length, meanMs: oneDecimal(mean), deviationMs: oneDecimal(deviation),
           percent: gaps.length && mean > 0 ? roundHalfAway((100 * deviation) / mean) : null,
           fastest, longestGap: gaps.length ? Math.max(...gaps) : 0, bins };
}

// The page's figures, as the DOM should carry them.
export function expectedPage(runs, today) {
  let best = 0;
  runs.forEach((run, i) => { if (run.presses > runs[best].presses) best = i; });
  const last = runs[runs.length - 1];
  const finished = runs.filter((run) => !run.cutShort);
  const recent = finished.slice(-10);
  const todays = runs.filter((run) => run.when.slice(0, 10) === today);
  const todayFinished = todays.filter((run) => !run.cutShort);
  const first = last.times.filter((t) => t < 3000).length;
  const lastThree = last.times.filter((t) => Math.min(t, RUN_MS - 1) >= 7000).length;

  const days = runs.map((run) => dayNumber(run.when));
  const firstDay = Math.min(...days);
  const span = Math.max(...days) - firstDay + 1;
  const perColumn = Math.ceil(span / 120);
  const columns = new Map();
  let hiScore = Math.max(runs[0].bestBefore, runs[0].score);
  const window = [];
  runs.forEach((run, i) => {
    const key = Math.floor((days[i] - firstDay) / perColumn);
    const column = columns.get(key) ?? { day: isoDay(firstDay + key * perColumn), finished: 0, cutShort: 0,
                                         best: 0, sum: 0, moving: null };
    hiScore = Math.max(hiScore, run.score);
    column.hiScore = hiScore;
    if (run.cutShort) column.cutShort++;
    else {
      window.push(run.presses);
      if (window.length > 10) window.shift();
      column.best = Math.max(column.best, run.presses);
      column.sum += run.presses;
      column.finished++;
      column.moving = window.reduce((a, b) => a + b, 0) / window.length;
    }
    columns.set(key, column);
  });
  const progress = [...columns.entries()].sort((a, b) => a[0] - b[0]).map(([, c]) => ({
    day: c.day, finished: c.finished, cutShort: c.cutShort, hiScore: c.hiScore,
    best: c.finished ? rate(c.best) : null,
    mean: c.finished ? oneDecimal(c.sum / c.finished / 10) : null,
    moving: c.finished ? oneDecimal(c.moving / 10) : null,
  }));

  return {
    runsTotal: runs.length,
    best: { presses: runs[best].presses, rate: rate(runs[best].presses), day: runs[best].when.slice(0, 10) },
    today: { runs: todays.length,
             presses: todayFinished.length ? Math.max(...todayFinished.map((run) => run.presses)) : null },
    recent: { runs: recent.length,
              rate: recent.length ? oneDecimal(recent.reduce((a, r) => a + r.presses, 0) / recent.length / 10) : null },
    newBest: last.score > last.bestBefore,
    lastRun: { when: last.when, presses: last.presses, rate: rate(last.presses) },
    curves: { last: rateCurve(last.times), best: best === runs.length - 1 ? null : rateCurve(runs[best].times) },
    fatigue: { first, last: lastThree, percent: first ? roundHalfAway((100 * (lastThree - first)) / first) : null },
    rhythm: rhythm(last.times),
    daysPerColumn: perColumn,
    progress,
    table: runs.slice(-20).reverse().map((run) => ({
      when: run.when, presses: String(run.presses), rate: rate(run.presses), score: String(run.score),
      notes: [run.score > run.bestBefore ? '★ new best' : '', run.cutShort ? 'cut short' : '']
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
