// Decoding one key from a terminal in raw mode.
#pragma once

// Reads one key from fd, a terminal without echo or line editing, and
// gives its code: a byte below 128 as itself, a character of the locale's
// set in code page 866 (0 when code page 866 lacks it), a whole escape
// sequence as 0, a lone Esc as 27.  Returns -1 when fd has no more input.
int read_key(int fd);
