/*
 * Makes a one-minute film and three subtitle files from rows of a speaker and a line. The sound
 * comes first: each line is spoken into one sample track, and the length of its speech sets its
 * From and To. The subtitle writers and DrawFrame then read those same times, so voice, text and
 * picture agree. At the end ffmpeg gets the track as a temporary wave file and the frames through
 * its standard input. Any failure ends the work, with the files finished so far still listed in
 * made.
 */
#include "DemoMovie.h"

#include "DemoSounds.h"
#include "TsvRows.h"

#include "modules/movies/SubtitleManager.h"
#include "platform/SaveFile.h"
#include "platform/speech/Speech.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// AssText repeats this size as the plain numbers PlayResX and PlayResY, so they change together.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFps = 5;
// The "-t 60" in the ffmpeg arguments repeats this length in seconds.
constexpr int kFilmMs = 60000;
constexpr int kRate = 22050;
// Silence before the first line and between two lines.
constexpr int kLeadMs = 1500;
constexpr int kGapMs = 900;
// A line espeak-ng cannot speak still shows this long.
constexpr int kSilentLineMs = 2500;

// Times are milliseconds from the film's start and stay 0 until the sound loop in WriteDemoMovie
// sets them. Title keeps its <br>, <i> and <b> tags, which the subtitle writers turn into their
// own form.
struct TLine {
    QChar Speaker;
    QString Title;
    std::int64_t From { 0 };
    std::int64_t To { 0 };
};

QString PlainOf(const QString& title)
{
    TSubtitleItem item;
    QString t = title;
    // A space takes the place of the break so that the words around it don't run together when
    // spoken.
    t.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    item.SetTitle(t);
    QString text = item.Text();
    // Dialogue dashes are not to be read aloud. This drops a dash with a space behind it anywhere
    // in the line, not only at its start.
    text.remove(QStringLiteral("- "));
    return text.simplified();
}

// The scene at a moment: two people on a platform, the train coming in the last seconds, the
// speaker marked by a bubble.
QImage DrawFrame(std::int64_t ms, const TLine* speaking)
{
    // RGB32 is stored as blue, green, red and a filler byte on little-endian machines, which is
    // the "bgra" ffmpeg is told to expect.
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = double(ms) / kFilmMs;
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor::fromHsvF(0.58, 0.55 - 0.2 * t, 0.95));
    sky.setColorAt(1, QColor(0xF6, 0xE7, 0xC8));
    p.fillRect(frame.rect(), sky);
    // The sun climbs through the film.
    p.setBrush(QColor(0xFF, 0xD2, 0x4A));
    p.setPen(Qt::NoPen);
    // The height follows half a sine wave: y is 60 at the start, 30 at half time with x at 160,
    // and back near 60 at the end.
    p.drawEllipse(QPointF(40 + 240 * t, 60 - 30 * std::sin(t * M_PI)), 14, 14);
    // The platform and the rails.
    p.fillRect(QRectF(0, 120, kWidth, 60), QColor(0x7A, 0x72, 0x68));
    p.fillRect(QRectF(0, 150, kWidth, 4), QColor(0x3A, 0x34, 0x30));
    p.fillRect(QRectF(0, 162, kWidth, 4), QColor(0x3A, 0x34, 0x30));
    // The train arrives during the last eight seconds.
    if (ms > kFilmMs - 8000) {
        const double k = double(ms - (kFilmMs - 8000)) / 8000.0;
        // The train slides from just beyond the right edge at x = 320 towards x = 60; at 56000 ms
        // k is 0.5 and x is 190. It is drawn before the people, so they stand in front of it.
        const double x = kWidth - k * 260;
        p.setBrush(QColor(0xC0, 0x30, 0x30));
        p.drawRoundedRect(QRectF(x, 108, 300, 46), 8, 8);
        p.setBrush(QColor(0xDD, 0xEE, 0xFF));
        for (int w = 0; w < 5; ++w)
            p.drawRect(QRectF(x + 16 + w * 54, 116, 36, 16));
    }
    const auto person = [&](double x, QColor coat, bool talks) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 120), QPointF(x - 6, 140));
        p.drawLine(QPointF(x, 120), QPointF(x + 6, 140));
        p.setPen(Qt::NoPen);
        p.setBrush(coat);
        p.drawRoundedRect(QRectF(x - 10, 92, 20, 30), 5, 5);
        p.setBrush(QColor(0xF1, 0xC2, 0x9A));
        // A speaking head nods a little.
        const double nod = talks ? 2 * std::sin(double(ms) / 90.0) : 0;
        p.drawEllipse(QPointF(x, 82 + nod), 9, 9);
        if (talks) {
            p.setBrush(Qt::white);
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
            p.drawEllipse(QRectF(x + 8, 54, 30, 18));
            p.setPen(QColor(0x30, 0x30, 0x30));
            p.drawText(QRectF(x + 8, 54, 30, 18), Qt::AlignCenter, QStringLiteral("..."));
        }
    };
    // speaking is null between lines, so it is tested before its speaker is read. A speaker other
    // than A or B gets no bubble.
    person(110, QColor(0x2F, 0x6F, 0xB5), speaking && speaking->Speaker == u'A');
    person(200, QColor(0x3E, 0x9A, 0x5A), speaking && speaking->Speaker == u'B');
    p.setPen(QColor(0x20, 0x20, 0x20));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRectF(6, 4, 200, 16), Qt::AlignLeft, QStringLiteral("Kyvarnia demo film"));
    p.drawText(QRectF(kWidth - 86, 4, 80, 16), Qt::AlignRight, TMovieSubtitleManager::TimeToStrShort(ms));
    return frame;
}

QString SmiText(const std::vector<TLine>& lines)
{
    QString out = QStringLiteral("<SAMI>\r\n<HEAD>\r\n<TITLE>Kyvarnia demo film</TITLE>\r\n</HEAD>\r\n<BODY>\r\n");
    for (const TLine& l : lines) {
        out += QStringLiteral("<SYNC Start=%1><P Class=ENCC>\r\n").arg(l.From);
        out += QStringLiteral("<P Class=ENCC>") + l.Title + QStringLiteral("\r\n");
        // SAMI shows a text until the next SYNC, so a blank one at To takes the line off the
        // screen.
        out += QStringLiteral("<SYNC Start=%1><P Class=ENCC>\r\n<P Class=ENCC>&nbsp;\r\n").arg(l.To);
    }
    return out + QStringLiteral("</BODY>\r\n</SAMI>\r\n");
}

QString AssTime(std::int64_t ms)
{
    // ASS counts in hundredths of a second, cut and not rounded: 3723456 ms becomes 1:02:03.45.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
}

QString AssText(const std::vector<TLine>& lines)
{
    QString out = QStringLiteral("[Script Info]\r\nTitle: Kyvarnia demo film\r\nScriptType: v4.00+\r\nPlayResX: 320\r\n"
                                 "PlayResY: 180\r\n\r\n[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                                 "Bold, Italic, Alignment, MarginL, MarginR, MarginV\r\nStyle: Default,DejaVu Sans,16,"
                                 "&H00FFFF00,0,0,2,10,10,10\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, "
                                 "MarginL, MarginR, MarginV, Effect, Text\r\n");
    for (const TLine& l : lines) {
        QString text = l.Title;
        text.replace(QStringLiteral("<br>"), QStringLiteral("\\N"));
        text.replace(QStringLiteral("<i>"), QStringLiteral("{\\i1}")).replace(QStringLiteral("</i>"), QStringLiteral("{\\i0}"));
        text.replace(QStringLiteral("<b>"), QStringLiteral("{\\b1}")).replace(QStringLiteral("</b>"), QStringLiteral("{\\b0}"));
        // All four values go in with one arg call, so a "%1" inside a spoken text is not taken for
        // a place marker. Text is the last field of the format, so it may hold commas.
        out += QStringLiteral("Dialogue: 0,%1,%2,Default,%3,0,0,0,,%4\r\n")
                   .arg(AssTime(l.From), AssTime(l.To), QString(l.Speaker), text);
    }
    return out;
}

bool Fail(QString& error, const QString& text)
{
    error = text;
    return false;
}

} // namespace

bool WriteDemoMovie(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TLine> lines;
    if (!ForEachTsvRow(source + QStringLiteral("/movies/Demo.tsv"), error, [&](const QStringList& cols, int lineNo) {
            // The speaker must be one single character, as TLine keeps a QChar and only cols[0][0]
            // is read.
            if (cols.size() != 2 || cols[0].size() != 1 || cols[1].trimmed().isEmpty()) {
                error = QStringLiteral("movies/Demo.tsv:%1: a speaker and a line").arg(lineNo);
                return false;
            }
            lines.push_back({ cols[0][0], cols[1].trimmed() });
            return true;
        }))
        return false;

    // The sound track: each line spoken in its speaker's voice, one after the other.
    std::vector<std::int16_t> track(std::size_t(kFilmMs) * kRate / 1000, 0);
    // at is the running clock: a first line of 2000 ms of speech gets From 1500 and To 3800, and
    // the next one starts at 4700.
    std::int64_t at = kLeadMs;
    for (TLine& l : lines) {
        // Speaker A has the default voice and any other speaker the second one.
        const TSpeechSound sound = SpeakToBuffer(PlainOf(l.Title),
            l.Speaker == u'A' ? TSpeechVoice {} : TSpeechVoice { QStringLiteral("en-us"), QStringLiteral("f3") });
        std::int64_t length = kSilentLineMs;
        if (!sound.Samples.empty() && sound.SampleRate > 0) {
            length = std::int64_t(sound.Samples.size()) * 1000 / sound.SampleRate;
            const std::size_t first = std::size_t(at * kRate / 1000);
            // espeak-ng speaks at 22050 Hz; any other rate is resampled by picking samples.
            const double step = double(sound.SampleRate) / kRate;
            for (std::size_t i = 0; first + i < track.size(); ++i) {
                // With a step of 2, for sound at 44100 Hz, every second sample is taken. The loop
                // also stops at the end of the track, so a line running past the film cannot write
                // beyond the buffer.
                const auto k = std::size_t(double(i) * step);
                if (k >= sound.Samples.size())
                    break;
                track[first + i] = sound.Samples[k];
            }
        }
        l.From = at;
        l.To = at + length + 300;
        at = l.To + kGapMs;
    }
    // Times only grow, so testing the last line covers them all; the empty test must come first
    // because back() needs an element. Nothing has been written to disk up to here.
    if (lines.empty() || lines.back().To > kFilmMs)
        return Fail(error, QStringLiteral("movies/Demo.tsv: the lines do not fit into the film"));

    const QString folder = data + QStringLiteral("/Movies");
    if (!QDir().mkpath(folder))
        return Fail(error, QStringLiteral("cannot create %1").arg(folder));

    // The subtitles: SRT through the movies module's own writer, SMI and ASS as those files are.
    TMovieSubtitleManager srt;
    // The SRT text carries real line breaks where the film's lines have <br>.
    for (const TLine& l : lines)
        srt.AddItemAtTime(l.From, l.To)->SetTitle(QString(l.Title).replace(QStringLiteral("<br>"), QStringLiteral("\r\n")));
    const QString srtName = folder + QStringLiteral("/Demo.Eng.srt");
    if (!srt.SaveToFile(srtName))
        return Fail(error, QStringLiteral("cannot write %1").arg(srtName));
    made << srtName;
    const QString smiName = folder + QStringLiteral("/Demo.smi");
    const QString assName = folder + QStringLiteral("/Demo.ass");
    if (!SaveWholeFile(smiName, SmiText(lines).toUtf8()) || !SaveWholeFile(assName, "\xEF\xBB\xBF" + AssText(lines).toUtf8()))
        return Fail(error, QStringLiteral("cannot write the subtitles in %1").arg(folder));
    made << smiName << assName;

    // The film: drawn frames as Motion-JPEG and the sound as PCM in an AVI, by Debian's ffmpeg.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return Fail(error, QStringLiteral("ffmpeg is missing (scripts/deps.sh installs it)"));
    // Declared before proc, so it is destroyed after it: the wave file outlasts the ffmpeg process
    // on every way out, then goes with its folder.
    QTemporaryDir temp;
    const QString wave = temp.filePath(QStringLiteral("track.wav"));
    if (!temp.isValid() || !SaveWholeFile(wave, WavePcm16(track, kRate, 1)))
        return Fail(error, QStringLiteral("cannot write the film's sound track"));
    const QString film = folder + QStringLiteral("/Demo.avi");
    QProcess proc;
    // ffmpeg reports errors on its error channel; merged, they come out of readAll for the
    // messages below.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    // Raw frames have no header, so format, size and rate must stand before the "-i" that reads
    // them from standard input. "-y" replaces an earlier film without a question, which could not
    // be answered there as that input carries the frames.
    proc.start(ffmpeg, { QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), QStringLiteral("-s"),
                           QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), QStringLiteral("-r"), QString::number(kFps),
                           QStringLiteral("-i"), QStringLiteral("-"), QStringLiteral("-i"), wave, QStringLiteral("-c:v"),
                           QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("6"), QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuvj420p"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                           QStringLiteral("-t"), QStringLiteral("60"), film });
    if (!proc.waitForStarted(10000))
        return Fail(error, QStringLiteral("ffmpeg did not start"));
    const int frames = kFilmMs / 1000 * kFps;
    for (int f = 0; f < frames; ++f) {
        const std::int64_t ms = std::int64_t(f) * 1000 / kFps;
        // To is exclusive and the lines have gaps between them, so at most one line matches a
        // moment.
        const auto speaking = std::find_if(lines.begin(), lines.end(), [&](const TLine& l) { return l.From <= ms && ms < l.To; });
        const QImage frame = DrawFrame(ms, speaking == lines.end() ? nullptr : &*speaking);
        proc.write(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
        // A few frames may wait in the pipe; waitForBytesWritten is false only when none is
        // pending or ffmpeg stops reading, so it is asked only while frames wait.
        while (proc.bytesToWrite() > 4 * frame.sizeInBytes())
            if (!proc.waitForBytesWritten(30000))
                return Fail(error, QStringLiteral("ffmpeg stopped taking frames: %1").arg(QString::fromLocal8Bit(proc.readAll())));
    }
    // The end of input tells ffmpeg that no more frames follow; Qt still sends what is waiting
    // before it closes the channel.
    proc.closeWriteChannel();
    // The exit code means something only after a normal exit, so the status is tested first.
    if (!proc.waitForFinished(120000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return Fail(error, QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(proc.readAll())));
    made << film;
    return true;
}
