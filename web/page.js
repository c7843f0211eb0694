// The page of 7-3: an 80x25 terminal, the program run in it, and under it
// the program's exit status with a button to run it again.
//
// For tests and scripts: window.term is the xterm.js Terminal, and
// window.exitStatus is null while the program runs and its exit status
// once it has ended.
(function () {
  'use strict';

  var term = new Terminal({ cols: 80, rows: 25, fontFamily: 'monospace', fontSize: 16, cursorBlink: false });
  term.open(document.getElementById('terminal'));
  window.term = term;
  window.exitStatus = null;

  var status = document.getElementById('status');
  var again = document.getElementById('again');
  var cp866 = new TextDecoder('ibm866');

  // The key presses not yet taken by the program (each as the characters
  // the terminal sends for it), and the program's wait for the next one.
  var keys = [];
  var waiting = null;

  term.onData(function (text) {
    if (waiting) {
      var wake = waiting;
      waiting = null;
      wake(text);
    } else {
      keys.push(text);
    }
  });

  // What the program's two JavaScript functions (web/library.js) use.
  var page = {
    // Shows the program's code page 866 bytes.
    write: function (bytes) { term.write(cp866.decode(bytes)); },
    // The next key press, as soon as there is one.
    nextKey: function () {
      if (keys.length > 0) return Promise.resolve(keys.shift());
      return new Promise(function (resolve) { waiting = resolve; });
    },
    // Keys taken but not used, to come first again.
    putBack: function (text) { keys.unshift(text); },
  };

  function ended(code) {
    window.sevenThreePasses.ended(code);
    window.exitStatus = code;
    status.textContent = 'Exit status: ' + code;
    again.hidden = false;
    again.focus();
  }

  // A run: a fresh terminal and a fresh instance of the program, which
  // starts at once; nothing typed before belongs to it.
  function run() {
    keys = [];
    waiting = null;
    window.exitStatus = null;
    status.textContent = 'Running';
    again.hidden = true;
    term.reset();
    term.focus();
    window.sevenThreePasses.reset();
    createSevenThree({ page: page, passes: window.sevenThreePasses, onExit: ended }).catch(function (error) {
      status.textContent = 'The program could not run: ' + error;
    });
  }

  again.addEventListener('click', run);
  run();
})();
