// The page in the browser that the WebAssembly build runs in: its terminal
// and its keyboard.  The page's JavaScript does only two things for the
// program (web/library.js): it shows bytes on the terminal and hands over
// the characters of each key press.  Everything the DOS console did with
// them, the echo, the line editing, what a key's code is, is done here and
// in the console's twin.
#pragma once

#include <string>
#include <string_view>

// Shows the bytes, code page 866 with the console's control characters, on
// the page's terminal.
void page_write(std::string_view bytes);

// The characters of the next key press: one for a character key, the
// escape sequence of an arrow or function key, several for a paste.  Waits
// for the press; the rest of a paste that a line left comes first.  The
// page hears that the program waits for one key, not for a line, also when
// the key is there already.
std::u32string page_key();

// One line typed at the page, as the DOS console read it: each character
// echoed in code page 866, Backspace taking back the last one, Enter ending
// the line and echoed as CR LF.  Tab, vertical tab and form feed stay in
// the line, echoed as a terminal echoes them (blanks to the next tab stop,
// ^K, ^L); other control keys are not taken.  Returns the line's code page
// 866 bytes with a line feed.  Characters after the Enter of a paste go
// back to the page for the next read or the key wait; Ctrl-C echoes ^C and
// ends the run with status 3.
std::string page_line();
