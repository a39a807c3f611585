// kulcsszavak.h — the keywords of the language as JSON, for the playground,
// which highlights and explains them without a list of its own.
#pragma once

#include <string>

// The operators (muveletek()) and the condition keywords
// (feltetel_kulcsszavai), each in the order the engine tries them:
//   {"operators":[{"keyword":"union","recognised":"unio","prefix":"unio",
//                  "tableOperands":2},...],
//    "conditions":[{"keyword":"AND","kind":"connective","arguments":2},...]}
// "recognised" is what an expression must write to name the operator,
// "prefix" the start of its result names (empty for rename), "kind" either
// "comparison" or "connective".
std::string kulcsszavak_json();
