// The dictionary screens' entry cutting on document views, over the real dictionaries: a whole
// entry (its stored heading, meanings and closing lines in one text) is cut into the header,
// entry and footer views, which must then show what views loaded with the stored parts show.
#include "UiTestSupport.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "shell/DataObj.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kEVTemplate = 320;
constexpr int kEETemplate = 323;

struct TPart {
    QString Text;
    QByteArray Formats; // each character's, then the last paragraph's format and alignment
};

TPart PartOf(TDocumentView& view)
{
    const TEditorBuffer& b = view.Engine().EditorBuffer();
    return { b.Text().toString(),
        QByteArray(reinterpret_cast<const char*>(b.FormatBuffer()), qsizetype(b.TextLength() + 2)) };
}

// The header, entry and footer views of a dictionary screen, stacked in one window.
struct TEntryScreen {
    TEntryScreen(TKyDataObj& data, int templ)
    {
        Window.resize(420, 620);
        auto* layout = new QVBoxLayout(&Window);
        const std::unique_ptr<TOrvResourceFile> pack = data.OpenResourceFile();
        for (TDocumentView** view : { &Header, &Entry, &Footer }) {
            *view = new TDocumentView(&Window);
            (*view)->SetDocumentType(dtUseTemplate);
            EXPECT_TRUE((*view)->LoadTemplateFromResource(pack.get(), templ));
            (*view)->setFixedSize(400, 180);
            layout->addWidget(*view);
        }
    }
    QWidget Window;
    TDocumentView* Header {};
    TDocumentView* Entry {};
    TDocumentView* Footer {};
};

class DictEntryViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        Manager = std::make_unique<TDictManager>(nullptr, Data);
        ASSERT_TRUE(Manager->odfEVDic->Active() && Manager->odfEEDic->Active());
    }

    // Loads a memo of the current record into view; false when it is empty or unreadable.
    static bool LoadMemo(TODFFile& table, const char16_t* field, TDocumentView& view)
    {
        std::uint32_t size = 0;
        const QByteArray stored = table.ReadFromMemo(field, size);
        if (stored.isEmpty())
            return false;
        const QByteArray stream = ZDecompressBuffer(stored);
        if (!view.SetData(std::as_bytes(std::span(stream.constData(), std::size_t(stream.size())))))
            return false;
        return view.GetTextLength() > 0;
    }

    // The record's parts, loaded one by one into the reference screen, and joined into one
    // entry in the entry view of the screen under test, objects included.
    void LoadEntry(TODFFile& table, TEntryScreen& whole, TEntryScreen& parts, bool withFooter)
    {
        ASSERT_TRUE(LoadMemo(table, u"Header", *parts.Header));
        ASSERT_TRUE(LoadMemo(table, u"Meanings", *parts.Entry));
        ASSERT_EQ(LoadMemo(table, u"Footer", *parts.Footer), withFooter);
        TEditorInfo& doc = whole.Entry->Engine();
        for (TDocumentView* part : { parts.Header, parts.Entry, withFooter ? parts.Footer : nullptr }) {
            if (!part)
                continue;
            const TPart p = PartOf(*part);
            const std::uint32_t at = doc.TextLength();
            const bool first = at == 0;
            // A paragraph break joins the parts; the CR and LF carry the earlier part's last
            // paragraph format and alignment.
            const QString text = first ? p.Text : QStringLiteral("\r\n") + p.Text;
            const std::uint32_t added = doc.ReplaceRangeWith(at, at, [&](TEditorBuffer& d, std::uint32_t) -> std::uint32_t {
                if (!d.InsertChar(text, 0, at))
                    return 0;
                std::uint8_t* formats = d.FormatBuffer();
                const std::uint32_t from = first ? 0 : at + 2;
                if (!first) {
                    formats[at] = formats[at + p.Text.size() + 2];
                    formats[at + 1] = formats[at + p.Text.size() + 3];
                }
                for (qsizetype i = 0; i < p.Formats.size(); ++i)
                    formats[from + i] = std::uint8_t(p.Formats[i]);
                // The parts' pictures and sound buttons come along under ids of the whole.
                doc.Objects().AddFrom(part->Engine().Objects(), from, std::uint32_t(p.Text.size()));
                return std::uint32_t(text.size());
            });
            ASSERT_EQ(added, std::uint32_t(text.size()));
        }
        whole.Entry->Refresh();
    }

    static void ExpectSameView(TDocumentView& cut, TDocumentView& stored, const char* name)
    {
        SCOPED_TRACE(name);
        const TPart a = PartOf(cut), b = PartOf(stored);
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Formats, b.Formats);
        EXPECT_EQ(cut.DocumentHeight(), stored.DocumentHeight());
        const QImage shown = cut.grab().toImage();
        EXPECT_TRUE(shown == stored.grab().toImage());
        // Something is drawn: dark text on the view's light ground.
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 110 ? 1 : 0;
        EXPECT_GT(dark, 20);
    }

    TKyDataObj Data { nullptr, QStringLiteral(PROGRAM_DIR) };
    std::unique_ptr<TDictManager> Manager;
};

} // namespace

TEST_F(DictEntryViews, RealEntriesShowTheirHeadingAndClosingLines)
{
    struct Case {
        const char* Name;
        bool EnglishVietnamese;
        const char* Word;
    };
    for (const Case c : { Case { "ev", true, "happy" }, Case { "ee", false, "run" } }) {
        SCOPED_TRACE(c.Name);
        TODFObj* dic = c.EnglishVietnamese ? Manager->odfEVDic : Manager->odfEEDic;
        Manager->SetDicDatabase(dic);
        const std::int32_t r = Manager->FindWordAt(Manager->SearchWord(QString::fromLatin1(c.Word)));
        ASSERT_GT(r, 0);
        dic->ODF()->Go(std::uint32_t(r));
        const int templ = c.EnglishVietnamese ? kEVTemplate : kEETemplate;
        TEntryScreen screen(Data, templ), stored(Data, templ);
        LoadEntry(*dic->ODF(), screen, stored, true);
        ASSERT_TRUE(ShowAndActivate(&screen.Window));
        ASSERT_TRUE(ShowAndActivate(&stored.Window));
        // The whole entry was drawn and a selection reaches its end; the cut shortens the text
        // under both.
        (void)screen.Entry->grab();
        const std::uint32_t length = std::uint32_t(screen.Entry->GetTextLength());
        screen.Entry->Engine().Selection().Select(length - 4, length);
        screen.Entry->Engine().Caret().SetPosition(length);

        if (c.EnglishVietnamese) {
            Manager->GetEVDicHeader(*screen.Entry, *screen.Header);
            Manager->GetEVDicFooter(*screen.Entry, *screen.Footer);
        } else {
            Manager->GetEEDicHeader(*screen.Entry, *screen.Header);
            Manager->GetEEDicFooter(*screen.Entry, *screen.Footer);
        }
        EXPECT_TRUE(screen.Footer->isVisible());
        EXPECT_TRUE(screen.Header->EnableUpdate() && screen.Footer->EnableUpdate());
        const std::uint32_t shortened = std::uint32_t(screen.Entry->GetTextLength());
        EXPECT_LE(screen.Entry->Engine().SelectionHigh(), shortened);
        EXPECT_LE(screen.Entry->Engine().eiIndex(), shortened);
        ExpectSameView(*screen.Header, *stored.Header, "header");
        ExpectSameView(*screen.Entry, *stored.Entry, "entry");
        ExpectSameView(*screen.Footer, *stored.Footer, "footer");
        SaveShot(screen.Window.grab().toImage(), QStringLiteral("dict-entry-views-%1").arg(QLatin1String(c.Name)));
    }
}

TEST_F(DictEntryViews, AnEntryWithoutClosingLinesHidesTheFooter)
{
    // An English-Vietnamese entry with no closing lines.
    TODFFile& ev = *Manager->odfEVDic->ODF();
    std::uint32_t r = 1;
    for (; r <= ev.Reccount(); ++r) {
        ev.Go(r);
        if (ev.GetFm(u"Meanings").mfSize != 0 && ev.GetFm(u"Footer").mfSize == 0)
            break;
    }
    ASSERT_LE(r, ev.Reccount());
    TEntryScreen screen(Data, kEVTemplate), stored(Data, kEVTemplate);
    LoadEntry(ev, screen, stored, false);
    screen.Footer->SetFormatText(QStringLiteral("the last entry's closing lines"));
    ASSERT_TRUE(ShowAndActivate(&screen.Window));
    ASSERT_TRUE(screen.Footer->isVisible());
    const TPart before = PartOf(*screen.Entry);

    Manager->GetEVDicFooter(*screen.Entry, *screen.Footer);
    EXPECT_TRUE(screen.Footer->isHidden());
    EXPECT_EQ(PartOf(*screen.Entry).Text, before.Text);
    EXPECT_TRUE(screen.Footer->EnableUpdate());
}

TEST_F(DictEntryViews, AnEmptyEntryLeavesTheHeaderAlone)
{
    TEntryScreen screen(Data, kEETemplate);
    screen.Header->SetFormatText(QStringLiteral("kept"));
    Manager->GetEEDicHeader(*screen.Entry, *screen.Header);
    EXPECT_EQ(PartOf(*screen.Header).Text, QStringLiteral("kept"));
    EXPECT_TRUE(screen.Header->EnableUpdate());
}
