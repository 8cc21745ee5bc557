// Runs inside the page: what it shows, read from its DOM and its layout.
export function readPage() {
  const $ = (selector) => document.querySelector(selector);
  const data = (selector) => ({ ...($(selector)?.dataset ?? {}) });
  const number = (value) => (value === undefined ? null : Number(value));
  const best = data('#best');
  const recent = data('#recent');
  const week = data('#week');
  const streak = data('#streak');
  const last = data('#last-run');
  const fatigue = data('#fatigue');
  const consistency = data('#consistency');
  const curve = (series) => {
    const line = $(`#rate-chart .curve[data-series="${series}"]`);
    if (!line) return null;
    const ms = (line.dataset.ms ?? '').split(' ').map(Number);
    return line.dataset.rates.split(' ').map((rate, i) => ({ ms: ms[i], rate }));
  };
  // Every piece of text drawn, as boxes: a line of an HTML text, or an SVG
  // label; two that meet are listed.
  const boxes = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim() || node.parentElement.closest('title, style')) continue;
    // A folded <details> keeps its boxes but shows only its summary.
    const folded = node.parentElement.closest('details:not([open])');
    if (folded && !node.parentElement.closest('summary')) continue;
    const svgText = node.parentElement.closest('text');
    const rects = svgText ? [svgText.getBoundingClientRect()] : (() => {
      const range = document.createRange();
      range.selectNodeContents(node);
      return [...range.getClientRects()];
    })();
    for (const r of rects) {
      if (r.width > 0.5 && r.height > 0.5) boxes.push({ node: svgText ?? node, text: node.textContent.trim().slice(0, 24), r });
    }
  }
  const overlaps = [];
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i];
      const b = boxes[j];
      if (a.node === b.node) continue;
      const x = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left);
      const y = Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top);
      if (x > 1 && y > 1) overlaps.push(`"${a.text}" and "${b.text}"`);
    }
  }
  // Everything outside the table's own scrolling box stays inside the window.
  const scroll = $('#runs')?.closest('.scroll');
  const overflow = [];
  const width = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > width) overflow.push(`page ${document.documentElement.scrollWidth} px`);
  for (const element of document.body.querySelectorAll('*')) {
    if (element.closest('.scroll table')) continue;
    const box = element.getBoundingClientRect();
    if (box.width > 0 && (box.right > width + 0.5 || box.left < -0.5)) {
      overflow.push(`${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''} ${Math.round(box.left)}..${Math.round(box.right)}`);
    }
  }
  const colour = getComputedStyle(document.body).backgroundColor;
  const [r, g, b] = colour.match(/\d+/g).map(Number);
  const nullable = (value) => value ?? null;
  return {
    recent: { runs: number(recent.runs), rate: nullable(recent.rate), beforeRuns: number(recent.beforeRuns),
              beforeRate: nullable(recent.beforeRate), change: nullable(recent.change),
              changePercent: nullable(recent.changePercent) },
    week: { runs: number(week.runs), rate: nullable(week.rate), lastRuns: number(week.lastRuns),
            lastRate: nullable(week.lastRate), change: nullable(week.change), changePercent: nullable(week.changePercent) },
    best: { presses: number(best.presses), rate: nullable(best.rate), day: nullable(best.day) },
    savedBest: nullable(best.saved),
    streak: { days: number(streak.days), today: number(streak.today), runs: number(streak.runs) },
    unreadable: data('#summary').unreadable,
    newBest: $('#new-best') !== null,
    lastRun: { when: last.when, presses: number(last.presses), rate: nullable(last.rate),
               cutShort: last.cutShort === 'yes', playedMs: number(last.playedMs) },
    curves: { last: curve('last'), best: curve('best') },
    fatigue: { first: number(fatigue.first), last: number(fatigue.last), percent: number(fatigue.percent) },
    fatigueText: $('#fatigue')?.textContent ?? null,
    rhythm: {
      intervals: number(consistency.intervals), meanMs: consistency.meanMs, deviationMs: consistency.deviationMs,
      percent: number(consistency.percent), fastest: number(data('#fastest-second').presses),
      longestGap: number(data('#longest-gap').ms),
      bins: [...document.querySelectorAll('#rhythm-chart .bar')].map((bar) => Number(bar.dataset.count)),
    },
    span: nullable(data('#progress-note').span),
    progressTitle: $('#progress-title')?.textContent ?? null,
    // How far down the progress chart starts, and the cards end.
    progressTop: $('#progress')?.getBoundingClientRect().top ?? null,
    progress: [...document.querySelectorAll('#progress g.day')].map((g) => ({
      day: g.dataset.day, finished: Number(g.dataset.finished), cutShort: Number(g.dataset.cutShort),
      noPresses: Number(g.dataset.noPresses), best: g.dataset.best ?? null, mean: g.dataset.mean ?? null,
      moving: g.dataset.moving ?? null, fastest: g.dataset.fastest === undefined ? null : Number(g.dataset.fastest),
    })),
    steadiness: [...document.querySelectorAll('#steadiness circle.steady')].map((c) => ({ day: c.dataset.day, spread: c.dataset.spread })),
    progressRows: document.querySelectorAll('#progress-table tr').length - 1,
    table: [...document.querySelectorAll('#runs tr[data-when]')].map((row) => {
      const cells = [...row.cells].map((cell) => cell.textContent);
      return { when: row.dataset.when, presses: cells[1], rate: cells[2], score: cells[3], notes: cells[4], text: cells[0] };
    }),
    // Which of the table's first three columns show whole inside its box.
    tableShows: (() => {
      const box = scroll?.getBoundingClientRect();
      const head = [...document.querySelectorAll('#runs th')];
      return box ? head.filter((th) => { const r = th.getBoundingClientRect(); return r.left >= box.left - 0.5 && r.right <= box.right + 0.5; })
        .map((th) => th.textContent) : [];
    })(),
    overlaps,
    titledCharts: [...document.querySelectorAll('svg')].filter((svg) => svg.firstElementChild?.tagName === 'title').length,
    scripts: document.querySelectorAll('script').length,
    policy: $('meta[http-equiv="Content-Security-Policy"]')?.content ?? null,
    overflow,
    tableScrolls: !!scroll && scroll.scrollWidth > scroll.clientWidth,
    background: { colour, dark: 0.2126 * r + 0.7152 * g + 0.0722 * b < 128 },
  };
}
