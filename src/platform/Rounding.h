#pragma once
// Rounding of computed geometry, colour values and opacities: halves go to the even neighbour.

#include <cmath>
#include <limits>

// Nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14), whatever the current
// floating-point rounding mode. NaN gives 0; values beyond int are clamped.
inline int RoundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    const double lower = std::floor(v);
    const double diff = v - lower;
    double r = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1.0;
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// The same rounding kept as a double, for values that may lie beyond int (tab positions, formula
// values). NaN and the infinities stay as they are.
inline double RoundHalfEvenF(double v)
{
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        return lower + 1.0;
    return lower;
}

// A wide integer limited to the range of T, for sums of stored values that may hold anything.
template <typename T>
constexpr T ClampToRange(long long v)
{
    return T(v < (long long)std::numeric_limits<T>::min() ? (long long)std::numeric_limits<T>::min()
             : v > (long long)std::numeric_limits<T>::max() ? (long long)std::numeric_limits<T>::max()
                                                            : v);
}
