#pragma once
// What the speaking tests share: lines of a dialogue, a wave of a tone, a conversation document
// packed as a dialogue file holds it, and a program folder with a data module on the demo data.

#include "ScreenTestSupport.h"
#include "modules/courses/speaking/DialogSoundBlock.h"
#include "modules/courses/speaking/SpeakDialogFile.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibObject.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/SoundPlayer.h"
#include "modules/courses/speaking/DialogSounds.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

inline TDialogSoundInfo Line(int id, const char* title, int titleStart, int titleLen, int textStart, int textLen,
    std::uint32_t soundStart, std::uint32_t soundEnd)
{
    TDialogSoundInfo i;
    i.dsiID = std::uint16_t(id);
    StringToAnsiArray(QString::fromUtf8(title), i.dsiTitle, 25);
    i.dsiTitleStart = std::uint16_t(titleStart);
    i.dsiTitleLen = std::uint16_t(titleLen);
    i.dsiTextStart = std::uint16_t(textStart);
    i.dsiTextLen = std::uint16_t(textLen);
    i.dsiSoundStart = soundStart;
    i.dsiSoundEnd = soundEnd;
    return i;
}

// A 16-bit mono PCM wave of a tone.
inline QByteArray ToneWave(int ms, int rate = 22050, int amplitude = 8000)
{
    const int frames = rate * ms / 1000;
    TByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(std::uint32_t(36 + frames * 2));
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1);
    w.u16(1);
    w.u32(std::uint32_t(rate));
    w.u32(std::uint32_t(rate * 2));
    w.u16(2);
    w.u16(16);
    w.bytes("data", 4);
    w.u32(std::uint32_t(frames * 2));
    for (int i = 0; i < frames; ++i)
        w.i16(std::int16_t(amplitude * std::sin(i * 2 * M_PI * 440 / rate)));
    return w.take();
}

// A conversation as the dialogue file's lines "Name: text", one paragraph each, and the line
// records that point into it (role numbers by order of first appearance, a second a line).
struct TConversation {
    QString Text;
    std::vector<TDialogSoundInfo> Lines;
};

inline TConversation Conversation(const std::vector<std::pair<QString, QString>>& lines)
{
    TConversation c;
    QStringList names;
    std::uint32_t ms = 0;
    for (const auto& [name, text] : lines) {
        if (!names.contains(name))
            names << name;
        const int start = int(c.Text.size());
        const QString head = name + QStringLiteral(": ");
        c.Text += head + text;
        const int id = int(names.indexOf(name)) + 1;
        c.Lines.push_back(Line(id, (name + u':').toLatin1().constData(), start, int(head.size() + text.size()),
            start + int(head.size()), int(text.size()), ms, ms + 1000));
        ms += 1000;
        c.Text += QStringLiteral("\r\n");
    }
    return c;
}

// The document of the text compressed as the dialogue file stores it.
inline QByteArray PackedDocument(const QString& text)
{
    TDocumentView view;
    view.resize(600, 400);
    view.AppendText(text, 0);
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    view.SaveDataToStream(buffer);
    return ZCompressBuffer(stream);
}

// A strip of n characters, each a coloured figure 64 x 64 with a frame of its own.
inline QByteArray CharacterStrip(int n)
{
    QImage strip(64 * n, 64, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    const QColor colours[] = { QColor(0xD0, 0x50, 0x40), QColor(0x40, 0x80, 0xD0), QColor(0x40, 0xA0, 0x60) };
    for (int i = 0; i < n; ++i) {
        p.setBrush(colours[i % 3]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(64 * i + 16, 4, 32, 32));
        p.drawRoundedRect(QRectF(64 * i + 10, 38, 44, 26), 8, 8);
    }
    p.end();
    TDibObject dib;
    dib.AssignBitmap(strip);
    dib.CreateFrames(n, true);
    return dib.SaveDexToBytes(100);
}

inline QByteArray PictureBytes(QColor colour)
{
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A whole dialogue file of the conversation, with a tone of a second a line.
inline QByteArray DialogueFile(const QString& title, const TConversation& c, int roles = 2)
{
    TSpeakDialogFile f;
    f.Title = title;
    f.Document = PackedDocument(c.Text);
    f.Sound = WriteDialogSoundBlock(ToneWave(int(c.Lines.size()) * 1000), c.Lines);
    f.Picture = PictureBytes(QColor(0x9C, 0xC8, 0xE8));
    f.HasCharacters = true;
    f.Characters = CharacterStrip(roles);
    return WriteSpeakDialog(f);
}

// A program folder of the test's own: Data is the demo's, User starts empty, and a data module
// and a screen context stand on it.
class TSpeakProgram {
public:
    TSpeakProgram()
    {
        QFile::link(QStringLiteral(DEMO_DATA), FDir.filePath(QStringLiteral("Data")));
        QDir().mkpath(User());
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Data->LoadIcons();
        Context.Data = Data.get();
    }
    QString User() const { return FDir.filePath(QStringLiteral("User")) + u'/'; }
    QString Path(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> Data;
    // What the pages of a test are made on.
    TTestScreenContext Context;
};

inline std::span<const std::byte> BytesOf(const QByteArray& b) { return std::as_bytes(std::span(b.constData(), b.size())); }

// Runs the event loop until done, or until ms pass.
inline bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Samples of a steady level, a tenth of a second a buffer at 22050 Hz: +-amplitude, alternating.
inline std::vector<std::int16_t> Level(int buffers, int amplitude)
{
    std::vector<std::int16_t> s(std::size_t(buffers * 2205));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(i % 2 ? -amplitude : amplitude);
    return s;
}

// Hiss, then a voice that holds steady, so the recorder hears the learner finish.
inline std::vector<std::int16_t> SpokenLine()
{
    std::vector<std::int16_t> s = Level(3, 651);
    const auto voice = Level(40, 16268);
    s.insert(s.end(), voice.begin(), voice.end());
    return s;
}

// The end of the line playing, as the player's own position timer would see it.
inline void EndLine(TDialogSounds& d)
{
    if (d.StreamPlayer()->Playing())
        d.StreamPlayer()->Stop();
    else
        d.Player()->Stop();
    QCoreApplication::processEvents();
}
