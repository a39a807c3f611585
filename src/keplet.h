// keplet.h — an expression line's formula in the standard notation of
// relational algebra, written in LaTeX from the line's recorded tree:
// σ_{cond}(R), π_{a,b}(R), ρ_{S(u,v)}(R), R ∪ S, R − S, R × S, conditions with
// ∧, ∨, ¬ and the six comparisons. Brackets stand only where precedence
// needs them: ×, then ∪ and − (left-associative) among the operators, the
// unary ones binding tightest; ¬, then ∧, then ∨ among the connectives, a
// comparison binding tighter than ∧ and looser than ¬.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Kifejezesfa;

// The formula (UTF-8) of the line whose tree `fa` is, rooted at `gyoker`;
// nothing when the line is not a well-formed expression: the engine found
// it broken, it names no table and applies no operator, a selection's
// condition is malformed, or an operator took more operands than it reads.
// A line that names a table alone is that table's name.
std::optional<std::string> keplet(const Kifejezesfa& fa, std::size_t gyoker);

// A selection's condition text as a formula, or nothing when it is malformed.
std::optional<std::string> feltetel_keplete(std::string_view feltetel);
