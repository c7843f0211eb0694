// The terminal's own sequences, read from its compiled terminfo entry.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The bytes that clear the screen on a terminal of type term: its compiled
// terminfo entry's "clear" string with padding removed; an empty string when
// the entry has no such capability; nullopt when no entry for term can be
// found or read.  The entry is looked for as ncurses looks for it: in
// $TERMINFO, in $HOME/.terminfo, in each directory of $TERMINFO_DIRS (an
// empty element standing for /etc/terminfo), then in /etc/terminfo,
// /lib/terminfo and /usr/share/terminfo; in each as <dir>/<c>/<term> and
// then <dir>/<hh>/<term>, where c is term's first character and hh its code
// in two lowercase hex digits.  An entry that cannot be read or parsed is
// passed over for the next.  A term that is empty, starts with '.' or holds
// a '/' names no entry.
std::optional<std::string> terminfo_clear(const char* term);

// The "clear" string of a compiled terminfo entry, the whole content of its
// file, with padding removed: empty when the entry lacks or cancels it;
// nullopt when entry is not a well-formed entry in the legacy format (at
// most 4096 bytes) or the extended number format (at most 32768 bytes).
std::optional<std::string> terminfo_entry_clear(std::string_view entry);

// s without its padding, the delays "$<5>", "$<2.5*/>" and the like: a
// number with at most one '.', then any '*' and '/', between "$<" and ">".
// Everything else goes out unchanged; a '$' that starts no delay goes out
// together with the byte after it, as tputs sends "$$<5>" as it stands.
std::string without_terminfo_padding(std::string_view s);
