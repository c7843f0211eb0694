// The page's two functions for the program (declared in src/platform/web/page.h).
// Each hands the work to the page (web/page.js), which the program's
// Module carries as Module.page: { write(bytes), nextKey(purpose), putBack(text) }.
mergeInto(LibraryManager.library, {
  // Shows count bytes of code page 866 from bytes on the terminal.
  seven_three_write: function (bytes, count) {
    Module['page'].write(HEAPU8.subarray(bytes, bytes + count));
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
