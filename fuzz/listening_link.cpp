// A listening exercise's link text, as a region, an item or a button names it. An extra exercise
// is a record of 1 or more and comes only from "^^"; a stretch starts at 0 or later, ends after
// its start and comes from a label, ":" and "-"; both read back from the text they would be
// written as.
#include "FuzzEnvironment.h"

#include "modules/courses/listening/LisLinks.h"

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TLisLink link = ParseListeningLink(text);
    const QString trimmed = text.trimmed();
    switch (link.Kind) {
    case ELisLinkKind::None:
        return 0;
    case ELisLinkKind::Extra: {
        Check(trimmed.startsWith(u"^^") && link.Extra > 0);
        const TLisLink back = ParseListeningLink(QStringLiteral("^^%1").arg(link.Extra));
        Check(back.Kind == ELisLinkKind::Extra && back.Extra == link.Extra);
        return 0;
    }
    case ELisLinkKind::Range: {
        const qsizetype colon = trimmed.indexOf(u':');
        Check(colon >= 0 && trimmed.indexOf(u'-', colon + 1) > colon);
        Check(!trimmed.startsWith(u"^^") && !trimmed.startsWith(u">>") && !trimmed.startsWith(u"||"));
        Check(link.Start >= 0 && link.End > link.Start);
        const TLisLink back = ParseListeningLink(QStringLiteral("s:%1-%2").arg(link.Start).arg(link.End));
        Check(back.Kind == ELisLinkKind::Range && back.Start == link.Start && back.End == link.End);
        return 0;
    }
    }
    Check(false);
    return 0;
}
