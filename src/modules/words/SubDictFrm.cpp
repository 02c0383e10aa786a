/*
 * A search runs from SearchEVDic, which resolves a headword to a record, through LoadEntry, which
 * fills the heading, body and footer views from that record, to FillHomonyms, which offers the
 * following records of the same headword. Links and clicked words in the body start the same
 * search again, after making the English-Vietnamese dictionary current in the manager. These steps
 * share that dictionary's one table and move its current record, so they position it themselves
 * before reading fields. A failed search swaps the content panel for the not-found panel, and the
 * next successful one swaps it back.
 */
#include "modules/words/SubDictFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictKeys.h"
#include "modules/words/DictManager.h"
#include "modules/words/EntryViews.h"
#include "modules/words/WordsContext.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectInfo.h"
#include "shell/DataObj.h"
#include "shell/ShellParts.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTemplate = 320;
constexpr int kTitleHeight = 30;
constexpr int kButtonColumn = 30;
constexpr int kMinHeader = 44;
constexpr int kSoundButton = 36;

// Formats whose text docDicTextClick accepts as a word to look up; a click on text of another
// format does nothing.
bool IsWordFormat(std::uint8_t f)
{
    return f == 1 || f == 3 || f == 15;
}

} // namespace

TSubDictFrm::TSubDictFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    // The widget is still hidden, so Qt holds the resize event back until it is shown. Delivered
    // here, it would run Arrange before the child widgets exist; the constructor calls Arrange
    // itself at its end.
    resize(340, 420);
    FTitle = NewFormatLabel(this, QStringLiteral("~BENGLISH - VIETNAMESE DICTIONARY"), u"MyriadProCond", 14,
        theme::words::SubDictTitleInk.Stored());
    FTitle->SetWordWrap(false);
    cmdClose = NewTextButton(this, QStringLiteral("\u00D7"), 20, theme::words::NoteInk.Stored(), false);
    // Closing only hides the popup, so its entry and its widgets stay in place for the next time
    // it is shown.
    cmdClose->OnClick = [this](TControl*) { hide(); };
    for (int i = 0; i < HomonymButtons; ++i) {
        TDexButton* b = NewTextButton(this, QString::number(i + 1), 14, theme::words::SubDictTitleInk.Stored(), true,
            theme::words::SubDictButtonTint.Stored());
        b->SetXRadius(4);
        b->SetYRadius(4);
        // The button is captured by value, because the loop variable is gone by the time of a
        // click.
        b->OnClick = [this, b](TControl*) { cmdIDClick(b); };
        b->hide();
        cmdID[std::size_t(i)] = b;
    }

    ltContent = new QWidget(this);
    ltContent->setObjectName(QStringLiteral("ltContent"));
    FHeader = new QWidget(ltContent);
    docHeader = new TDocumentView(FHeader);
    docHeader->setObjectName(QStringLiteral("docHeader"));
    docHeader->SetEnableSelecting(false);
    cmdSound = new TDexButton(FHeader);
    if (TKyDataObj* data = FContext.Data)
        cmdSound->SetImage(data->dexDicSound);
    cmdSound->setToolTip(QStringLiteral("Phát âm từ (Ctrl+S)"));
    cmdSound->SetBounds(0, 0, kSoundButton, kSoundButton);
    cmdSound->setEnabled(false);
    cmdSound->OnClick = [this](TControl*) {
        TDictManager* m = WordsDictionary(FContext);
        if (FSoundPos != 0 && m)
            m->SpeakWord(FSoundPos, false, false);
    };
    docDic = new TDocumentView(ltContent);
    docDic->setObjectName(QStringLiteral("docDic"));
    docFooter = new TDocumentView(ltContent);
    docFooter->SetEnableSelecting(false);
    docFooter->hide();
    for (TDocumentView* view : { docHeader, docDic, docFooter }) {
        PrepareEntryView(FContext, *view, FLentPicture);
        view->OnObjClick = [this, view](QObject*, void*, TObjectInfo* Attr) { ObjClick(*view, Attr); };
    }
    docDic->OnTextClick = [this](QObject*) { docDicTextClick(); };
    docDic->OnHyperLink = [this](QObject*, THyperTextInfo* Info) {
        if (!Info)
            return;
        UseEnglishVietnamese();
        // The link's ikData serves as the homonym number; with 0 there, the entry the search
        // itself finds is kept.
        SearchEVDic(Info->Text(), Info->ikData);
    };

    ltNotFound = new QWidget(this);
    ltNotFound->setObjectName(QStringLiteral("ltNotFound"));
    NewFormatLabel(
        ltNotFound, QStringLiteral("Không tìm thấy từ:"), u"Segoe UI", 14, theme::words::NoteInk.Stored())
        ->SetBounds(12, 20, 280, 24);
    lbNotFound = NewFormatLabel(ltNotFound, QString(), u"Segoe UI", 16, theme::words::NotFoundInk.Stored());
    lbNotFound->SetBounds(12, 48, 280, 28);
    ltNotFound->hide();

    LoadTemplates();
    if (GlobalScreenScale() <= 1.0f) {
        auto* glow = new QGraphicsDropShadowEffect(this);
        glow->setColor(theme::words::SubDictShadow.Q(153));
        glow->setBlurRadius(16);
        glow->setOffset(0, 0);
        setGraphicsEffect(glow);
    }
    Arrange();
}

TSubDictFrm::~TSubDictFrm() = default;

TODFFile* TSubDictFrm::EVTable() const
{
    TDictManager* m = WordsDictionary(FContext);
    // Null stands for three cases: no manager, no English-Vietnamese dictionary, or one that is
    // not open. The pointer is fetched anew on each call and not stored, so it follows a
    // dictionary that is closed or opened in between.
    return m && m->odfEVDic && m->odfEVDic->Active() ? m->odfEVDic->ODF() : nullptr;
}

void TSubDictFrm::UseEnglishVietnamese() const
{
    if (TDictManager* m = WordsDictionary(FContext))
        m->SetDicDatabase(m->odfEVDic);
}

void TSubDictFrm::SetDictionaryID(std::uint8_t Value)
{
    if (FDictionaryID != Value)
        FDictionaryID = Value;
}

void TSubDictFrm::LoadTemplates()
{
    LoadEntryTemplates(FContext, { docHeader, docDic, docFooter }, kTemplate, *docHeader, 9);
}

std::int32_t TSubDictFrm::SearchEVDic(const QString& AWord, std::int32_t ID)
{
    TDictManager* m = WordsDictionary(FContext);
    TODFFile* table = EVTable();
    // Without a manager or an open table the result is -1, which takes the same not-found path as
    // a failed search.
    std::int32_t num = m && table ? m->DoSearchDic(AWord, nullptr) : -1;
    if (num < 1) {
        docDic->Clear();
        ShowNotFound(AWord);
        return num;
    }
    FDictionaryID = 0;
    // The search result passes through FindWordAt, and the number that gives is the one used as a
    // table record from here on.
    num = m->FindWordAt(num);
    if (num < 1) {
        ShowNotFound(AWord);
        return 0;
    }
    if (ID != 0) {
        // The homonym asked for, among the entries of the headword; the walk ends with them.
        const std::uint32_t count = table->Reccount();
        // The walk relies on entries of one headword lying next to each other. With ID 2 and
        // records 510 and 511 holding Ord 1 and 2, num becomes 511. If no Ord matches, or the
        // headword found differs from AWord at the first row, num stays where the search put it.
        for (auto r = std::uint32_t(num); r <= count; ++r) {
            table->Go(r);
            if (CompareText(table->GetStringValue(u"Word"), AWord) != 0)
                break;
            if (std::int32_t(table->GetFb(u"Ord")) == ID) {
                num = std::int32_t(r);
                break;
            }
        }
    }
    LoadEntry(num);
    FillHomonyms(num);
    HideNotFound();
    return num;
}

// Walks on from Num until the headword changes or the four buttons are used up. Each button keeps
// its record in the "record" property, which cmdIDClick reads back. A choice needs at least two
// entries: for a headword on records 510 to 512, three buttons show and the first is disabled,
// because its entry is the one just loaded; for a single record all are hidden again.
void TSubDictFrm::FillHomonyms(std::int32_t Num)
{
    for (TDexButton* b : cmdID)
        b->hide();
    TODFFile* table = EVTable();
    if (!table || Num < 1)
        return;
    table->Go(std::uint32_t(Num));
    const QString word = table->GetStringValue(u"Word");
    const std::uint32_t count = table->Reccount();
    int shown = 0;
    for (auto r = std::uint32_t(Num); r <= count && shown < HomonymButtons; ++r) {
        table->Go(r);
        if (CompareText(table->GetStringValue(u"Word"), word) != 0)
            break;
        TDexButton* b = cmdID[std::size_t(shown++)];
        b->setProperty("record", int(r));
        b->setEnabled(true);
        b->show();
    }
    if (shown >= 2) {
        cmdID[0]->setEnabled(false);
    } else {
        for (TDexButton* b : cmdID)
            b->hide();
    }
    // The content panel's left edge depends on whether the buttons show, so a change in their
    // visibility needs a new layout.
    Arrange();
}

// The disabled button marks the entry on show. The set of buttons stays as it is, since LoadEntry
// does not refill it; only a new search does.
void TSubDictFrm::cmdIDClick(TDexButton* Sender)
{
    for (TDexButton* b : cmdID)
        b->setEnabled(b != Sender);
    UseEnglishVietnamese();
    if (TDictManager* m = WordsDictionary(FContext))
        LoadEntry(m->FindWordAt(Sender->property("record").toInt()));
}

void TSubDictFrm::LoadEntry(std::int32_t Num)
{
    TDictManager* m = WordsDictionary(FContext);
    TODFFile* table = EVTable();
    if (!m || !table || Num < 1 || std::uint32_t(Num) > table->Reccount())
        return;
    table->Go(std::uint32_t(Num));
    // A record with an empty Meanings memo is replaced by the record of its root word. Num changes
    // for everything below, so the heading, the sound and FCurrentWord become the root's too. With
    // no root named, the record loads as it is; with a root that is not found, nothing is loaded.
    if (table->GetFm(u"Meanings").mfSize == 0) {
        const QString root = table->GetStringValue(u"Root");
        if (!root.isEmpty())
            Num = m->FindRoot(root);
        if (Num <= 0)
            return;
    }
    // Updates of the body view stay off until the layout is done. A return added between here and
    // the matching SetEnableUpdate(true) would leave them off.
    docDic->SetEnableUpdate(false);
    docDic->ResetCurrentObject();
    LoadEditorFromMemo(m->odfEVDic, Num, docDic, QStringLiteral("Meanings"));
    LoadEditorFromMemo(m->odfEVDic, Num, docHeader, QStringLiteral("Header"));
    LoadEditorFromMemo(m->odfEVDic, Num, docFooter, QStringLiteral("Footer"));
    for (TDocumentView* view : { docDic, docHeader, docFooter })
        TDictManager::MapIpaGlyphs(*view, 11);
    docDic->DeleteDoubleSpaceParagraphs();
    docDic->SetCaretIndex(0);
    // Positioned again before the fields are read: Num may now be the root's record, and the calls
    // above work on the same dictionary and may have moved it.
    table->Go(std::uint32_t(Num));
    FEWordDisplaying = table->GetStringValue(u"Word");
    FSoundPos = table->GetFl(u"SoundPos");
    cmdSound->setEnabled(FSoundPos != 0);
    FCurrentWord = Num;
    ArrangeHeader();
    docDic->SetEnableUpdate(true);
    docDic->SetOriginY(0);
    HideNotFound();
}

void TSubDictFrm::ArrangeHeader()
{
    docHeader->Refresh();
    // The height follows the loaded text, hence the Refresh first: a heading 60 pixels high gives
    // 64, and one of 30 gives the minimum of 44.
    FHeader->setFixedHeight(std::max(docHeader->DocumentHeight() + 4, kMinHeader));
    docFooter->setVisible(docFooter->GetTextLength() > 0);
    Arrange();
    // Arrange can only reserve the height the footer had before. Here it gets the height of its
    // new text, and the body takes what remains: in a content panel 386 high, a heading of 44 and
    // a footer of 40 leave 302.
    if (docFooter->isVisible()) {
        docFooter->Refresh();
        const int height = docFooter->DocumentHeight() + 1;
        docFooter->setGeometry(0, ltContent->height() - height, ltContent->width(), height);
        docDic->setGeometry(0, FHeader->height(), ltContent->width(), docFooter->y() - FHeader->height());
    }
}

void TSubDictFrm::Arrange()
{
    const int w = width();
    const int h = height();
    FTitle->SetBounds(10, 0, float(w - 50), kTitleHeight);
    // A narrow popup keeps its title on one line, condensed.
    FTitle->SetTextScale(1.0f);
    // Measured at scale 1, as a scale left from an earlier layout would distort the width. At a
    // popup width of 340 the label has 290 pixels, so a text of 400 is scaled to 0.725.
    const float need = float(FTitle->GetTextSize().width());
    if (need > FTitle->Width())
        FTitle->SetTextScale(FTitle->Width() / need);
    cmdClose->SetBounds(float(w - 34), 2, 30, 26);
    // isHidden reports the button's own state. isVisible would also be false while the popup
    // itself is not on screen, and the button column would get no room.
    const bool buttons = !cmdID[0]->isHidden();
    const int left = buttons ? kButtonColumn + 4 : 4;
    for (int i = 0; i < HomonymButtons; ++i)
        cmdID[std::size_t(i)]->SetBounds(4, float(kTitleHeight + 4 + i * 30), kButtonColumn - 4, 26);
    // In a popup 340 wide the content is 332 wide without the homonym buttons and 302 with them.
    ltContent->setGeometry(left, kTitleHeight, w - left - 4, h - kTitleHeight - 4);
    ltNotFound->setGeometry(4, kTitleHeight, w - 8, h - kTitleHeight - 4);
    const int cw = ltContent->width();
    const int headerHeight = std::max(FHeader->height(), kMinHeader);
    FHeader->setGeometry(0, 0, cw, headerHeight);
    docHeader->setGeometry(0, 0, cw - kSoundButton - 4, headerHeight);
    cmdSound->SetBounds(float(cw - kSoundButton - 2), float((headerHeight - kSoundButton) / 2), kSoundButton, kSoundButton);
    const int footer = docFooter->isVisible() ? docFooter->height() : 0;
    docFooter->setGeometry(0, ltContent->height() - footer, cw, footer);
    docDic->setGeometry(0, headerHeight, cw, ltContent->height() - headerHeight - footer);
}

void TSubDictFrm::ShowNotFound(const QString& AWord)
{
    lbNotFound->SetText(QStringLiteral("~B") + AWord);
    ltContent->hide();
    ltNotFound->show();
    ltNotFound->raise();
}

void TSubDictFrm::HideNotFound()
{
    ltNotFound->hide();
    ltContent->show();
}

void TSubDictFrm::docDicTextClick()
{
    const int length = docDic->GetSelLength();
    // Only a selection of 1 to 30 characters whose first character has a word format starts a
    // search, which ignores longer passages and plain clicks that select nothing.
    if (length < 1 || length > 30 || !IsWordFormat(docDic->GetFormatID(docDic->GetSelStart())))
        return;
    UseEnglishVietnamese();
    SearchEVDic(docDic->GetSelText(), 0);
}

void TSubDictFrm::ObjClick(TDocumentView& ADoc, TObjectInfo* AInfo)
{
    ClickEntryObject(FContext, ADoc, *docDic, AInfo, FEWordDisplaying, FSoundPos);
}

void TSubDictFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(theme::words::SubDictFrame.Q());
    p.setBrush(theme::words::SubDictPaper.Q());
    // The half-pixel inset centres the one-pixel pen on whole pixels, so the frame stays sharp and
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillRect(QRectF(1, kTitleHeight - 1, width() - 2, 1), theme::words::SubDictFrame.Q());
}

void TSubDictFrm::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TSubDictFrm::mousePressEvent(QMouseEvent* event)
{
    FDownPoint = event->position();
}

void TSubDictFrm::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Both points are in the popup's own coordinates, so their difference is the shift still to be
    // made. Pressed at x 50 and now at 58, the popup moves 8 to the right, which brings the
    // pointer back to 50 within it.
    QPoint to = pos() + (event->position() - FDownPoint).toPoint();
    to.setX(std::max(to.x(), 0));
    to.setY(std::max(to.y(), 0));
    if (QWidget* parent = parentWidget()) {
        // The outer max decides when the popup is wider than its parent: 300 - 340 gives -40, and
        // the popup stays at 0 with its left edge in view.
        to.setX(std::max(0, std::min(to.x(), parent->width() - width())));
        to.setY(std::max(0, std::min(to.y(), parent->height() - height())));
    }
    move(to);
}

// The Create hook keeps a reference to AContext, so the context must outlive its use. The popup is
// made without a parent, which leaves placing and owning it to the code that calls the hook. The
// search hook ignores a widget of another type.
void InstallSubDictionary(TScreenContext& AContext)
{
    TSubDictHooks& hooks = AContext.Entry<TSubDictHooks>();
    hooks.Create = [&AContext] { return new TSubDictFrm(nullptr, AContext); };
    hooks.SearchEVDic = [](QWidget* ASubDict, const QString& AWord, int AHomonym) {
        if (auto* frame = dynamic_cast<TSubDictFrm*>(ASubDict))
            frame->SearchEVDic(AWord, AHomonym);
    };
}
