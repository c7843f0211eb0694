// The terminal's own sequences, read from its compiled terminfo entry.
#pragma once
