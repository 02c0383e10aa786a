#pragma once
// What the subtitle targets check of every loaded list: the script covers each item's range,
// one format per character, and the SRT bytes of the list read back as the same subtitles.
#include "FuzzEnvironment.h"

#include "modules/movies/SubtitleManager.h"

#include <cstddef>
#include <cstdint>

inline void CheckSubtitles(TMovieSubtitleManager& m, qsizetype lines)
{
    using fuzz::Check;
    Check(m.Count() <= lines + 1);
    QString script;
    QByteArray formats;
    m.BuildScript(script, formats);
    Check(formats.size() == script.size());
    for (int i = 0; i < m.Count(); ++i) {
        const TSubtitleItem* item = m.Items(i);
        Check(item->siDocStart >= 0 && item->siDocLen >= 0 && item->siDocStart + item->siDocLen <= script.size());
        Check(item->Text().size() <= item->Title().size());
        m.ItemAtTime(item->siTimeFrom);
        item->GetOptimizedTitle();
    }
    for (char f : formats)
        Check(f >= 0 && f <= 3);
    // When no title holds a blank line or a line that reads as a time line, the SRT bytes of the
    // list read back as the same subtitles, each line trimmed.
    bool plain = true;
    QStringList expected;
    for (int i = 0; i < m.Count() && plain; ++i) {
        QStringList lines = SplitTextLines(m.Items(i)->Title());
        for (QString& line : lines) {
            line = line.trimmed();
            std::int64_t from = 0, to = 0;
            plain = plain && !line.isEmpty() && !ParseSubtitleTimeLine(line, from, to);
        }
        plain = plain && !lines.isEmpty();
        expected << lines.join(QStringLiteral("\r\n"));
    }
    if (!plain)
        return;
    TMovieSubtitleManager back;
    Check(back.LoadSRTText(ReadSubtitleBytes(m.SrtBytes())) || m.Count() == 0);
    Check(back.Count() == m.Count());
    for (int i = 0; i < m.Count(); ++i)
        Check(back.Items(i)->Title() == expected[i]);
}

// A target's whole run: the bytes decoded, read by load into a list, and the list checked.
template <class TLoad>
int FuzzSubtitleBytes(const uint8_t* data, size_t size, TLoad load)
{
    if (size > (1u << 16))
        return 0;
    const QString text = ReadSubtitleBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzz::Check(text.size() <= qsizetype(size));
    TMovieSubtitleManager m;
    load(m, text);
    // SMI puts several syncs on one line: the bound is a cue per line or per tag.
    CheckSubtitles(m, text.count(u'\n') + text.count(u'\r') + text.count(u'<') + 1);
    return 0;
}
