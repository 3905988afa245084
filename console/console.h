// The Console: the 25x80 text screen and the keyboard, as every screen of the program uses them.
#pragma once

#include "console/break_request.h"
#include "console/fatal_error.h"
#include "console/host.h"
#include "console/key.h"
#include "console/line_input.h"
#include "console/number_format.h"
#include "console/number_parse.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/screen_output.h"
