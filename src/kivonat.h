// kivonat.h — a task's expected result as a digest, for a student copy: it
// tells a right result on the shown data from a wrong one without showing
// the rows. It is a self-check, not a secret: grading always reruns.
//
// The digest is SHA-256 of a canonical form that follows the task's
// options: salted with the sheet's id and version, the task's id and its
// row and column options; then the attributes (their names sorted, with
// the columns in that order, when columns match by name; only their number
// when by place); then the rows' keys (length-prefixed cells) sorted, once
// each when rows compare as sets.
#pragma once

#include <string>

#include "feladatlap.h"
#include "lapfuttatas.h"

std::string eredmeny_kivonata(const Feladatlap& lap, const Feladat& f, const Futas& eredmeny);
