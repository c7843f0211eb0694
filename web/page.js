// The page of 7-3: a terminal of 25 rows and 80 columns (fewer on a
// phone), the program run in it, the dialogue's lines for a screen reader,
// the keys a phone keyboard lacks, and under them what the program waits
// for, then its exit status and what it means, with a button to run it
// again.
//
// For tests and scripts: window.term is the xterm.js Terminal, and
// window.exitStatus is null while the program runs and its exit status
// once it has ended.
(function () {
  'use strict';

  var box = document.getElementById('terminal');
  var status = document.getElementById('status');
  var meaning = document.getElementById('meaning');
  var again = document.getElementById('again');
  var keyButtons = Array.from(document.querySelectorAll('#keys button'));
  var cp866 = new TextDecoder('ibm866');
  var words = window.sevenThreeWords;

  var term = new Terminal({ cols: 80, rows: 25, fontFamily: 'monospace', fontSize: 16, cursorBlink: false });
  term.open(box);
  window.term = term;
  window.exitStatus = null;
  // Who enters the terminal hears how to leave it and what Ctrl+V and
  // Ctrl+C do there.
  term.textarea.setAttribute('aria-describedby', 'how');

  // The page's words in the language chosen (web/words.js); the switch
  // names the other language, in it.  The terminal's text and the
  // dialogue's log keep their own languages.
  var languageSwitch = document.getElementById('language');
  function relabel() {
    var w = words.page();
    document.getElementById('heading').textContent = w.heading;
    document.getElementById('about').innerHTML = w.about;
    document.getElementById('how').textContent = w.how;
    languageSwitch.textContent = w.language.name;
    languageSwitch.lang = w.language.lang;
    term.textarea.setAttribute('aria-label', w.terminal);
    // The terminal is Russian, its input's name is in the page's language.
    term.textarea.lang = words.language();
    document.getElementById('dialogue').setAttribute('aria-label', w.dialogue);
    document.getElementById('keys').setAttribute('aria-label', w.keys);
    document.getElementById('key-up').setAttribute('aria-label', w.up);
    document.getElementById('again').textContent = w.again;
    if (saying) say(saying);
  }
  relabel();
  document.addEventListener('seven-three-language', relabel);
  languageSwitch.addEventListener('click', function () { words.choose(words.page().language.lang); });

  // The program's WebAssembly, compiled once: every run is a new instance
  // of it, and nothing of a run stays once it has ended.  The page carries
  // it compressed by gzip, in base64; it is uncompressed as it is compiled.
  var program = (function () {
    var holder = document.getElementById('program-wasm');
    var text = atob(holder.textContent.trim());
    holder.remove();
    var packed = new Uint8Array(text.length);
    for (var k = 0; k < packed.length; ++k) packed[k] = text.charCodeAt(k);
    var wasm = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(new Response(wasm, { headers: { 'Content-Type': 'application/wasm' } }));
  })();

  // The terminal's colours are the page's, dark or light as the reader's
  // scheme is (the page's style sheet holds them).
  var light = window.matchMedia('(prefers-color-scheme: light)');
  function followScheme() {
    var style = getComputedStyle(document.documentElement);
    var colour = function (name) { return style.getPropertyValue(name).trim(); };
    term.options.theme = {
      background: colour('--terminal'), foreground: colour('--terminal-text'),
      cursor: colour('--cursor'), cursorAccent: colour('--terminal'), selectionBackground: colour('--selection'),
    };
  }
  followScheme();
  light.addEventListener('change', followScheme);

  // The terminal's size.  Where 80 columns fit with a legible font, they
  // are kept, at the largest font up to 16 px in steps of a quarter pixel;
  // on a narrower screen (a phone) the font stays legible, 12 px with a
  // character cell 7 px wide at least, and the rows hold as many columns
  // as fit, 36 at least: the program's lines are short, and a longer line
  // wraps as on any terminal.  The rows are the DOS console's 25, fewer
  // on a short screen (see fitRows).
  var COLUMNS = 80, ROWS = 25, FEWEST_COLUMNS = 36;
  var LARGEST_FONT = 16, SMALLEST_FONT = 12, NARROWEST_CELL = 7;
  var screen = box.querySelector('.xterm-screen');
  function cellWidth() { return screen.getBoundingClientRect().width / term.cols; }

  // The width the terminal's cells have in the page.
  function room() {
    var style = getComputedStyle(box);
    return box.parentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) -
           parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth);
  }

  // 80 columns at the largest font that fits them, not below the legible
  // one; whether they fit.
  function fitColumns(width) {
    var size = LARGEST_FONT;
    term.options.fontSize = size;
    if (term.cols !== COLUMNS) term.resize(COLUMNS, ROWS);
    while (size > SMALLEST_FONT && cellWidth() * COLUMNS > width) {
      var scaled = Math.floor(((size * width) / (cellWidth() * COLUMNS)) * 4) / 4;
      size = Math.max(SMALLEST_FONT, scaled < size ? scaled : size - 0.25);
      term.options.fontSize = size;
    }
    return cellWidth() * COLUMNS <= width && cellWidth() >= NARROWEST_CELL;
  }

  // The legible font, its cells wide enough, and the columns that fit.
  function fitFewerColumns(width) {
    var size = SMALLEST_FONT;
    term.options.fontSize = size;
    while (cellWidth() < NARROWEST_CELL && size < LARGEST_FONT) term.options.fontSize = size += 0.25;
    term.resize(Math.max(FEWEST_COLUMNS, Math.min(COLUMNS, Math.floor(width / cellWidth()))), ROWS);
  }

  // A phone held sideways keeps 80 columns, and its screen is short too:
  // the rows are fitted on every touch screen and every screen lower than
  // SHORT_SCREEN, as on every narrow one.
  var SHORT_SCREEN = 480;
  var touch = window.matchMedia('(pointer: coarse)');
  function fitToWidth() {
    var width = room();
    if (!fitColumns(width)) fitFewerColumns(width);
    if (term.cols < COLUMNS || touch.matches || Math.max(tallest, window.innerHeight) < SHORT_SCREEN) fitRows();
    else if (term.rows !== ROWS) term.resize(term.cols, ROWS);
    keepInputInView();
  }

  // On a phone the rows are fewer where 25 would push the keys and the
  // status off the screen: as many as fit between the terminal's place in
  // the page and the bottom of the screen (its tallest yet, which an
  // on-screen keyboard may shorten), and within the visual viewport (the
  // part of the screen that an on-screen keyboard leaves), with the keys
  // and the status under them; FEWEST_ROWS at least, the prompt and the
  // line typed with a row on either side.  The dialogue scrolls up as on
  // any terminal.
  var FEWEST_ROWS = 4;
  var end = document.getElementById('end');
  var tallest = 0;
  function fitRows() {
    tallest = Math.max(tallest, window.innerHeight);
    var shown = screen.getBoundingClientRect();
    var cell = shown.height / term.rows;
    var below = end.getBoundingClientRect().bottom - shown.bottom;
    var frame = box.getBoundingClientRect().bottom - shown.bottom;
    var visible = window.visualViewport ? window.visualViewport.height : window.innerHeight;
    var room = Math.min(tallest - (shown.top + window.scrollY), visible - frame) - below;
    var rows = Math.max(FEWEST_ROWS, Math.min(ROWS, Math.floor(room / cell)));
    if (rows !== term.rows) term.resize(term.cols, rows);
  }

  // While the terminal has the focus, the screen shows the terminal (and in
  // it the line being typed), the keys and the status: after a change of
  // the screen's size, such as an on-screen keyboard coming up, the page
  // scrolls as little as shows them.
  function keepInputInView() {
    if (!box.contains(document.activeElement)) return;
    var viewport = window.visualViewport;
    var top = viewport ? viewport.offsetTop : 0;
    var bottom = top + (viewport ? viewport.height : window.innerHeight);
    var needed = end.getBoundingClientRect().bottom - bottom;
    var above = box.getBoundingClientRect().top - top;
    if (needed > 0) window.scrollBy(0, Math.min(needed, above));
  }

  fitToWidth();
  window.addEventListener('resize', fitToWidth);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitToWidth);
  // The words above the terminal change its place in the page.
  document.addEventListener('seven-three-language', fitToWidth);

  // The bell (a line that is full refuses a character) is seen, not heard:
  // the terminal's frame flashes.
  var bellTimer = null;
  term.onBell(function () {
    box.classList.add('bell');
    clearTimeout(bellTimer);
    bellTimer = setTimeout(function () { box.classList.remove('bell'); }, 300);
  });

  // The dialogue as a screen reader hears it: every line that the program
  // writes, its prompts, the echo of each line typed, the answer and a
  // fault report, goes into a log (a live region, not shown: the terminal
  // shows the same) as soon as its line feed is written, once; each of the
  // program's lines ends with one.  The row is kept as the terminal shows
  // it, Backspace's erasing included, so that a line typed is heard as the
  // program took it.  Russian rows are lang="ru", and so are the numbers
  // typed; rows of Latin words and no Cyrillic (the fault report's
  // English) lang="en".
  var dialogue = document.getElementById('dialogue');
  // The row being written: its text as shown, the cursor's column in it,
  // and the escape sequence begun.
  function freshRow() { return { text: '', column: 0, escape: '' }; }
  var row = freshRow();

  function languageOf(text) {
    return /[\u0400-\u04ff]/.test(text) || !/[a-z]{2}/i.test(text) ? 'ru' : 'en';
  }

  function hear(text) {
    var shown = text.trim();
    if (shown === '') return;
    var line = document.createElement('p');
    line.lang = languageOf(shown);
    line.textContent = shown;
    dialogue.appendChild(line);
  }

  // Escape sequences (the clearing of the screen) show nothing.
  function inEscape(c) {
    if (row.escape === '' && c !== '\x1b') return false;
    row.escape += c;
    if (row.escape.length > 1 && (row.escape[1] !== '[' || (row.escape.length > 2 && c >= '@' && c <= '~'))) row.escape = '';
    return true;
  }

  function echoed(text) {
    for (var c of text) {
      if (inEscape(c)) continue;
      if (c === '\n') {
        hear(row.text);
        row = freshRow();
      } else if (c === '\r') {
        row.column = 0;
      } else if (c === '\b') {
        row.column = Math.max(0, row.column - 1);
      } else if (c >= ' ') {
        row.text = row.text.padEnd(row.column).slice(0, row.column) + c + row.text.slice(row.column + 1);
        ++row.column;
      }
    }
  }

  // Says what the program is doing, in the live region under the terminal:
  // saying(words) gives the status and what it means, in the page's words
  // (web/words.js), and says it again in the other language when the
  // reader switches.
  var saying = null;
  function say(what) {
    saying = what;
    var said = what(words.page());
    var means = said[1] || '';
    if (status.textContent !== said[0]) status.textContent = said[0];
    if (meaning.textContent !== means) meaning.textContent = means;
  }
  function saysRunning(w) { return [w.running]; }

  // The key presses not yet taken by the program (each as the characters
  // the terminal sends for it), the program's wait for the next one and
  // what it waits for ('line' or 'key'), and the last press it took.
  var keys = [];
  var waiting = null;
  var waitsFor = null;
  var lastTaken = '';
  var running = false;

  // A key press the program takes.  The status changes only when a line
  // ends, not with every key, so that the live region is not read out at
  // every key typed.
  function take(text) {
    lastTaken = text;
    if (waitsFor === 'line' && /[\r\n]/.test(text)) say(saysRunning);
    return text;
  }

  term.onData(function (text) {
    if (waiting) {
      var wake = waiting;
      waiting = null;
      wake(take(text));
    } else {
      keys.push(text);
    }
  });

  // The keys that the page keeps from the terminal, for the browser to do
  // what it does with them everywhere: Shift+Tab leaves the terminal
  // backwards at any time (it never reaches the program), and Tab leaves it
  // forwards once the run has ended (in a run it is a blank in the line, or
  // the key at the end); Ctrl+V pastes; Ctrl+C copies the text selected
  // (with nothing selected it is the program's Ctrl-C).
  function isLetter(event, letter) {
    var key = event.key.toLowerCase();
    // On a keyboard whose letters are not Latin (Cyrillic), by the key's place.
    return key === letter || (!/^[a-z]$/.test(key) && event.code === 'Key' + letter.toUpperCase());
  }
  function browserKey(event) {
    if (event.key === 'Tab') return event.shiftKey || !running;
    if (!event.ctrlKey || event.altKey || event.metaKey) return false;
    return isLetter(event, 'v') || (isLetter(event, 'c') && !event.shiftKey && term.hasSelection());
  }
  term.attachCustomKeyEventHandler(function (event) { return !browserKey(event); });

  // Enter from a phone's keyboard can come as an input of a line break,
  // without a key's own events: it ends the line as Enter does.
  term.textarea.addEventListener('input', function (event) {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') term.input('\r', true);
  });

  // A key that is there at the key wait already (the rest of a paste) is
  // handed over a moment later, so that the wait is in the accessibility
  // tree, and is read out, before the exit status replaces it: browsers
  // take a change of the page into that tree at their next frames.
  var KEY_AT_HAND_MS = 200;
  function keyAtHand(text) {
    return new Promise(function (resolve) { setTimeout(resolve, KEY_AT_HAND_MS, text); });
  }

  // The dialogue on paper: the terminal's rows that are used, as text,
  // which the print style shows in place of the terminal (25 rows of 80
  // cells, mostly empty, wider than a sheet's width at the terminal's font).
  var paper = document.getElementById('paper');
  function copyForPaper() {
    var buffer = term.buffer.active;
    var rows = [];
    for (var y = 0; y < buffer.length; ++y) rows.push(buffer.getLine(y).translateToString(true));
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    // Each row in its language, as in the dialogue's log.
    paper.textContent = '';
    rows.forEach(function (text, k) {
      var line = document.createElement('span');
      line.lang = languageOf(text);
      line.textContent = k > 0 ? '\n' + text : text;
      paper.appendChild(line);
    });
  }
  window.addEventListener('beforeprint', copyForPaper);

  // What the program's JavaScript functions (web/library.js) use.
  var page = {
    // Shows the program's code page 866 bytes.
    write: function (bytes) {
      var text = cp866.decode(bytes);
      term.write(text, copyForPaper);
      echoed(text);
    },
    // The next key press, as soon as there is one.  The wait for one key is
    // said also when the key is there already.
    nextKey: function (purpose) {
      waitsFor = purpose;
      if (purpose === 'key') {
        say(function (w) { return w.waitingKey; });
        if (keys.length > 0) return keyAtHand(take(keys.shift()));
      }
      if (keys.length > 0) return Promise.resolve(take(keys.shift()));
      if (purpose === 'line') say(function (w) { return w.waitingLine; });
      return new Promise(function (resolve) { waiting = resolve; });
    },
    // The end of the last press taken, not used: it comes first again, and
    // is no longer what the program took.
    putBack: function (text) {
      keys.unshift(text);
      lastTaken = lastTaken.slice(0, lastTaken.length - text.length);
    },
  };

  // What an exit status means, the name of its words: the code of the key
  // that ended the wait, or an abnormal end, by Ctrl-C or by a
  // floating-point fault.
  function meaningOf(code) {
    if (waitsFor === 'key') return code === 0 ? 'extendedKey' : 'key';
    return lastTaken.indexOf('\x03') >= 0 ? 'ctrlC' : 'fault';
  }

  // The keys held down.  The key that ends the program may still be held,
  // and its repeats must not press "Run again": the button takes the focus
  // only once every key is up, and ignores a held key's repeats.
  var held = new Set();
  var focusOnRelease = false;
  window.addEventListener('keydown', function (event) { held.add(event.code); }, true);
  window.addEventListener('keyup', function (event) {
    held.delete(event.code);
    if (held.size === 0 && focusOnRelease) {
      focusOnRelease = false;
      // After the release has reached the terminal, which takes the focus
      // back on a key's release.
      setTimeout(focusAgain, 0);
    }
  }, true);
  window.addEventListener('blur', function () { held.clear(); });
  // "Run again" takes the focus from the terminal, where the key that ended
  // the run was typed, never from where the reader has gone since: one who
  // moves on to the passes at once, the key still down, stays there.
  function focusAgain() {
    var at = document.activeElement;
    if (!again.hidden && (!at || at === document.body || at === term.textarea)) again.focus();
  }
  again.addEventListener('keydown', function (event) {
    if (event.repeat) event.preventDefault();
  });

  function setRunning(now) {
    running = now;
    keyButtons.forEach(function (button) { button.disabled = !now; });
  }

  // The program has ended.  Its last output may still be on its way to the
  // screen (the terminal parses what is written in tasks of its own, and
  // draws at the next frame): the end is shown, and window.exitStatus set,
  // once the terminal has drawn it, so that a script that waits for the
  // status sees the screen it waits for.
  function ended(code) {
    term.write('', function () {
      if (document.hidden) endedOnScreen(code);  // nothing is drawn while the page is hidden
      else requestAnimationFrame(function () { endedOnScreen(code); });
    });
  }

  function endedOnScreen(code) {
    window.sevenThreePasses.ended(code);
    setRunning(false);
    waiting = null;
    window.exitStatus = code;
    var means = meaningOf(code);
    say(function (w) { return [w.exit(code), w[means]]; });
    again.hidden = false;
    if (held.size === 0) focusAgain();
    else focusOnRelease = true;
  }

  function failed(error) {
    setRunning(false);
    say(function (w) { return [w.failed + error]; });
  }

  // Each instance of the program is made from the WebAssembly compiled above.
  function instantiate(imports, receiveInstance) {
    program.then(function (module) { return WebAssembly.instantiate(module, imports); })
      .then(function (instance) { receiveInstance(instance); }, failed);
    return {};
  }

  // The keys a phone keyboard lacks: each button sends what the key sends,
  // without taking the focus from the terminal (and the phone's keyboard
  // with it).
  keyButtons.forEach(function (button) {
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      if (running) term.input(button.dataset.key, true);
    });
  });

  // A run: a fresh terminal and a fresh instance of the program, which
  // starts at once; nothing typed before belongs to it.  The terminal's
  // reverse wraparound lets the line editor's Backspace step back from a
  // row's first column to the end of the row it wrapped from.
  function run() {
    keys = [];
    waiting = null;
    waitsFor = null;
    lastTaken = '';
    row = freshRow();
    dialogue.textContent = '';
    focusOnRelease = false;
    window.exitStatus = null;
    say(saysRunning);
    again.hidden = true;
    term.reset();
    paper.textContent = '';
    term.write('\x1b[?45h');
    term.focus();
    setRunning(true);
    window.sevenThreePasses.reset();
    createSevenThree({ page: page, passes: window.sevenThreePasses, onExit: ended, instantiateWasm: instantiate })
      .catch(failed);
  }

  again.addEventListener('click', run);
  run();
})();
