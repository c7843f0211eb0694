// The refinement's passes beside the terminal: the table of passes, as
// `7-3 --passes` writes it, and two pictures drawn from the program's own
// numbers, as SVG written out here (a chart library would outweigh the
// page's program and bring nothing these two pictures need):
//   - f over [0, b] with the rectangles of the pass picked in the table
//     (the first by default): each rectangle while there are few enough to
//     see, a step outline beyond; f and the rectangles' heights are the
//     program's own arithmetic, called in its WebAssembly while it runs;
//   - the convergence: each pass's difference (the value the stopping test
//     compared with the precision) and its error against the true value,
//     against n on log-log axes, the precision as a horizontal line.
//
// The program hands over the passes through web/library.js; the page
// (web/page.js) calls reset() before each run and ended(status) after it.
// For tests: window.sevenThreePasses.passes() is the table's rows.
(function () {
  'use strict';

  var SVG = 'http://www.w3.org/2000/svg';
  var B = 1.346;               // the upper limit: JavaScript's 1.346 is the program's double
  var COUNT_MAX = 32767;
  var RECTANGLES_DRAWN = 64;   // up to so many a pass's rectangles are drawn one by one
  var OUTLINE_STEPS = 1024;    // the steps of an outline kept for a pass; beyond, evenly picked ones
  var CURVE_POINTS = 401;      // where f is sampled for its curve
  var W = 420, H = 250;        // the pictures' own units; they scale to the width they are given
  var M = { left: 50, right: 10, top: 26, bottom: 36 };

  // ---- numbers as C's %.9g writes them --------------------------------

  // x, finite, as C's printf("%.<digits>g") writes it: the exact binary
  // value rounded to nearest, ties to even, so that the table reads as the
  // command line's to the last digit.
  function formatG(x, digits) {
    if (x === 0) return 1 / x < 0 ? '-0' : '0';
    if (x !== x) return 'nan';
    if (!isFinite(x)) return x < 0 ? '-inf' : 'inf';
    var neg = x < 0;
    var bits = new DataView(new ArrayBuffer(8));
    bits.setFloat64(0, Math.abs(x));
    var hi = bits.getUint32(0), lo = bits.getUint32(4);
    var biased = hi >>> 20;
    var mant = (BigInt(hi & 0xFFFFF) << 32n) | BigInt(lo);
    var exp2;
    if (biased === 0) {
      exp2 = -1074;
    } else {
      mant |= 1n << 52n;
      exp2 = biased - 1075;
    }
    var num = exp2 >= 0 ? mant << BigInt(exp2) : mant;
    var den = exp2 >= 0 ? 1n : 1n << BigInt(-exp2);
    // e: the decimal exponent, 10^e <= num / den < 10^(e + 1).
    var e = Math.floor(Math.log10(Math.abs(x)));
    while (atLeastPowerOf10(num, den, e + 1)) ++e;
    while (!atLeastPowerOf10(num, den, e)) --e;
    var shift = e - digits + 1;
    var n2 = shift >= 0 ? num : num * 10n ** BigInt(-shift);
    var d2 = shift >= 0 ? den * 10n ** BigInt(shift) : den;
    var q = n2 / d2, r = n2 % d2;
    if (2n * r > d2 || (2n * r === d2 && q % 2n === 1n)) ++q;
    if (q === 10n ** BigInt(digits)) {
      q /= 10n;
      ++e;
    }
    var s = q.toString();
    var text;
    if (e < -4 || e >= digits) {
      var m = stripZeros(s[0] + '.' + s.slice(1));
      text = m + 'e' + (e < 0 ? '-' : '+') + (Math.abs(e) < 10 ? '0' : '') + Math.abs(e);
    } else if (e >= 0) {
      text = stripZeros(s.slice(0, e + 1) + '.' + s.slice(e + 1));
    } else {
      text = stripZeros('0.' + '0'.repeat(-e - 1) + s);
    }
    return (neg ? '-' : '') + text;
  }

  function atLeastPowerOf10(num, den, e) {
    return e >= 0 ? num >= den * 10n ** BigInt(e) : num * 10n ** BigInt(-e) >= den;
  }

  function stripZeros(text) {
    return text.indexOf('.') < 0 ? text : text.replace(/0+$/, '').replace(/\.$/, '');
  }

  // 2 * n as the program doubles it, a 16-bit shift.
  function doubled(n) {
    return ((n << 1) << 16) >> 16;
  }

  // What the command line's notes say of a pass, in one line.
  function noteOf(r) {
    var notes = [];
    if (r.n < 1) notes.push('a count below 1 sums no rectangles');
    if (r.outcome === 'agreed') notes.push('agrees with the pass before to the precision: the answer');
    if (r.outcome === 'count limit') notes.push('stopped by the count: 2 \u00d7 ' + r.n + ' would pass ' + COUNT_MAX);
    if (r.outcome === 'next' && doubled(r.n) !== 2 * r.n) {
      notes.push('the next count, 2 \u00d7 ' + r.n + ', wraps to ' + doubled(r.n) + ' in 16 bits' +
                 (doubled(r.n) === 0 ? ': its step divides by zero' : ''));
    }
    return notes.join('; ');
  }

  // ---- the state of a run ---------------------------------------------

  var run = null;     // { eps, n, curve: [[t, f]], passes: [{ report, steps, sampled }], end }
  var picked = 0;

  // The heights of a pass's rectangles, from the program: every one up to
  // OUTLINE_STEPS of them, else OUTLINE_STEPS evenly picked, each as
  // [right end, f there].
  function stepsOf(n, program) {
    var steps = [];
    if (n < 1) return steps;
    var count = Math.min(n, OUTLINE_STEPS);
    for (var k = 0; k < count; ++k) {
      var j = n <= OUTLINE_STEPS ? k : Math.floor(((k + 1) * n) / OUTLINE_STEPS) - 1;
      var t = program.abscissa(n, j);
      steps.push([t, program.f(t)]);
    }
    return steps;
  }

  // ---- the panel --------------------------------------------------------

  var panel = document.getElementById('passes');
  var style = document.createElement('style');
  style.textContent = [
    '#passes { max-width: 860px; margin-top: 12px; font-size: 15px; }',
    '#passes h2 { font-size: 17px; font-weight: normal; margin: 14px 0 6px; color: #f0f0f0; }',
    '#passes .scroll { overflow-x: auto; }',
    '#passes table { border-collapse: collapse; font-family: monospace; font-size: 14px; }',
    '#passes th, #passes td { padding: 2px 10px; text-align: right; white-space: nowrap; }',
    '#passes td.note, #passes th.note { text-align: left; white-space: normal; min-width: 12em; }',
    '#passes tbody tr { cursor: pointer; }',
    '#passes tbody tr:hover { background: #303030; }',
    '#passes tbody tr[aria-selected="true"] { background: #1d3a5a; color: #fff; }',
    '#passes .pictures { display: flex; flex-wrap: wrap; gap: 12px; }',
    '#passes figure { margin: 0; flex: 1 1 380px; max-width: 560px; }',
    '#passes svg { width: 100%; height: auto; background: #111; display: block; }',
    '#passes figcaption { font-size: 14px; margin-top: 4px; }',
    '#passes .end { margin-top: 6px; min-height: 1.3em; }',
    // On a phone's width the numbers' columns fit the screen; the notes scroll.
    '@media (max-width: 600px) { #passes table { font-size: 12px; } #passes th, #passes td { padding: 2px 4px; } }',
  ].join('\n');
  document.head.appendChild(style);

  function element(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var a in attributes) e.setAttribute(a, attributes[a]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function svgElement(tag, attributes, text) {
    var e = document.createElementNS(SVG, tag);
    for (var a in attributes) e.setAttribute(a, attributes[a]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  panel.appendChild(element('h2', {}, 'Passes'));
  var header = element('div', { id: 'passes-header' });
  panel.appendChild(header);
  var scroll = element('div', { class: 'scroll' });
  var table = element('table', { id: 'passes-table' });
  var head = element('thead');
  var headRow = element('tr');
  ['n', 'sum', 'difference', 'error'].forEach(function (name) { headRow.appendChild(element('th', {}, name)); });
  headRow.appendChild(element('th', { class: 'note' }, 'note'));
  head.appendChild(headRow);
  var body = element('tbody');
  table.appendChild(head);
  table.appendChild(body);
  scroll.appendChild(table);
  panel.appendChild(scroll);
  var endLine = element('div', { id: 'passes-end', class: 'end' });
  panel.appendChild(endLine);

  var pictures = element('div', { class: 'pictures' });
  var fFigure = element('figure');
  var fSvg = svgElement('svg', { id: 'passes-f', viewBox: '0 0 ' + W + ' ' + H, role: 'img' });
  var fCaption = element('figcaption');
  fFigure.appendChild(fSvg);
  fFigure.appendChild(fCaption);
  var cFigure = element('figure');
  var cSvg = svgElement('svg', { id: 'passes-convergence', viewBox: '0 0 ' + W + ' ' + H, role: 'img' });
  var cCaption = element('figcaption', {},
    'The convergence: each pass\u2019s difference from the pass before (circles) and its error against ' +
    'the true value (squares), against its count n, on log\u2013log axes; the dashed line is the precision. ' +
    'The pass picked is ringed.');
  cFigure.appendChild(cSvg);
  cFigure.appendChild(cCaption);
  pictures.appendChild(fFigure);
  pictures.appendChild(cFigure);
  panel.appendChild(pictures);

  function addRow(index) {
    var r = run.passes[index].report;
    var row = element('tr', { tabindex: '0', 'aria-selected': String(index === picked) });
    [String(r.n), formatG(r.sum, 9), r.difference === null ? '-' : formatG(r.difference, 9), formatG(r.error, 9)]
      .forEach(function (text) { row.appendChild(element('td', {}, text)); });
    row.appendChild(element('td', { class: 'note' }, noteOf(r)));
    row.addEventListener('click', function () { pick(index); });
    row.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        pick(index);
      }
    });
    body.appendChild(row);
  }

  function pick(index) {
    picked = index;
    Array.prototype.forEach.call(body.rows, function (row, k) { row.setAttribute('aria-selected', String(k === index)); });
    drawF();
    drawConvergence();
  }

  // ---- the axes ---------------------------------------------------------

  function niceStep(range, count) {
    var raw = range / count;
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var steps = [1, 2, 2.5, 5, 10];
    for (var k = 0; k < steps.length; ++k) if (steps[k] * power >= raw) return steps[k] * power;
    return 10 * power;
  }

  function frame(svg, title) {
    while (svg.firstChild) svg.removeChild(svg.firstChild);
    svg.appendChild(svgElement('rect', { x: M.left, y: M.top, width: W - M.left - M.right, height: H - M.top - M.bottom,
                                         fill: 'none', stroke: '#666' }));
    svg.appendChild(svgElement('text', { x: M.left, y: 16, fill: '#e0e0e0', 'font-size': 14 }, title));
  }

  function tick(svg, x1, y1, x2, y2, label, lx, ly, anchor) {
    svg.appendChild(svgElement('line', { x1: x1, y1: y1, x2: x2, y2: y2, stroke: '#666' }));
    svg.appendChild(svgElement('text', { x: lx, y: ly, fill: '#c0c0c0', 'font-size': 13, 'text-anchor': anchor }, label));
  }

  // ---- f with the rectangles --------------------------------------------

  function drawF() {
    var pass = run && run.passes[picked];
    frame(fSvg, pass ? 'f(t) over [0, b] and pass n = ' + pass.report.n : 'f(t) over [0, b]');
    if (!run) {
      fCaption.textContent = 'No run yet.';
      return;
    }
    var top = 0;
    run.curve.forEach(function (p) { top = Math.max(top, p[1]); });
    if (pass) pass.steps.forEach(function (p) { top = Math.max(top, p[1]); });
    var yStep = niceStep(top, 5);
    top = Math.ceil(top / yStep) * yStep;
    var x = function (t) { return M.left + (t / B) * (W - M.left - M.right); };
    var y = function (v) { return H - M.bottom - (v / top) * (H - M.top - M.bottom); };
    for (var t = 0; t <= B + 1e-9; t += 0.2) tick(fSvg, x(t), H - M.bottom, x(t), H - M.bottom + 4, t.toFixed(1), x(t), H - M.bottom + 17, 'middle');
    tick(fSvg, x(B), H - M.bottom, x(B), H - M.bottom + 4, 'b', x(B), H - M.bottom + 29, 'middle');
    for (var v = 0; v <= top + yStep / 2; v += yStep) tick(fSvg, M.left - 4, y(v), M.left, y(v), formatG(v, 3), M.left - 6, y(v) + 4, 'end');

    var caption;
    if (!pass) {
      caption = 'f as the program computes it.';
    } else if (pass.report.n < 1) {
      caption = 'A count of ' + pass.report.n + ' sums no rectangles.';
    } else if (pass.report.n <= RECTANGLES_DRAWN) {
      var left = 0;
      pass.steps.forEach(function (p) {
        fSvg.appendChild(svgElement('rect', { class: 'rectangle', x: x(left), y: y(p[1]), width: Math.max(x(p[0]) - x(left), 0),
                                              height: Math.max(y(0) - y(p[1]), 0), fill: '#2f6db0', 'fill-opacity': 0.45,
                                              stroke: '#7fb2ee', 'stroke-width': 0.8 }));
        left = p[0];
      });
      caption = 'The ' + pass.report.n + ' rectangles of the pass: height f at each right end, sum ' + formatG(pass.report.sum, 9) + '.';
    } else {
      var d = 'M ' + x(0).toFixed(2) + ' ' + y(0).toFixed(2);
      pass.steps.forEach(function (p) { d += ' V ' + y(p[1]).toFixed(2) + ' H ' + x(p[0]).toFixed(2); });
      d += ' V ' + y(0).toFixed(2);
      fSvg.appendChild(svgElement('path', { class: 'outline', d: d, fill: '#2f6db0', 'fill-opacity': 0.35, stroke: '#7fb2ee', 'stroke-width': 0.8 }));
      caption = 'The ' + pass.report.n + ' rectangles of the pass, too narrow to draw one by one: their step outline' +
                (pass.report.n > OUTLINE_STEPS ? ', through ' + OUTLINE_STEPS + ' of them evenly spaced' : '') +
                '; sum ' + formatG(pass.report.sum, 9) + '.';
    }
    var curve = run.curve.map(function (p, k) { return (k ? 'L ' : 'M ') + x(p[0]).toFixed(2) + ' ' + y(p[1]).toFixed(2); }).join(' ');
    fSvg.appendChild(svgElement('path', { class: 'curve', d: curve, fill: 'none', stroke: '#f0c040', 'stroke-width': 1.6 }));
    fCaption.textContent = caption + ' The curve is f, from the program\u2019s own arithmetic.';
  }

  // ---- the convergence ----------------------------------------------------

  function drawConvergence() {
    frame(cSvg, 'Against n');
    if (!run) return;
    var points = [];   // [n, value, kind, index]
    run.passes.forEach(function (p, k) {
      var r = p.report;
      if (r.n < 1) return;
      if (r.difference !== null && r.difference > 0) points.push([r.n, r.difference, 'difference', k]);
      if (r.error !== 0) points.push([r.n, Math.abs(r.error), 'error', k]);
    });
    var eps = run.eps;
    var showEps = eps > 0 && isFinite(eps);
    if (points.length === 0) {
      cSvg.appendChild(svgElement('text', { x: W / 2, y: H / 2, fill: '#c0c0c0', 'font-size': 13, 'text-anchor': 'middle' },
                                  'Nothing to draw: no pass of 1 or more rectangles.'));
      return;
    }
    var nLow = Infinity, nHigh = 0, vLow = Infinity, vHigh = 0;
    points.forEach(function (p) {
      nLow = Math.min(nLow, p[0]); nHigh = Math.max(nHigh, p[0]);
      vLow = Math.min(vLow, p[1]); vHigh = Math.max(vHigh, p[1]);
    });
    if (showEps) { vLow = Math.min(vLow, eps); vHigh = Math.max(vHigh, eps); }
    var xa = Math.max(0, Math.floor(Math.log10(nLow) - 0.15)), xb = Math.ceil(Math.log10(nHigh) + 0.15);
    var ya = Math.floor(Math.log10(vLow)), yb = Math.ceil(Math.log10(vHigh));
    if (yb === ya) ++yb;
    var x = function (n) { return M.left + ((Math.log10(n) - xa) / (xb - xa)) * (W - M.left - M.right); };
    var y = function (v) { return H - M.bottom - ((Math.log10(v) - ya) / (yb - ya)) * (H - M.top - M.bottom); };
    for (var e = xa; e <= xb; ++e) {
      var at = x(Math.pow(10, e));
      tick(cSvg, at, H - M.bottom, at, H - M.bottom + 4, String(Math.pow(10, e)), at, H - M.bottom + 17,
           e === xb ? 'end' : e === xa ? 'start' : 'middle');
    }
    var every = Math.max(1, Math.ceil((yb - ya) / 6));
    for (var f = ya; f <= yb; f += every) tick(cSvg, M.left - 4, y(Math.pow(10, f)), M.left, y(Math.pow(10, f)), '1e' + f, M.left - 6, y(Math.pow(10, f)) + 4, 'end');
    cSvg.appendChild(svgElement('circle', { cx: W - M.right - 128, cy: 11, r: 3.2, fill: '#7fb2ee' }));
    cSvg.appendChild(svgElement('text', { x: W - M.right - 120, y: 16, fill: '#c0c0c0', 'font-size': 13 }, 'difference'));
    cSvg.appendChild(svgElement('rect', { x: W - M.right - 46, y: 8, width: 6, height: 6, fill: '#f0c040' }));
    cSvg.appendChild(svgElement('text', { x: W - M.right - 36, y: 16, fill: '#c0c0c0', 'font-size': 13 }, '|error|'));
    if (showEps) {
      cSvg.appendChild(svgElement('line', { class: 'precision', x1: M.left, x2: W - M.right, y1: y(eps), y2: y(eps),
                                            stroke: '#e07070', 'stroke-dasharray': '6 4', 'stroke-width': 1.2 }));
      cSvg.appendChild(svgElement('text', { x: M.left + 4, y: y(eps) - 4, fill: '#e07070', 'font-size': 13 },
                                  'precision ' + formatG(eps, 6)));
    }
    ['difference', 'error'].forEach(function (kind) {
      var line = points.filter(function (p) { return p[2] === kind; });
      if (line.length > 1) {
        cSvg.appendChild(svgElement('path', { d: line.map(function (p, k) { return (k ? 'L ' : 'M ') + x(p[0]).toFixed(2) + ' ' + y(p[1]).toFixed(2); }).join(' '),
                                              fill: 'none', stroke: kind === 'difference' ? '#7fb2ee' : '#f0c040', 'stroke-width': 1.2 }));
      }
      line.forEach(function (p) {
        var big = p[3] === picked;
        var attributes = { class: kind, fill: kind === 'difference' ? '#7fb2ee' : '#f0c040', stroke: big ? '#fff' : 'none', 'stroke-width': 1.5 };
        if (kind === 'difference') {
          attributes.cx = x(p[0]); attributes.cy = y(p[1]); attributes.r = big ? 5 : 3.2;
          cSvg.appendChild(svgElement('circle', attributes));
        } else {
          var s = big ? 9 : 6;
          attributes.x = x(p[0]) - s / 2; attributes.y = y(p[1]) - s / 2; attributes.width = s; attributes.height = s;
          cSvg.appendChild(svgElement('rect', attributes));
        }
      });
    });
  }

  // ---- what the page and the program call ----------------------------------

  // The text of the fault report on the terminal, if the run ended with one.
  function faultOnTerminal() {
    var buffer = window.term && window.term.buffer.active;
    if (!buffer) return null;
    for (var k = 0; k < buffer.length; ++k) {
      var line = buffer.getLine(k).translateToString(true);
      var found = /Floating point error: .*\./.exec(line);
      if (found) return found[0];
    }
    return null;
  }

  function showEnd(status) {
    var last = run && run.passes.length ? run.passes[run.passes.length - 1].report : null;
    var count = run ? run.passes.length : 0;
    var passes = count + (count === 1 ? ' pass' : ' passes');
    var fault = status === null ? null : faultOnTerminal();
    if (status === null) {
      endLine.textContent = run ? 'Running: ' + passes + ' so far.' : '';
    } else if (fault) {
      endLine.textContent = 'The run faulted after ' + passes + ': ' + fault;
    } else if (!run) {
      endLine.textContent = 'The run ended before the refinement began.';
    } else if (!last) {
      endLine.textContent = 'No pass: the precision is met before the first (the previous sum starts at 1e11).';
    } else if (last.outcome === 'count limit') {
      endLine.textContent = 'Stopped by the count after ' + passes + ', not because two passes agreed: doubling ' + last.n + ' would pass ' + COUNT_MAX + '.';
    } else if (last.outcome === 'agreed') {
      endLine.textContent = 'The last two passes agree to the precision: ' + passes + '.';
    } else {
      endLine.textContent = 'The run ended after ' + passes + '.';
    }
  }

  window.sevenThreePasses = {
    // A new run: nothing shown.
    reset: function () {
      run = null;
      picked = 0;
      while (body.firstChild) body.removeChild(body.firstChild);
      header.textContent = 'The table of passes appears as the program runs.';
      showEnd(null);
      drawF();
      drawConvergence();
    },

    // The refinement begins with the count n and the precision eps;
    // trueValue is the integral's true value to 20 significant digits, as
    // text; program is the program's own arithmetic, { f(t), abscissa(n, j) }.
    begin: function (n, eps, trueValue, program) {
      run = { eps: eps, n: n, curve: [], passes: [] };
      for (var k = 0; k < CURVE_POINTS; ++k) {
        var t = Math.fround((k / (CURVE_POINTS - 1)) * B);
        run.curve.push([t, program.f(t)]);
      }
      header.textContent = 'Count ' + n + ', precision ' + formatG(eps, 9) + ', true value ' + trueValue +
                           (n === 0 ? '; a count of 0: the step of the first pass divides by zero' : '') + '.';
      showEnd(null);
      drawF();
      drawConvergence();
    },

    // A pass has ended (report as web/library.js makes it).
    pass: function (report, program) {
      run.passes.push({ report: report, steps: stepsOf(report.n, program) });
      addRow(run.passes.length - 1);
      showEnd(null);
      drawF();
      drawConvergence();
    },

    // The run has ended with status.  A fault report is read from the
    // terminal once the terminal has shown all that was written to it.
    ended: function (status) {
      if (window.term) window.term.write('', function () { showEnd(status); });
      else showEnd(status);
    },

    // The rows of the table as text, for tests: [n, sum, difference, error, note].
    passes: function () {
      return Array.prototype.map.call(body.rows, function (row) {
        return Array.prototype.map.call(row.cells, function (cell) { return cell.textContent; });
      });
    },

    formatG: formatG,
  };

  window.sevenThreePasses.reset();
})();
