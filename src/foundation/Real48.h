#pragma once
// The 6-byte real of real fields and number index keys: exponent byte (bias 129, 0 means 0),
// then a 40-bit little-endian word holding the 39-bit fraction and the sign in its top bit.

#include <array>
#include <cstdint>
#include <optional>

using TReal48 = std::array<std::uint8_t, 6>;

// p must hold 6 bytes. Every bit pattern is a finite number.
double Real48ToDouble(const std::uint8_t* p);
inline double Real48ToDouble(const TReal48& r) { return Real48ToDouble(r.data()); }

// Rounds the fraction to the nearest 39 bits (halves to even). Magnitudes below 2^-128 become 0;
// a magnitude of 2^127 or more after rounding, an infinity or a NaN gives nothing.
std::optional<TReal48> DoubleToReal48(double value);

// Stores value at p (6 bytes); on overflow p is left as it was and the result is false.
bool StoreReal48(std::uint8_t* p, double value);
