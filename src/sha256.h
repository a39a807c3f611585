// sha256.h — SHA-256 (FIPS 180-4) of a byte text, as 64 lower-case hex digits.
#pragma once

#include <string>
#include <string_view>

std::string sha256_hex(std::string_view bajtok);
