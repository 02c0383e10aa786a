/*
 * Builds the on-screen keyboard as one widget holding five pages of keys, lays the keys out for
 * the current width, and slides the frame in and out at the bottom of the active window. The
 * constructor makes all the pages once, and showing a kind then only switches which of them are
 * hidden. Show picks the kind, derives the height from the button metrics, places the frame just
 * below the window's client area, and lets the animation move its y up. Hiding runs the same
 * animation downwards, and its finish handler detaches the frame. FButtonHeight and FVSpace feed
 * both the height and the layout, so Realign must follow a change to either.
 */
#include "controls/OnScreenKeyboard.h"

#include "controls/Theme.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The frame: its pages of keys, their layout in logical units, and how it slides in and out of the
// active window. Typing and the free functions are in OnScreenKeyboardTyping.cpp.

namespace {

// Font size for captions that are words or several characters: Space and the page keys.
constexpr float SmallCaption = 14.0f;
// The phone pad has a fixed layout of its own.
constexpr float PhoneWidth = 321.0f;
// Columns are 80 apart, leaving 5 between keys 75 wide, and rows are 48 apart, leaving 4 between
// keys 44 high. The last row ends at 148 + 44 = 192, and 4 more below it gives the fixed 196 in
// GetKeyboardHeight.
constexpr float PhoneKeyWidth = 75.0f;
constexpr float PhoneKeyHeight = 44.0f;
constexpr float PhoneColumns[] = { 1, 81, 161, 241 };
constexpr float PhoneRows[] = { 4, 52, 100, 148 };

void PaintEdgeLine(QPainter& painter, float y, float width, float scale)
{
    // The opacity is multiplied into what the painter already has, so a faded parent fades the
    // line too; restore keeps the change from later painting.
    painter.save();
    painter.setOpacity(painter.opacity() * 0.4);
    painter.fillRect(QRectF(0, y, width, scale), QColor(0xFF, 0xFF, 0xFF));
    painter.restore();
}

} // namespace

// --- TFormKeyboardEvents ---

TFormKeyboardEvents::TFormKeyboardEvents(QWidget* form)
    : QObject(form)
{
    setObjectName(QStringLiteral("TFormKeyboardEvents"));
}

// Looking first keeps it to one object per window, however many callers ask.
TFormKeyboardEvents* TFormKeyboardEvents::Of(QWidget* form)
{
    if (!form)
        return nullptr;
    if (TFormKeyboardEvents* events = Find(form))
        return events;
    // The window is the QObject parent and deletes the object with itself, so callers must not
    // delete it or keep the pointer beyond the window's life.
    return new TFormKeyboardEvents(form);
}

TFormKeyboardEvents* TFormKeyboardEvents::Find(const QWidget* form)
{
    if (!form)
        return nullptr;
    // The class declares no Q_OBJECT, so Qt's own typed child search cannot tell it from a plain
    // QObject; dynamic_cast can. Only direct children are searched, which is where the constructor
    // puts it.
    for (QObject* child : form->children())
        if (auto* events = dynamic_cast<TFormKeyboardEvents*>(child))
            return events;
    return nullptr;
}

// --- building ---

TOrvKeyboardControl::TOrvKeyboardControl(QWidget* parent)
    : QWidget(parent)
    // Widget geometry is in logical units, which Qt already maps onto the screen's pixels: a
    // second factor of the screen scale would make the keyboard twice its size.
    , FScale(1.0f)
{
    setObjectName(QStringLiteral("OrvKeyboard"));
    // The edited control keeps the focus and its caret while keys are pressed.
    setFocusPolicy(Qt::NoFocus);
    // The widget is still hidden, so Qt puts off the resize event and Realign does not run before
    // the pages exist. That is also why the constructor calls Realign itself at its end.
    resize(484, 244);

    layoutScale = new TControl(this);
    layoutScale->setObjectName(QStringLiteral("layoutScale"));
    // The handler reads layoutTop, which BuildTopStrip sets below; painting happens only later,
    // from the event loop. QRect::bottom() is one less than top plus height, hence the + 1: a
    // strip 52 high at scale 1 gets its line at y = 51, inside its last row.
    layoutScale->OnPaint = [this](TControl*, QPainter& painter, const QRectF& r) {
        painter.fillRect(r, QColor::fromRgba(FColor));
        // The line under the top strip, or the keyboard's top edge on pages without the strip.
        const float y = layoutTop->isHidden() ? 0.0f : float(layoutTop->geometry().bottom() + 1) - FScale;
        PaintEdgeLine(painter, y, float(r.width()), FScale);
    };

    BuildTopStrip();
    BuildAlphabet();
    BuildNumerics();
    BuildSymbols();
    BuildSmallNums();
    BuildPhone();

    // Stays off until setVisible finds the frame not hidden.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(1000);
    Timer1.OnTimer = [this] { Timer1Timer(); };

    // The animation touches only y: it writes through move, rounded to whole units, and reads back
    // through y(), while x is kept.
    FloatAnimation1 = std::make_unique<TFloatAnimation>(
        nullptr, [this](float y) { move(x(), int(std::lround(y))); }, [this] { return float(y()); });
    FloatAnimation1->StartFromCurrent = true;
    FloatAnimation1->Duration = 0.2f;
    FloatAnimation1->OnFinish = [this](TFloatAnimation*) { FloatAnimation1Finish(); };

    Realign();
}

TOrvKeyboardControl::~TOrvKeyboardControl()
{
    // The flag makes Show and HideKeyboard return at once during teardown. The animation goes
    // first because its callbacks capture this.
    FDestroying = true;
    FloatAnimation1.reset();
}

// The page is the key's parent, and the name is what Key() later searches for, so it has to be
// unique within the keyboard.
TKeyButton* TOrvKeyboardControl::AddKey(TControl* page, const QString& name, const QString& caption, int tag)
{
    auto* key = new TKeyButton(page, name);
    key->SetScale(FScale);
    key->SetCaption(caption);
    key->SetTag(tag);
    return key;
}

// Tags 32 and 8 are the character codes of space and backspace and also choose the key's look
// here; the other typing keys keep tag 0. Holding a key down repeats its click.
TKeyButton* TOrvKeyboardControl::AddTypingKey(TControl* page, const QString& name, const QString& caption, int tag)
{
    TKeyButton* key = AddKey(page, name, caption, tag);
    key->SetRepeatClick(true);
    key->OnClick = [this, key](TControl*) { keyQClick(key); };
    if (tag == 32)
        key->SetFontSize(SmallCaption);
    else if (tag == 8)
        key->SetIcon(TKeyIcon::Backspace);
    return key;
}

// The handler is a member pointer, so one helper serves each page switch. Unlike typing keys,
// these are not set to repeat.
TKeyButton* TOrvKeyboardControl::AddPageKey(TControl* page, const QString& name, const QString& caption, void (TOrvKeyboardControl::*handler)())
{
    TKeyButton* key = AddKey(page, name, caption);
    key->SetFontSize(SmallCaption);
    key->SetCaptionColor(theme::controls::PageKeyInk.Q());
    key->OnClick = [this, handler](TControl*) { (this->*handler)(); };
    return key;
}

// Tag 13 is the carriage return code. Each Enter key is also kept in FEnterKeys, so that all
// pages' Enter keys can be changed together. Only the phone page asks for a repeating one.
TKeyButton* TOrvKeyboardControl::AddEnterKey(TControl* page, const QString& name, bool repeats)
{
    TKeyButton* key = AddKey(page, name, QString(), 13);
    key->SetIcon(TKeyIcon::Enter);
    key->SetRepeatClick(repeats);
    key->OnClick = [this, key](TControl*) { keyQClick(key); };
    FEnterKeys.push_back(key);
    return key;
}

void TOrvKeyboardControl::BuildTopStrip()
{
    layoutTop = new TControl(layoutScale);
    layoutTop->setObjectName(QStringLiteral("layoutTop"));
    layoutTop->OnPaint = [this](TControl*, QPainter& painter, const QRectF& r) {
        PaintEdgeLine(painter, 0.0f, float(r.width()), FScale);
    };

    ltControls = new TControl(layoutTop);
    ltControls->setObjectName(QStringLiteral("ltControls"));
    // These tags number the four moves for MovingKeyClicked and are not character codes, unlike
    // the tag 8 of keyBack in the same group.
    const struct {
        const char* Name;
        TKeyIcon Icon;
        int Tag;
    } moving[] = {
        { "keyHome", TKeyIcon::Home, 0 },
        { "keyEnd", TKeyIcon::End, 1 },
        { "keyLeft", TKeyIcon::Left, 2 },
        { "keyRight", TKeyIcon::Right, 3 },
    };
    for (const auto& m : moving) {
        TKeyButton* key = AddKey(ltControls, QString::fromLatin1(m.Name), QString(), m.Tag);
        key->SetIcon(m.Icon);
        key->SetRepeatClick(true);
        key->OnClick = [this, key](TControl*) { MovingKeyClicked(key); };
    }
    AddTypingKey(ltControls, QStringLiteral("keyBack"), QString(), 8);

    ltExtended = new TControl(layoutTop);
    ltExtended->setObjectName(QStringLiteral("ltExtended"));
    ltExtended->hide();
    // Names count from 1 but the vector from 0, so keyExtend1 is FExtButtons[0]. The captions stay
    // empty until there are variants to offer.
    for (int i = 1; i <= 7; ++i) {
        TKeyButton* key = AddKey(ltExtended, QStringLiteral("keyExtend%1").arg(i), QString());
        key->OnClick = [this, key](TControl*) { ExtentKeyClicked(key); };
        FExtButtons.push_back(key);
    }

    keyHideExtend = AddKey(layoutTop, QStringLiteral("keyHideExtend"), QString());
    keyHideExtend->SetIcon(TKeyIcon::HideTones);
    keyHideExtend->OnClick = [this](TControl*) { keyHideExtendClick(); };
    keyHideExtend->hide();
}

void TOrvKeyboardControl::BuildAlphabet()
{
    ltAlphabet = new TControl(layoutScale);
    ltAlphabet->setObjectName(QStringLiteral("ltAlphabet"));
    // The name takes the capital and the caption the small letter: 'q' becomes keyQ with caption
    // "q". The order of the string is the order from left to right.
    const auto letters = [this](const QString& chars, std::vector<TKeyButton*>& row) {
        for (QChar c : chars)
            row.push_back(AddTypingKey(ltAlphabet, QStringLiteral("key") + c.toUpper(), QString(c)));
    };
    letters(QStringLiteral("qwertyuiop"), FABCRow1);
    letters(QStringLiteral("asdfghjkl"), FABCRow2);

    // Shift goes in first so that it stands at the left end. With seven letters, comma and dot the
    // row has ten keys, so LayoutRows gives it no indent.
    keyShift = AddKey(ltAlphabet, QStringLiteral("keyShift"), QString());
    keyShift->SetIcon(TKeyIcon::Shift);
    keyShift->SetStaysPressed(true);
    keyShift->OnMouseUp = [this](TControl*, Qt::MouseButton, TShiftState, float, float) { keyShiftMouseUp(); };
    FABCRow3.push_back(keyShift);
    letters(QStringLiteral("zxcvbnm"), FABCRow3);
    FABCRow3.push_back(AddTypingKey(ltAlphabet, QStringLiteral("keyComma"), QStringLiteral(",")));
    FABCRow3.push_back(AddTypingKey(ltAlphabet, QStringLiteral("keyDot"), QStringLiteral(".")));

    keyQuote = AddTypingKey(ltAlphabet, QStringLiteral("keyQuote"), QStringLiteral("'"));
    // LayoutRows addresses these seven by index: 0 and 1 are the page keys, 2 is Space, which
    // takes the remaining width, 3 to 5 stand left of Enter, and 6 is Enter. With another count
    // the bottom row is not placed at all.
    FABCRow4 = {
        AddPageKey(ltAlphabet, QStringLiteral("keyShowNumbers"), QStringLiteral("123"), &TOrvKeyboardControl::keyShowNumbersClick),
        AddPageKey(ltAlphabet, QStringLiteral("keyShowSymbols"), QStringLiteral("#+-"), &TOrvKeyboardControl::keyShowSymbolsClick),
        AddTypingKey(ltAlphabet, QStringLiteral("keySpace"), QStringLiteral("Space"), 32),
        keyQuote,
        AddTypingKey(ltAlphabet, QStringLiteral("keyExclaim"), QStringLiteral("!")),
        AddTypingKey(ltAlphabet, QStringLiteral("keyQuestion"), QStringLiteral("?")),
        AddEnterKey(ltAlphabet, QStringLiteral("keyEnter"), false),
    };
}

namespace {

// Keys named prefix + row + column, so the layout finds them by name.
void AddNamedRow(TControl* page, const QString& prefix, int row, const QStringList& captions,
    const std::function<TKeyButton*(TControl*, const QString&, const QString&)>& add)
{
    // Columns count from 0, so row 2, column 0 of the numbers page is keyNum_20. NamedRow rebuilds
    // the same pattern, and the two must stay alike.
    for (int c = 0; c < captions.size(); ++c)
        add(page, QStringLiteral("%1%2%3").arg(prefix).arg(row).arg(c), captions[c]);
}

const QStringList Digits = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0" };

} // namespace

// The rows hold 10, 9 and 10 keys, and LayoutNumerics asks for just these counts. A key added to a
// row needs its count raised there, or it is never positioned.
void TOrvKeyboardControl::BuildNumerics()
{
    ltNumerics = new TControl(layoutScale);
    ltNumerics->setObjectName(QStringLiteral("ltNumerics"));
    ltNumerics->hide();
    const auto add = [this](TControl* page, const QString& name, const QString& caption) { return AddTypingKey(page, name, caption); };
    AddNamedRow(ltNumerics, QStringLiteral("keyNum_"), 1, Digits, add);
    AddNamedRow(ltNumerics, QStringLiteral("keyNum_"), 2, { "@", "#", QStringLiteral("°"), "&", "*", "(", ")", "'", "\"" }, add);
    AddNamedRow(ltNumerics, QStringLiteral("keyNum_"), 3, { "_", "%", "-", "+", "=", "/", ";", ":", ",", "." }, add);
    FNumRow4 = {
        AddPageKey(ltNumerics, QStringLiteral("keyNumShowABC"), QStringLiteral("ABC"), &TOrvKeyboardControl::keyShowABCClick),
        AddPageKey(ltNumerics, QStringLiteral("keyNumShowSymbols"), QStringLiteral("#+-"), &TOrvKeyboardControl::keyNumShowSymbolsClick),
        AddTypingKey(ltNumerics, QStringLiteral("keyNumSpace"), QStringLiteral("Space"), 32),
        AddTypingKey(ltNumerics, QStringLiteral("keyNumBackslash"), QStringLiteral("\\")),
        AddTypingKey(ltNumerics, QStringLiteral("keyNumExclaim"), QStringLiteral("!")),
        AddTypingKey(ltNumerics, QStringLiteral("keyNumQuestion"), QStringLiteral("?")),
        AddEnterKey(ltNumerics, QStringLiteral("keyNumEnter"), false),
    };
}

// Same shape as the numbers page, 10, 9 and 10 keys, so a key keeps its place when the user
// switches between the two.
void TOrvKeyboardControl::BuildSymbols()
{
    ltSymbols = new TControl(layoutScale);
    ltSymbols->setObjectName(QStringLiteral("ltSymbols"));
    ltSymbols->hide();
    const auto add = [this](TControl* page, const QString& name, const QString& caption) { return AddTypingKey(page, name, caption); };
    AddNamedRow(ltSymbols, QStringLiteral("keySym_"), 1, Digits, add);
    AddNamedRow(ltSymbols, QStringLiteral("keySym_"), 2,
        { "$", QStringLiteral("¥"), QStringLiteral("€"), QStringLiteral("£"), "^", "[", "]", "{", "}" }, add);
    AddNamedRow(ltSymbols, QStringLiteral("keySym_"), 3,
        { "_", QStringLiteral("§"), "|", "~", QStringLiteral("…"), QStringLiteral("×"), QStringLiteral("÷"), "`", ",", "." }, add);
    FSymRow4 = {
        AddPageKey(ltSymbols, QStringLiteral("keySymShowABC"), QStringLiteral("ABC"), &TOrvKeyboardControl::keyShowABCClick),
        AddPageKey(ltSymbols, QStringLiteral("keySymShowNumbers"), QStringLiteral("123"), &TOrvKeyboardControl::keyShowNumbersClick),
        AddTypingKey(ltSymbols, QStringLiteral("keySymSpace"), QStringLiteral("Space"), 32),
        AddTypingKey(ltSymbols, QStringLiteral("keySymSlash"), QStringLiteral("/")),
        AddTypingKey(ltSymbols, QStringLiteral("keySymExclaim"), QStringLiteral("!")),
        AddTypingKey(ltSymbols, QStringLiteral("keySymQuestion"), QStringLiteral("?")),
        AddEnterKey(ltSymbols, QStringLiteral("keySymEnter"), false),
    };
}

void TOrvKeyboardControl::BuildSmallNums()
{
    ltSmallNums = new TControl(layoutScale);
    ltSmallNums->setObjectName(QStringLiteral("ltSmallNums"));
    ltSmallNums->hide();
    const auto add = [this](TControl* page, const QString& name, const QString& caption) { return AddTypingKey(page, name, caption); };
    AddNamedRow(ltSmallNums, QStringLiteral("keySN_"), 1, Digits, add);
    AddNamedRow(ltSmallNums, QStringLiteral("keySN_"), 2, { "_", "+", "-", "*", "/", "=", ",", "." }, add);
    // The eight captions above take keySN_20 to keySN_27; this Backspace continues the numbering
    // as the ninth key, so NamedRow finds it at the end of row 2.
    AddTypingKey(ltSmallNums, QStringLiteral("keySN_28"), QString(), 8);
    FSNRow3 = {
        AddTypingKey(ltSmallNums, QStringLiteral("keySNOpen"), QStringLiteral("(")),
        AddTypingKey(ltSmallNums, QStringLiteral("keySNClose"), QStringLiteral(")")),
        AddTypingKey(ltSmallNums, QStringLiteral("keySNSpace"), QStringLiteral("Space"), 32),
        AddTypingKey(ltSmallNums, QStringLiteral("keySNSemicolon"), QStringLiteral(";")),
        AddTypingKey(ltSmallNums, QStringLiteral("keySNColon"), QStringLiteral(":")),
        AddTypingKey(ltSmallNums, QStringLiteral("keySNQuestion"), QStringLiteral("?")),
        AddEnterKey(ltSmallNums, QStringLiteral("keySNEnter"), false),
    };
}

// These keys are kept in no row vector. LayoutPhone finds them by name and uses the result
// directly, so a name changed here must change there too.
void TOrvKeyboardControl::BuildPhone()
{
    ltPhone = new TControl(layoutScale);
    ltPhone->setObjectName(QStringLiteral("ltPhone"));
    ltPhone->hide();
    const char* captions[] = { "1", "2", "3", "*", "4", "5", "6", "#", "7", "8", "9" };
    const char* names[] = { "keyPh1", "keyPh2", "keyPh3", "keyPhStar", "keyPh4", "keyPh5", "keyPh6", "keyPhHash", "keyPh7", "keyPh8", "keyPh9" };
    // The two arrays run in parallel; names are spelled out because "*" and "#" need words.
    for (int i = 0; i < 11; ++i)
        AddTypingKey(ltPhone, QString::fromLatin1(names[i]), QString::fromLatin1(captions[i]));
    AddTypingKey(ltPhone, QStringLiteral("keyPhBack"), QString(), 8);
    AddTypingKey(ltPhone, QStringLiteral("keyPh0"), QStringLiteral("0"));
    AddTypingKey(ltPhone, QStringLiteral("keyPhSpace"), QStringLiteral("Space"), 32);
    AddEnterKey(ltPhone, QStringLiteral("keyPhEnter"), true);
}

// The search covers all descendants, so the caller need not know the page, and hidden pages are
// included. Returns null for an unknown name.
TKeyButton* TOrvKeyboardControl::Key(const QString& name) const
{
    // TKeyButton has no meta-object of its own, so the name is looked up among widgets.
    for (QWidget* w : findChildren<QWidget*>(name))
        if (auto* key = dynamic_cast<TKeyButton*>(w))
            return key;
    return nullptr;
}

// --- layout ---

void TOrvKeyboardControl::Place(QWidget* w, float x, float y, float width, float height) const
{
    if (auto* c = dynamic_cast<TControl*>(w))
        c->SetBounds(x * FScale, y * FScale, width * FScale, height * FScale);
}

void TOrvKeyboardControl::resizeEvent(QResizeEvent* /*event*/) { Realign(); }

// Lays out hidden pages too, so that switching pages needs no new layout. With a button height of
// 44 and spacing of 4 the strip is 44 + 2 * 4 = 52 high, and the pages take the rest.
void TOrvKeyboardControl::Realign()
{
    const float W = float(width()) / FScale;
    const float H = float(height()) / FScale;
    layoutScale->SetBounds(0, 0, float(width()), float(height()));
    const float top = float(FButtonHeight + 2 * FVSpace);
    Place(layoutTop, 0, 0, W, top);
    // isHidden() tells whether the strip itself was hidden; isVisible() would also be false while
    // the whole frame is hidden, which is the case when Show calls this before show().
    const float pageTop = layoutTop->isHidden() ? 0.0f : top;
    for (TControl* page : { ltAlphabet, ltNumerics, ltSymbols, ltSmallNums })
        Place(page, 0, pageTop, W, H - pageTop);
    // Centred with its fixed width: a frame 484 wide puts it at (484 - 321) / 2 = 81.5.
    Place(ltPhone, (W - PhoneWidth) / 2, pageTop, PhoneWidth, H - pageTop);
    LayoutAlphabet();
    LayoutNumerics();
    LayoutSymbols();
    LayoutSmallNums();
    LayoutPhone();
    layoutScale->update();
}

void TOrvKeyboardControl::LayoutRows(const std::vector<std::vector<TKeyButton*>>& rows, const std::vector<TKeyButton*>& bottom, bool topRow)
{
    const float W = float(width()) / FScale;
    // Ten columns share the width less a margin of 4 on each side. At W = 484 a column is 47.6, so
    // the gap is 2 and a key 45.6 wide; at W = 808 they are 80, 4 and 76.
    const float column = (W - 8) / 10;
    const float gap = column < 48 ? 2.0f : 4.0f;
    const float w = column - gap;
    const float h = float(FButtonHeight);
    const auto rowTop = [&](std::size_t r) { return 4.0f + float(r) * float(FButtonHeight + FVSpace); };

    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row of nine is shifted by half a key to sit staggered under the row of ten: 45.6 / 2 +
        // 4 = 26.8 at W = 484. The choice rests on the count alone, so adding or dropping a key
        // changes the indent.
        const float x0 = rows[r].size() == 9 ? w / 2 + 4 : 4.0f;
        for (std::size_t i = 0; i < rows[r].size(); ++i)
            rows[r][i]->SetLogicalBounds(x0 + float(i) * (w + gap), rowTop(r), w, h);
    }

    // The bottom row: first and second page keys, Space, the three keys left of Enter, Enter.
    if (bottom.size() == 7) {
        const float y = rowTop(rows.size());
        bottom[0]->SetLogicalBounds(4, y, w, h);
        bottom[1]->SetLogicalBounds(4 + w + gap, y, w, h);
        // Enter is one and a half keys wide and ends where the tenth column ends. At W = 484 it
        // starts at 480 - 70.4 = 409.6 and ends at 478, the same as 4 + 476 - 2.
        float x = W - 4 - (w + gap + w / 2);
        bottom[6]->SetLogicalBounds(x, y, 1.5f * w, h);
        // Works leftwards from Enter, giving 362, 314.4 and 266.8 in the same example.
        for (int i = 5; i >= 3; --i) {
            x = x - gap - w;
            bottom[i]->SetLogicalBounds(x, y, w, h);
        }
        // Space is placed last because it fills what lies between its neighbours, whose positions
        // must be set by then: from 99.2 to 264.8 in the example, 165.6 wide.
        const float spaceX = bottom[1]->LogicalX() + w + gap;
        bottom[2]->SetLogicalBounds(spaceX, y, bottom[3]->LogicalX() - gap - spaceX, h);
    }
    // The strip uses the key width and gap of the pages, so their columns line up. The three pages
    // that pass true compute the same values, so repeating it changes nothing.
    if (topRow)
        LayoutTopRow(w, gap);
}

// A name that is not found is skipped and later keys close up, so the result may be shorter than
// count, which also affects the nine-key indent in LayoutRows.
std::vector<TKeyButton*> TOrvKeyboardControl::NamedRow(const QString& prefix, int row, int count) const
{
    std::vector<TKeyButton*> keys;
    for (int c = 0; c < count; ++c)
        if (TKeyButton* key = Key(QStringLiteral("%1%2%3").arg(prefix).arg(row).arg(c)))
            keys.push_back(key);
    return keys;
}

void TOrvKeyboardControl::LayoutAlphabet()
{
    // BuildAlphabet fills this row last, so an empty one means that the page is not built yet.
    if (FABCRow4.empty())
        return;
    LayoutRows({ FABCRow1, FABCRow2, FABCRow3 }, FABCRow4, true);
}

void TOrvKeyboardControl::LayoutNumerics()
{
    const QString p = QStringLiteral("keyNum_");
    LayoutRows({ NamedRow(p, 1, 10), NamedRow(p, 2, 9), NamedRow(p, 3, 10) }, FNumRow4, true);
}

void TOrvKeyboardControl::LayoutSymbols()
{
    const QString p = QStringLiteral("keySym_");
    LayoutRows({ NamedRow(p, 1, 10), NamedRow(p, 2, 9), NamedRow(p, 3, 10) }, FSymRow4, true);
}

void TOrvKeyboardControl::LayoutSmallNums()
{
    // Two rows by name, then the bottom row; this page has no top strip to lay out.
    const QString p = QStringLiteral("keySN_");
    LayoutRows({ NamedRow(p, 1, 10), NamedRow(p, 2, 9) }, FSNRow3, false);
}

void TOrvKeyboardControl::LayoutPhone()
{
    const QStringList grid = { "keyPh1", "keyPh2", "keyPh3", "keyPhStar", "keyPh4", "keyPh5", "keyPh6", "keyPhHash", "keyPh7", "keyPh8", "keyPh9", "keyPhBack" };
    for (int i = 0; i < grid.size(); ++i) {
        TKeyButton* key = Key(grid[i]);
        const float w = grid[i] == QLatin1String("keyPhBack") ? PhoneKeyWidth - 1 : PhoneKeyWidth;
        // The list runs row by row, four to a row: keyPhHash at index 7 gets column 3 and row 1,
        // so x = 241 and y = 52.
        key->SetLogicalBounds(PhoneColumns[i % 4], PhoneRows[i / 4], w, PhoneKeyHeight);
    }
    Key(QStringLiteral("keyPh0"))->SetLogicalBounds(PhoneColumns[0], PhoneRows[3], PhoneKeyWidth, PhoneKeyHeight);
    // Space covers the two middle columns, from 81 to 237, and stops 4 short of Enter at 241.
    Key(QStringLiteral("keyPhSpace"))->SetLogicalBounds(PhoneColumns[1], PhoneRows[3], 156, PhoneKeyHeight);
    Key(QStringLiteral("keyPhEnter"))->SetLogicalBounds(PhoneColumns[3], PhoneRows[3], PhoneKeyWidth, PhoneKeyHeight);
}

void TOrvKeyboardControl::LayoutTopRow(float w, float gap)
{
    const float W = float(width()) / FScale;
    const float h = float(FButtonHeight);
    // The strip's keys sit FVSpace below its top edge, as its rows do on the pages.
    const float top = float(FVSpace);
    for (std::size_t k = 0; k < FExtButtons.size(); ++k)
        FExtButtons[k]->SetLogicalBounds(4 + float(k) * (w + gap), 0, w, h);
    Place(ltExtended, 0, top, W, h);
    // Five columns plus the margin of 4, set against the right edge. At W = 484 the group is 242
    // wide and starts at 242; keyBack inside it then ends at 478, level with the page rows.
    const float stripWidth = 5 * (w + gap) + 4;
    Place(ltControls, W - stripWidth, top, stripWidth, h);
    const char* order[] = { "keyHome", "keyEnd", "keyLeft", "keyRight", "keyBack" };
    for (int i = 0; i < 5; ++i)
        Key(QString::fromLatin1(order[i]))->SetLogicalBounds(float(i) * (w + gap), 0, w, h);
    keyHideExtend->SetLogicalBounds(W - 4 - w, top, w, h);
}

// --- showing and hiding ---

bool TOrvKeyboardControl::IsVisible() const { return !isHidden() && !HidingAnimation; }

// With metrics 44 and 4 the letters kind needs 52 for the strip and 4 * 48 + 8 for its rows, 252
// in all, and the small numbers need 152. With 40 and 2 these are 220 and 134. The phone pad
// ignores the metrics.
int TOrvKeyboardControl::GetKeyboardHeight() const
{
    switch (FCurrentType) {
    case 1:
        return 3 * (FButtonHeight + FVSpace) + 8;
    case 2:
        return 196;
    default:
        return FButtonHeight + 2 * FVSpace + 4 * (FButtonHeight + FVSpace) + 8;
    }
}

// A window 400 high still gets the large keys; 399 gets the small ones. The new values change
// every key's bounds, hence the Realign.
void TOrvKeyboardControl::UpdateButtonMetrics(int clientHeight)
{
    const bool tall = clientHeight >= 400;
    FButtonHeight = tall ? 44 : 40;
    FVSpace = tall ? 4 : 2;
    Realign();
}

void TOrvKeyboardControl::Show(int kind)
{
    if (FDestroying)
        return;
    // Showing the same kind again only repeats the notification, without a new slide. While the
    // frame is sliding out IsVisible() is false, so the call goes on and brings it back.
    if (IsVisible() && FCurrentType == kind) {
        NotifyKeyboardState(true);
        return;
    }
    // With no window to show in, nothing changes at all.
    QWidget* form = QApplication::activeWindow();
    if (!form)
        return;
    // A slide still running would go on moving the frame while it is given its new parent and
    // place.
    FloatAnimation1->StopAtCurrent();
    if (parentWidget() != form)
        setParent(form);

    // The kind and the metrics must both be set before GetKeyboardHeight, which reads them.
    FCurrentType = kind;
    const int clientWidth = form->width();
    const int clientHeight = form->height();
    if (kind == 0)
        UpdateButtonMetrics(clientHeight);
    const int h = int(std::lround(float(GetKeyboardHeight()) * FScale));

    // These flags come before Realign, which reads the strip's hidden state to find where the
    // pages start.
    ltAlphabet->setVisible(kind == 0);
    layoutTop->setVisible(kind == 0);
    ltNumerics->hide();
    ltSymbols->hide();
    ltSmallNums->setVisible(kind == 1);
    ltPhone->setVisible(kind == 2);
    HideToneKeys();
    // Starts just below the client area. In a window 600 high with a frame of 252 it slides from y
    // = 600 to 348.
    setGeometry(0, clientHeight, clientWidth, h);
    Realign();

    // Always needed after a change of window, because setParent hides the widget.
    show();
    raise();
    // Cleared before the slide starts, so that its finish handler leaves the frame in place.
    HidingAnimation = false;
    FloatAnimation1->StopValue = float(clientHeight - h);
    FloatAnimation1->Start();
    NotifyKeyboardState(true);
}

void TOrvKeyboardControl::HideKeyboard()
{
    if (FDestroying)
        return;
    // From here IsVisible() is false, although the frame is still on screen until the slide ends.
    // A frame already hidden skips the slide, but the event is still sent.
    HidingAnimation = true;
    if (!isHidden()) {
        FloatAnimation1->StopValue = float(y() + height());
        FloatAnimation1->Start();
    }
    NotifyKeyboardState(false);
}

// Runs at the end of slides in both directions; the flag tells them apart. Detaching keeps the
// window from deleting the keyboard as its child when it is destroyed later.
void TOrvKeyboardControl::FloatAnimation1Finish()
{
    if (!HidingAnimation)
        return;
    hide();
    setParent(nullptr);
}

// show() and hide() both come through here, so the timer follows the frame's state without calls
// elsewhere.
void TOrvKeyboardControl::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    Timer1.SetEnabled(!isHidden());
}

// A child widget does not follow its parent's size by itself, so each tick compares the widths. A
// frame on its way out is left to finish.
void TOrvKeyboardControl::Timer1Timer()
{
    const QWidget* form = QApplication::activeWindow();
    if (IsVisible() && form && width() != form->width())
        RefitToForm();
}

// Puts the frame straight at its resting place without a slide. If another window has become
// active, the frame moves over to it and must be shown and raised again, since setParent hides it.
void TOrvKeyboardControl::RefitToForm()
{
    if (!IsVisible())
        return;
    QWidget* form = QApplication::activeWindow();
    if (!form)
        return;
    if (parentWidget() != form) {
        setParent(form);
        show();
        raise();
    }
    UpdateButtonMetrics(form->height());
    const int h = int(std::lround(float(GetKeyboardHeight()) * FScale));
    setGeometry(0, form->height() - h, form->width(), h);
}

// Computed from the window's and the frame's heights rather than from y(), so it gives the resting
// place even in mid-slide. Without an active window the rectangle is null.
QRect TOrvKeyboardControl::GetScreenBounds() const
{
    const QWidget* form = QApplication::activeWindow();
    if (!form)
        return QRect();
    return QRect(form->mapToGlobal(QPoint(0, form->height() - height())), size());
}

void TOrvKeyboardControl::NotifyKeyboardState(bool shown)
{
    const QWidget* form = QApplication::activeWindow();
    if (!form)
        return;
    const QRect bounds = GetScreenBounds();
    // Find, not Of: a window that never asked for the events does not get the object made for it
    // here.
    TFormKeyboardEvents* events = TFormKeyboardEvents::Find(form);
    if (!events)
        return;
    const auto& event = shown ? events->OnVirtualKeyboardShown : events->OnVirtualKeyboardHidden;
    // Either handler may be unset, and calling an empty std::function throws.
    if (event)
        event(this, shown, bounds);
}

void TOrvKeyboardControl::SetColor(unsigned AColor)
{
    FColor = AColor;
    layoutScale->update();
}

// QWidget's own handler ignores the press, and Qt would then offer it to the parent window.
void TOrvKeyboardControl::mousePressEvent(QMouseEvent* event)
{
    // A press between the keys stays on the keyboard.
    event->accept();
}
