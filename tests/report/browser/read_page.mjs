// Runs inside the page: what it shows, read from its DOM and its layout.
export function readPage() {
  const $ = (selector) => document.querySelector(selector);
  const data = (selector) => ({ ...($(selector)?.dataset ?? {}) });
  const number = (value) => (value === undefined ? null : Number(value));
  const best = data('#best');
  const today = data('#today');
  const recent = data('#recent');
  const last = data('#last-run');
  const fatigue = data('#fatigue');
  const consistency = data('#consistency');
  const curve = (series) => $(`#rate-chart .curve[data-series="${series}"]`)?.dataset.rates.split(' ').map(Number) ?? null;
  // Everything outside the table's own scrolling box stays inside the window.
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
  const scroll = $('.scroll');
  const colour = getComputedStyle(document.body).backgroundColor;
  const [r, g, b] = colour.match(/\d+/g).map(Number);
  return {
    runsTotal: number(data('#runs-total').runs),
    best: { presses: number(best.presses), rate: best.rate, day: best.day },
    today: { runs: number(today.runs), presses: number(today.presses) },
    recent: { runs: number(recent.runs), rate: recent.rate ?? null },
    savedBest: data('#saved-best').score ?? null,
    unreadable: data('#summary').unreadable,
    newBest: $('#new-best') !== null,
    lastRun: { when: last.when, presses: number(last.presses), rate: last.rate },
    curves: { last: curve('last'), best: curve('best') },
    fatigue: { first: number(fatigue.first), last: number(fatigue.last), percent: number(fatigue.percent) },
    rhythm: {
      intervals: number(consistency.intervals), meanMs: consistency.meanMs, deviationMs: consistency.deviationMs,
      percent: number(consistency.percent), fastest: number(data('#fastest-second').presses),
      longestGap: number(data('#longest-gap').ms),
      bins: [...document.querySelectorAll('#rhythm-chart .bar')].map((bar) => Number(bar.dataset.count)),
    },
    daysPerColumn: number(data('#progress-note').daysPerColumn),
    progress: [...document.querySelectorAll('#progress g.day')].map((g) => ({
      day: g.dataset.day, finished: Number(g.dataset.finished), cutShort: Number(g.dataset.cutShort),
      hiScore: Number(g.dataset.hiScore), best: g.dataset.best ?? null, mean: g.dataset.mean ?? null,
      moving: g.dataset.moving ?? null,
    })),
    table: [...document.querySelectorAll('#runs tr[data-when]')].map((row) => {
      const cells = [...row.cells].map((cell) => cell.textContent);
      return { when: row.dataset.when, presses: cells[1], rate: cells[2], score: cells[3], notes: cells[4], text: cells[0] };
    }),
    titledCharts: [...document.querySelectorAll('svg')].filter((svg) => svg.firstElementChild?.tagName === 'title').length,
    scripts: document.querySelectorAll('script').length,
    policy: $('meta[http-equiv="Content-Security-Policy"]')?.content ?? null,
    overflow,
    tableScrolls: scroll !== null && scroll.scrollWidth > scroll.clientWidth,
    background: { colour, dark: 0.2126 * r + 0.7152 * g + 0.0722 * b < 128 },
  };
}
