// json.h — JSON strings, for every part that writes JSON: the grader's
// reports, the diagnostics, the keyword lists and the page's sheets.
#pragma once

#include <string>
#include <string_view>

// Appends `s` to `ki` as a JSON string, its quotes included: quotes,
// backslashes and control characters escaped, every other byte as it is
// (UTF-8 passes through).
void json_szoveg(std::string& ki, std::string_view s);

inline std::string json_szoveg(std::string_view s) {
  std::string ki;
  json_szoveg(ki, s);
  return ki;
}
