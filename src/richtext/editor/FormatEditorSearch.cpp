// The editor's search and replace, reading a piece of text, and the building operations through
// which code assembles a document before one layout.

#include "richtext/editor/FormatEditor.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ReplaceAll.h"

#include <algorithm>

bool TFormatEditor::FindPara(int APos, std::uint8_t Format)
{
    return FInfo->FindPara(APos, Format);
}

int TFormatEditor::FindFormat(int StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf)
{
    return FInfo->FindFormat(StartFind, FormatID, IsShow, FindBuf);
}

int TFormatEditor::Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow)
{
    return FInfo->Find(AStart, FindStr, FormatID, AOptions, IsShow);
}

void TFormatEditor::ReplaceWith(const QString& AText, const TCharFormat* Format)
{
    TEditorProcessor& e = *FInfo;
    // Replacing is the user's edit: a document that may not be changed keeps its formats too.
    if (!e.eiSelecting() || !FCanModify)
        return;
    const std::uint32_t i = e.SelectionLow();
    const std::uint32_t high = std::min(e.SelectionHigh(), e.TextLength());
    const auto n = std::uint32_t(AText.size());
    if (n > 0) {
        // The new text takes the format of the character after the selection; where that is a
        // paragraph break, an object or the end, the format of the text before the selection.
        const char16_t after = e.CharAt(high);
        std::uint8_t f = 0;
        if (high < e.TextLength() && !IsLineBreakChar(after))
            f = e.FormatAt(high);
        else if (i > 0)
            f = e.FormatAt(i - 1);
        if (Format)
            f = std::uint8_t(e.Fonts().GetFormat(f, *Format));
        ReplaceRange(i, high, AText, f, TEditorEditPath::Code);
    } else if (Format) {
        const auto a = std::uint8_t(e.Fonts().GetFormat(e.FormatAt(i), *Format));
        if (high > i)
            e.Fonts().SetFormatChars(i, high - 1, a);
        RelayoutRange(i, high);
        DoChanged();
    } else {
        ReplaceRange(i, high, {}, -1, TEditorEditPath::Code);
    }
    e.SetSelText(i, i + n);
}

int TFormatEditor::ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
    TEditorFindOptions FOptions)
{
    if (!FCanModify)
        return 0;
    return ReplaceEachFound(*FInfo, AText, FFormat, ARepText, FRepFormat != nullptr, FOptions,
        [&] { ReplaceWith(ARepText, FRepFormat); });
}

QString TFormatEditor::GetText(int AStart, int ALen) const
{
    const int length = int(FInfo->TextLength());
    if (ALen <= 0 || AStart < 0 || AStart >= length)
        return {};
    ALen = std::min(ALen, length - AStart);
    return FInfo->EditorBuffer().Text().mid(AStart, ALen).toString();
}

void TFormatEditor::AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t FormatID)
{
    AsCode([&] { FCharacters->AppendParagraphFormat(Alignment, FormatID); });
}

void TFormatEditor::AppendFormatText(const QString& st, std::uint8_t FormatID)
{
    AsCode([&] { FCharacters->AppendFormatText(st, FormatID); });
}

int TFormatEditor::AddFontFormat(const TCharFormat* fc)
{
    return FCharacters->AddFormat(fc);
}

int TFormatEditor::AddParaFormat(const TParaFormat* fp)
{
    return FParagraphs->AddFormat(fp);
}

void TFormatEditor::InsertPureText(const QString& st)
{
    if (st.isEmpty())
        return;
    const std::uint32_t at = std::min(FInfo->eiIndex(), FInfo->TextLength());
    AsCode([&] { ReplaceRange(at, at, st, 0, TEditorEditPath::Code); });
}

void TFormatEditor::CompactFormats()
{
    FInfo->Fonts().RemoveSames();
    FInfo->Paragraphs().RemoveSames();
}
