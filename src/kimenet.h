// kimenet.h — the output file's text, gathered in large pieces.
//
// Rendering a table writes many short pieces (a row, a ",", a line feed).
// They are copied into one buffer that goes to the stream in large writes;
// a piece larger than the buffer goes to the stream straight from where it
// lies.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "nev.h"

class Kimenet {
 public:
  explicit Kimenet(std::ostream& ki) : ki_(ki), puffer_(new char[meret]) {}
  Kimenet(const Kimenet&) = delete;
  Kimenet& operator=(const Kimenet&) = delete;
  ~Kimenet() { kiurit(); }

  void ir(std::string_view s) {
    if (s.size() > meret - hossz_) {
      kiurit();
      if (s.size() > meret / 2) {
        ki_.write(s.data(), static_cast<std::streamsize>(s.size()));
        return;
      }
    }
    masol(puffer_.get() + hossz_, s.data(), s.size());
    hossz_ += s.size();
  }
  // Two pieces one after the other: a row's beginning and its end.
  void ir(std::string_view a, std::string_view b) {
    if (a.size() + b.size() > meret - hossz_) {
      ir(a);
      ir(b);
      return;
    }
    masol(puffer_.get() + hossz_, a.data(), a.size());
    masol(puffer_.get() + hossz_ + a.size(), b.data(), b.size());
    hossz_ += a.size() + b.size();
  }
  // Cells joined by "," and ended by "\n": a row written from its cells.
  void sor(const std::string_view* cellak, std::size_t n) {
    std::size_t hossz = n;  // the commas and the line feed
    for (std::size_t i = 0; i < n; ++i)
      hossz += cellak[i].size();
    if (hossz > meret - hossz_) {
      for (std::size_t i = 0; i < n; ++i) {
        ir(cellak[i]);
        ir(i + 1 < n ? ',' : '\n');
      }
      return;
    }
    char* p = puffer_.get() + hossz_;
    for (std::size_t i = 0; i < n; ++i) {
      masol(p, cellak[i].data(), cellak[i].size());
      p += cellak[i].size();
      *p++ = i + 1 < n ? ',' : '\n';
    }
    hossz_ += hossz;
  }
  void ir(const Nev& nev) {
    nev.darabonkent([this](std::string_view darab) { ir(darab); });
  }
  void ir(char c) {
    if (hossz_ == meret) kiurit();
    puffer_[hossz_++] = c;
  }
  static constexpr std::size_t meret = std::size_t{1} << 20;

  void kiurit() {
    ki_.write(puffer_.get(), static_cast<std::streamsize>(hossz_));
    hossz_ = 0;
  }

 private:
  // Most pieces are a few bytes long, so they are copied here in at most two
  // overlapping moves rather than by a library call.
  static void masol(char* cel, const char* forras, std::size_t n) {
    if (n > 32) {
      std::memcpy(cel, forras, n);
    } else if (n >= 16) {
      darab<16>(cel, forras);
      darab<16>(cel + n - 16, forras + n - 16);
    } else if (n >= 8) {
      darab<8>(cel, forras);
      darab<8>(cel + n - 8, forras + n - 8);
    } else if (n >= 4) {
      darab<4>(cel, forras);
      darab<4>(cel + n - 4, forras + n - 4);
    } else {
      for (std::size_t i = 0; i < n; ++i)
        cel[i] = forras[i];
    }
  }
  template <std::size_t N>
  static void darab(char* cel, const char* forras) {
    char d[N];
    std::memcpy(d, forras, N);
    std::memcpy(cel, d, N);
  }

  std::ostream& ki_;
  std::unique_ptr<char[]> puffer_;  // not filled first
  std::size_t hossz_ = 0;
};
