// kiszedes.h — text made safe for the documents relalg-tex writes: LaTeX's
// special characters escaped, Markdown's marks escaped, and a code span
// that holds any text. Every text here is UTF-8.
#pragma once

#include <string>
#include <string_view>

// The text as LaTeX sets it in text mode, each byte as it stands: the ten
// special characters escaped, and the pairs that the T1 fonts would join
// into one sign (--, '', ``, <<, >>, ,,) kept apart.
std::string latex_szoveg(std::string_view szoveg);
// The same with the apostrophe and the backtick set as themselves, not as
// quotation marks: a cell as the output file holds it.
std::string latex_cella(std::string_view szoveg);

// The text as a Markdown paragraph or table cell reads it back: every
// ASCII punctuation mark that CommonMark or GitHub could take for markup
// escaped with a backslash, and blanks at either end kept by entities.
std::string markdown_szoveg(std::string_view szoveg);

// The text as an inline code span, fenced by more backticks than it holds
// in a row.
std::string markdown_kod(std::string_view szoveg);
