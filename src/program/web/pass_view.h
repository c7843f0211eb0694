// The page's view of the passes: the refinement's observer that hands each
// pass to the page's JavaScript, which shows the table and the pictures.
#pragma once

#include "program/refinement.h"

extern const pass_observer pass_view;
