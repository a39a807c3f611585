// osztalyzo.h — relalg-grade's run: reading the sheet and the submissions,
// grading each submission (in a child process per submission where a time
// limit can be kept), and writing the result in the chosen format.
#pragma once

#include "osztalyzo_parancs.h"

// The run's exit code: 0 every task passed, 1 some task failed or a
// submission was bad, 2 the sheet cannot be read or is invalid.
int osztalyoz(const Osztalyzo_parancs& p);
