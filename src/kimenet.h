// kimenet.h — the output file's text, gathered in large pieces.
//
// Rendering a table writes many short pieces (a row, a ",", a line feed).
// They are copied into one buffer that goes to the stream in large writes;
// a piece larger than the buffer goes to the stream straight from where it
// lies. A piece of the output rendered on a thread of its own is kept in
// its buffer instead, to be written in order later.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "nev.h"

class Kimenet {
 public:
  explicit Kimenet(std::ostream& ki) : ki_(&ki), meret_(meret), puffer_(new char[meret]) {}
  // A piece kept in memory, in room for `helye` bytes taken once, before any
  // of the output is written, and never grown: so a rendering that runs
  // out of memory has still written nothing. A piece that does not fit is
  // dropped whole, and tele() says so.
  explicit Kimenet(std::size_t helye) : ki_(nullptr), meret_(helye), puffer_(new char[helye]) {}
  Kimenet(const Kimenet&) = delete;
  Kimenet& operator=(const Kimenet&) = delete;
  ~Kimenet() {
    if (ki_ != nullptr) kiurit();
  }

  void ir(std::string_view s) {
    if (s.size() > meret_ - hossz_) {
      kiurit();
      if (s.size() > meret_ / 2) {
        tovabbad(s);
        return;
      }
    }
    masol(puffer_.get() + hossz_, s.data(), s.size());
    hossz_ += s.size();
  }
  // Two pieces one after the other: a row's beginning and its end.
  void ir(std::string_view a, std::string_view b) {
    if (a.size() + b.size() > meret_ - hossz_) {
      ir(a);
      ir(b);
      return;
    }
    // Where the pieces go is taken before they are copied: a copy may write
    // over anything, so the buffer's fields would be read again after it.
    char* const cel = puffer_.get() + hossz_;
    hossz_ += a.size() + b.size();
    masol(cel, a.data(), a.size());
    masol(cel + a.size(), b.data(), b.size());
  }
  // Cells joined by "," and ended by "\n": a row written from its cells.
  void sor(const std::string_view* cellak, std::size_t n) {
    std::size_t hossz = n;  // the commas and the line feed
    for (std::size_t i = 0; i < n; ++i)
      hossz += cellak[i].size();
    if (hossz > meret_ - hossz_) {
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
    if (hossz_ == meret_) kiurit();
    puffer_[hossz_++] = c;
  }
  static constexpr std::size_t meret = std::size_t{1} << 20;

  void kiurit() {
    tovabbad(std::string_view(puffer_.get(), hossz_));
    hossz_ = 0;
  }

  // A piece kept in memory: emptied for the next one, whether it did not
  // fit, and what it holds when it did.
  void uj() {
    hossz_ = 0;
    tele_ = false;
  }
  bool tele() const { return tele_; }
  std::string_view szoveg() const { return std::string_view(puffer_.get(), hossz_); }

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

  // Text that left the buffer: to the stream, or, of a piece kept in
  // memory, lost, so the piece is dropped.
  void tovabbad(std::string_view s) {
    if (ki_ != nullptr)
      ki_->write(s.data(), static_cast<std::streamsize>(s.size()));
    else if (!s.empty())
      tele_ = true;
  }

  std::ostream* ki_;  // null for a piece kept in memory
  std::size_t meret_;
  std::unique_ptr<char[]> puffer_;  // not filled first
  std::size_t hossz_ = 0;
  bool tele_ = false;
};
