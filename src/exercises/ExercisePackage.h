#pragma once
// The exercise package: one zlib stream that inflates to a 36-byte header, the exercise data and
// an optional request document. Inflated, little-endian:
//
//   offset size field
//   0      21   not read
//   21     1    style (1 filling ... 10 picture matcher)
//   22     4    option word of the kind
//   26     4    data size
//   30     4    request size (0: none)
//   34     1    request type (0: a rich-text document)
//   35     1    request template flag
//   36          exercise data, then the request document
//
// The inflated block holds exactly 36 + data + request bytes.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

inline constexpr std::size_t PackageHeaderSize = 36;
// The most a package may inflate to.
inline constexpr std::size_t MaxPackageSize = std::size_t(64) << 20;

struct TExercisePackage {
    std::uint8_t Style { 0 };
    std::uint32_t Option { 0 };
    QByteArray Data;
    QByteArray Request;
    std::uint8_t RequestType { 0 };
    bool RequestTemplate { false };
};

namespace exercises {

// The package of a zlib stream; refused when it does not inflate, inflates past the sizes its header
// gives or past MaxPackageSize, or holds less than they say.
Result<TExercisePackage> ReadExercisePackage(std::span<const std::byte> compressed);
QByteArray WriteExercisePackage(const TExercisePackage& package);
// The text of the text kinds: UTF-16LE up to the first NUL or the end.
QString PackageText(const QByteArray& data);
QByteArray PackageData(const QString& text);

} // namespace exercises
