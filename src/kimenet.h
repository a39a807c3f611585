// kimenet.h — the output file's text, gathered in large pieces.
//
// Rendering a table writes many short pieces (a row, a ",", a line feed).
// They are copied into one buffer that goes to the stream in large writes;
// a piece larger than the buffer goes to the stream straight from where it
// lies.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

class Kimenet {
 public:
  explicit Kimenet(std::ostream& ki) : ki_(ki), puffer_(meret) {}
  Kimenet(const Kimenet&) = delete;
  Kimenet& operator=(const Kimenet&) = delete;
  ~Kimenet() { kiurit(); }

  void ir(std::string_view s) {
    if (s.size() > puffer_.size() - hossz_) {
      kiurit();
      if (s.size() > puffer_.size() / 2) {
        ki_.write(s.data(), static_cast<std::streamsize>(s.size()));
        return;
      }
    }
    std::memcpy(puffer_.data() + hossz_, s.data(), s.size());
    hossz_ += s.size();
  }
  void ir(char c) {
    if (hossz_ == puffer_.size()) kiurit();
    puffer_[hossz_++] = c;
  }
  // Room for n bytes that the caller fills, then hands back with kesz(n).
  // Only for pieces that fit in the buffer.
  char* hely(std::size_t n) {
    if (n > puffer_.size() - hossz_) kiurit();
    return puffer_.data() + hossz_;
  }
  void kesz(std::size_t n) { hossz_ += n; }
  static constexpr std::size_t meret = std::size_t{1} << 20;

  void kiurit() {
    ki_.write(puffer_.data(), static_cast<std::streamsize>(hossz_));
    hossz_ = 0;
  }

 private:
  std::ostream& ki_;
  std::vector<char> puffer_;
  std::size_t hossz_ = 0;
};
