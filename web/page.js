// The page of 7-3: an 80x25 terminal, the program run in it, the keys a
// phone keyboard lacks, and under them what the program waits for, then
// its exit status and what it means, with a button to run it again.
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

  var term = new Terminal({ cols: 80, rows: 25, fontFamily: 'monospace', fontSize: 16, cursorBlink: false });
  term.open(box);
  window.term = term;
  window.exitStatus = null;

  // The screen reader mode keeps the rows in the accessibility tree, so
  // that the prompts and the answer are read out.  It is a choice: in it
  // xterm.js takes a character only from its key's events, not from text
  // put in by an input method alone.
  var reader = document.getElementById('reader');
  function readerMode() { term.options.screenReaderMode = reader.checked; }
  reader.addEventListener('change', readerMode);
  readerMode();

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

  // The largest font, in steps of a quarter pixel, up to 16 px, that puts
  // the 80 columns in the width the page has: on a phone 390 px wide,
  // 7.5 or 7.75 px, as wide as the browser's monospace font is.
  function fitToWidth() {
    var style = getComputedStyle(box);
    var room = box.parentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var screen = box.querySelector('.xterm-screen');
    var size = 16;
    term.options.fontSize = size;
    while (size > 4 && screen.getBoundingClientRect().width > room) {
      var scaled = Math.floor(((size * room) / screen.getBoundingClientRect().width) * 4) / 4;
      size = Math.max(4, scaled < size ? scaled : size - 0.25);
      term.options.fontSize = size;
    }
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

  // Says what the program is doing, in the live region under the terminal.
  function say(what, means) {
    if (status.textContent !== what) status.textContent = what;
    if (meaning.textContent !== (means || '')) meaning.textContent = means || '';
  }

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
    if (waitsFor === 'line' && /[\r\n]/.test(text)) say('Running');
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

  // What the program's two JavaScript functions (web/library.js) use.
  var page = {
    // Shows the program's code page 866 bytes.
    write: function (bytes) { term.write(cp866.decode(bytes)); },
    // The next key press, as soon as there is one.
    nextKey: function (purpose) {
      waitsFor = purpose;
      if (keys.length > 0) return Promise.resolve(take(keys.shift()));
      if (purpose === 'line') say('Waiting for input', ': type the number asked for and press Enter.');
      else say('Waiting for a key', ': press any key to end the program; its code is the exit status.');
      return new Promise(function (resolve) { waiting = resolve; });
    },
    // Keys taken but not used, to come first again.
    putBack: function (text) { keys.unshift(text); },
  };

  // What an exit status means: the code of the key that ended the wait, or
  // an abnormal end, by Ctrl-C or by a floating-point fault.
  function meaningOf(code) {
    if (waitsFor === 'key') {
      if (code === 0) return ' (an arrow or a function key, an extended key).';
      return ' (the code of the key pressed at the end).';
    }
    if (lastTaken.indexOf('\x03') >= 0) return ' (Ctrl-C ended the run).';
    return ' (a floating-point fault ended the run; its report is in the terminal).';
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
      setTimeout(function () { if (!again.hidden) again.focus(); }, 0);
    }
  }, true);
  window.addEventListener('blur', function () { held.clear(); });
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
    say('Exit status: ' + code, meaningOf(code));
    again.hidden = false;
    if (held.size === 0) again.focus();
    else focusOnRelease = true;
  }

  function failed(error) {
    setRunning(false);
    say('The program could not run: ' + error);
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
    focusOnRelease = false;
    window.exitStatus = null;
    say('Running');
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
