// iobound.cpp — the least work any run of relalg has to do: read the whole
// script, then write an output file of a given size (the script's copy, then
// filler), and close it. The benchmark times it as the I/O lower bound.
//
//   iobound INPUT OUTPUT BYTES
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fail(const char* what, const char* name) {
  std::fprintf(stderr, "iobound: %s %s: %s\n", what, name, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iobound INPUT OUTPUT BYTES\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long long total = std::strtoull(argv[3], &end, 10);
  if (end == argv[3] || *end != '\0') {
    std::fprintf(stderr, "iobound: bad byte count %s\n", argv[3]);
    return 2;
  }

  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return fail("cannot open", argv[1]);
  std::string script;
  std::vector<char> buf(1 << 20);
  for (;;) {
    const std::size_t n = std::fread(buf.data(), 1, buf.size(), in);
    script.append(buf.data(), n);
    if (n < buf.size()) break;
  }
  if (std::ferror(in)) return fail("cannot read", argv[1]);
  std::fclose(in);

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return fail("cannot create", argv[2]);
  unsigned long long left = total;
  const std::size_t first = script.size() < left ? script.size() : static_cast<std::size_t>(left);
  if (std::fwrite(script.data(), 1, first, out) != first) return fail("cannot write", argv[2]);
  left -= first;
  std::memset(buf.data(), 'x', buf.size());
  while (left > 0) {
    const std::size_t n = left < buf.size() ? static_cast<std::size_t>(left) : buf.size();
    if (std::fwrite(buf.data(), 1, n, out) != n) return fail("cannot write", argv[2]);
    left -= n;
  }
  if (std::fclose(out) != 0) return fail("cannot close", argv[2]);
  return 0;
}
