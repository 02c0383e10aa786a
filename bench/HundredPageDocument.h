#pragma once
// The generated 100-page document of the document benchmarks: about 3,000 paragraphs of body
// text with bold and italic words, a heading every twenty paragraphs, tabbed word lists, and
// optionally pictures. One neutral description is turned into our document and into the HTML
// that QTextDocument reads, so both hold the same content.

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ParagraphItem.h"

#include <QByteArray>
#include <QBuffer>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace bench_doc {

enum TRunFormat { rfBody, rfBold, rfItalic, rfHeading };
enum TParaKind { pkBody, pkHeading, pkTabbed };

struct TRun {
    QString Text;
    TRunFormat Format { rfBody };
};

struct TParagraph {
    TParaKind Kind { pkBody };
    std::vector<TRun> Runs;
    // The picture standing at the paragraph's end, or -1.
    int Picture { -1 };
};

struct TDocument {
    std::vector<TParagraph> Paragraphs;
    std::vector<QImage> Pictures;
};

// A w x h picture of gradients and noise, different for every seed, as photos are to a codec.
inline QImage Picture(int seed, int w = 320, int h = 240)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t s = 2654435761u * std::uint32_t(seed + 1);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            const int n = int(s >> 29);
            line[x] = qRgb((x * 255 / w + seed * 37 + n) & 255, (y * 255 / h + n) & 255, ((x + y + seed * 11) / 3 + n) & 255);
        }
    }
    return image;
}

// paragraphs paragraphs (3,000 fill about 100 pages), pictures spread evenly among them.
inline TDocument Make(int paragraphs = 3000, int pictures = 0)
{
    static const char* const words[] = { "learn", "English", "word", "every", "day", "with", "a", "short", "lesson",
        "and", "the", "teacher", "reads", "it", "aloud", "so", "that", "students", "hear", "each", "sound", "clearly",
        "before", "they", "write", "their", "own", "sentences", "in", "notebooks" };
    constexpr int wordCount = int(sizeof words / sizeof *words);
    TDocument doc;
    std::uint32_t s = 12345;
    const auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % std::uint32_t(n));
    };
    for (int p = 0; p < paragraphs; ++p) {
        TParagraph para;
        if (p % 20 == 0) {
            para.Kind = pkHeading;
            para.Runs.push_back({ QStringLiteral("Lesson %1: %2 %3").arg(p / 20 + 1).arg(words[next(wordCount)], words[next(wordCount)]), rfHeading });
        } else if (p % 7 == 0) {
            para.Kind = pkTabbed;
            para.Runs.push_back({ QStringLiteral("%1\t%2\t%3").arg(words[next(wordCount)], words[next(wordCount)], words[next(wordCount)]), rfBody });
        } else {
            const int n = 12 + next(10);
            QString text;
            for (int w = 0; w < n; ++w) {
                const QString word = QString::fromLatin1(words[next(wordCount)]);
                const int style = next(12);
                if (style < 2) {
                    if (!text.isEmpty())
                        para.Runs.push_back({ text, rfBody });
                    para.Runs.push_back({ word, style == 0 ? rfBold : rfItalic });
                    text = QStringLiteral(" ");
                } else {
                    text += word + (w + 1 < n ? QStringLiteral(" ") : QStringLiteral("."));
                }
            }
            para.Runs.push_back({ text, rfBody });
        }
        doc.Paragraphs.push_back(std::move(para));
    }
    for (int i = 0; i < pictures; ++i) {
        doc.Pictures.push_back(Picture(i));
        doc.Paragraphs[std::size_t((i * 2 + 1) * paragraphs / (2 * pictures))].Picture = i;
    }
    return doc;
}

// Our document of the description: four character formats, three paragraph formats (the tabbed
// one with stops at 1.5 and 3.5 inches), pictures as inline objects.
inline void Fill(TEditorInfo& info, const TDocument& doc)
{
    info.ClearText();
    const TCharFormat base = info.Fonts().GetFormatItem(0)->Format();
    std::uint8_t formats[4];
    for (int f = 0; f < 4; ++f) {
        TCharFormat c = base;
        c.SetFaceName(f == rfHeading ? u"Arial" : u"Times New Roman");
        c.ftHeight = f == rfHeading ? 18 : 12;
        c.ftAttr = f == rfBold || f == rfHeading ? caBold : f == rfItalic ? caItalic : 0;
        c.ftColor = f == rfHeading ? 0x803010 : 0;
        formats[f] = std::uint8_t(info.Fonts().SearchFont(c));
    }
    std::uint8_t paras[3];
    for (int k = 0; k < 3; ++k) {
        TParaFormat p = info.Paragraphs().GetFormatItem(0)->Format();
        p.ptAlign = k == pkHeading ? 1 : k == pkTabbed ? 0 : 3;
        p.ptAfter = k == pkHeading ? 6 : 2;
        if (k == pkTabbed) {
            ResetTabStops(p.ptTabs);
            AddTabStop(p.ptTabs, 1.5, 0, 0);
            AddTabStop(p.ptTabs, 3.5, 0, 1);
        }
        // Added outright: before any text uses them, AppendFormat would reuse one for the next.
        info.Paragraphs().Add(TParagraphItem::InitFrom(p));
        paras[k] = std::uint8_t(info.Paragraphs().Count() - 1);
    }
    // The whole text in one go: inserting paragraph by paragraph would move the tail each time.
    QString text;
    std::vector<std::uint8_t> bytes;
    for (std::size_t p = 0; p < doc.Paragraphs.size(); ++p) {
        const TParagraph& para = doc.Paragraphs[p];
        for (const TRun& run : para.Runs) {
            text += run.Text;
            bytes.insert(bytes.end(), std::size_t(run.Text.size()), formats[run.Format]);
        }
        if (para.Picture >= 0) {
            auto obj = std::make_unique<TImageObj>(&info, 0, TObjectInfo {}, std::span<const std::byte> {});
            obj->ResetImageFromBitmap(doc.Pictures[std::size_t(para.Picture)]);
            info.Objects().AddNewObject(std::move(obj));
            text += QChar(u'\x01');
            bytes.push_back(info.Objects().GetObject(info.Objects().Count() - 1)->ID());
        }
        const std::uint8_t align = para.Kind == pkHeading ? 1 : para.Kind == pkTabbed ? 0 : 3;
        if (p + 1 < doc.Paragraphs.size()) {
            text += QStringLiteral("\r\n");
            bytes.push_back(paras[para.Kind]);
            bytes.push_back(align);
        } else {
            bytes.push_back(paras[para.Kind]);
            bytes.push_back(align);
        }
    }
    info.ReplaceRangeWith(0, 0, [&](TEditorBuffer& buffer, std::uint32_t) {
        return buffer.AddFormatText(text, bytes) ? std::uint32_t(text.size()) : 0u;
    });
}

// The same content as HTML: the same faces, sizes, weights, alignment and tab text; pictures as
// PNG data.
inline QString Html(const TDocument& doc)
{
    QString html = QStringLiteral("<html><body>");
    for (const TParagraph& para : doc.Paragraphs) {
        html += para.Kind == pkHeading ? QStringLiteral("<p align=\"center\" style=\"margin-bottom:6pt\">")
            : para.Kind == pkTabbed   ? QStringLiteral("<p style=\"margin-bottom:2pt\">")
                                      : QStringLiteral("<p align=\"justify\" style=\"margin-bottom:2pt\">");
        for (const TRun& run : para.Runs) {
            switch (run.Format) {
            case rfHeading:
                html += QStringLiteral("<span style=\"font-family:Arial; font-size:18pt; font-weight:700; color:#103080\">");
                break;
            case rfBold:
                html += QStringLiteral("<span style=\"font-family:'Times New Roman'; font-size:12pt; font-weight:700\">");
                break;
            case rfItalic:
                html += QStringLiteral("<span style=\"font-family:'Times New Roman'; font-size:12pt; font-style:italic\">");
                break;
            default:
                html += QStringLiteral("<span style=\"font-family:'Times New Roman'; font-size:12pt\">");
                break;
            }
            html += run.Text.toHtmlEscaped() + QStringLiteral("</span>");
        }
        if (para.Picture >= 0) {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            doc.Pictures[std::size_t(para.Picture)].save(&b, "PNG");
            html += QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) + QStringLiteral("\">");
        }
        html += QStringLiteral("</p>");
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace bench_doc
