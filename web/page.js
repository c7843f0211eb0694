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
  // of it, and nothing of a run stays once it has ended.
  var program = (function () {
    var holder = document.getElementById('program-wasm');
    var hex = holder.textContent.trim();
    holder.remove();
    var bytes = new Uint8Array(hex.length / 2);
    for (var k = 0; k < bytes.length; ++k) bytes[k] = parseInt(hex.substr(2 * k, 2), 16);
    return WebAssembly.compile(bytes);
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
  // wraps as on any terminal.  The rows stay the DOS console's 25.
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

  function fitToWidth() {
    var width = room();
    if (!fitColumns(width)) fitFewerColumns(width);
  }
  fitToWidth();
  window.addEventListener('resize', fitToWidth);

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

  function hear(text) {
    var shown = text.trim();
    if (shown === '') return;
    var line = document.createElement('p');
    line.lang = /[\u0400-\u04ff]/.test(shown) || !/[a-z]{2}/i.test(shown) ? 'ru' : 'en';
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

  // What the program's JavaScript functions (web/library.js) use.
  var page = {
    // Shows the program's code page 866 bytes.
    write: function (bytes) {
      var text = cp866.decode(bytes);
      term.write(text);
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

  function ended(code) {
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
