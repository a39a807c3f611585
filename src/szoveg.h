// szoveg.h — work on bytes of text that many parts share: the scanners'
// walks over parentheses and comma lists, hashing texts, finding a byte or
// every comma and line feed several bytes at a step (sixteen where the
// processor compares that many at once), and the hint to load memory ahead.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where an operand that starts at `i`, inside an open parenthesis, ends: at
// the ")" that closes that parenthesis (inner pairs are part of the
// operand), or at the end of the text.
inline std::size_t zaro_zarojel(std::string_view s, std::size_t i) {
  int melyseg = 1;
  for (; i < s.size(); ++i) {
    if (s[i] == '(') ++melyseg;
    if (s[i] == ')' && --melyseg == 0) break;
  }
  return i;
}

// Asks the processor to start loading the memory at `p`, for walks that
// know their next scattered reads some steps ahead. Only a hint: it never
// faults and changes no result.
inline void elore_betolt(const void* p) {
  __builtin_prefetch(p);
}

// The fractional part of the golden ratio in 64 bits: odd, with its bits
// well spread, so multiplying by it mixes every bit of a hash upwards.
inline constexpr std::uint64_t aranymetszes = 0x9E3779B97F4A7C15ULL;

// A hash that goes on with one more hashed value, for hashes of several
// texts in order.
constexpr std::uint64_t hash_lepes(std::uint64_t h, std::uint64_t ertek) {
  h = (h ^ ertek) * aranymetszes;
  return h ^ (h >> 32);
}

// A 64-bit hash of a text (rows, cells, literals). Long texts are read 32
// bytes at a time in four independent lanes, the rest 8 at a time. Equal
// hashes never make texts equal: the test build that compiles this with
// RELALG_GYENGE_SZOVEGHASH hashes only a text's first byte.
inline std::uint64_t szoveg_hash(std::string_view s) {
#ifdef RELALG_GYENGE_SZOVEGHASH
  return aranymetszes * (s.empty() ? 1 : static_cast<unsigned char>(s[0]) + 2);
#else
  constexpr std::uint64_t szorzo = 0xBF58476D1CE4E5B9ULL;
  auto olvas = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  auto kever = [](std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * szorzo;
    return h ^ (h >> 31);
  };
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t h = aranymetszes ^ n;
  if (n >= 32) {
    std::uint64_t a = h, b = h + 1, c = h + 2, d = h + 3;
    for (; n >= 32; p += 32, n -= 32) {
      a = kever(a, olvas(p));
      b = kever(b, olvas(p + 8));
      c = kever(c, olvas(p + 16));
      d = kever(d, olvas(p + 24));
    }
    h = kever(kever(kever(a, b), c), d);
  }
  for (; n >= 8; p += 8, n -= 8)
    h = kever(h, olvas(p));
  // The last 0 to 7 bytes, read without a call: two overlapping 4-byte
  // reads, or the first, middle and last byte.
  std::uint64_t w = 0;
  if (n >= 4) {
    std::uint32_t eleje, vege;
    std::memcpy(&eleje, p, 4);
    std::memcpy(&vege, p + n - 4, 4);
    w = eleje | std::uint64_t{vege} << 32;
  } else if (n > 0) {
    w = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
        static_cast<unsigned char>(p[n - 1]) << 16;
  }
  h = (h ^ w) * 0x94D049BB133111EBULL;
  return h ^ (h >> 29);
#endif
}

// One bit (the top bit of the byte) for every byte of `w` that equals the
// byte repeated in `minta`, with no false hits.
constexpr std::uint64_t egyezo_bajtok(std::uint64_t w, std::uint64_t minta) {
  constexpr std::uint64_t also7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t x = w ^ minta;
  return ~(((x & also7) + also7) | x | also7);
}

// Calls teendo(piece) for each piece of `lista` between its commas, in
// order (n commas give n + 1 pieces), while teendo returns true. Whether
// every piece was taken.
template <class Teendo>
bool vesszonkent(std::string_view lista, Teendo&& teendo) {
  for (;;) {
    const std::size_t vesszo = lista.find(',');
    if (!teendo(lista.substr(0, vesszo))) return false;
    if (vesszo == std::string_view::npos) return true;
    lista.remove_prefix(vesszo + 1);
  }
}

// The first byte `c` in [p, veg), or veg. Rows and cells are short, so eight
// bytes are looked at in one step, without a library call.
inline const char* bajtig(const char* p, const char* veg, char c) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t minta = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    for (; veg - p >= 8; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (const std::uint64_t talalat = egyezo_bajtok(w, minta))
        return p + std::countr_zero(talalat) / 8;
    }
  }
  while (p < veg && *p != c)
    ++p;
  return p;
}

// The first byte above 127 in [p, veg), or veg: sixty-four bytes at a step
// where the processor tests sixteen at once, else thirty-two, then eight.
inline const char* elso_magas_bajt(const char* p, const char* veg) {
  constexpr std::uint64_t magasak = 0x8080808080808080ULL;
#if defined(__SSE2__)
  for (; veg - p >= 64; p += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i vagy = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                      _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(vagy) != 0) break;
  }
#else
  for (; veg - p >= 32; p += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p, 32);
    if (((w[0] | w[1] | w[2] | w[3]) & magasak) != 0) break;
  }
#endif
  for (; veg - p >= 8; p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if ((w & magasak) != 0) break;
  }
  while (p < veg && static_cast<unsigned char>(*p) < 0x80)
    ++p;
  return p;
}

// Calls jel(p) for every comma (when `vesszok`) and line feed in [p, veg),
// in order, while jel returns true; whether it was called for all of them.
// Where the processor compares sixteen bytes at once, they are found in
// sixteen bytes in one step, else in eight bytes as one word; the last few
// bytes one by one. Rows are short, so the rows of a long text are cut in
// one pass rather than one call per row.
template <bool vesszok, class Jel>
bool jelenkent(const char* p, const char* const veg, Jel&& jel) {
  auto jelzettek = [&](const char* blokk, auto jelzok, int lepes) {
    for (; jelzok != 0; jelzok &= jelzok - 1)
      if (!jel(blokk + std::countr_zero(jelzok) / lepes)) return false;
    return true;
  };
#if defined(__SSE2__)
  const __m128i vesszo = _mm_set1_epi8(','), ujsor = _mm_set1_epi8('\n');
  for (; veg - p >= 16; p += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i egyezik = _mm_cmpeq_epi8(b, ujsor);
    if constexpr (vesszok) egyezik = _mm_or_si128(egyezik, _mm_cmpeq_epi8(b, vesszo));
    if (!jelzettek(p, static_cast<unsigned>(_mm_movemask_epi8(egyezik)), 1)) return false;
  }
#else
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t egyek = 0x0101010101010101ULL;
    for (; veg - p >= 8; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      std::uint64_t egyezik = egyezo_bajtok(w, egyek * '\n');
      if constexpr (vesszok) egyezik |= egyezo_bajtok(w, egyek * ',');
      if (!jelzettek(p, egyezik, 8)) return false;
    }
  }
#endif
  for (; p < veg; ++p)
    if ((*p == '\n' || (vesszok && *p == ',')) && !jel(p)) return false;
  return true;
}

// jelenkent for every comma and line feed, and for every line feed.
template <class Jel>
bool vesszok_es_sorvegek(const char* p, const char* const veg, Jel&& jel) {
  return jelenkent<true>(p, veg, jel);
}
template <class Jel>
bool sorvegek(const char* p, const char* const veg, Jel&& jel) {
  return jelenkent<false>(p, veg, jel);
}

// szoveg_hash for hashed containers of texts, usable with any text type.
struct Szoveg_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const {
    return static_cast<std::size_t>(szoveg_hash(s));
  }
};
