// sha256.cpp — SHA-256: the message padded to whole 64-byte blocks, each
// block mixed into eight 32-bit words by 64 rounds.
#include "sha256.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::uint32_t, 64> k = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Rotates right; n must lie in 1 to 31, since n = 0 would shift by 32, which is undefined for a
// 32-bit word.
constexpr std::uint32_t forgat(std::uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// Reads exactly 64 bytes from p and updates h in place. Each block starts from the h its
// predecessor left, so blocks must come in message order.
void blokk(std::array<std::uint32_t, 8>& h, const unsigned char* p) {
  std::array<std::uint32_t, 64> w{};
  // Bytes are read big-endian on any machine: 61 62 63 80 (hex) gives 0x61626380. Widening to
  // unsigned first keeps the shift by 24 out of signed int.
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t{p[4 * i]} << 24 | std::uint32_t{p[4 * i + 1]} << 16 |
           std::uint32_t{p[4 * i + 2]} << 8 | std::uint32_t{p[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = forgat(w[i - 15], 7) ^ forgat(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = forgat(w[i - 2], 17) ^ forgat(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::array<std::uint32_t, 8> v = h;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = forgat(v[4], 6) ^ forgat(v[4], 11) ^ forgat(v[4], 25);
    const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
    const std::uint32_t s0 = forgat(v[0], 2) ^ forgat(v[0], 13) ^ forgat(v[0], 22);
    const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // Moves from the top down so that no word is overwritten before it is copied. Afterwards v[4]
    // holds the old v[3], to which t1 is added; t1, s0 and maj were taken from the words before
    // the move.
    for (int j = 7; j > 0; --j)
      v[j] = v[j - 1];
    v[4] += t1;
    v[0] = t1 + s0 + maj;
  }
  for (int i = 0; i < 8; ++i)
    h[i] += v[i];
}

}  // namespace

std::string sha256_hex(std::string_view bajtok) {
  std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Unsigned bytes keep values from 0x80 up from turning negative when widened.
  const auto* p = reinterpret_cast<const unsigned char*>(bajtok.data());
  std::size_t marad = bajtok.size();
  for (; marad >= 64; marad -= 64, p += 64)
    blokk(h, p);
  // The tail, a 1 bit, zeros, and the length in bits: one or two blocks.
  std::array<unsigned char, 128> vege{};
  std::copy(p, p + marad, vege.begin());
  vege[marad] = 0x80;
  // The 9 is the 0x80 byte plus eight length bytes: a tail of 55 fills one block exactly, while 56
  // needs 65 bytes and so a second block.
  const std::size_t blokkok = marad + 9 > 64 ? 2 : 1;
  // Counts the whole message, not the tail left in marad: 3 bytes give 24.
  const std::uint64_t bitek = std::uint64_t{bajtok.size()} * 8;
  // The lowest byte goes last, so the length also stands big-endian, ending the final block.
  for (int i = 0; i < 8; ++i)
    vege[blokkok * 64 - 1 - i] = static_cast<unsigned char>(bitek >> (8 * i));
  for (std::size_t b = 0; b < blokkok; ++b)
    blokk(h, vege.data() + 64 * b);
  static constexpr char jegyek[] = "0123456789abcdef";
  std::string ki;
  // Takes the highest four bits first and keeps leading zeros, so each word gives eight digits.
  for (std::uint32_t szo : h)
    for (int i = 28; i >= 0; i -= 4)
      ki += jegyek[(szo >> i) & 0xF];
  return ki;
}
