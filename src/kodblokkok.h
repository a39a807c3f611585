// kodblokkok.h — the fenced code blocks of a Markdown text, found as
// CommonMark finds them: fences of three or more backticks or tildes, closed
// by a fence of the same character at least as long; up to three spaces of
// indent; fences inside block quotes and list items, whose lines lose the
// container's markers and indent; a block that its container ends is closed
// there. Every other line is prose, and the nearest heading above a block
// (ATX or setext, never a line inside a code block) is its title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Kodblokk {
  std::size_t nyito_sor = 0;   // the opening fence's line (lines count from 1)
  std::size_t utolso_sor = 0;  // the block's last line: its closing fence, or its last content line
  bool lezart = true;          // false when the text ended inside the block
  bool zaro_kerites = false;   // whether a fence closed it (else its container or the end did)
  std::string info;            // the info string, without the blanks around it
  std::vector<std::string> tartalom;  // its lines, without the container's markers and indent
  std::string cim;                    // the text of the nearest heading above it, or empty
};

// The text's lines: split at line feeds, each without a carriage return
// before its line feed; a final line feed starts no further line. A
// byte-order mark at the start is dropped.
std::vector<std::string_view> szoveg_sorai(std::string_view szoveg);

std::vector<Kodblokk> kodblokkok(const std::vector<std::string_view>& sorok);
