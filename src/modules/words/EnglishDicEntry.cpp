// The English dictionary frames' look-ups, the loading of an entry into the three views and the
// lists of the popups that an entry fills.
#include "modules/words/EnglishDicFrm.h"

#include "controls/DexButton.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "controls/TimerDibEdit.h"
#include "foundation/DataStringList.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/words/DictManager.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>

namespace {

constexpr std::uint8_t kWordClassFormat = 5;

TODFFile* TableOf(TODFObj* dic)
{
    return dic && dic->Active() ? dic->ODF() : nullptr;
}

// Records count from 1. The lower bound is tested before the cast, which would turn -1 into a huge
// record number.
bool InTable(TODFFile* table, std::int32_t r)
{
    return table && r >= 1 && std::uint32_t(r) <= table->Reccount();
}

} // namespace

std::uint8_t TKyEnglishDicFrm::IdiomFormat() const
{
    return EV() ? 15 : 14;
}

bool TKyEnglishDicFrm::SearchEDic(const QString& AWord, std::int32_t ID)
{
    TDictManager* m = Manager();
    if (AWord.isEmpty() || !m)
        return false;
    UseDictionary();
    ShowInEdit(AWord);
    // Kept before the look-ups, because SearchPhrase and LoadEntry change FCurrentWord; it decides
    // on the history step and on what to put back.
    const std::int32_t DicID = FCurrentWord;
    std::int32_t style = 0;
    std::int32_t Num = DictLookUp(*m, AWord, ID, &style);
    bool result = false;
    if (Num <= 0) {
        // A phrase found inside the entry of one of its words counts as found: that entry is
        // shown with the phrase selected.
        Num = SearchPhrase(AWord);
        if (Num > 0) {
            if (FCurrentWord != DicID) {
                if (DicID != 0)
                    FHistory.AddItem(QString(), DicID);
                SelectRow(FCurrentWord);
                cmdBack->setEnabled(FHistory.GetCount() > 0);
            }
            result = true;
        } else if (FCurrentWord != DicID && DicID > 0) {
            // SearchPhrase may have left the entry of one of the words on show; the entry from
            // before the search is put back.
            LoadEntry(DicID);
        }
    } else if (Num == DicID) {
        result = true;
    } else {
        TODFObj* dic = Dictionary();
        Num = dic ? SkipPassedOver(*dic, Num) : Num;
        // The entry given way to, or the root of a referring one, may be the entry shown: found,
        // and not pushed again.
        if (Num == DicID) {
            result = true;
        } else if (LoadEntry(Num)) {
            // With 120 shown and 340 referring to it, LoadEntry(340) leaves FCurrentWord at 120,
            // so no history step is added; row 340 is still selected in the list.
            if (DicID != 0 && FCurrentWord != DicID)
                FHistory.AddItem(QString(), DicID);
            SelectRow(Num);
            cmdBack->setEnabled(FHistory.GetCount() > 0);
            // The style filled in by the look-up can name a heading in the word-class format,
            // which is then sought in the entry just loaded.
            const QString section = StemmedSection(style, FLanguage);
            if (!section.isEmpty())
                docEDic->Find(0, section, kWordClassFormat, 0, true);
            result = true;
        }
    }
    HideNotFound();
    return result;
}

// Puts each word's headword in its place and looks for the whole phrase in that word's entry. For
// "takes care", if the first look-up gives the headword take, its entry is searched for "take
// care". Replaced words stay replaced for the later turns. The entry tried last stays loaded even
// when the result is 0, so the caller has to restore the earlier one.
std::int32_t TKyEnglishDicFrm::SearchPhrase(const QString& AWord)
{
    TDictManager* m = Manager();
    QStringList words = AWord.split(u' ', Qt::SkipEmptyParts);
    if (!m || words.size() < 2)
        return 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const std::int32_t idx = DictLookUp(*m, words[i], 0, nullptr);
        if (idx <= 0)
            continue;
        LoadEntry(idx);
        words[i] = m->WordAt(idx);
        const QString phrase = words.join(u' ').trimmed();
        if (docEDic->Find(0, phrase, IdiomFormat(), 0, true) >= 0)
            return idx;
    }
    return 0;
}

// Num is the entry asked for, meanings the one whose texts are shown; they differ for a referring
// entry, which has an empty Meanings memo and a Root. On false FCurrentWord is left as it was.
bool TKyEnglishDicFrm::LoadEntry(std::int32_t Num)
{
    TDictManager* m = Manager();
    TODFObj* dic = Dictionary();
    TODFFile* table = TableOf(dic);
    if (!m || !InTable(table, Num))
        return false;
    table->Go(std::uint32_t(Num));
    std::int32_t meanings = Num;
    if (table->GetFm(u"Meanings").mfSize == 0) {
        const QString root = table->GetStringValue(u"Root");
        // A referring entry without a root has nothing to show.
        meanings = root.isEmpty() ? 0 : m->FindRoot(root);
    }
    if (meanings < 1)
        return false;
    const std::int32_t previous = FCurrentWord;
    // Each view is laid out once, when the entry is in place.
    for (TDocumentView* view : { docEDic, docHeader, docFooter })
        view->SetEnableUpdate(false);
    docEDic->ResetCurrentObject();
    const bool loaded = LoadEditorFromMemo(dic, meanings, docEDic, QStringLiteral("Meanings"));
    if (!loaded || docEDic->GetTextLength() == 0) {
        // An empty or damaged memo: the entry shown before stays.
        if (InTable(table, previous) && previous != meanings)
            LoadEditorFromMemo(dic, previous, docEDic, QStringLiteral("Meanings"));
        for (TDocumentView* view : { docEDic, docHeader, docFooter })
            view->SetEnableUpdate(true);
        return false;
    }
    // Header and footer are loaded after the main text has proved usable, so a failed entry does
    // not touch them.
    LoadEditorFromMemo(dic, meanings, docHeader, QStringLiteral("Header"));
    LoadEditorFromMemo(dic, meanings, docFooter, QStringLiteral("Footer"));
    if (EV()) {
        for (TDocumentView* view : { docEDic, docHeader, docFooter })
            TDictManager::MapIpaGlyphs(*view, 11);
        if (FBriefView) {
            docEDic->DeleteParagraphs(1);
            docEDic->DeleteParagraphs(6);
        }
        if (!FIdiomView) {
            for (const std::uint8_t f : { 4, 6, 7, 8 })
                docEDic->DeleteParagraphs(f);
        }
        docEDic->DeleteDoubleSpaceParagraphs();
        ShowSames(meanings);
    }
    // Both lists store character positions in docEDic, so they are filled after the last deletion
    // from its text; a later one would leave the rows pointing to the wrong place.
    FillKinds();
    FillIdioms();
    docEDic->SetCaretIndex(0);
    if (EV()) {
        // ShowSames and the loading use the same table, so the row is set again. Word and sound
        // come from the entry shown, which for a referring entry is its root.
        table->Go(std::uint32_t(meanings));
        FSoundPos = table->GetFl(u"SoundPos");
        FEWordDisplaying = table->GetStringValue(u"Word");
    } else {
        // Here the word is the one asked for, not its root, and its sound is looked up by spelling
        // in the other dictionary.
        table->Go(std::uint32_t(Num));
        FEWordDisplaying = table->GetStringValue(u"Word");
        FSoundPos = m->odfEVDic ? SoundPosFromEV(*m->odfEVDic, FEWordDisplaying) : 0;
    }
    cmdSound->setEnabled(FSoundPos != 0);
    FCurrentWord = meanings;
    ArrangeHeader();
    docEDic->SetEnableUpdate(true);
    docEDic->SetOriginY(0);
    // Read after updates are on again, when the text has been laid out. The button needs two
    // headings and a text taller than its view.
    cmdKind->setEnabled(KindList->Count() >= 2 && docEDic->DocumentHeight() > docEDic->height());
    ShowSmallList();
    return true;
}

void TKyEnglishDicFrm::ShowSames(std::int32_t Num)
{
    TODFObj* dic = Dictionary();
    TODFFile* table = TableOf(dic);
    // While FFillingLists is set, SameListChanged returns at once, so emptying or filling the list
    // starts no look-up.
    FFillingLists = true;
    SameList->Clear();
    FFillingLists = false;
    if (!InTable(table, Num))
        return;
    table->Go(std::uint32_t(Num));
    if (table->GetFm(u"Sames").mfSize == 0) {
        cmdSames->hide();
        return;
    }
    const QStringList lines = ReadMemoAnsiText(dic, Num, QStringLiteral("Sames")).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    FFillingLists = true;
    SameList->ListModel()->SetEnableUpdate(false);
    for (const QString& line : lines) {
        // The line big,adj becomes ~Mbig~m~I,adj~i; a line without a comma gets an empty second
        // part.
        const qsizetype comma = line.indexOf(u',');
        const QString word = comma < 0 ? line : line.left(comma);
        const QString rest = comma < 0 ? QString() : line.mid(comma + 1);
        SameList->AddItem(QStringLiteral("~M") + word + QStringLiteral("~m~I,") + rest + QStringLiteral("~i"), false);
    }
    SameList->ListModel()->SetEnableUpdate(true);
    FFillingLists = false;
    cmdSames->setVisible(SameList->Count() > 0);
}

void TKyEnglishDicFrm::FillKinds()
{
    FFillingLists = true;
    KindList->ListModel()->SetEnableUpdate(false);
    KindList->Clear();
    const int length = docEDic->GetTextLength();
    int from = 0;
    QString run;
    while (from < length) {
        const int at = docEDic->FindFormat(from, kWordClassFormat, false, run);
        if (at < 0)
            break;
        if (run.size() < 2) {
            from = at + 1;
            continue;
        }
        KindList->AddItemData(run, at);
        from = at + int(run.size());
    }
    KindList->ListModel()->SetEnableUpdate(true);
    FFillingLists = false;
}

void TKyEnglishDicFrm::FillIdioms()
{
    TDataStringList idioms;
    const int length = docEDic->GetTextLength();
    int from = 0;
    QString run;
    while (from < length) {
        const int at = docEDic->FindFormat(from, IdiomFormat(), false, run);
        if (at < 0)
            break;
        // Taken before the run is trimmed, so the full length counts. The run "take care of: " at
        // 200 has 14 characters: the next search starts at 215, and the row reads "take care of"
        // with position 200.
        from = at + int(run.size()) + 1;
        while (!run.isEmpty() && QStringView(u" :;,(").contains(run.back()))
            run.chop(1);
        run = run.trimmed();
        if (!run.isEmpty())
            idioms.AddData(run, at);
    }
    idioms.Sort();
    FFillingLists = true;
    IdiomList->ListModel()->SetEnableUpdate(false);
    IdiomList->Clear();
    for (int i = 0; i < idioms.Count(); ++i)
        IdiomList->AddItemData(idioms.Items(i), idioms.Data(i));
    IdiomList->ListModel()->SetEnableUpdate(true);
    FFillingLists = false;
    cmdIdioms->SetIsPressed(false);
    cmdIdioms->setVisible(idioms.Count() > 0);
}

// List rows are record numbers. With top row 100 and 20 rows visible, rows 100 to 119 leave the
// list where it is, and 120 becomes the new top. One row is assumed when the list reports none.
void TKyEnglishDicFrm::SelectRow(std::int32_t ARow)
{
    TODFFile* table = TableOf(Dictionary());
    if (!InTable(table, ARow))
        return;
    WordList->SetSelIndex(ARow);
    if (ARow < WordList->TopIndex() || ARow >= WordList->TopIndex() + std::max(1, WordList->VisibleRows()))
        WordList->SetTopIndex(ARow);
}

void TKyEnglishDicFrm::SeekPrefix(const QString& AText)
{
    TODFFile* table = TableOf(Dictionary());
    if (!table || AText.trimmed().isEmpty())
        return;
    // A result past the last record is dropped by SelectRow, whereas ShowNearWords brings it back
    // to the last.
    const std::int32_t found = table->SeekNear(AText.trimmed());
    if (found > 0)
        SelectRow(found);
}

void TKyEnglishDicFrm::ShowNearWords(const QString& AText)
{
    TODFFile* table = TableOf(Dictionary());
    if (!table || table->Reccount() == 0 || AText.trimmed().isEmpty())
        return;
    // Past the last headword the search stops at the end: the last one is the nearest.
    std::int32_t found = table->SeekNear(AText.trimmed());
    if (found <= 0)
        return;
    found = std::min(found, std::int32_t(table->Reccount()));
    WordList->SetSelIndex(found);
    // Puts the row about halfway down: 50 with 20 rows visible gives top row 40, and 3 gives 1
    // instead of -7.
    WordList->SetTopIndex(std::max(1, found - std::max(1, WordList->VisibleRows()) / 2));
}

void TKyEnglishDicFrm::ListIconIndex(int Row, int& Idx)
{
    TODFFile* table = TableOf(Dictionary());
    if (!InTable(table, Row))
        return;
    table->Go(std::uint32_t(Row));
    const auto attributes = std::uint32_t(table->GetFl(u"Attributes"));
    const bool keyword = (attributes & dict_attr::Keyword) != 0;
    const bool second = (attributes & dict_attr::SecondIcon) != 0;
    // The empty memo is tested first, so a referring entry gets icon 1 whatever its attributes.
    if (table->GetFm(u"Meanings").mfSize == 0)
        Idx = 1;
    else if (keyword && second)
        Idx = 4;
    else if (keyword)
        Idx = 3;
    else if (second)
        Idx = 2;
    else
        Idx = 0;
    // The selected form of an icon lies six places on, so keyword icon 3 becomes 9; 5 and 11 are
    // left to ListTrailIconIndex.
    if (Row == WordList->SelIndex())
        Idx += 6;
}

void TKyEnglishDicFrm::ListTrailIconIndex(int Row, int& Idx)
{
    TODFFile* table = TableOf(Dictionary());
    Idx = -1;
    if (!InTable(table, Row))
        return;
    table->Go(std::uint32_t(Row));
    if (table->GetFl(u"SoundPos") > 0)
        Idx = Row == WordList->SelIndex() ? 11 : 5;
}

void TKyEnglishDicFrm::ListItemContent(qint64 ARecNo, QString& Content)
{
    TODFFile* table = TableOf(Dictionary());
    if (!InTable(table, std::int32_t(ARecNo)))
        return;
    table->Go(std::uint32_t(ARecNo));
    const int ord = table->GetFb(u"Ord");
    static const QString kSuperscripts[] = { QStringLiteral("\u00B9"), QStringLiteral("\u00B2"), QStringLiteral("\u00B3") };
    // An Ord of 2 adds a superscript 2, 4 adds (4), and 0 leaves the word as it is.
    if (ord >= 1 && ord <= 3)
        Content += u' ' + kSuperscripts[ord - 1];
    else if (ord > 3)
        Content += QStringLiteral(" (%1)").arg(ord);
}

void TKyEnglishDicFrm::IdiomListChanged()
{
    const int i = IdiomList->ItemIndex();
    if (FFillingLists || i < 0)
        return;
    const int at = IdiomList->GetItemData(i);
    // The row holds the phrase without its trailing punctuation, so the highlight leaves that out
    // too.
    docEDic->SetHighlight(std::uint32_t(at), std::uint32_t(at + IdiomList->GetItem(i).size()), true);
}

void TKyEnglishDicFrm::SameListChanged()
{
    const int i = SameList->ItemIndex();
    if (FFillingLists || i < 0)
        return;
    QString text = SameList->GetItem(i);
    for (const QChar cut : { QChar(u'-'), QChar(u'(') }) {
        const qsizetype at = text.indexOf(cut);
        if (at >= 0)
            text.truncate(at);
    }
    // Marks go before the comma is sought: ~Mbig~m~I,adj~i becomes big,adj and then big.
    text = StripFormatMarks(text);
    // The word class after the comma is no part of the word.
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text.truncate(comma);
    HidePopups();
    SearchEDic(text.trimmed(), 0);
}

void TKyEnglishDicFrm::KindListChanged()
{
    const int i = KindList->ItemIndex();
    if (FFillingLists || i < 0)
        return;
    HidePopups();
    // The position was stored by FillKinds and holds for as long as docEDic keeps the text it had
    // then.
    docEDic->SetTopPosIndex(KindList->GetItemData(i));
}
