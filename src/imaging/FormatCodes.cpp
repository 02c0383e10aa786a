/*
 * Measures inline "~" codes by looking only at the characters after the tilde, and strips leading
 * ones by repeating that measurement.
 */
#include "imaging/FormatCodes.h"

#include "foundation/GeneralTypes.h"

#include <algorithm>

namespace {

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

qsizetype FormatCodeLength(QStringView text, qsizetype at)
{
    const qsizetype left = text.size() - at;
    if (left < 2)
        return left;
    switch (FoldAscii(text[at + 1].unicode())) {
    case u'C': {
        // This check also keeps the digit loop inside the text.
        if (left < 8)
            return 2;
        for (qsizetype i = at + 2; i < at + 8; ++i) {
            if (!IsHexDigit(text[i]))
                return 2;
        }
        return 8;
    }
    case u'P':
        // Cut at the text's end: "~Pa" gives 3.
        return std::min<qsizetype>(left, 4);
    default:
        return 2;
    }
}

QStringView WithoutLeadingFormatCodes(QStringView text)
{
    // A length of at least 1 here guarantees progress; "~C12AB34~PxyHi" loses 8, then 4, leaving
    // "Hi".
    while (!text.isEmpty() && text.front() == u'~')
        text = text.sliced(FormatCodeLength(text, 0));
    return text;
}
