/*
 * Splits a justified line's spare width over its blanks in two forms held side by side: an average
 * in layout units for platform fonts, and whole device pixels with a remainder for bitmap fonts.
 */
#include "richtext/engine/Justification.h"

#include "imaging/DibFont.h"
#include "platform/Rounding.h"

namespace {

float gExtraPerBlank = 0;
TTextJustificationInfo gDibJustification;

} // namespace

void SetJustifySpacing(int ExtraWidth, int Gaps, float Scale)
{
    TTextJustificationInfo& j = gDibJustification;
    j.dfJustifyAdd = j.dfJustifyError = j.dfJustifyRunning = j.dfJustifyRunningGetWidth = 0;
    if (ExtraWidth > 0 && Gaps > 0) {
        const int e = RoundHalfEven(double(ExtraWidth) * Scale);
        // 10 pixels over 4 gaps give 2 each with 2 left over.
        j.dfJustifyAdd = e / Gaps;
        j.dfJustifyError = j.dfJustifyRunning = j.dfJustifyRunningGetWidth = e % Gaps;
    }
    gExtraPerBlank = ExtraWidth > 0 && Gaps > 1 ? float(ExtraWidth) / float(Gaps) : 0.0f;
}

float ExtraPerBlank()
{
    return gExtraPerBlank;
}

TTextJustificationInfo& DibJustification()
{
    return gDibJustification;
}
