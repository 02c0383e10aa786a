/*
 * Finds English words in whichever of two dictionary tables FDicDatabase points to, and builds the
 * spelling check on the same seeks. A look-up reduces the word, seeks it and, failing that, seeks
 * what the stemming rules make of it; the record number it yields can go to FindWordAt, which
 * follows "Root" references to a record with meanings. Records count from 1, so 0 can stand for
 * nothing found. Field reads depend on the table's current record, so the walks call Go before
 * reading.
 */
#include "modules/words/DictManager.h"

#include "controls/DEXImage.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictKeys.h"
#include "modules/words/WordStemming.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorProcessor.h"
#include "shell/DataObj.h"
#include "shell/transfer/DownloaderThread.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// A real entry refers once; anything longer than this is a damaged chain, and a loop.
constexpr int kMaxRootSteps = 16;

// The picture of the word lists' twelve icons in the GUI resource file.
constexpr int kDicIconsPicture = 12;

// The table is returned still closed, with both comparisons already installed; the constructor
// opens it afterwards, so no look-up runs under a different key order.
TODFObj* NewDictionary(QObject* owner, TPathAlias* alias, const QString& file)
{
    auto* table = new TODFObj(owner);
    table->SetAlias(alias);
    table->SetFilename(file);
    table->setOnStrComp(&TDictManager::odfEVDicStrComp, &DictPlainKeyBytes());
    table->setOnStrNearComp(&TDictManager::odfEVDicStrNearComp);
    return table;
}

// The table hands 8-bit keys widened byte by byte; only keys with typographic marks need the
// code page, and most have none.
QStringView KeyText(const QString& widened, QString& scratch)
{
    // The result is a view into one of the two arguments, so both must outlive it. A single
    // character from 0x80 to 0x9F is enough to have the whole key converted.
    for (const QChar ch : widened) {
        if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F) {
            scratch = DictKeyFromTable(widened);
            return scratch;
        }
    }
    return widened;
}

bool IsCapitalized(QStringView s)
{
    if (s.isEmpty() || s[0] < u'A' || s[0] > u'Z')
        return false;
    // Everything up to "Z" in code order fails here, including digits, spaces, apostrophes and
    // further capitals: "London" passes, "USA" and "O'Neil" do not. A lone "A" passes because the
    // loop has nothing to test.
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i].unicode() <= u'Z')
            return false;
    }
    return true;
}

bool HasDigit(QStringView s)
{
    for (const QChar c : s) {
        if (c >= u'0' && c <= u'9')
            return true;
    }
    return false;
}

} // namespace

QString HomonymReference(const QString& ARoot, int& AHomonym)
{
    AHomonym = 0;
    // For "bear [2]" p is 5, the character after the bracket has code 50, so the homonym is 50 -
    // 48 = 2, and the five characters before it trim to "bear". A text without a bracket comes
    // back untrimmed.
    const qsizetype p = ARoot.indexOf(u'[');
    if (p < 0)
        return ARoot;
    // One digit only; a "[" at the end names no homonym.
    AHomonym = p + 1 < ARoot.size() ? int(ARoot[p + 1].unicode()) - 48 : 0;
    return ARoot.left(p).trimmed();
}

TDictManager::TDictManager(QObject* AOwner, TKyDataObj& AData) : QObject(AOwner)
{
    odfEVDic = NewDictionary(this, AData.AppAlias, QStringLiteral("EVDic.oda"));
    odfEEDic = NewDictionary(this, AData.AppAlias, QStringLiteral("EEDic.oda"));
    dexDic = new TDEXImage(this);
    dexDic->SetScale(2);
    CreateSoundParts(AData);

    // DataModuleCreate.
    if (const std::unique_ptr<TOrvResourceFile> pack = AData.OpenResourceFile()) {
        const std::unique_ptr<TDibObject> icons = pack->GetDibObject(kDicIconsPicture);
        dexDic->AssignDib(icons.get());
    }
    CheckDataAvailable();
    FDicDatabase = odfEVDic;
    odfEVDic->SetActive(true);
    odfEEDic->SetActive(true);
}

TDictManager::~TDictManager()
{
    FDicDatabase = nullptr;
    // A download still running writes into its stream until its worker has left it.
    FSoundDownloadContinue = false;
    // Ownership of the stream moves to the downloader here, so destroying this object's members
    // does not free a buffer the worker still writes to.
    if (FDownloader)
        FDownloader->Abandon(std::move(FSoundStream));
    // The popup is a widget and cannot be a child of this module; a window that took it in may
    // have freed it already.
    delete FSubDict.data();
}

void TDictManager::ReleaseResources()
{
    dexDic->AssignDib(nullptr);
}

void TDictManager::odfEVDicStrComp(TODFFile&, const QString& st1, const QString& st2, int& FResult)
{
    FResult = DictTableKeyCompare(st1, st2);
}

void TDictManager::odfEVDicStrNearComp(TODFFile&, const QString& st1, const QString& st2, int Len, int& FResult)
{
    // Two scratch strings are needed because both views are in use during the one comparison; with
    // a shared one, converting the second key would overwrite the first.
    QString a, b;
    FResult = DictPrefixCompare(KeyText(st1, a), KeyText(st2, b), Len);
}

TODFFile* TDictManager::OpenTable() const
{
    if (!FDicDatabase || !FDicDatabase->Active())
        return nullptr;
    return FDicDatabase->ODF();
}

// A closed dictionary and a missing word both give 0 here, which is why DoSearchDic tests
// OpenTable itself before it can answer -1.
std::uint32_t TDictManager::SeekWord(const QString& AWord)
{
    TODFFile* table = OpenTable();
    return table ? table->Seek(AWord) : 0;
}

std::int32_t TDictManager::DoSearchDic(const QString& AWord, std::int32_t* AStyle)
{
    if (!OpenTable())
        return -1;
    const QString w = ReduceWord(KeepWordChars(LowerWord(AWord)));
    if (w.isEmpty())
        return -1;
    std::uint32_t r = SeekWord(w);
    int style = 1;
    if (r == 0) {
        // Each rule is tried once, always on the reduced word; one whose candidate is no headword
        // does not end the search.
        style = RootRuleCount + 1;
        // A hit by rule 3 gives style 4. A hit by the last rule gives RootRuleCount + 1, the same
        // style as no hit, so the returned record number is what tells those two apart. The -1
        // returns above leave AStyle unwritten.
        for (int k = 1; k <= RootRuleCount && r == 0; ++k) {
            QString candidate = w;
            if (!RootWord(candidate, k))
                continue;
            r = SeekWord(candidate);
            if (r != 0)
                style = k + 1;
        }
    }
    if (AStyle)
        *AStyle = style;
    return std::int32_t(r);
}

std::int32_t TDictManager::SearchWord(const QString& AWord)
{
    return DoSearchDic(AWord, nullptr);
}

std::int32_t TDictManager::FindRoot(const QString& ARoot)
{
    TODFFile* table = OpenTable();
    if (!table)
        return 0;
    int n = 0;
    const QString word = ReduceWord(HomonymReference(ARoot, n));
    std::uint32_t r = table->Seek(word);
    if (r == 0)
        return 0;
    // Without a number the record from Seek is the answer. For "bear [2]", if Seek gives record
    // 500 with "Ord" 1, the walk steps to 501 and stops there if its "Ord" is 2. It moves forward
    // only.
    if (n > 0) {
        const std::uint32_t count = table->Reccount();
        for (;;) {
            table->Go(r);
            if (table->GetFb(u"Ord") == n || CompareText(table->GetStringValue(u"Word"), word) != 0)
                break;
            // The headword's entries end the table and none has that number.
            if (r >= count)
                return 0;
            ++r;
        }
    }
    return std::int32_t(r);
}

std::int32_t TDictManager::FindWordAt(std::int32_t idx)
{
    TODFFile* table = OpenTable();
    // The 0 or -1 of a failed look-up may be passed straight in and comes out as 0.
    if (!table || idx < 1 || std::uint32_t(idx) > table->Reccount())
        return 0;
    for (int step = 0;; ++step) {
        table->Go(std::uint32_t(idx));
        if (table->GetFm(u"Meanings").mfSize != 0)
            return idx;
        // This test follows the one for meanings, so the record reached by the sixteenth reference
        // still counts; at most 17 records are read.
        if (step == kMaxRootSteps)
            return 0;
        const QString root = table->GetStringValue(u"Root");
        if (root.trimmed().isEmpty())
            return 0;
        // FindRoot may move the table to other records, so "Root" is read before the call and the
        // loop starts again with Go.
        idx = FindRoot(root);
        if (idx <= 0)
            return 0;
    }
}

QString TDictManager::GetWordAt(std::int32_t idx)
{
    TODFFile* table = OpenTable();
    if (!table || idx < 1 || std::uint32_t(idx) > table->Reccount())
        return QString();
    table->Go(std::uint32_t(idx));
    return table->GetStringValue(u"Word");
}

bool TDictManager::WordInDictionary(const QString& AText)
{
    if (!OpenTable() || AText.trimmed().isEmpty())
        return false;
    QString s = AText;
    // "dog's" is sought as "dog"; the possessive form itself is not tried.
    if (s.size() > 1 && s.endsWith(u"'s"))
        s.chop(2);
    if (SeekWord(s) > 0)
        return true;
    // The text is sought with its leading apostrophe first, so a headword spelt that way wins over
    // the one without it.
    return s.startsWith(u'\'') && SeekWord(s.mid(1)) > 0;
}

bool TDictManager::KnownWord(const QString& AText)
{
    const QString t = ReduceWord(LowerWord(AText));
    if (t.isEmpty())
        return true;
    bool found = WordInDictionary(t);
    for (int k = 1; k <= RootRuleCount && !found; ++k) {
        QString candidate = t;
        if (RootWord(candidate, k))
            found = WordInDictionary(candidate);
    }
    // The name test gets the text as written, not the lowered t, because it depends on the capital
    // letter.
    return found || IsNameOrNumber(AText);
}

bool TDictManager::WordExist(const QString& TheWord)
{
    if (TheWord.trimmed().isEmpty())
        return false;
    if (KnownWord(TheWord))
        return true;
    // The split is at the first dash only: "mother-in-law" needs "mother" and "in-law" to be
    // known, the latter as a whole. An empty side counts as known.
    const qsizetype dash = TheWord.indexOf(u'-');
    return dash >= 0 && KnownWord(TheWord.left(dash)) && KnownWord(TheWord.mid(dash + 1));
}

void TDictManager::CheckSpelling(TFormatEditor& ADoc, TProgressBar* Progress)
{
    // The event loop runs between words; a second check started from it would mark the same
    // document twice over.
    if (FCheckingSpelling)
        return;
    FCheckingSpelling = true;
    // Events handled in the loop may destroy the manager, so the guard clears the flag through a
    // guarded pointer instead of this.
    QPointer<TDictManager> self(this);
    const auto done = qScopeGuard([self] {
        if (self)
            self->FCheckingSpelling = false;
    });
    TDocumentCharacters& chars = ADoc.Characters();
    chars.ClearMarks();
    std::uint32_t start = 0;
    std::uint32_t length = chars.Count();
    if (chars.SelLength() > 0) {
        start = chars.SelStart();
        length = chars.SelLength();
    }
    // The sum is kept in 64 bits so that start plus length cannot wrap round.
    const std::uint64_t end = std::uint64_t(start) + length;
    QPointer<TProgressBar> bar(Progress);
    if (bar) {
        bar->SetMax(double(length));
        bar->SetValue(0);
    }
    // The editor may be freed while the loop runs; the check stops then.
    const QPointer<TFormatEditor> control(&ADoc);
    std::uint32_t c = start;
    do {
        const QString word = chars.GetWordAt(c);
        if (!word.isEmpty() && !WordExist(word))
            chars.MarkWordAt(c);
        const std::uint32_t next = NextWordStart(ADoc.Engine(), c);
        // The text may have changed under the loop; the position always moves on.
        c = next > c ? next : c + 1;
        if (bar)
            bar->SetValue(double(c - start));
        QCoreApplication::processEvents();
        // This must come directly after the events: chars was obtained from the editor and
        // WordExist uses this object, so neither may be touched once its owner is gone. The loop
        // condition then reads the count afresh, so text shortened meanwhile ends the check.
        if (!self || !control)
            return;
    } while (c < std::min<std::uint64_t>(end, chars.Count()));
    ADoc.setFocus();
}

void TDictManager::SubSearchEVDic(const TSubDictHooks& AHooks, const QString& AWord)
{
    // The guarded pointer turns null when a window that adopted the popup frees it, and the next
    // call then makes a new one. The popup is filled before OnShowSubDict fires, so the handler
    // finds its content in place.
    if (!FSubDict) {
        if (!AHooks.Create)
            return;
        FSubDict = AHooks.Create();
        if (!FSubDict)
            return;
        FSubDict->hide();
    }
    if (AHooks.SearchEVDic)
        AHooks.SearchEVDic(FSubDict, AWord, 0);
    if (OnShowSubDict)
        OnShowSubDict(this);
}

bool IsNameOrNumber(QStringView AText)
{
    return IsCapitalized(AText) || HasDigit(AText);
}

bool IsSpellBreakChar(char16_t c)
{
    // The apostrophe is not listed, so "don't" stays one word. Digits do break: "mp3" ends after
    // "mp".
    switch (c) {
    case u'\r': case u'\n': case u'\t': case u' ': case 0x0001: case u'(': case u')': case u'-':
    case u'.': case u',': case u'?': case u'!': case u':': case u';': case u'"': case u'/':
    case u'\\': case 0x0000:
        return true;
    default:
        return c >= u'0' && c <= u'9';
    }
}

std::uint32_t NextWordStart(const TEditorInfo& ADoc, std::uint32_t APos)
{
    const std::uint32_t count = ADoc.TextLength();
    const char16_t* text = ADoc.TextBuffer();
    std::uint32_t p = APos;
    // From 0 in "cat, dog" this loop stops at 3 and the next passes the comma and the space,
    // giving 5. A position at or beyond the end is returned unchanged, so CheckSpelling has to
    // step on by itself.
    while (p < count && !IsSpellBreakChar(text[p]))
        ++p;
    while (p < count && IsSpellBreakChar(text[p]))
        ++p;
    return p;
}
