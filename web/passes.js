// The refinement's passes beside the terminal: the table of passes, as
// `7-3 --passes` writes it, and two pictures drawn from the program's own
// numbers, as SVG written out here (a chart library would outweigh the
// page's program and bring nothing these two pictures need):
//   - f over [0, b] with the rectangles of the pass picked in the table
//     (the first by default): each rectangle while there are few enough to
//     see, a step outline beyond; f and the rectangles' heights are the
//     program's own arithmetic, called in its WebAssembly while it runs;
//   - the convergence: each pass's difference (the value the stopping test
//     compared with the precision), its error against the true value and
//     the error's two parts, the method's and the rounding's, against n on
//     log-log axes, the precision as a horizontal line, and the method's
//     error predicted from the ends of the interval as a dashed line
//     beside the method's.
// The table saves as CSV and each picture as a standalone SVG file, made
// here and handed to the browser as a data: address, so that the page
// needs no network and no second file.
//
// The panel follows the reader's colour scheme, light or dark; a saved
// picture is always drawn for a white background.  Every word the panel
// shows is in web/words.js, in English and in Russian.
//
// The program hands over the passes through web/library.js; the page
// (web/page.js) calls reset() before each run and ended(status) after it.
// For tests: window.sevenThreePasses.passes() is the table's rows,
// csv() and svg('f' or 'convergence') the files the buttons save.
(function () {
  'use strict';

  var SVG = 'http://www.w3.org/2000/svg';
  var B = 1.346;               // the upper limit: JavaScript's 1.346 is the program's double
  var COUNT_MAX = 32767;
  var NO_PASS_FROM = 99999997952;  // 1e11 as a single: a precision this large is met before any pass
  var RECTANGLES_DRAWN = 64;   // up to so many a pass's rectangles are drawn one by one
  var OUTLINE_STEPS = 1024;    // the steps of an outline kept for a pass; beyond, evenly picked ones
  var CURVE_POINTS = 401;      // where f is sampled for its curve
  var SUM_DIGITS = 9;          // the digits of the sum, the difference and the error, as --passes
  var SPLIT_DECIMALS = 2;      // the method's and the rounding's errors in %.2e, as --passes
  // The table's columns, as --passes names them; the CSV's header is the
  // same words and "note".
  var COLUMNS = ['n', 'sum', 'difference', 'error', 'method', 'rounding', 'order', 'predicted', 'extrapolated'];
  var ORDER_DECIMALS = 2;      // the order in %.2f, as --passes
  // The run's own columns of the CSV, after the passes' and the note on
  // every row: the count and the precision as the program read them, the
  // fault that ended the run (on a row of its own after the passes) and
  // the program's version.
  var RUN_COLUMNS = ['count', 'precision', 'fault', 'version'];

  // ---- the words ---------------------------------------------------------

  // The panel's words, in the language the page shows (web/words.js, which
  // holds them in English and in Russian); a saved table's notes are always
  // the English ones.
  var WORDS = window.sevenThreeWords.passes();

  // ---- the colours ---------------------------------------------------------

  // The pictures' colours in each scheme; every text colour at least 4.5:1
  // against the background.  A saved picture is drawn in the light one.
  var PALETTES = {
    dark: {
      background: '#161616', frame: '#8c8c8c', text: '#ececec', muted: '#c8c8c8',
      curve: '#f0c040', rectangleFill: '#2f6db0', rectangleEdge: '#8fbcf0',
      difference: '#7fb2ee', error: '#f0c040', method: '#5fd38a', rounding: '#ef8fe8',
      precision: '#f28b82', ring: '#ffffff', guide: '#7a7a7a',
    },
    light: {
      background: '#ffffff', frame: '#606060', text: '#1a1a1a', muted: '#3a3a3a',
      curve: '#9a6500', rectangleFill: '#8fb8e8', rectangleEdge: '#1f4f8a',
      difference: '#1f5fa8', error: '#a86a00', method: '#1b7a3c', rounding: '#a02c98',
      precision: '#b3261e', ring: '#000000', guide: '#8a8a8a',
    },
  };
  var lightScheme = window.matchMedia('(prefers-color-scheme: light)');
  // Printed, the pictures are drawn for white paper.
  var printing = window.matchMedia('print');
  function palette() { return lightScheme.matches || printing.matches ? PALETTES.light : PALETTES.dark; }

  // ---- numbers as C's %.9g writes them --------------------------------

  // |x|, finite and not 0, rounded to digits significant digits as C's
  // printf does it: the exact binary value rounded to nearest, ties to
  // even.  Returns { digits: the digits as text, e: the decimal exponent of
  // the first }.
  function decimal(x, digits) {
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
    return { digits: q.toString(), e: e };
  }

  function special(x) {
    if (x !== x) return 'nan';
    if (!isFinite(x)) return x < 0 ? '-inf' : 'inf';
    return null;
  }

  function exponent(e) {
    return 'e' + (e < 0 ? '-' : '+') + (Math.abs(e) < 10 ? '0' : '') + Math.abs(e);
  }

  // x as C's printf("%.<digits>g") writes it, so that the table reads as
  // the command line's to the last digit.
  function formatG(x, digits) {
    if (x === 0) return 1 / x < 0 ? '-0' : '0';
    if (special(x)) return special(x);
    var d = decimal(x, digits), s = d.digits, e = d.e;
    var text;
    if (e < -4 || e >= digits) {
      text = stripZeros(s[0] + '.' + s.slice(1)) + exponent(e);
    } else if (e >= 0) {
      text = stripZeros(s.slice(0, e + 1) + '.' + s.slice(e + 1));
    } else {
      text = stripZeros('0.' + '0'.repeat(-e - 1) + s);
    }
    return (x < 0 ? '-' : '') + text;
  }

  // x as C's printf("%.<decimals>e") writes it.
  function formatE(x, decimals) {
    var sign = x < 0 || (x === 0 && 1 / x < 0) ? '-' : '';
    if (x === 0) return sign + '0' + (decimals ? '.' + '0'.repeat(decimals) : '') + exponent(0);
    if (special(x)) return special(x);
    var d = decimal(x, decimals + 1);
    return sign + d.digits[0] + (decimals ? '.' + d.digits.slice(1) : '') + exponent(d.e);
  }

  function atLeastPowerOf10(num, den, e) {
    return e >= 0 ? num >= den * 10n ** BigInt(e) : num * 10n ** BigInt(-e) >= den;
  }

  function stripZeros(text) {
    return text.indexOf('.') < 0 ? text : text.replace(/0+$/, '').replace(/\.$/, '');
  }

  // The cells of a pass's row as --passes writes them (the difference and
  // the error in as many digits as the sum), a blank one empty.
  function cellsOf(r) {
    return [String(r.n), formatG(r.sum, SUM_DIGITS), formatG(r.difference, SUM_DIGITS), formatG(r.error, SUM_DIGITS),
            formatE(r.method, SPLIT_DECIMALS), formatE(r.rounding, SPLIT_DECIMALS)].concat(lessonCellsOf(r));
  }

  // The cells of the three columns a class asks for: the order, the
  // predicted method's error and the extrapolated sum, each NaN where the
  // program leaves it blank.
  function lessonCellsOf(r) {
    var blank = function (x) { return x !== x; };
    return [blank(r.order) ? '' : r.order.toFixed(ORDER_DECIMALS),
            blank(r.predicted) ? '' : formatE(r.predicted, SPLIT_DECIMALS),
            blank(r.extrapolated) ? '' : formatG(r.extrapolated, SUM_DIGITS)];
  }

  // Where the run's answer, the last pass's sum, is farther from the true
  // value than a precision of 0 or more: the note that says so, with the
  // ratio and, where passes agreed, that agreeing is not accuracy, in the
  // words given; else null.
  function answerErrorOf(r, w) {
    var eps = run.eps, error = r.error;
    if (!(eps >= 0) || !(Math.abs(error) > eps)) return null;
    var shown = formatG(error, 3);
    var how = r.outcome === 'count limit' ? 'count' : r.first ? 'first' : 'agreed';
    return eps > 0 ? w.answerError(shown, formatG(Math.abs(error) / eps, 3), how) : w.answerErrorZero(shown, how);
  }

  // 2 * n as the program doubles it, a 16-bit shift.
  function doubled(n) {
    return ((n << 1) << 16) >> 16;
  }

  function roundingExceeds(r) {
    return Math.abs(r.rounding) > Math.abs(r.method);
  }

  // What the command line's notes say of pass index, in one line, in the
  // words given (the page's, when none are).
  function noteOf(index, words) {
    var w = words || WORDS;
    var r = run.passes[index].report;
    var notes = [];
    if (r.n < 1) notes.push(w.notes.noRectangles);
    if (r.outcome === 'agreed') notes.push(r.first ? w.notes.agreedFirst : w.notes.agreed);
    if (r.outcome === 'count limit') notes.push(w.notes.countLimit(r.n));
    if (r.outcome === 'next' && doubled(r.n) !== 2 * r.n) notes.push(w.notes.wraps(r.n, doubled(r.n)));
    if (roundingExceeds(r) && run.passes.slice(0, index).every(function (p) { return !roundingExceeds(p.report); })) {
      notes.push(w.notes.roundingOvertakes);
    }
    if (r.outcome !== 'next' && answerErrorOf(r, w.notes)) notes.push(answerErrorOf(r, w.notes));
    return notes.join('; ');
  }

  // ---- the state of a run ---------------------------------------------

  // { eps, n, f0, fb, curve: [[t, f]], passes: [{ report, steps }] }
  var run = null;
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
    '#passes { --pv-bg: #202020; --pv-fg: #e6e6e6; --pv-muted: #c4c4c4; --pv-hover: #303030; --pv-picked-bg: #1d3a5a;',
    '  --pv-picked-fg: #ffffff; --pv-rule: #5a5a5a; --pv-focus: #8fbcf0; color-scheme: dark; }',
    '@media (prefers-color-scheme: light) {',
    '  #passes { --pv-bg: #ffffff; --pv-fg: #1a1a1a; --pv-muted: #4a4a4a; --pv-hover: #ececec; --pv-picked-bg: #d4e6fb;',
    '    --pv-picked-fg: #000000; --pv-rule: #b4b4b4; --pv-focus: #1f5fa8; color-scheme: light; }',
    '}',
    '#passes { max-width: 1180px; margin-top: 12px; padding: 4px 6px; font-size: 15px; background: var(--pv-bg); color: var(--pv-fg); }',
    '#passes h2 { font-size: 17px; font-weight: normal; margin: 10px 0 6px; }',
    '#passes .scroll { overflow-x: auto; }',
    '#passes table { width: 100%; border-collapse: collapse; font-family: monospace; font-size: 13px; }',
    '#passes caption { text-align: left; font-family: sans-serif; font-size: 14px; margin-bottom: 4px; }',
    '#passes th, #passes td { padding: 4px 6px; line-height: 18px; text-align: right; white-space: nowrap; }',
    '#passes td.note, #passes th.note { text-align: left; white-space: normal; min-width: 10em; overflow-wrap: anywhere; }',
    '#passes tbody tr { cursor: pointer; }',
    '#passes tbody tr:hover { background: var(--pv-hover); }',
    '#passes tbody tr[aria-selected="true"] { background: var(--pv-picked-bg); color: var(--pv-picked-fg); }',
    '#passes tbody tr:focus-visible { outline: 2px solid var(--pv-focus); outline-offset: -2px; }',
    '#passes .saves { display: flex; flex-wrap: wrap; gap: 6px; margin: 8px 0; }',
    '#passes .saves button { color: var(--pv-fg); background: var(--pv-bg); border: 1px solid var(--pv-muted); border-radius: 3px; }',
    '#passes .saves button:focus-visible { outline: 2px solid var(--pv-focus); outline-offset: 1px; }',
    '#passes .pictures { display: flex; flex-wrap: wrap; gap: 12px; }',
    '#passes figure { margin: 0; flex: 1 1 380px; max-width: 560px; min-width: 0; }',
    '#passes svg { max-width: 100%; height: auto; display: block; }',
    '#passes figcaption { font-size: 14px; margin-top: 4px; line-height: 1.4; }',
    '#passes .end { margin-top: 6px; min-height: 1.3em; }',
    '#passes .unseen { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }',
    // Narrower, the numbers closer; on a phone's width each pass is a card:
    // its numbers, each under its column's name, as many side by side as
    // fit, and its note beneath them, wrapped.
    '@media (max-width: 1000px) { #passes table { font-size: 12px; } #passes th, #passes td { padding: 4px; } }',
    '@media screen and (max-width: 860px) {',
    '  #passes table, #passes tbody, #passes caption { display: block; }',
    '  #passes table { font-size: 12px; }',
    '  #passes thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }',
    '  #passes tbody tr { display: grid; grid-template-columns: repeat(auto-fill, minmax(9.5em, 1fr)); gap: 2px 8px;',
    '    padding: 4px; border-bottom: 1px solid var(--pv-rule); }',
    '  #passes td { display: block; padding: 0; text-align: left; }',
    '  #passes td::before { content: attr(data-label); display: block; font-family: sans-serif; color: var(--pv-muted); }',
    '  #passes tbody tr[aria-selected="true"] td::before { color: var(--pv-picked-fg); }',
    '  #passes td.note { grid-column: 1 / -1; min-width: 0; }',
    '  #passes td.note:has(> span:empty) { display: none; }',
    '}',
    // Printed: black on white in either scheme, the table within the
    // sheet's width and its rows never split, its header again on each
    // sheet it goes on to, the pictures drawn for white paper; no buttons,
    // nothing to pick; no letters joined (ligatures), so that the text of
    // a sheet saved as PDF reads as it is written.
    '@media print {',
    '  #passes { --pv-bg: #ffffff; --pv-fg: #000000; --pv-muted: #333333; --pv-picked-bg: #ffffff; --pv-picked-fg: #000000;',
    '    --pv-rule: #888888; color-scheme: light; max-width: none; padding: 0; container-type: inline-size; font-variant-ligatures: none; }',
    '  #passes .saves, #passes caption { display: none; }',
    '  #passes .scroll { overflow: visible; }',
    // The nine columns of numbers on one line: at their widest about 102
    // characters with their gaps, a monospace character 0.6 em, so a font
    // of the sheet's width over 61 (about 6 pt on A5, 8 pt at most) fits
    // them.  The columns' names are set smaller, in a proportional font,
    // over a rule, so that a name longer than its numbers (the Russian
    // ones) widens its column little, and wraps rather than the numbers.
    '  #passes table { font-size: clamp(6pt, 1.64cqi, 8pt); }',
    '  #passes th, #passes td { padding: 1px 0 1px 1ch; line-height: 1.25; }',
    '  #passes th { font: normal 0.85em sans-serif; white-space: normal; overflow-wrap: anywhere; hyphens: auto;',
    '    vertical-align: bottom; border-bottom: 1px solid var(--pv-rule); }',
    '  #passes thead { display: table-header-group; }',
    // Each pass two rows, kept together: its numbers, then its note on a
    // row of its own under them, as wide as the table, where it wraps;
    // its width is taken back by its margin, so that the note widens no
    // column.
    '  #passes th.note { display: none; }',
    '  #passes tbody { display: contents; }',
    '  #passes tbody tr { display: table-row-group; }',
    '  #passes td.note { display: table-row; }',
    '  #passes td.note span { display: block; width: calc(100cqi - 8ch); margin-right: calc(8ch - 100cqi); padding: 0 0 3px 7ch;',
    '    font-family: sans-serif; overflow-wrap: normal; }',
    '  #passes td.note span:empty { display: none; }',
    '  #passes tr, #passes figure { break-inside: avoid; }',
    // Each picture one under the other, as wide as its figure whatever
    // width it was drawn at: a picture drawn again at the sheet's width
    // once the sheets are counted keeps its height.
    '  #passes .pictures { display: block; }',
    '  #passes figure { margin-bottom: 12px; }',
    '  #passes svg { width: 100%; }',
    '  #passes tbody tr[aria-selected="true"] { font-weight: bold; }',
    '  #passes tbody tr:focus-visible { outline: none; }',
    '}',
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

  var heading = element('h2', { id: 'passes-heading' }, WORDS.heading);
  panel.appendChild(heading);
  var header = element('div', { id: 'passes-header' });
  panel.appendChild(header);
  var scroll = element('div', { class: 'scroll' });
  // A grid of one column of picks: the rows are what is picked; the focus
  // is on the row picked, and the arrow keys move it.  Its name is the
  // heading's short one, and its caption, the instructions, its
  // description: heard once each.
  var table = element('table', { id: 'passes-table', role: 'grid', 'aria-readonly': 'true', 'aria-labelledby': 'passes-heading',
                                 'aria-describedby': 'passes-caption' });
  var caption = element('caption', { id: 'passes-caption' }, WORDS.caption);
  table.appendChild(caption);
  var head = element('thead', { role: 'rowgroup' });
  var headRow = element('tr', { role: 'row' });
  COLUMNS.forEach(function () { headRow.appendChild(element('th', { role: 'columnheader', scope: 'col' })); });
  headRow.appendChild(element('th', { class: 'note', role: 'columnheader', scope: 'col' }));
  nameColumns();

  // The columns' names, in the page's language; a name's soft hyphens
  // (where a printed sheet may break it) are left out of what a screen
  // reader is given, and of the labels of a phone's cards.
  function plainName(column) {
    return WORDS.columns[column].replace(/\u00ad/g, '');
  }

  function nameColumns() {
    Array.prototype.forEach.call(headRow.cells, function (cell, k) {
      var column = COLUMNS[k] || 'note';
      cell.textContent = WORDS.columns[column];
      if (WORDS.columns[column] !== plainName(column)) cell.setAttribute('aria-label', plainName(column));
      else cell.removeAttribute('aria-label');
    });
  }
  head.appendChild(headRow);
  var body = element('tbody', { role: 'rowgroup' });
  table.appendChild(head);
  table.appendChild(body);
  scroll.appendChild(table);
  panel.appendChild(scroll);
  var endLine = element('div', { id: 'passes-end', class: 'end' });
  panel.appendChild(endLine);
  var pickSaid = element('div', { id: 'passes-picked', class: 'unseen', role: 'status', 'aria-live': 'polite' });
  panel.appendChild(pickSaid);

  var saves = element('div', { class: 'saves' });
  var saveCsv = element('button', { type: 'button', id: 'passes-save-csv' }, WORDS.save.csv);
  var saveF = element('button', { type: 'button', id: 'passes-save-f' }, WORDS.save.f);
  var saveConvergence = element('button', { type: 'button', id: 'passes-save-convergence' }, WORDS.save.convergence);
  [saveCsv, saveF, saveConvergence].forEach(function (button) { saves.appendChild(button); });
  panel.appendChild(saves);

  var pictures = element('div', { class: 'pictures' });
  var fFigure = element('figure');
  var fSvg = svgElement('svg', { id: 'passes-f' });
  var fCaption = element('figcaption', { id: 'passes-f-caption' });
  fFigure.appendChild(fSvg);
  fFigure.appendChild(fCaption);
  var cFigure = element('figure');
  var cSvg = svgElement('svg', { id: 'passes-convergence' });
  var cCaption = element('figcaption', { id: 'passes-convergence-caption' });
  cFigure.appendChild(cSvg);
  cFigure.appendChild(cCaption);
  pictures.appendChild(fFigure);
  pictures.appendChild(cFigure);
  panel.appendChild(pictures);

  function addRow(index) {
    var row = element('tr', { role: 'row', tabindex: index === picked ? '0' : '-1', 'aria-selected': String(index === picked) });
    cellsOf(run.passes[index].report).forEach(function (text, k) {
      row.appendChild(element('td', { role: 'gridcell', 'data-label': plainName(COLUMNS[k]) }, text));
    });
    // The note's text in a box of its own, which a printed sheet lays
    // out under the row's numbers, across the table's width.
    var note = element('td', { class: 'note', role: 'gridcell', 'data-label': plainName('note') });
    note.appendChild(element('span', {}, noteOf(index)));
    row.appendChild(note);
    row.addEventListener('click', function () { pick(index, false); });
    row.addEventListener('keydown', function (event) { onRowKey(event, index); });
    body.appendChild(row);
  }

  // Enter or Space picks the row; the arrows, Home and End pick another
  // and take the focus there.
  function onRowKey(event, index) {
    var last = body.rows.length - 1;
    var to = { Enter: index, ' ': index, ArrowDown: Math.min(index + 1, last), ArrowUp: Math.max(index - 1, 0), Home: 0, End: last }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    pick(to, to !== index);
  }

  function pick(index, focus) {
    var changed = index !== picked;
    picked = index;
    Array.prototype.forEach.call(body.rows, function (row, k) {
      row.setAttribute('aria-selected', String(k === index));
      row.setAttribute('tabindex', k === index ? '0' : '-1');
    });
    if (focus) body.rows[index].focus();
    if (changed) sayPicked();
    drawPictures();
  }

  // Says which pass is picked, in the page's language.
  function sayPicked() {
    var r = run.passes[picked].report;
    pickSaid.textContent = WORDS.picked(r.n, formatG(r.sum, SUM_DIGITS));
  }

  // ---- drawing -----------------------------------------------------------

  // Each element's paint goes in its style attribute, so that a picture
  // saved on its own keeps it.
  function paint(properties) {
    return Object.keys(properties).map(function (p) { return p + ': ' + properties[p]; }).join('; ');
  }

  function textStyle(colour, size, extra) {
    return paint(Object.assign({ fill: colour, 'font-family': 'sans-serif', 'font-size': size + 'px' }, extra || {}));
  }

  // A picture: its own units, W by H, are CSS pixels on the page, so that
  // its text is as large on a phone as elsewhere.
  function canvas(W, H, pal) {
    var svg = svgElement('svg', { viewBox: '0 0 ' + W + ' ' + H, width: W, height: H, role: 'img' });
    svg.appendChild(svgElement('rect', { class: 'background', x: 0, y: 0, width: W, height: H, style: paint({ fill: pal.background }) }));
    return svg;
  }

  function niceStep(range, count) {
    var raw = range / count;
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var steps = [1, 2, 2.5, 5, 10];
    for (var k = 0; k < steps.length; ++k) if (steps[k] * power >= raw) return steps[k] * power;
    return 10 * power;
  }

  function frame(svg, box, title, pal) {
    svg.appendChild(svgElement('rect', { x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top,
                                         style: paint({ fill: 'none', stroke: pal.frame }) }));
    svg.appendChild(svgElement('text', { class: 'title', x: 8, y: 17, style: textStyle(pal.text, 14) }, title));
  }

  function tickLine(svg, x1, y1, x2, y2, pal) {
    svg.appendChild(svgElement('line', { x1: x1, y1: y1, x2: x2, y2: y2, style: paint({ stroke: pal.frame }) }));
  }

  function label(svg, x, y, text, anchor, pal, cls) {
    svg.appendChild(svgElement('text', { class: cls || 'tick', x: x, y: y, style: textStyle(pal.muted, 12, { 'text-anchor': anchor }) }, text));
  }

  // 10 to the power e, the power raised: 10 and then e.
  function powerLabel(svg, x, y, e, anchor, pal) {
    var text = svgElement('text', { class: 'tick', x: x, y: y, style: textStyle(pal.muted, 12, { 'text-anchor': anchor }) }, '10');
    text.appendChild(svgElement('tspan', { dy: -5, style: paint({ 'font-size': '10px' }) }, String(e).replace('-', '\u2212')));
    svg.appendChild(text);
  }

  // The axis titles: x's centred under its labels, y's upright at the left.
  function axisTitles(svg, box, H, xTitle, yTitle, pal) {
    svg.appendChild(svgElement('text', { class: 'axis-title', x: (box.left + box.right) / 2, y: H - 6,
                                         style: textStyle(pal.text, 13, { 'text-anchor': 'middle' }) }, xTitle));
    var cy = (box.top + box.bottom) / 2;
    svg.appendChild(svgElement('text', { class: 'axis-title', x: 14, y: cy, transform: 'rotate(-90 14 ' + cy + ')',
                                         style: textStyle(pal.text, 13, { 'text-anchor': 'middle' }) }, yTitle));
  }

  // ---- f with the rectangles --------------------------------------------

  // The picture of f and the pass picked, W wide, in the colours pal:
  // { svg, name, caption }.
  function makeF(W, pal) {
    var H = Math.max(230, Math.round(W * 0.6));
    var svg = canvas(W, H, pal);
    var box = { left: 58, right: W - 12, top: 28, bottom: H - 58 };
    var pass = run && run.passes[picked];
    frame(svg, box, WORDS.f.title(pass ? pass.report.n : null), pal);
    axisTitles(svg, box, H, WORDS.f.axisT, WORDS.f.axisF, pal);
    if (!run) return { svg: svg, name: WORDS.f.nameNoRun, caption: WORDS.f.noRun };
    var top = 0;
    run.curve.forEach(function (p) { top = Math.max(top, p[1]); });
    if (pass) pass.steps.forEach(function (p) { top = Math.max(top, p[1]); });
    var yStep = niceStep(top, 5);
    top = Math.ceil(top / yStep) * yStep;
    var x = function (t) { return box.left + (t / B) * (box.right - box.left); };
    var y = function (v) { return box.bottom - (v / top) * (box.bottom - box.top); };
    for (var t = 0; t <= B + 1e-9; t += 0.2) {
      tickLine(svg, x(t), box.bottom, x(t), box.bottom + 4, pal);
      label(svg, x(t), box.bottom + 24, t.toFixed(1), 'middle', pal);
    }
    tickLine(svg, x(B), box.bottom, x(B), box.bottom + 4, pal);
    label(svg, x(B), box.bottom + 38, WORDS.f.tickB, 'middle', pal);
    for (var v = 0; v <= top + yStep / 2; v += yStep) {
      tickLine(svg, box.left - 4, y(v), box.left, y(v), pal);
      label(svg, box.left - 6, y(v) + 4, formatG(v, 3), 'end', pal);
    }

    var caption, name;
    var rectangleStyle = paint({ fill: pal.rectangleFill, 'fill-opacity': 0.45, stroke: pal.rectangleEdge, 'stroke-width': 0.8 });
    if (!pass) {
      caption = WORDS.f.noPassYet;
      name = WORDS.f.title(null);
    } else {
      var n = pass.report.n, sum = formatG(pass.report.sum, SUM_DIGITS);
      name = WORDS.f.name(n, sum, n <= RECTANGLES_DRAWN);
      if (n < 1) {
        caption = WORDS.f.noRectangles(n);
      } else if (n <= RECTANGLES_DRAWN) {
        var left = 0;
        pass.steps.forEach(function (p) {
          svg.appendChild(svgElement('rect', { class: 'rectangle', x: x(left), y: y(p[1]), width: Math.max(x(p[0]) - x(left), 0),
                                               height: Math.max(y(0) - y(p[1]), 0), style: rectangleStyle }));
          left = p[0];
        });
        caption = WORDS.f.drawn(n, sum);
      } else {
        var d = 'M ' + x(0).toFixed(2) + ' ' + y(0).toFixed(2);
        pass.steps.forEach(function (p) { d += ' V ' + y(p[1]).toFixed(2) + ' H ' + x(p[0]).toFixed(2); });
        d += ' V ' + y(0).toFixed(2);
        svg.appendChild(svgElement('path', { class: 'outline', d: d, style: rectangleStyle }));
        caption = WORDS.f.outline(n, n > OUTLINE_STEPS ? OUTLINE_STEPS : 0, sum);
      }
    }
    var curve = run.curve.map(function (p, k) { return (k ? 'L ' : 'M ') + x(p[0]).toFixed(2) + ' ' + y(p[1]).toFixed(2); }).join(' ');
    svg.appendChild(svgElement('path', { class: 'curve', d: curve, style: paint({ fill: 'none', stroke: pal.curve, 'stroke-width': 1.6 }) }));
    return { svg: svg, name: name, caption: caption + ' ' + WORDS.f.curve };
  }

  // ---- the convergence ----------------------------------------------------

  // The four series, in the legend's order, and the order they are drawn
  // in: the squares, the largest marks, first, the circles last, so that
  // marks of equal values all show.
  var SERIES = ['difference', 'error', 'method', 'rounding'];
  // The method's error predicted from the ends, a dashed line with no marks
  // beside the method's, after the four in the legend.
  var PREDICTED_DASH = '5 3';
  var DRAWN = ['error', 'rounding', 'method', 'difference'];
  var MARK_SIZE = { error: 8, rounding: 7, method: 7, difference: 6 };
  var RING = 7;              // the radius of the rings round the picked pass's marks
  var RING_ROOM = RING + 4;  // from either side of the frame to the nearest mark's centre

  // A mark of series kind, of the class cls, centred at (cx, cy), of size s.
  function mark(kind, cls, cx, cy, s, style) {
    if (kind === 'difference') return svgElement('circle', { class: cls, cx: cx, cy: cy, r: s / 2, style: style });
    if (kind === 'error') return svgElement('rect', { class: cls, x: cx - s / 2, y: cy - s / 2, width: s, height: s, style: style });
    var h = s / 2 + 0.8;
    var d = kind === 'method'
      ? 'M ' + cx + ' ' + (cy - h) + ' L ' + (cx + h) + ' ' + (cy + h * 0.8) + ' L ' + (cx - h) + ' ' + (cy + h * 0.8) + ' Z'
      : 'M ' + cx + ' ' + (cy - h) + ' L ' + (cx + h) + ' ' + cy + ' L ' + cx + ' ' + (cy + h) + ' L ' + (cx - h) + ' ' + cy + ' Z';
    return svgElement('path', { class: cls, d: d, style: style });
  }

  // The legend, in a row under the title, wrapped where the picture is
  // narrow; returns the y below it.
  function legend(svg, box, W, pal) {
    var x = 8, y = 36;
    SERIES.forEach(function (kind) {
      var text = WORDS.convergence.legend[kind];
      var width = 16 + text.length * 7 + 14;   // the mark, the word at about 7 px a letter, a gap
      if (x + width > W - 8 && x > 8) {
        x = 8;
        y += 17;
      }
      svg.appendChild(mark(kind, 'legend-mark', x + 5, y - 4, 7, paint({ fill: pal[kind] })));
      svg.appendChild(svgElement('text', { class: 'legend', x: x + 14, y: y, style: textStyle(pal.text, 12) }, text));
      x += width;
    });
    var predictedText = WORDS.convergence.legend.predicted;
    var predictedWidth = 22 + predictedText.length * 7 + 14;
    if (x + predictedWidth > W - 8 && x > 8) {
      x = 8;
      y += 17;
    }
    svg.appendChild(svgElement('line', { class: 'legend-mark', x1: x, x2: x + 16, y1: y - 4, y2: y - 4,
                                         style: paint({ stroke: pal.method, 'stroke-width': 1.6, 'stroke-dasharray': PREDICTED_DASH }) }));
    svg.appendChild(svgElement('text', { class: 'legend', x: x + 20, y: y, style: textStyle(pal.text, 12) }, predictedText));
    return y + 10;
  }

  // The picture of the convergence, W wide, in the colours pal:
  // { svg, name, caption }.
  function makeConvergence(W, pal) {
    var H = Math.max(250, Math.round(W * 0.66));
    var svg = canvas(W, H, pal);
    var box = { left: 58, right: W - 12, top: 0, bottom: H - 58 };
    box.top = legend(svg, box, W, pal);
    frame(svg, box, WORDS.convergence.title, pal);
    axisTitles(svg, box, H, WORDS.convergence.axisN, WORDS.convergence.axisError, pal);
    if (!run) return { svg: svg, name: WORDS.convergence.nameNoRun, caption: WORDS.convergence.explained };
    var points = [];   // [n, value, kind, index]
    run.passes.forEach(function (p, k) {
      if (p.report.n < 1) return;
      SERIES.forEach(function (kind) {
        var v = Math.abs(p.report[kind]);
        if (v > 0 && isFinite(v)) points.push([p.report.n, v, kind, k]);
      });
    });
    var predicted = [];   // [n, |predicted|]
    run.passes.forEach(function (p) {
      var v = Math.abs(p.report.predicted);
      if (p.report.n >= 1 && v > 0 && isFinite(v)) predicted.push([p.report.n, v]);
    });
    var eps = run.eps;
    var showEps = eps > 0 && isFinite(eps);
    var caption = captionOfConvergence();
    var name = nameOfConvergence();
    if (points.length === 0) {
      svg.appendChild(svgElement('text', { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2,
                                           style: textStyle(pal.muted, 13, { 'text-anchor': 'middle' }) }, WORDS.convergence.nothing));
      return { svg: svg, name: name, caption: caption };
    }
    var nLow = Infinity, nHigh = 0, vLow = Infinity, vHigh = 0;
    points.concat(predicted).forEach(function (p) {
      nLow = Math.min(nLow, p[0]); nHigh = Math.max(nHigh, p[0]);
      vLow = Math.min(vLow, p[1]); vHigh = Math.max(vHigh, p[1]);
    });
    if (showEps) { vLow = Math.min(vLow, eps); vHigh = Math.max(vHigh, eps); }
    var xa = Math.max(0, Math.floor(Math.log10(nLow) - 0.15)), xb = Math.ceil(Math.log10(nHigh) + 0.15);
    var ya = Math.floor(Math.log10(vLow)), yb = Math.ceil(Math.log10(vHigh));
    if (yb === ya) ++yb;
    // The marks keep clear of the frame's sides, so that a ring at the
    // axis's end (n = 1) leaves the y axis's labels readable.
    var x = function (n) { return box.left + RING_ROOM + ((Math.log10(n) - xa) / (xb - xa)) * (box.right - box.left - 2 * RING_ROOM); };
    var y = function (v) { return box.bottom - ((Math.log10(v) - ya) / (yb - ya)) * (box.bottom - box.top); };
    for (var e = xa; e <= xb; ++e) {
      tickLine(svg, x(Math.pow(10, e)), box.bottom, x(Math.pow(10, e)), box.bottom + 4, pal);
      powerLabel(svg, x(Math.pow(10, e)), box.bottom + 26, e, 'middle', pal);
    }
    var every = Math.max(1, Math.ceil((yb - ya) / 6));
    for (var f = ya; f <= yb; f += every) {
      tickLine(svg, box.left - 4, y(Math.pow(10, f)), box.left, y(Math.pow(10, f)), pal);
      powerLabel(svg, box.left - 6, y(Math.pow(10, f)) + 4, f, 'end', pal);
    }
    if (showEps) {
      svg.appendChild(svgElement('line', { class: 'precision', x1: box.left, x2: box.right, y1: y(eps), y2: y(eps),
                                           style: paint({ stroke: pal.precision, 'stroke-dasharray': '6 4', 'stroke-width': 1.2 }) }));
      svg.appendChild(svgElement('text', { x: box.left + 4, y: y(eps) - 4, style: textStyle(pal.precision, 12) },
                                 WORDS.convergence.precision(formatG(eps, 6))));
    }
    var pickedN = run.passes[picked] ? run.passes[picked].report.n : 0;
    if (pickedN >= 1) {
      svg.appendChild(svgElement('line', { class: 'guide', x1: x(pickedN), x2: x(pickedN), y1: box.top, y2: box.bottom,
                                           style: paint({ stroke: pal.guide, 'stroke-dasharray': '2 3' }) }));
    }
    DRAWN.forEach(function (kind) {
      var line = points.filter(function (p) { return p[2] === kind; });
      if (line.length > 1) {
        svg.appendChild(svgElement('path', { class: kind + '-line',
                                             d: line.map(function (p, k) { return (k ? 'L ' : 'M ') + x(p[0]).toFixed(2) + ' ' + y(p[1]).toFixed(2); }).join(' '),
                                             style: paint({ fill: 'none', stroke: pal[kind], 'stroke-width': 1.1 }) }));
      }
      line.forEach(function (p) { svg.appendChild(mark(kind, kind, x(p[0]), y(p[1]), MARK_SIZE[kind], paint({ fill: pal[kind] }))); });
    });
    // Over the method's marks, so that where the two agree the dashes show
    // on them.
    if (predicted.length) {
      svg.appendChild(svgElement('path', { class: 'predicted-line',
                                           d: predicted.map(function (p, k) { return (k ? 'L ' : 'M ') + x(p[0]).toFixed(2) + ' ' + y(p[1]).toFixed(2); }).join(' '),
                                           style: paint({ fill: 'none', stroke: pal.method, 'stroke-width': 1.6, 'stroke-dasharray': PREDICTED_DASH }) }));
    }
    // The picked pass's marks are ringed over everything, so that no mark
    // hides another's ring.
    points.forEach(function (p) {
      if (p[3] === picked) {
        svg.appendChild(svgElement('circle', { class: 'ring', cx: x(p[0]), cy: y(p[1]), r: RING,
                                               style: paint({ fill: 'none', stroke: pal.ring, 'stroke-width': 1.5 }) }));
      }
    });
    return { svg: svg, name: name, caption: caption };
  }

  function nameOfConvergence() {
    var pass = run.passes[picked];
    if (!pass) return WORDS.convergence.title;
    return WORDS.convergence.name(WORDS.passes(run.passes.length), pass.report.n, formatG(pass.report.sum, SUM_DIGITS));
  }

  // What the picture shows, which error dominates at the pass picked, and
  // why the method's error falls as it does.
  function captionOfConvergence() {
    var words = [WORDS.convergence.explained];
    var pass = run.passes[picked];
    if (pass) {
      var r = pass.report;
      var m = Math.abs(r.method), g = Math.abs(r.rounding);
      var which = m > g ? 'method' : g > m ? 'rounding' : 'same';
      words.push(WORDS.convergence.dominates(r.n, which, formatE(Math.max(m, g), SPLIT_DECIMALS), formatE(Math.min(m, g), SPLIT_DECIMALS)));
      if (r.n >= 1) words.push(WORDS.convergence.predicted(formatE(r.predicted, SPLIT_DECIMALS), formatE(r.method, SPLIT_DECIMALS)));
      words.push(orderSaid(r));
      words.push(extrapolatedSaid(picked));
    }
    words.push(WORDS.convergence.cancels(formatG(run.f0, 4), formatG(run.fb, 4)));
    return words.join(' ');
  }

  // The size of the rule's first-order term, (b/2n)(f(b) - f(0)), against
  // the method's error of the pass r.
  function firstOrderShare(r) {
    return Math.abs((B / (2 * r.n)) * (run.fb - run.f0) / r.method);
  }

  // What the caption says of the observed order at the pass r: near 2 (the
  // error falls as n^-2), or not, and why: the first-order term taking over
  // once it is a twentieth of the error or more, else the higher terms.
  function orderSaid(r) {
    var c = WORDS.convergence.order;
    if (r.order !== r.order) return r.n < 1 ? c.noRule : c.none;
    var shown = r.order.toFixed(ORDER_DECIMALS);
    if (Math.abs(r.order - 2) <= 0.1) return c.near2(shown);
    var share = firstOrderShare(r);
    return share >= 0.05 ? c.firstOrder(shown, Math.round(share * 100)) : c.higher(shown);
  }

  // What the caption says of the extrapolated value at the pass index:
  // shown, or why not.
  function extrapolatedSaid(index) {
    var c = WORDS.convergence.extrapolated;
    var r = run.passes[index].report;
    if (r.extrapolated === r.extrapolated) {
      return c.shown(formatG(r.extrapolated, SUM_DIGITS), formatE(r.extrapolated - Number(run.trueValue), SPLIT_DECIMALS));
    }
    var before = index > 0 ? run.passes[index - 1].report : null;
    if (!before || r.n < 2 || before.n < 1 || 2 * before.n !== r.n) return c.noPair;
    for (var k = 0; k <= index; ++k) {
      var p = run.passes[k].report;
      if (p.n >= 1 && Math.abs(p.rounding) * 10 > Math.abs(p.method)) return c.rounding(p.n);
    }
    return c.noPair;
  }

  // ---- the pictures on the page, and saved ----------------------------------

  // The width a picture is drawn at: its figure's, within reason.
  function widthOf(figure) {
    var w = Math.floor(figure.clientWidth);
    return w > 0 ? Math.max(280, Math.min(560, w)) : 420;
  }

  function show(old, made, id, figcaption) {
    made.svg.setAttribute('id', id);
    made.svg.setAttribute('aria-label', made.name);
    old.parentNode.replaceChild(made.svg, old);
    figcaption.textContent = made.caption;
    return made.svg;
  }

  function drawPictures() {
    drawnWidths = widthOf(fFigure) + ' ' + widthOf(cFigure);
    fSvg = show(fSvg, makeF(widthOf(fFigure), palette()), 'passes-f', fCaption);
    cSvg = show(cSvg, makeConvergence(widthOf(cFigure), palette()), 'passes-convergence', cCaption);
  }

  // A picture as a file of its own: drawn for white, its name and caption
  // as its title and description; the serializer declares the SVG
  // namespace of the elements.
  function svgFile(which) {
    var made = which === 'f' ? makeF(560, PALETTES.light) : makeConvergence(560, PALETTES.light);
    var svg = made.svg;
    svg.setAttribute('aria-label', made.name);
    svg.insertBefore(svgElement('desc', {}, made.caption), svg.firstChild);
    svg.insertBefore(svgElement('title', {}, made.name), svg.firstChild);
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg) + '\n';
  }

  // A CSV field: quoted when it holds a comma, a quote or a line end.
  function field(text) {
    return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  }

  // English words in ASCII (a spreadsheet may read the file in another
  // character set).
  function ascii(text) {
    return text.replace(/\u00d7/g, '*').replace(/\u2019/g, '\'');
  }

  // The table as CSV, a record of the run: the columns' names, then a row
  // per pass, its note in ASCII, and on every row the run's count,
  // precision and the program's version.  A run that faulted has one row
  // more, after its passes, with the fault and no pass; a run of no pass
  // one row that says why.
  function csvFile() {
    var lines = [COLUMNS.concat(['note'], RUN_COLUMNS).join(',')];
    if (!run) return lines.join('\r\n') + '\r\n';
    var version = document.getElementById('version').getAttribute('data-version');
    var row = function (cells, note, fault) {
      var of = { count: String(run.n), precision: formatG(run.eps, SUM_DIGITS), fault: fault, version: version };
      return cells.concat([note], RUN_COLUMNS.map(function (name) { return of[name]; })).map(field).join(',');
    };
    var noPass = COLUMNS.map(function () { return ''; });
    run.passes.forEach(function (p, k) { lines.push(row(cellsOf(p.report), ascii(noteOf(k, window.sevenThreeWords.passes('en'))), '')); });
    var fault = lastStatus === null ? null : faultOnTerminal();
    if (fault) lines.push(row(noPass, '', fault));
    else if (run.passes.length === 0) lines.push(row(noPass, run.eps >= NO_PASS_FROM ? ascii(window.sevenThreeWords.passes('en').end.noPass) : '', ''));
    return lines.join('\r\n') + '\r\n';
  }

  function save(name, type, text) {
    var link = element('a', { href: 'data:' + type + ';charset=utf-8,' + encodeURIComponent(text), download: name });
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  saveCsv.addEventListener('click', function () { save('7-3-passes.csv', 'text/csv', csvFile()); });
  saveF.addEventListener('click', function () { save('7-3-rectangles.svg', 'image/svg+xml', svgFile('f')); });
  saveConvergence.addEventListener('click', function () { save('7-3-convergence.svg', 'image/svg+xml', svgFile('convergence')); });

  function enableSaves() {
    [saveCsv, saveF, saveConvergence].forEach(function (button) { button.disabled = !run; });
  }

  // A change of the figures' width or of the scheme draws the pictures
  // again, in the next frame (a drawing keeps its figure's width).
  var drawnWidths = '';
  var redraw = 0;
  new ResizeObserver(function () {
    var widths = widthOf(fFigure) + ' ' + widthOf(cFigure);
    if (widths === drawnWidths || redraw) return;
    redraw = requestAnimationFrame(function () {
      redraw = 0;
      drawPictures();
    });
  }).observe(pictures);
  lightScheme.addEventListener('change', drawPictures);
  printing.addEventListener('change', drawPictures);
  window.addEventListener('beforeprint', drawPictures);
  window.addEventListener('afterprint', drawPictures);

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

  // What the test before the first pass finds, as the program's: 'faults'
  // for a precision that is not a number, 'no pass' for one of 1e11 as a
  // single or more, else 'pass'.
  function firstTest(eps) {
    return eps !== eps ? 'faults' : eps >= NO_PASS_FROM ? 'no pass' : 'pass';
  }

  // How the refinement ended, once it has: null while it goes on.
  function refinementEnd() {
    if (!run) return null;
    var last = run.passes.length ? run.passes[run.passes.length - 1].report : null;
    var passes = WORDS.passes(run.passes.length);
    if (!last) return run.eps >= NO_PASS_FROM ? WORDS.end.noPass : null;
    var said = null;
    if (last.outcome === 'count limit') said = last.first ? WORDS.end.countLimitFirst(last.n) : WORDS.end.countLimit(passes, last.n);
    if (last.outcome === 'agreed') said = last.first ? WORDS.end.agreedFirst : WORDS.end.agreed(passes);
    var error = said && answerErrorOf(last, WORDS.end);
    return error ? said + ' ' + error : said;
  }

  // The line under the table: how the refinement ended, as soon as it has
  // (the answer and the key wait come after it), else, with the status
  // of the run, how the run did.
  function showEnd(status) {
    var passes = WORDS.passes(run ? run.passes.length : 0);
    var fault = status === null ? null : faultOnTerminal();
    var ended = refinementEnd();
    if (fault) {
      // The fault report is the program's, in English whatever the page's language.
      endLine.textContent = WORDS.end.faulted(passes);
      endLine.appendChild(element('span', { lang: 'en' }, fault));
    }
    else if (ended) endLine.textContent = ended;
    else if (status === null) endLine.textContent = run ? WORDS.end.running(passes) : '';
    else if (!run) endLine.textContent = WORDS.end.noRefinement;
    else endLine.textContent = WORDS.end.other(passes);
  }

  // The line over the table: the run's count, precision and true value.
  function showHeader() {
    header.textContent = run ? WORDS.header(run.n, formatG(run.eps, SUM_DIGITS), run.trueValue, firstTest(run.eps)) : WORDS.beforeRun;
  }

  // The status of the run that has ended, null while one runs.
  var lastStatus = null;

  // The reader has switched the page's language: every word again.
  document.addEventListener('seven-three-language', function () {
    WORDS = window.sevenThreeWords.passes();
    heading.textContent = WORDS.heading;
    caption.textContent = WORDS.caption;
    nameColumns();
    saveCsv.textContent = WORDS.save.csv;
    saveF.textContent = WORDS.save.f;
    saveConvergence.textContent = WORDS.save.convergence;
    Array.prototype.forEach.call(body.rows, function (row, index) {
      Array.prototype.forEach.call(row.cells, function (cell, k) { cell.setAttribute('data-label', plainName(COLUMNS[k] || 'note')); });
      row.cells[row.cells.length - 1].firstChild.textContent = noteOf(index);
    });
    showHeader();
    showEnd(lastStatus);
    if (pickSaid.textContent) sayPicked();
    drawPictures();
  });

  window.sevenThreePasses = {
    // A new run: nothing shown.
    reset: function () {
      run = null;
      picked = 0;
      while (body.firstChild) body.removeChild(body.firstChild);
      lastStatus = null;
      showHeader();
      pickSaid.textContent = '';
      showEnd(null);
      enableSaves();
      drawPictures();
    },

    // The refinement begins with the count n and the precision eps;
    // trueValue is the integral's true value to 20 significant digits, as
    // text; program is the program's own arithmetic, { f(t), abscissa(n, j) }.
    begin: function (n, eps, trueValue, program) {
      run = { eps: eps, n: n, trueValue: trueValue, f0: program.f(0), fb: program.f(Math.fround(B)), curve: [], passes: [] };
      for (var k = 0; k < CURVE_POINTS; ++k) {
        var t = Math.fround((k / (CURVE_POINTS - 1)) * B);
        run.curve.push([t, program.f(t)]);
      }
      showHeader();
      showEnd(null);
      enableSaves();
      drawPictures();
    },

    // A pass has ended (report as web/library.js makes it).
    pass: function (report, program) {
      run.passes.push({ report: report, steps: stepsOf(report.n, program) });
      addRow(run.passes.length - 1);
      showEnd(null);
      drawPictures();
    },

    // The run has ended with status.  A fault report is read from the
    // terminal once the terminal has shown all that was written to it.
    ended: function (status) {
      lastStatus = status;
      if (window.term) window.term.write('', function () { showEnd(status); });
      else showEnd(status);
    },

    // The rows of the table as text, for tests: [n, sum, difference, error,
    // method, rounding, order, predicted, extrapolated, note].
    passes: function () {
      return Array.prototype.map.call(body.rows, function (row) {
        return Array.prototype.map.call(row.cells, function (cell) { return cell.textContent; });
      });
    },

    // The files the buttons save, for tests.
    csv: csvFile,
    svg: svgFile,

    formatG: formatG,
    formatE: formatE,
  };

  window.sevenThreePasses.reset();
})();
