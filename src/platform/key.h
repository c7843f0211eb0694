// Decoding one key from a terminal in raw mode.
#pragma once

// Reads every byte of one key from fd, a terminal without echo or line
// editing, and gives its code: a byte below 128 as itself; a character (in
// the locale's multibyte set, else in UTF-8, else a code page 866 byte) as
// its code page 866 code, 0 when code page 866 lacks it; a whole escape
// sequence or Alt chord as 0; a lone Esc as 27.  The rest of a key that has
// begun is awaited for ESCDELAY milliseconds (500 when unset or not a
// number).  A non-blocking fd is waited on all the same.  Returns -1 when fd
// has no more input.
int read_key(int fd);
