/*
 * Turns a link's text into an extra number or a start and end, and returns a default-constructed
 * link for text that fits neither form.
 */
#include "modules/courses/listening/LisLinks.h"

TLisLink ParseListeningLink(const QString& AText)
{
    const QString text = AText.trimmed();
    TLisLink link;
    if (text.size() < 2 || text.startsWith(u">>") || text.startsWith(u"||"))
        return link;
    if (text.startsWith(u"^^")) {
        // "^^ 12" gives Extra 12; "^^0" and "^^x" leave the link at its default and are not tried
        // as a range.
        bool ok = false;
        const int n = QStringView(text).mid(2).trimmed().toInt(&ok);
        if (ok && n > 0) {
            link.Kind = ELisLinkKind::Extra;
            link.Extra = n;
        }
        return link;
    }
    const qsizetype colon = text.indexOf(u':');
    // The dash is sought after the colon, so "a-b: 100-250" gives 100 and 250.
    const qsizetype dash = colon < 0 ? -1 : text.indexOf(u'-', colon + 1);
    if (dash < 0)
        return link;
    bool okStart = false, okEnd = false;
    const int start = QStringView(text).mid(colon + 1, dash - colon - 1).trimmed().toInt(&okStart);
    const int end = QStringView(text).mid(dash + 1).trimmed().toInt(&okEnd);
    // A stretch ending at or before its start would make the player run on to the sound's end.
    if (okStart && okEnd && start >= 0 && end > start) {
        link.Kind = ELisLinkKind::Range;
        link.Start = start;
        link.End = end;
    }
    return link;
}
