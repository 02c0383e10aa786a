#include "modules/words/VEDicFrm.h"

#include "controls/ABCSelector.h"
#include "controls/AdvPanel.h"
#include "controls/AnimateButton.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "foundation/VietTables.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/ActiveTable.h"
#include "modules/words/DictManager.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/WordsContext.h"
#include "platform/FontMapping.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ShellParts.h"

#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A headword that opens with a bracketed word ("(bao nhiêu) tuổi") is filed under the words
// after the bracket, as a reader looks for it; the bracket only breaks a tie.
struct TFoundKey {
    QStringView Words;
    QStringView Bracket;
};

TFoundKey FoundKey(QStringView AWord)
{
    if (AWord.startsWith(u'(')) {
        const qsizetype close = AWord.indexOf(u')');
        if (close > 0) {
            const QStringView rest = AWord.mid(close + 1).trimmed();
            if (!rest.isEmpty())
                return { rest, AWord.left(close + 1) };
        }
    }
    return { AWord, {} };
}

const QCollator& VietnameseOrder()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

bool FoundWordBefore(QStringView A, QStringView B)
{
    const TFoundKey a = FoundKey(A);
    const TFoundKey b = FoundKey(B);
    const QCollator& order = VietnameseOrder();
    if (const int c = order.compare(a.Words, b.Words); c != 0)
        return c < 0;
    if (a.Bracket.isEmpty() != b.Bracket.isEmpty())
        return a.Bracket.isEmpty();
    return order.compare(A, B) < 0;
}

namespace {

constexpr int kSearchBar = 34;
constexpr int kAlphabetWidth = 32;
constexpr int kSmallLists = 200;
constexpr int kWordHeader = 30;
constexpr int kFindHeader = 28;
// The stop button's frames: 1 to 8 while it runs, 4 while pressed.
constexpr int kStopButtonPicture = 23;
constexpr int kEntryTemplate = 320;
constexpr qint64 kFlushMs = 250;

bool InTable(TODFFile* table, std::int32_t r)
{
    return table && r >= 1 && std::uint32_t(r) <= table->Reccount();
}

} // namespace

// Whether a found word fits the list's width on one line, without shaping each word: a word's
// width is that of its space-separated parts plus its spaces, and the parts (syllables, mostly)
// repeat from word to word, so each is shaped once. Only kerning across a space can make the sum
// differ from the shaped word; a word that close to the edge is shaped whole.
class TFoundWordWidths {
public:
    explicit TFoundWordWidths(const QFont& AFont)
        : Font(AFont)
        , FMetrics(AFont)
        , FSpace(FMetrics.horizontalAdvance(QStringLiteral(" ")))
        , FSlack(FMetrics.height() / 8)
    {
    }

    bool FitsOneLine(const QString& AText, qreal ARoom)
    {
        qreal sum = 0;
        int spaces = 0;
        qsizetype from = 0;
        const std::u16string_view text(reinterpret_cast<const char16_t*>(AText.utf16()), std::size_t(AText.size()));
        // A tab's advance depends on where it stands.
        if (text.find(u'\t') != std::u16string_view::npos)
            return FMetrics.horizontalAdvance(AText) <= ARoom;
        while (true) {
            const std::size_t space = text.find(u' ', std::size_t(from));
            const qsizetype to = space == std::u16string_view::npos ? AText.size() : qsizetype(space);
            if (to > from)
                sum += PartWidth(text.substr(std::size_t(from), std::size_t(to - from)));
            if (space == std::u16string_view::npos)
                break;
            ++spaces;
            from = to + 1;
        }
        sum += spaces * FSpace;
        const qreal slack = 1 + spaces * FSlack;
        if (sum + slack <= ARoom)
            return true;
        if (sum - slack > ARoom)
            return false;
        return FMetrics.horizontalAdvance(AText) <= ARoom;
    }
    qreal LineHeight() const { return FMetrics.height(); }

    const QFont Font;

private:
    // The parts come from the table: past this many they are all dropped and shaped again.
    static constexpr std::size_t kMaxParts = 8192;

    qreal PartWidth(std::u16string_view APart)
    {
        const auto it = FParts.find(APart);
        if (it != FParts.end())
            return it->second;
        if (FParts.size() >= kMaxParts)
            FParts.clear();
        const qreal w = FMetrics.horizontalAdvance(QString::fromUtf16(APart.data(), qsizetype(APart.size())));
        FParts.emplace(APart, w);
        return w;
    }

    // Looked up by a view of the word, with no text made, and by the standard hash: Qt's seeded
    // hash of a short text costs more than the rest of a row's measure.
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view> {}(s); }
    };
    struct TEqual {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
    };

    QFontMetricsF FMetrics;
    qreal FSpace { 0 };
    // What kerning on both sides of one space may add or take, at most: well under an eighth of
    // the line's height in any text face.
    qreal FSlack { 0 };
    std::unordered_map<std::u16string, qreal, THash, TEqual> FParts;
};

// ---- The finder

TFindWordThread::TFindWordThread(TKyVEDicFrm* AVEDic, const QString& AWord, const bool* AContinue)
    : WordToFind(AWord)
    , FCore(AWord.trimmed())
    , FVEDic(AVEDic)
    , FContinue(AContinue)
{
    TODFFile* table = AVEDic ? ActiveTable(AVEDic->Table()) : nullptr;
    FCount = table ? table->Reccount() : 0;
    FTimer = new QTimer(this);
    FTimer->setInterval(0);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { Steps(BatchSize); });
    FTimer->start();
}

TFindWordThread::~TFindWordThread()
{
    // Ended by its owner: no end event reaches a frame that is going.
    OnTerminate = nullptr;
    FVEDic = nullptr;
}

bool TFindWordThread::Steps(int ACount)
{
    if (FFinished)
        return false;
    // The table's cursor is shared: every other reader positions it before reading.
    TODFFile* table = FVEDic && FVEDic->Table() && FVEDic->Table()->Active() ? FVEDic->Table()->ODF() : nullptr;
    const TStructItem* word = table ? table->GetStructOfName(u"Word") : nullptr;
    if (!word)
        FCount = 0;
    // The headword's place in the record buffer, which every Go fills.
    const std::uint8_t* field = word ? word->FieldInfo().fiBuffer : nullptr;
    const std::size_t units = field ? word->FieldLength() / 2 : 0;
    if (FWord.size() < qsizetype(units))
        FWord.resize(qsizetype(units));
    for (int i = 0; i < ACount; ++i) {
        if (!FVEDic || FindingIndex > FCount || FindingIndex > table->Reccount() || !*FContinue)
            break;
        CheckRecord(*table, field, units);
        ++FindingIndex;
    }
    const bool more = FVEDic && FindingIndex <= FCount && FindingIndex <= table->Reccount() && *FContinue;
    // Adding rows lays the whole list out again. The first words found show at once; later ones
    // wait until they are as many as the rows shown (so the layouts of a search cost at most
    // twice its rows) and a quarter of a second has passed (so a quick search lays out once).
    if (FVEDic && !FPending.isEmpty()) {
        const int shown = FVEDic->VietFindList->Count();
        if (!more || shown == 0 || (FPending.size() >= shown && TClock::NowMs() - FFlushedAt >= kFlushMs))
            FlushFound();
    }
    if (!more) {
        Finish();
        return false;
    }
    return true;
}

void TFindWordThread::FlushFound()
{
    TOrvListControl* list = FVEDic->VietFindList;
    // The words found join in reading order, not the table's, and a word the user picked stays
    // picked as others come in above it.
    const int picked = list->ItemIndex();
    int pickedAt = picked;
    list->ListModel()->SetEnableUpdate(false);
    for (const QString& w : std::as_const(FPending)) {
        int lo = 0;
        int hi = list->Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (FoundWordBefore(list->GetItem(mid), w))
                lo = mid + 1;
            else
                hi = mid;
        }
        list->ListModel()->InsertItem(w, lo, false);
        if (pickedAt >= lo && pickedAt >= 0)
            ++pickedAt;
    }
    list->ListModel()->SetEnableUpdate(true);
    if (pickedAt != picked) {
        FVEDic->FFillingFound = true;
        list->SetItemIndex(pickedAt);
        FVEDic->FFillingFound = false;
    }
    FPending.clear();
    FFlushedAt = TClock::NowMs();
}

void TFindWordThread::CheckRecord(TODFFile& ATable, const std::uint8_t* AField, std::size_t AUnits)
{
    ATable.Go(FindingIndex);
    // The headword, up to its first zero, read into one buffer for the whole search (sized by
    // Steps): a text is made only for a match.
    std::size_t n = 0;
    while (n < AUnits && (AField[2 * n] | AField[2 * n + 1]) != 0)
        ++n;
    char16_t* to = reinterpret_cast<char16_t*>(FWord.data());
    qFromLittleEndian<char16_t>(AField, qsizetype(n), to);
    const QStringView w(to, qsizetype(n));
    if (HoldsWholeWord(w, FCore))
        FPending << w.toString();
}

bool TFindWordThread::HoldsWholeWord(QStringView AText, QStringView AWord)
{
    // As " " + AText + " " holding " " + AWord + " ", without making either: only the places
    // where a word of the text starts are tried.
    const qsizetype n = AWord.size();
    const qsizetype length = AText.size();
    if (n == 0)
        return false;
    const std::u16string_view text(AText.utf16(), std::size_t(length));
    const std::u16string_view word(AWord.utf16(), std::size_t(n));
    for (std::size_t at = 0; at + std::size_t(n) <= std::size_t(length);) {
        const std::size_t end = at + std::size_t(n);
        if (text[at] == word[0] && (end == std::size_t(length) || text[end] == u' ') && text.substr(at, word.size()) == word)
            return true;
        const std::size_t space = text.find(u' ', at);
        if (space == std::u16string_view::npos)
            break;
        at = space + 1;
    }
    return false;
}

void TFindWordThread::Finish()
{
    FFinished = true;
    FTimer->stop();
    if (OnTerminate)
        OnTerminate(this);
}

// ---- The frame

TKyVEDicFrm::TKyVEDicFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    if (TKyDataObj* data = FContext.Data)
        FTable = data->odfVEDic;
    resize(248, 556);
    CreateControls();
    if (IsTouchPlatform()) {
        VEList->SetItemHeight(30);
    } else {
        VEList->SetItemHeight(22);
        VietFindList->SetMinimumHeight(0);
    }
    FLargeList = false;
    setUpdatesEnabled(false);
    LoadResources();
    LoadData();
    ABCSelector1->SetVietnamese(true);
    ABCSelector1->SetTextSize(12);
    setUpdatesEnabled(true);
    FrameResize();
}

TKyVEDicFrm::~TKyVEDicFrm()
{
    // The finder ends first: none of its steps may touch the list or the table afterwards.
    StopFinder();
    // A place that cannot be written only means the next visit starts where an earlier one left.
    if (TKyDataObj* data = FContext.Data)
        (void)WriteConfigInt(data->ConfigFilename, QStringLiteral("VEDic"), VEList->SelIndex());
}

TODFObj* TKyVEDicFrm::Table() const
{
    return FTable;
}

TDictManager* TKyVEDicFrm::EnglishDictionary() const
{
    return WordsDictionary(FContext);
}

void TKyVEDicFrm::CreateControls()
{
    TKyDataObj* data = FContext.Data;
    ltLists = new QWidget(this);
    Layout2 = new QWidget(ltLists);
    iconSearch = new TDexButton(Layout2);
    iconSearch->setFocusPolicy(Qt::NoFocus);
    cmdVietGo = new TDexButton(Layout2);
    cmdVietGo->setObjectName(QStringLiteral("cmdVietGo"));
    cmdVietGo->setToolTip(QStringLiteral("Tra từ"));
    cmdVietGo->setEnabled(false);
    if (data) {
        iconSearch->SetImage(data->dexSearch);
        cmdVietGo->SetImage(data->dexGo);
    }
    cmdVietGo->OnClick = [this](TControl*) { cmdVietGoClick(); };
    edViet = new TSearchEdit(Layout2);
    edViet->setObjectName(QStringLiteral("edViet"));
    edViet->SetFont(QFont(MapFontFamily(u"Seravek"), 13));
    edViet->OnTextEdited = [this] { edVietChange(); };
    edViet->OnChanged = [this](TControl*) { edVietChanged(); };
    edViet->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdVietGo->isEnabled()) {
            key = 0;
            keyChar = QChar();
            cmdVietGoClick();
        }
    };

    panWords = new QWidget(ltLists);
    VEList = new TODFList(panWords);
    VEList->setObjectName(QStringLiteral("VEList"));
    VEList->SetFieldname(QStringLiteral("Word"));
    QFont listFont(MapFontFamily(u"Segoe UI"));
    listFont.setPixelSize(15);
    VEList->SetFont(listFont);
    VEList->OnClick = [this](TControl*) { VEListClick(); };
    VEList->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { VEListKeyDown(key, keyChar); };
    ABCSelector1 = new TABCSelector(panWords);
    ABCSelector1->SetUseExtent(true);
    ABCSelector1->OnCharClick = [this](TABCSelector*, const QString& AText) { ABCSelector1CharClick(AText); };
    ABCSelector1->OnExtent = [this](TABCSelector*) { ABCSelector1Extent(); };

    panSearch = NewShellPanel(ltLists, theme::words::ToolPanel.Argb());
    panSearch->setObjectName(QStringLiteral("panSearch"));
    lbFind = NewFormatLabel(panSearch, QString(), u"Segoe UI", 13, theme::words::LabelInk.Stored());
    lbFind->setObjectName(QStringLiteral("lbFind"));
    lbFind->SetWordWrap(false);
    dexFinding = new TDEXImage(this);
    dexFinding->SetScale(2);
    cmdFinding = new TAnimateButton(panSearch);
    cmdFinding->setObjectName(QStringLiteral("cmdFinding"));
    cmdFinding->setToolTip(QStringLiteral("Dừng tìm"));
    cmdFinding->OnClick = [this](TControl*) { cmdFindingClick(); };
    cmdFinding->hide();
    VietFindList = new TOrvListControl(panSearch);
    VietFindList->setObjectName(QStringLiteral("VietFindList"));
    VietFindList->SetShowNumber(false);
    VietFindList->SetIndent(6);
    VietFindList->SetOnChanged([this](QObject*) { VietFindListChanged(); });
    // The found words are single lines nearly always: measured by their advance instead of a
    // text layout each, a long list lays out in a fraction of the time. One that may wrap is
    // left to the list.
    VietFindList->SetAutoLineHeight(false);
    VietFindList->SetOnMeasureItem([this](QObject*, int, TOrvListItem* p, int& h) {
        const QFont& font = VietFindList->ListModel()->Font();
        if (!FWidths || FWidths->Font != font)
            FWidths = std::make_unique<TFoundWordWidths>(font);
        if (!FWidths->FitsOneLine(p->Content, VietFindList->width() - p->Indent - 40))
            return;
        p->TextHeight = int(std::ceil(FWidths->LineHeight()));
        h = p->TextHeight + VietFindList->ItemSpacing();
    });
    panSearch->hide();

    ltDoc = new QWidget(this);
    Layout4 = new QWidget(ltDoc);
    lbWord = NewFormatLabel(Layout4, QString(), u"Segoe UI", 16, theme::words::HeadWordInk.Stored());
    lbWord->setObjectName(QStringLiteral("lbWord"));
    lbWord->SetTextAlign(TTextAlign::Center);
    lbWord->SetWordWrap(false);
    docVDic = new TDocumentView(ltDoc);
    docVDic->setObjectName(QStringLiteral("docVDic"));
    docVDic->SetDocumentType(dtUseTemplate);
    docVDic->SetOptions(EditorOption(eoNoModify) | EditorOption(eoObjectClick));
    docVDic->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        if (f.ftFaceName == u"Seravek")
            f.ftFaceName = QStringLiteral("Segoe UI");
        AdjustDocumentFont(f);
        f.ftHeight = std::int16_t(f.ftHeight - 1);
    });
    docVDic->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { docVDicKeyDown(key, keyChar); };
    docVDic->OnHyperLink = [this](QObject*, THyperTextInfo* Info) {
        if (Info)
            docVDicHyperLink(Info->Text());
    };
    docVDic->OnTextClick = [this](QObject*) { docVDicTextClick(); };
    docVDic->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        docVDicMouseDown(button, shift.testFlag(TShiftFlag::Ctrl), x, y);
    };
    docVDic->OnLongPressed = [this](QObject*) { docVDicLongPressed(); };
}

void TKyVEDicFrm::LoadResources()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (pack) {
        const std::unique_ptr<TDibObject> dib = pack->GetDibObject(kStopButtonPicture);
        dexFinding->AssignDib(dib.get());
        // A template that does not read leaves the view its default formats.
        docVDic->LoadTemplateFromResource(pack.get(), kEntryTemplate);
    }
    cmdFinding->SetImage(dexFinding);
    TAnimateButtonAnimateInfo normal;
    normal.setStartFrame(1);
    normal.setEndFrame(8);
    normal.setInterval(120);
    normal.setLoopStyle(abssCycle);
    cmdFinding->setStateNormal(normal);
    TAnimateButtonAnimateInfo pressed;
    pressed.setStartFrame(4);
    pressed.setEndFrame(4);
    cmdFinding->setStatePressed(pressed);
    for (const int para : { 9, 2, 10 })
        docVDic->SetParaColor(para, theme::words::EntryParaGround.Stored());
    docVDic->SetFontColor(1, theme::words::VDicHeadInk.Stored());
    docVDic->SetFontColor(15, theme::words::VDicExampleInk.Stored());
    docVDic->SetEnableSelecting(true);
}

void TKyVEDicFrm::LoadData()
{
    TODFFile* table = ActiveTable(Table());
    VEList->SetODF(Table());
    if (!table) {
        VEList->Refresh();
        return;
    }
    FDicVersion = HiWordOf(table->Version());
    if (FDicVersion > 1) {
        TKyDataObj* data = FContext.Data;
        // Without its template an entry keeps the formats of the resource file's.
        docVDic->LoadTemplate(data->AppAlias->GetFullPath(QStringLiteral("VEDic.itf")));
    }
    VEList->Refresh();
    if (table->Reccount() > 0) {
        TKyDataObj* data = FContext.Data;
        const int stored = data ? ReadConfigInt(data->ConfigFilename, QStringLiteral("VEDic"), 1) : 1;
        const int n = std::clamp(stored, 1, int(table->Reccount()));
        VEList->SetSelIndex(n);
        VEListClick();
    }
    SetSearchVisible(false);
}

void TKyVEDicFrm::ShowEntry(std::int32_t r)
{
    TODFObj* odf = Table();
    TODFFile* table = ActiveTable(odf);
    if (!InTable(table, r))
        return;
    docVDic->SetEnableUpdate(false);
    if (FDicVersion <= 1) {
        LoadEditorFromMemo(odf, r, docVDic, QStringLiteral("Meanings"));
    } else {
        docVDic->SetFormatText(ReadPackedMemoUtf8Text(odf, r, QStringLiteral("Content")));
    }
    docVDic->SetEnableUpdate(true);
    docVDic->SetOriginY(0);
    table->Go(std::uint32_t(r));
    lbWord->SetText(QStringLiteral("~B") + table->GetStringValue(u"Word"));
    FShown = r;
}

void TKyVEDicFrm::SelectRow(std::int32_t ARow)
{
    VEList->SetSelIndex(ARow);
    if (ARow < VEList->TopIndex() || ARow >= VEList->TopIndex() + std::max(1, VEList->VisibleRows()))
        VEList->SetTopIndex(ARow);
}

void TKyVEDicFrm::SetSearchVisible(bool AVisible)
{
    panSearch->setVisible(AVisible);
    FrameResize();
    // The panel takes the list's lower rows: the selected one must not go under it.
    const int sel = VEList->SelIndex();
    const int shown = std::max(1, VEList->VisibleRows());
    if (sel >= VEList->TopIndex() + shown)
        VEList->SetTopIndex(sel - shown + 1);
}

void TKyVEDicFrm::VEListClick()
{
    ShowEntry(VEList->SelIndex());
    SetSearchVisible(false);
    ShowSmallList();
}

void TKyVEDicFrm::edVietChange()
{
    cmdVietGo->setEnabled(!edViet->Text().trimmed().isEmpty());
}

void TKyVEDicFrm::edVietChanged()
{
    TODFFile* table = ActiveTable(Table());
    const QString text = edViet->Text();
    if (!table || text.isEmpty())
        return;
    const int row = VEList->SelIndex();
    if (InTable(table, row)) {
        table->Go(std::uint32_t(row));
        // Typing the headword already selected leaves the list where it is.
        if (table->GetStringValue(u"Word").compare(text, Qt::CaseInsensitive) == 0)
            return;
    }
    const std::int32_t found = table->SeekNear(text);
    if (found > 0)
        SelectRow(found);
}

void TKyVEDicFrm::cmdVietGoClick()
{
    ContFinding = false;
    TODFFile* table = ActiveTable(Table());
    const QString text = edViet->Text();
    const std::uint32_t r = table && !text.trimmed().isEmpty() ? table->Seek(QStringView(text)) : 0;
    if (r > 0) {
        SelectRow(std::int32_t(r));
        ShowEntry(std::int32_t(r));
    }
    SetSearchVisible(true);
    ShowSmallList();
    StartFinding(text);
}

void TKyVEDicFrm::StopFinder()
{
    ContFinding = false;
    // On the GUI thread no step is under way: freeing the finder ends it here, and its end event
    // cannot reach a later search.
    FFinder.reset();
    if (cmdFinding) {
        cmdFinding->StopAnimation();
        cmdFinding->hide();
    }
}

void TKyVEDicFrm::StartFinding(const QString& AText)
{
    StopFinder();
    const QString text = AText.trimmed();
    // Spaces and marks alone, or fewer than two letters, start nothing.
    const bool letters = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (text.size() < 2 || text.size() > 25 || !letters) {
        SetSearchVisible(false);
        return;
    }
    lbFind->SetText(QStringLiteral("~BWords contain \"") + text + u'"');
    cmdFinding->show();
    cmdFinding->StartAnimation();
    FFillingFound = true;
    VietFindList->Clear();
    FFillingFound = false;
    ContFinding = true;
    FFinder = std::make_unique<TFindWordThread>(this, u' ' + text + u' ', &ContFinding);
    FFinder->OnTerminate = [this](TFindWordThread* Sender) { FindingDone(Sender); };
}

void TKyVEDicFrm::FindingDone(TFindWordThread*)
{
    // The finder object stays until the next search or the frame's end: it is still running
    // the step that called this.
    cmdFinding->StopAnimation();
    cmdFinding->hide();
}

void TKyVEDicFrm::VietFindListChanged()
{
    const int i = VietFindList->ItemIndex();
    TODFFile* table = ActiveTable(Table());
    if (FFillingFound || i < 0 || !table)
        return;
    const std::uint32_t r = table->Seek(QStringView(VietFindList->GetItem(i)));
    if (r == 0)
        return;
    SelectRow(std::int32_t(r));
    ShowEntry(std::int32_t(r));
    ShowSmallList();
}

void TKyVEDicFrm::TypeIntoEdit(QChar c)
{
    edViet->setFocus(Qt::OtherFocusReason);
    edViet->SetText(QString(c));
    edViet->GoToTextEnd();
}

void TKyVEDicFrm::VEListKeyDown(int& key, QChar& keyChar)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || keyChar == u' ') {
        VEListClick();
        key = 0;
        keyChar = QChar();
        return;
    }
    docVDicKeyDown(key, keyChar);
}

void TKyVEDicFrm::docVDicKeyDown(int& key, QChar& keyChar)
{
    if (!IsTypedIntoEdit(keyChar))
        return;
    TypeIntoEdit(keyChar);
    key = 0;
    keyChar = QChar();
}

void TKyVEDicFrm::docVDicHyperLink(const QString& ALink)
{
    TODFFile* table = ActiveTable(Table());
    // A link holds at most 255 8-bit characters; the Vietnamese letters come as references.
    const QString word = DecodeCharRefs(ALink.left(255));
    if (!table || word.isEmpty())
        return;
    const std::uint32_t r = table->Seek(QStringView(word));
    if (r > 0)
        ShowEntry(std::int32_t(r));
}

void TKyVEDicFrm::docVDicTextClick()
{
    const int length = docVDic->GetSelLength();
    TDictManager* m = EnglishDictionary();
    if (length < 1 || length > 50 || !m)
        return;
    const std::uint8_t f = docVDic->GetFormatID(docVDic->GetSelStart());
    if (f != 0 && f != 1 && f != 3)
        return;
    m->SetDicDatabase(m->odfEVDic);
    m->SubSearchEVDic(FContext.Entry<TSubDictHooks>(), docVDic->GetSelText());
}

void TKyVEDicFrm::docVDicMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y)
{
    TDictManager* m = EnglishDictionary();
    if ((!ctrl && Button != Qt::RightButton) || !m)
        return;
    m->SetDicDatabase(m->odfEVDic);
    m->ClickSpeakWord(*docVDic, QPointF(X, Y), true);
}

void TKyVEDicFrm::docVDicLongPressed()
{
    if (TDictManager* m = EnglishDictionary()) {
        m->SetDicDatabase(m->odfEVDic);
        m->ClickSpeakWord(*docVDic, docVDic->LastPressedPos(), true);
    }
}

void TKyVEDicFrm::ABCSelector1CharClick(const QString& AText)
{
    TODFFile* table = ActiveTable(Table());
    if (!table || AText.isEmpty())
        return;
    const std::int32_t found = table->SeekNear(AText);
    if (found > 0)
        SelectRow(found);
}

void TKyVEDicFrm::ABCSelector1Extent()
{
    if (FLargeList)
        ShowSmallList();
    else
        ShowLargeList();
}

void TKyVEDicFrm::ShowLargeList()
{
    FLargeList = true;
    ltDoc->hide();
    FrameResize();
}

void TKyVEDicFrm::ShowSmallList()
{
    if (!FLargeList)
        return;
    FLargeList = false;
    ltDoc->show();
    ABCSelector1->ShowSingleChar();
    FrameResize();
}

void TKyVEDicFrm::FrameResize()
{
    const int w = width();
    const int h = height();
    int lists = h;
    if (!FLargeList)
        lists = h >= 500 ? kSmallLists : std::max(kSmallLists, h - std::max(h / 3, 100));
    lists = std::min(lists, h);
    ltLists->setGeometry(0, 0, w, lists);
    Layout2->setGeometry(0, 0, w, kSearchBar);
    iconSearch->SetBounds(4, 5, 24, 24);
    edViet->SetBounds(30, 3, float(std::max(40, w - 30 - 36)), 28);
    cmdVietGo->SetBounds(float(w - 32), 2, 30, 30);
    const int room = std::max(0, lists - kSearchBar);
    int search = panSearch->isVisible() ? std::min(room, std::max(80, room / 2)) : 0;
    int words = room - search;
    // The word list holds whole rows: scrolled to its end or to a row, no row shows cut.
    const int row = std::max(1, VEList->ItemHeight());
    int rows = words >= row ? words - words % row : words;
    if (search > 0) {
        // The panel gives up a part row rather than take one while it keeps a row of its own.
        if (rows < words && search - (rows + row - words) >= kFindHeader + row)
            rows += row;
        search = room - rows;
        words = rows;
    }
    panWords->setGeometry(0, kSearchBar, w, words);
    VEList->SetBounds(0, 0, float(std::max(1, w - kAlphabetWidth)), float(rows));
    // A list grown past its rows would show blank ones below its last.
    if (VEList->Origin() > 0)
        VEList->SetTopIndex(VEList->TopIndex());
    ABCSelector1->SetBounds(float(w - kAlphabetWidth), 0, kAlphabetWidth, float(words));
    panSearch->setGeometry(0, kSearchBar + words, w, search);
    lbFind->SetBounds(6, 2, float(std::max(10, w - 40)), kFindHeader - 4);
    cmdFinding->SetBounds(float(w - 30), 2, 24, 24);
    VietFindList->SetBounds(0, kFindHeader, float(w), float(std::max(0, search - kFindHeader)));

    ltDoc->setGeometry(0, lists, w, std::max(0, h - lists));
    Layout4->setGeometry(0, 0, w, kWordHeader);
    lbWord->SetBounds(4, 2, float(std::max(10, w - 8)), kWordHeader - 4);
    docVDic->setGeometry(0, kWordHeader, w, std::max(0, ltDoc->height() - kWordHeader));
}

void TKyVEDicFrm::resizeEvent(QResizeEvent*)
{
    FrameResize();
}
