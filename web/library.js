// The page's functions for the program: three for its console (declared in
// src/platform/web/page.cpp), which hand the work to the page (web/page.js),
// carried by the program's Module as Module.page: { write(bytes),
// nextKey(purpose), putBack(text) }; and two for the refinement's passes
// (declared in src/program/web/pass_view.cpp), which hand them to the
// passes' panel (web/passes.js), carried as Module.passes: { begin(n, eps,
// trueValue, program), pass(report, program) }.  program is { f(t),
// abscissa(n, j) }: the program's own integrand and the right end of
// rectangle j of a pass of n, callable while the program runs.
mergeInto(LibraryManager.library, {
  // The refinement begins, with the count n read, the precision eps (a
  // single, here a number) and the true value of the integral, a C string
  // of its 20 significant digits.
  // What the passes' panel does is no part of the run: an error of its own
  // is reported on the console and does not reach the program.
  seven_three_passes_begin: function (n, eps, trueValue) {
    try {
      Module['passes'].begin(n, eps, UTF8ToString(trueValue), {
        f: function (t) { return Module['_seven_three_f'](t); },
        abscissa: function (n, j) { return Module['_seven_three_abscissa'](n, j); },
      });
    } catch (e) {
      console.error('the passes panel: ' + e);
    }
  },

  // A pass has ended: { n, sum, difference, error, method, rounding, first,
  // outcome }: difference is what the stopping test compared with the
  // precision (for the first pass, its sum less 0); error = method +
  // rounding, the exact rule's error and the computed sum's departure from
  // it; outcome is 'next', 'agreed' (the test is met: the last pass) or
  // 'count limit' (the last pass: the count would pass 32767); order,
  // predicted and extrapolated are the columns of those names, NaN where
  // blank.
  seven_three_pass: function (n, sum, difference, error, method, rounding, first, outcome, order, predicted, extrapolated) {
    try {
      Module['passes'].pass({
        n: n, sum: sum, difference: difference, error: error, method: method, rounding: rounding,
        first: !!first, outcome: ['next', 'agreed', 'count limit'][outcome],
        order: order, predicted: predicted, extrapolated: extrapolated,
      }, {
        f: function (t) { return Module['_seven_three_f'](t); },
        abscissa: function (n, j) { return Module['_seven_three_abscissa'](n, j); },
      });
    } catch (e) {
      console.error('the passes panel: ' + e);
    }
  },

  // Shows count bytes of code page 866 from bytes on the terminal.
  seven_three_write: function (bytes, count) {
    Module['page'].write(HEAPU8.subarray(bytes, bytes + count));
  },

  // Gives the page back count code points at codes, the rest of a key press
  // that the line editor took no part of, to come first at the next wait.
  seven_three_put_back: function (codes, count) {
    var text = '';
    for (var k = 0; k < count; ++k) text += String.fromCodePoint(HEAPU32[(codes >> 2) + k]);
    Module['page'].putBack(text);
  },

  // Waits (under ASYNCIFY) for the next key press and stores the code
  // points of its characters, at most capacity of them, at codes; returns
  // how many.  The rest of a longer paste is put back as the next press.
  // forLine tells the page what the program waits for: 'line' while a line
  // is typed, 'key' at the wait for one key.
  // The program may end during the call that resumes it: emscripten's
  // exit() then throws its ExitStatus, which is the end of the run and no
  // error, so it stops here.
  seven_three_key: function (codes, capacity, forLine) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].nextKey(forLine ? 'line' : 'key').then(function (text) {
        var chars = Array.from(text);
        if (chars.length > capacity) Module['page'].putBack(chars.splice(capacity).join(''));
        for (var k = 0; k < chars.length; ++k) HEAPU32[(codes >> 2) + k] = chars[k].codePointAt(0);
        try {
          wakeUp(chars.length);
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;
        }
      });
    });
  },
});
