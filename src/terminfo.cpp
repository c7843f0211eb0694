#include "terminfo.h"
