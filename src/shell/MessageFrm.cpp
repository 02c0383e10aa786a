#include "shell/MessageFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "imaging/DibCanvas.h"
#include "platform/FontMapping.h"
#include "shell/HubFrm.h"
#include "shell/ShellParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

constexpr int kBoxWidth = 350;
constexpr int kTextWidth = 318;
constexpr int kTitleHeight = 28;
constexpr int kButtonsHeight = 50;
constexpr int kButtonWidth = 129;
constexpr double kTextPoints = 11;
// The message starts this far below the title bar.
constexpr int kTextTop = kTitleHeight + 16;

struct TTypeLook {
    const char16_t* Word;
    std::uint32_t Colour;
};

TTypeLook LookOf(int type)
{
    switch (type) {
    case mtWarning:
        return { u"WARNING", theme::shell::WarningBar.Argb() };
    case mtError:
        return { u"ERROR", theme::shell::ErrorBar.Argb() };
    case mtConfirmation:
        return { u"CONFIRMATION", theme::shell::ConfirmationBar.Argb() };
    default:
        return { u"INFORMATION", theme::shell::InformationBar.Argb() };
    }
}

// The messages are built in format text ("The word ~Bxyz~b ..."): the label keeps the text as
// given and draws it through the drawing surface, codes rendered, centred and wrapped.
class TFormatTextLabel final : public QLabel {
public:
    TFormatTextLabel(QWidget* parent, double points, QColor colour)
        : QLabel(parent)
        , FColour(colour)
    {
        QFont font(MapFontFamily(u"Segoe UI"));
        font.setPointSizeF(points);
        setFont(font);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setWordWrap(true);
    }
    // The height the text takes in the label's width.
    int TextHeight(const QString& text)
    {
        Prepare(1);
        FCanvas.SetCanvasSize(std::max(1, width()), 20);
        QRectF r(0, 0, width(), 100000);
        return int(std::ceil(FCanvas.DrawFormatText(r, text, dtoCalculate | dtoWordBreak)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const float scale = float(devicePixelRatioF());
        Prepare(scale);
        FCanvas.SetCanvasSize(std::max(1, int(std::lround(width() * scale))), std::max(1, int(std::lround(height() * scale))));
        if (!FCanvas.BeginScene())
            return;
        FCanvas.Clear();
        FCanvas.SetTextColor(std::uint32_t(FColour.red() | FColour.green() << 8 | FColour.blue() << 16));
        QRectF r(0, 0, FCanvas.Width(), FCanvas.Height());
        FCanvas.DrawFormatText(r, text(), dtoCenter | dtoWordBreak);
        FCanvas.EndScene();
        QPainter painter(this);
        FCanvas.DrawStretchOn(&painter, 0, 0, float(width()), float(height()), float(FColour.alphaF()));
    }

private:
    void Prepare(float scale)
    {
        FCanvas.SetScaleFactor(scale);
        FCanvas.SetFont(font());
    }
    QColor FColour;
    TDibCanvas FCanvas { TCanvasQuality::HighQuality };
};

int TextHeight(QLabel* label, const QString& text)
{
    return static_cast<TFormatTextLabel*>(label)->TextHeight(text);
}

QLabel* NewTextLabel(QWidget* parent, double points, QColor colour)
{
    return new TFormatTextLabel(parent, points, colour);
}

} // namespace

TKyMessageFrm::TKyMessageFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    setFocusPolicy(Qt::StrongFocus);
    panMessage = NewShellPanel(this, theme::shell::MessagePaper.Argb());
    panMessage->SetXRadius(6);
    panMessage->SetYRadius(6);
    panMessage->SetBounds(0, 0, kBoxWidth, 150);

    panTop = NewShellPanel(panMessage, theme::shell::InformationBar.Argb());
    panTop->SetXRadius(6);
    panTop->SetYRadius(6);
    panTop->SetCorners(TCorners { TCorner::TopLeft, TCorner::TopRight });
    panTop->SetBounds(0, 0, kBoxWidth, kTitleHeight);
    lbType = NewShellLabel(panTop, QString(), u"Segoe UI", 14, Qt::white, true);
    lbType->setAlignment(Qt::AlignCenter);
    lbType->setGeometry(0, 0, kBoxWidth, kTitleHeight);

    // The texts at 11 points, some 15 pixels, the size of the other screens' reading text; the
    // drawing surface turns points into pixels at the screen's scale.
    lbMessage = NewTextLabel(panMessage, kTextPoints, Qt::black);
    lbMessage->setGeometry((kBoxWidth - kTextWidth) / 2, kTextTop, kTextWidth, 20);
    // The sub-message at 0.6 of the message's ink.
    lbSubMessage = NewTextLabel(panMessage, kTextPoints, theme::shell::MessageDetailInk.Q(153));
    lbSubMessage->setGeometry((kBoxWidth - kTextWidth) / 2, kTextTop + 28, kTextWidth, 20);
    lbSubMessage->hide();

    auto* buttons = NewShellPanel(panMessage, 0x00FFFFFF);
    TPanelStroke line;
    line.Color = theme::shell::MessageButtonsLine.Argb();
    buttons->SetStroke(line);
    buttons->SetSides(TSides { TSide::Top });
    ltButtons = buttons;
    ltButtons->setGeometry(0, 150 - kButtonsHeight, kBoxWidth, kButtonsHeight);
    const auto button = [this](const char16_t* text, void (TKyMessageFrm::*click)()) {
        TDexButton* b = NewTextButton(ltButtons, QString::fromUtf16(text), 15, theme::shell::TextButtonInk.Stored(), false);
        b->SetBounds(0, 0, kButtonWidth, kButtonsHeight);
        b->OnClick = [this, click](TControl*) { (this->*click)(); };
        return b;
    };
    cmdOK = button(u"OK", &TKyMessageFrm::cmdOKClick);
    cmdCancel = button(u"CANCEL", &TKyMessageFrm::cmdCancelClick);
    cmdYes = button(u"YES", &TKyMessageFrm::cmdYesClick);
    cmdNo = button(u"NO", &TKyMessageFrm::cmdNoClick);
    hide();
}

TDexButton* TKyMessageFrm::Button(int AModalResult) const
{
    switch (AModalResult) {
    case mrOk:
        return cmdOK;
    case mrCancel:
        return cmdCancel;
    case mrYes:
        return cmdYes;
    case mrNo:
        return cmdNo;
    default:
        return nullptr;
    }
}

void TKyMessageFrm::MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons)
{
    Fill(AMessage, ADialogType, AButtons);
    FProc = nullptr;
}

void TKyMessageFrm::MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
    TCloseDialogProc ACloseDialogProc)
{
    Fill(AMessage, ADialogType, AButtons);
    FProc = std::move(ACloseDialogProc);
}

void TKyMessageFrm::ShowMessage(const QString& AMsg)
{
    Fill(AMsg, mtInformation, mbOK);
    FProc = nullptr;
}

void TKyMessageFrm::Fill(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons)
{
    // The first line is the message, a second the sub-message; further lines are not shown.
    const QStringList lines = AMessage.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const QString first = lines.value(0);
    lbMessage->setText(first);
    lbMessage->setGeometry(lbMessage->x(), kTextTop, kTextWidth, TextHeight(lbMessage, first) + 8);
    int height = lbMessage->y() + lbMessage->height() + 16 + kButtonsHeight;
    if (lines.size() > 1) {
        lbSubMessage->setText(lines[1]);
        lbSubMessage->setGeometry(
            lbSubMessage->x(), lbMessage->y() + lbMessage->height() + 8, kTextWidth, TextHeight(lbSubMessage, lines[1]));
        lbSubMessage->show();
        height += lbSubMessage->height() + 8;
    } else {
        lbSubMessage->hide();
    }
    panMessage->SetHeight(float(height));
    ltButtons->setGeometry(0, height - kButtonsHeight, kBoxWidth, kButtonsHeight);

    // Shown buttons follow each other in this order, centred together, whatever the bits' order.
    const std::array<std::pair<TDexButton*, bool>, 4> order { {
        { cmdOK, (AButtons & mbOK) != 0 },
        { cmdCancel, (AButtons & mbCancel) != 0 },
        { cmdYes, (AButtons & mbYes) != 0 },
        { cmdNo, (AButtons & mbNo) != 0 },
    } };
    int n = 0;
    for (const auto& [b, shown] : order)
        n += shown;
    float x = (kBoxWidth - n * float(kButtonWidth)) / 2;
    for (const auto& [b, shown] : order) {
        b->setVisible(shown);
        if (shown) {
            b->SetBounds(x, 0, kButtonWidth, kButtonsHeight);
            x += kButtonWidth;
        }
    }

    const TTypeLook look = LookOf(ADialogType);
    lbType->setText(QString::fromUtf16(look.Word));
    panTop->SetFillColor(look.Colour);
    Centre();
}

void TKyMessageFrm::Close(int AResult)
{
    hide();
    // The procedure may show the next box at once, which takes its own procedure.
    const TCloseDialogProc proc = FProc;
    if (proc)
        proc(AResult);
}

void TKyMessageFrm::Centre()
{
    const QSizeF box = panMessage->BoundsRect().size();
    panMessage->SetPosition(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2));
}

void TKyMessageFrm::keyPressEvent(QKeyEvent* event)
{
    int result = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        result = mrOk;
        break;
    case Qt::Key_Escape:
        result = mrCancel;
        break;
    case Qt::Key_Y:
        result = mrYes;
        break;
    case Qt::Key_N:
        result = mrNo;
        break;
    default:
        break;
    }
    // A key presses its button only when that button is shown; nothing under the box hears keys.
    event->accept();
    if (result != 0 && !Button(result)->isHidden())
        Close(result);
}

void TKyMessageFrm::resizeEvent(QResizeEvent*)
{
    Centre();
}

void TKyMessageFrm::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), theme::shell::MessageShade.Q(0x96));
}

void TKyMessageFrm::mousePressEvent(QMouseEvent* event)
{
    // The dimmed window under the box takes no presses.
    event->accept();
}

void ShowMessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons)
{
    if (TKyhubFrm* hub = KyhubFrm())
        hub->MessageDialog(AMessage, ADialogType, AButtons);
}

void ShowMessageDialogProc(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
    TCloseDialogProc ACloseDialogProc)
{
    if (TKyhubFrm* hub = KyhubFrm())
        hub->MessageDialog(AMessage, ADialogType, AButtons, std::move(ACloseDialogProc));
}

void ShowInfoMessage(const QString& AMsg)
{
    if (TKyhubFrm* hub = KyhubFrm())
        hub->ShowMessage(AMsg);
}
