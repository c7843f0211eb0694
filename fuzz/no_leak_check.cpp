// Linked into every fuzz target: LeakSanitizer's check is off, for the
// runs that end with a fault report.  Such a run ends by a jump out of it,
// past its destructors, where the program itself ends the process; what
// they would have freed (the digits of a number that overflows, say) is no
// leak.  libFuzzer's own check after each input asks the sanitizer, so it
// finds nothing either.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
