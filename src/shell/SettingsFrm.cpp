/*
 * Builds and runs the settings frame: three tabbed parts for the dictionary options, the six sound
 * files and the picture library. A download button either offers to delete a file that is present
 * or checks disk space and the network before fetching it. Both kinds of file share one
 * downloader, which is moved over the row or band it serves, and its visibility together with
 * FProbing is what bars a second download. After a download or a deletion FFiles rescans the data
 * first, and CheckData then redraws buttons, colours and sizes from what it found.
 */
#include "shell/SettingsFrm.h"

#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "foundation/PathAlias.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"
#include "platform/ui/Screen.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DownloadManager.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SettingsParts.h"
#include "shell/ShellParts.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

const QString TSettingsFrm::OfflineMessage = QStringLiteral("Vui lòng kết nối internet để tải.");
const QString TSettingsFrm::DeleteSoundQuestion = QStringLiteral("Bạn có thật sự muốn xóa phần âm thanh này không?");
const QString TSettingsFrm::DeletePicturesQuestion = QStringLiteral("Bạn có thật sự muốn xóa thư viện hình minh họa?");

namespace {

// The size the frame gives itself at construction; Arrange works from the real width and height,
// so the owner may resize it.
constexpr QSize kDesign(256, 636);
constexpr int kHeaderHeight = 44;
constexpr int kTabsHeight = 50;
constexpr int kRowHeight = 44;
constexpr int kRowWidth = 242;
constexpr int kKeyboardHeight = 100;
constexpr int kPicInfoHeight = 54;
constexpr int kRadioImages = 223;

// The usual sizes in MB, shown while the release that names the files' sizes is not known.
constexpr float kVolumeMB[6] = { 59, 62, 69.5f, 79, 72, 22 };
// Used only through PicturesSizeMB, when FFiles is null or gives no size above zero.
constexpr float kPicturesMB = 45;

// The unit is 1024 * 1024 bytes, so 1572864 bytes give 1.5. The download limits multiply by the
// same 1048576 to get back to bytes, so the two must change together.
float BytesToMB(qint64 ABytes)
{
    return float(double(ABytes) / 1048576.0);
}

const QString kAutoSpeakKey = QStringLiteral("AutoSpeak");

// Makes a wrapped label that starts at the top of its bounds, which lets PlaceText stack texts by
// measured height.
TFxLabel* Text(QWidget* parent, const QString& text, int pixels, std::uint32_t colour = theme::TextOnDark.Stored())
{
    TFxLabel* label = NewFormatLabel(parent, text, u"Segoe UI", pixels, colour);
    label->SetWordWrap(true);
    label->SetVertTextAlign(TTextAlign::Leading);
    return label;
}

// A wrapped text at (x, y) in width w, as high as its lines; the y below it.
int PlaceText(TFxLabel* label, int x, int y, int w)
{
    // The label first gets its final width and a generous height, because the wrapping, and so the
    // measured height, depends on the width. A text measuring 33.2 is then made 36 high: 34 after
    // rounding up, plus 2 spare pixels. Placed at y = 8 it returns 44.
    label->SetBounds(float(x), float(y), float(w), 400);
    const int h = int(std::ceil(label->GetTextSize().height())) + 2;
    label->SetBounds(float(x), float(y), float(w), float(h));
    return y + h;
}

// The shared group name ties the three tabs together, and staying pressed lets the chosen tab show
// which part is open.
TDexButton* TabButton(QWidget* parent, const QString& caption, TCorners corners)
{
    TDexButton* b = NewPillButton(parent, QString(), caption, theme::shell::SettingsTabPill);
    b->SetStaysPressed(true);
    b->SetGroupName(QStringLiteral("SettingsTabs"));
    b->SetCorners(corners);
    return b;
}

// A switch with its caption to the right.
TDexSwitch* CaptionSwitch(QWidget* parent, const QString& caption, const TDEXImage* images, QWidget*& row)
{
    // The row is handed back through the reference so that the caller can name, place and hide
    // switch and caption as one. It belongs to parent, and the switch and label belong to the row.
    row = new QWidget(parent);
    auto* sw = new TDexSwitch(row);
    sw->SetImage(images);
    sw->SetBounds(0, 6, 48, 28);
    TFxLabel* label = Text(row, caption, 14);
    label->SetVertTextAlign(TTextAlign::Center);
    label->SetBounds(56, 0, 170, 40);
    return sw;
}

} // namespace

// Gives an empty string for zero or less, and whole kilobytes below 1 MB: 0.25 becomes 256KB, and
// the smallest sizes still show 1KB rather than 0KB.
QString TSettingsFrm::SizeText(float AMB)
{
    if (AMB <= 0)
        return QString();
    if (AMB < 1)
        return QStringLiteral("%1KB").arg(std::max(1, int(std::lround(AMB * 1024))));
    // One decimal at most: 69.5MB, 59MB.
    const double tenths = std::round(double(AMB) * 10) / 10;
    return QString::number(tenths, 'f', tenths == std::floor(tenths) ? 0 : 1) + QStringLiteral("MB");
}

// IDs run from 1 to 6 and any other gives 0, which SoundDownload takes as nothing to fetch. A size
// known to FFiles wins; otherwise the usual one is used, so ID 3 gives 69.5.
float TSettingsFrm::SoundSizeMB(int ID) const
{
    if (ID < 1 || ID > 6)
        return 0;
    const qint64 known = FFiles ? FFiles->SoundFileSizes(ID) : 0;
    return known > 0 ? BytesToMB(known) : kVolumeMB[ID - 1];
}

QString TSettingsFrm::SoundSizeLabel(int ID) const
{
    return SizeText(SoundSizeMB(ID));
}

float TSettingsFrm::PicturesSizeMB() const
{
    const qint64 known = FFiles ? FFiles->PicturesFileSize() : 0;
    return known > 0 ? BytesToMB(known) : kPicturesMB;
}

// AContext is held by reference and AFiles is not owned here, so both must outlive the frame's use
// of them. AFiles may be null: the files then count as absent and the usual sizes are shown.
TSettingsFrm::TSettingsFrm(QWidget* AOwner, TScreenContext& AContext, TKyDictFiles* AFiles)
    : TKySettingsPanel(AOwner)
    , FContext(AContext)
    , FFiles(AFiles)
{
    resize(kDesign);
    // Must exist before MakeDictPart, which hands it to the two dictionary boxes. Without a data
    // module or a resource file it simply gets no picture.
    dexRadio = new TDEXImage(this);
    dexRadio->SetScale(2);
    if (TKyDataObj* data = KyDataObj()) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            const std::unique_ptr<TDibObject> radios = pack->GetDibObject(kRadioImages);
            dexRadio->AssignDib(radios.get());
        }
    }

    TFxLabel* title = NewFormatLabel(this, QStringLiteral("~BSETTINGS"), u"Segoe UI", 18, theme::TextOnDark.Stored());
    title->SetTextAlign(TTextAlign::Center);
    title->SetWordWrap(false);
    title->setObjectName(QStringLiteral("title"));
    cmdBack = new TStyleToolButton(this, TStyleToolButton::Back);
    // The frame does not close itself; leaving is up to whoever set OnGoBack.
    cmdBack->OnClick = [this](TControl*) {
        if (OnGoBack)
            OnGoBack(this);
    };

    ltTabs = new QWidget(this);
    cmdDict = TabButton(ltTabs, QStringLiteral("Dictionary"), TCorners { TCorner::TopLeft, TCorner::BottomLeft });
    cmdSound = TabButton(ltTabs, QStringLiteral("Sound"), TCorners {});
    cmdPictures = TabButton(ltTabs, QStringLiteral("Illustrations"), TCorners { TCorner::TopRight, TCorner::BottomRight });
    cmdDict->OnClick = [this](TControl*) { ShowPart(0); };
    cmdSound->OnClick = [this](TControl*) { ShowPart(1); };
    cmdPictures->OnClick = [this](TControl*) { ShowPart(2); };

    MakeDictPart();
    MakeSoundPart();
    MakePicturesPart();

    // Starts as a child of ltSounds, so the sound part has to be built before it.
    // StartPicturesDownload and PlaceDownloader move it between the parts later.
    FDownloader = new TDownloadManager(ltSounds);
    FDownloader->SetEnableCancel(true);
    if (TKyDataObj* data = KyDataObj())
        FDownloader->SetPathAlias(data->DataAlias);
    FDownloader->SetTextColor(Qt::white);
    FDownloader->SetHideIndicator(true);
    FDownloader->hide();

    // These three come last because they reach into everything made above: ShowPart needs the tabs
    // and parts, ShowSizes the labels, and Arrange also asks whether FDownloader is hidden.
    ShowPart(0);
    ShowSizes();
    Arrange();
}

void TSettingsFrm::ShowSizes()
{
    // The total covers all six parts, including those already downloaded. With the usual sizes it
    // is 59 + 62 + 69.5 + 79 + 72 + 22 = 363.5, shown as 363.5MB.
    float total = 0;
    for (int i = 1; i <= 6; ++i) {
        lbSizes[std::size_t(i - 1)]->SetText(SoundSizeLabel(i));
        total += SoundSizeMB(i);
    }
    lbSoundsIntro->SetText(QStringLiteral("Bạn nên download phần phát âm từ về máy để các chức năng học từ vựng làm "
                                          "việc được nhanh và tốt hơn. Tổng dung lượng: ")
        + SizeText(total) + u'.');
    lbPicturesIntro->SetText(
        QStringLiteral("Thư viện hình minh họa từ điển. Tổng dung lượng: ") + SizeText(PicturesSizeMB()) + u'.');
}

// The object names given to the labels here are how Arrange finds them again. It uses the results
// without a null test, so renaming one in only one place would crash the layout.
void TSettingsFrm::MakeDictPart()
{
    ltDict = new QWidget(this);
    const TDEXImage* switches = KyDataObj() ? KyDataObj()->dexSwitch : nullptr;
    Text(ltDict, QStringLiteral("~BAuto speak:"), 15)->setObjectName(QStringLiteral("autoSpeak"));
    swAutoSpeak = new TDexSwitch(ltDict);
    swAutoSpeak->SetImage(switches);
    swAutoSpeak->SetBounds(0, 0, 48, 28);
    // Set before the handler: opening the frame writes nothing.
    swAutoSpeak->SetChecked(AutoSpeakEnabled);
    swAutoSpeak->OnChange = [](TDexSwitch* sw) {
        // The running program follows the switch at once; the value is written to the settings
        // file only when there is a data module to name that file.
        AutoSpeakEnabled = sw->Checked();
        if (TKyDataObj* data = KyDataObj())
            WriteConfigInt(data->ConfigFilename, kAutoSpeakKey, AutoSpeakEnabled ? 1 : 0);
    };
    Text(ltDict, QStringLiteral("Nếu bật, mỗi khi tra một từ trong từ điển, từ tự động được đọc."), 13)
        ->setObjectName(QStringLiteral("autoSpeakInfo"));
    Text(ltDict,
        QStringLiteral("* Điều này có thể làm ngắt quãng chương trình nếu phần phát âm từ điển không download sẵn về "
                       "máy và đường truyền internet yếu."),
        12, theme::shell::SettingsNoteInk.Stored())
        ->setObjectName(QStringLiteral("autoSpeakNote"));
    Text(ltDict, QStringLiteral("~BDefault dictionary:"), 15)->setObjectName(QStringLiteral("defaultDict"));
    for (TDFCheckbox** box : { &opEVDic, &opEEDic }) {
        *box = new TDFCheckbox(ltDict);
        (*box)->SetImages(dexRadio);
        (*box)->SetGroupName(QStringLiteral("DefaultDictionary"));
        QFont font(MapFontFamily(u"Segoe UI"));
        font.setPixelSize(14);
        (*box)->SetFont(font);
        (*box)->SetFontColor(theme::TextOnDark.Stored());
        (*box)->SetSpacing(6);
    }
    opEVDic->SetText(QStringLiteral("English-Vietnamese"));
    opEEDic->SetText(QStringLiteral("English-English"));
    // Checked before OnChanged is assigned, so building the frame does not touch the preference
    // entry in the context.
    opEVDic->SetIsChecked(true);
    // Not stored: each run starts with English-Vietnamese.
    const auto changed = [this](TDFCheckbox*) { FContext.Entry<TDictPreference>().EEDicIsDefault = opEVDic->IsChecked() ? 0 : 1; };
    // Both boxes share one handler that reads only opEVDic, so it does not matter which of them
    // reports the change: checked stores 0, unchecked stores 1.
    opEVDic->OnChanged = changed;
    opEEDic->OnChanged = changed;

    ltKeyboard = new QWidget(ltDict);
    Text(ltKeyboard, QStringLiteral("~BVirtual keyboard:"), 15)->setObjectName(QStringLiteral("keyboard"));
    QWidget* showRow = nullptr;
    QWidget* disableRow = nullptr;
    swShowKeyboard = CaptionSwitch(ltKeyboard, QStringLiteral("Always show keyboard"), switches, showRow);
    swDisableKeyboard = CaptionSwitch(ltKeyboard, QStringLiteral("Disable virtual keyboard"), switches, disableRow);
    showRow->setObjectName(QStringLiteral("showRow"));
    disableRow->setObjectName(QStringLiteral("disableRow"));
    // The switches take their present state before their handlers are set, so opening the frame
    // does not call the keyboard setters.
    swShowKeyboard->SetChecked(AlwaysShowKeyboard());
    swDisableKeyboard->SetChecked(DisableVirtualKeyboard());
    swShowKeyboard->OnChange = [](TDexSwitch* sw) { SetAlwaysShowKeyboard(sw->Checked()); };
    swDisableKeyboard->OnChange = [](TDexSwitch* sw) { SetDisableVirtualKeyboard(sw->Checked()); };
    // Desktop Linux counts as Windows: the band is shown, with the option a touch screen lacks.
    const bool touch = IsTouchPlatform();
    // Exactly one of the two rows is shown. Arrange gives both the same rectangle, so showing the
    // two together would draw one over the other.
    disableRow->setVisible(touch);
    showRow->setVisible(!touch);
}

// Fills the four arrays side by side: index i holds the row, button, title and size label of part
// i + 1. The rest of the class speaks in IDs from 1 to 6 and subtracts one on access.
void TSettingsFrm::MakeSoundPart()
{
    ltSounds = new QWidget(this);
    lbSoundsIntro = Text(ltSounds, QString(), 13);
    lbSoundsIntro->setObjectName(QStringLiteral("intro"));
    for (int i = 0; i < 6; ++i) {
        auto* row = new QWidget(ltSounds);
        row->setObjectName(QStringLiteral("Layout%1").arg(i + 1));
        auto* button = new TStyleToolButton(row, TStyleToolButton::Organize);
        button->SetBounds(kRowWidth - kRowHeight, 0, kRowHeight, kRowHeight);
        // Captured by value, so each button keeps its own part number after the loop has moved on.
        const int id = i + 1;
        button->OnClick = [this, id](TControl*) { SoundDownload(id); };
        TFxLabel* part = NewFormatLabel(row, QStringLiteral("~BPart %1").arg(id), u"Segoe UI", 16,
            theme::TextOnDark.Stored());
        part->SetWordWrap(false);
        part->SetBounds(6, 0, 90, kRowHeight);
        TFxLabel* size = NewFormatLabel(row, QString(), u"Segoe UI", 13, theme::shell::SettingsNoteInk.Stored());
        size->SetWordWrap(false);
        size->SetTextAlign(TTextAlign::Trailing);
        // The width is 242 - 44 - 96 - 6 = 96, so the right-aligned size ends at x = 192, 6 pixels
        // short of the button at 198.
        size->SetBounds(96, 0, kRowWidth - kRowHeight - 96 - 6, kRowHeight);
        Layouts[std::size_t(i)] = row;
        cmdDownloads[std::size_t(i)] = button;
        lbParts[std::size_t(i)] = part;
        lbSizes[std::size_t(i)] = size;
    }
    Text(ltSounds,
        QStringLiteral("~BPart 1~b gồm phần phát âm của những từ phổ biến nhất, ~BPart 2~b là phần phát âm của những từ "
                       "ít phổ biến hơn, và cứ thế đến ~BPart 6~b là các từ ít phổ biến nhất."),
        13)
        ->setObjectName(QStringLiteral("guide"));
}

// The label and button sit in ltPicInfo, so a download can hide them together and put the
// downloader in the same rectangle. The label's text here holds only until the first CheckData.
void TSettingsFrm::MakePicturesPart()
{
    ltPictures = new QWidget(this);
    lbPicturesIntro = Text(ltPictures, QString(), 13);
    lbPicturesIntro->setObjectName(QStringLiteral("intro"));
    ltPicInfo = new QWidget(ltPictures);
    lbPicDownloaded = NewFormatLabel(ltPicInfo, QStringLiteral("Downloaded"), u"Segoe UI", 16,
        theme::TextOnDark.Stored());
    lbPicDownloaded->SetTextAlign(TTextAlign::Center);
    lbPicDownloaded->SetWordWrap(false);
    cmdPicDownload = new TStyleToolButton(ltPicInfo, TStyleToolButton::Organize);
    cmdPicDownload->OnClick = [this](TControl*) { cmdPicDownloadClick(); };
}

void TSettingsFrm::resizeEvent(QResizeEvent*)
{
    Arrange();
}

// Draws the ground, bands and lines that lie behind the child widgets. Their positions are read
// back from the children through mapTo, so Arrange stays the one place that decides the layout,
// and it asks for a repaint when done.
void TSettingsFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::shell::SettingsGround.Q());
    p.fillRect(QRect(0, 0, width(), kHeaderHeight), theme::shell::SettingsHeader.Q());
    p.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), theme::shell::SettingsHeaderLine.Q());
    if (ltDict->isVisible()) {
        const QPoint band = ltKeyboard->mapTo(this, QPoint(0, 0));
        p.fillRect(QRect(0, band.y(), width(), 1), theme::shell::SettingsKeyboardLine.Q());
    }
    if (ltSounds->isVisible()) {
        for (QWidget* row : Layouts) {
            // The last pixel line of the row, turned from the row's own coordinates into the
            // frame's.
            const QPoint at = row->mapTo(this, QPoint(0, row->height() - 1));
            p.fillRect(QRect(at.x(), at.y(), row->width(), 1), theme::shell::SettingsRowLine.Q(160));
        }
    }
    if (ltPictures->isVisible()) {
        const QRect band(ltPicInfo->mapTo(this, QPoint(0, 0)), ltPicInfo->size());
        p.fillRect(QRect(0, band.top(), width(), band.height()), theme::shell::SettingsPicInfo.Q());
        p.fillRect(QRect(0, band.top() - 1, width(), 1), theme::shell::SettingsPicInfoLine.Q());
        // QRect::bottom() is the last line inside the band, so one more is the first line below
        // it. Together with the line at top - 1 this frames the band without covering it.
        p.fillRect(QRect(0, band.bottom() + 1, width(), 1), theme::shell::SettingsPicInfoLine.Q());
    }
}

// Places everything from the current width and height, top to bottom, each text's measured height
// pushing down what follows. It must run again whenever a text changes as well as on a resize,
// which is why CheckData calls it after ShowSizes.
void TSettingsFrm::Arrange()
{
    const int w = width();
    // The title is inset by the button's width on both sides, not only the left, so that its
    // centred text is centred in the whole frame.
    if (auto* title = findChild<TFxLabel*>(QStringLiteral("title"), Qt::FindDirectChildrenOnly))
        title->SetBounds(kHeaderHeight, 0, float(std::max(0, w - 2 * kHeaderHeight)), kHeaderHeight);
    cmdBack->SetBounds(0, 0, kHeaderHeight, kHeaderHeight);
    ltTabs->setGeometry(0, kHeaderHeight, w, kTabsHeight);
    ltTabsResized();
    const QRect client(0, kHeaderHeight + kTabsHeight, w, std::max(0, height() - kHeaderHeight - kTabsHeight));
    for (QWidget* part : { ltDict, ltSounds, ltPictures })
        part->setGeometry(client);

    // The dictionary part: the options from the top, the keyboard band at the bottom.
    const int m = 10;
    const int inner = std::max(0, w - 2 * m);
    int y = 8;
    auto* autoSpeak = ltDict->findChild<TFxLabel*>(QStringLiteral("autoSpeak"));
    autoSpeak->SetBounds(float(m), float(y), float(inner - 56), 28);
    swAutoSpeak->SetBounds(float(w - m - 48), float(y), 48, 28);
    y += 34;
    y = PlaceText(ltDict->findChild<TFxLabel*>(QStringLiteral("autoSpeakInfo")), m, y, inner) + 4;
    y = PlaceText(ltDict->findChild<TFxLabel*>(QStringLiteral("autoSpeakNote")), m, y, inner) + 16;
    ltDict->findChild<TFxLabel*>(QStringLiteral("defaultDict"))->SetBounds(float(m), float(y), float(inner), 28);
    y += 32;
    opEVDic->SetBounds(float(m + 6), float(y), float(inner - 6), 26);
    y += 30;
    opEEDic->SetBounds(float(m + 6), float(y), float(inner - 6), 26);
    // The keyboard band sits at the bottom of the part, but at least 40 pixels below the start of
    // the last option. At the design height the part is 636 - 44 - 50 = 542 high, so the band
    // starts at 442 unless the texts above push it further down.
    ltKeyboard->setGeometry(0, std::max(y + 40, client.height() - kKeyboardHeight), w, kKeyboardHeight);
    ltKeyboard->findChild<TFxLabel*>(QStringLiteral("keyboard"))->SetBounds(float(m), 8, float(inner), 26);
    for (const char* name : { "showRow", "disableRow" })
        ltKeyboard->findChild<QWidget*>(QLatin1StringView(name))->setGeometry(m, 42, inner, 40);

    // The sound part: the text, the six rows, the guide.
    const int rowX = std::max(0, (w - kRowWidth) / 2);
    y = PlaceText(ltSounds->findChild<TFxLabel*>(QStringLiteral("intro"), Qt::FindDirectChildrenOnly), m, 8, inner) + 8;
    for (QWidget* row : Layouts) {
        row->setGeometry(rowX, y, kRowWidth, kRowHeight);
        y += kRowHeight;
    }
    PlaceText(ltSounds->findChild<TFxLabel*>(QStringLiteral("guide"), Qt::FindDirectChildrenOnly), m, y + 12, inner);
    // A download in progress follows its row on a resize. isHidden tells whether the downloader
    // itself was hidden, so this holds even while another tab is open, when isVisible would be
    // false.
    if (!FDownloader->isHidden() && FDownloader->parentWidget() == ltSounds)
        PlaceDownloader(FDownloadID);

    // The illustrations part: the text and the band.
    y = PlaceText(ltPictures->findChild<TFxLabel*>(QStringLiteral("intro"), Qt::FindDirectChildrenOnly), m, 8, inner) + 14;
    ltPicInfo->setGeometry(0, y, w, kPicInfoHeight);
    cmdPicDownload->SetBounds(float(w - m - kRowHeight), (kPicInfoHeight - kRowHeight) / 2.0f, kRowHeight, kRowHeight);
    lbPicDownloaded->SetBounds(float(kRowHeight + m), 0, float(std::max(0, w - 2 * (kRowHeight + m))), kPicInfoHeight);
    if (!FDownloader->isHidden() && FDownloader->parentWidget() == ltPictures)
        FDownloader->setGeometry(ltPicInfo->geometry());
    update();
}

void TSettingsFrm::ltTabsResized()
{
    // Each tab starts one pixel before the end of its neighbour, so their edges share a line. At
    // width 256 a tab is (256 - 8) / 3, about 82.67, and the three start at 4, 85.67 and 167.33.
    const float w = (float(ltTabs->width()) - 8) / 3;
    const float x = 4, y = 9, h = 32;
    cmdDict->SetBounds(x, y, w, h);
    cmdSound->SetBounds(x + w - 1, y, w, h);
    cmdPictures->SetBounds(x + 2 * (w - 1), y, w, h);
}

// Takes 0 for the dictionary, 1 for sound and 2 for illustrations; another value leaves the
// present part open. The tabs' clicks come through here too, so pressing the tab in code keeps tab
// and part in step for other callers.
void TSettingsFrm::ShowPart(int ID)
{
    if (ID < 0 || ID > 2)
        return;
    const std::array<TDexButton*, 3> tabs { cmdDict, cmdSound, cmdPictures };
    const std::array<QWidget*, 3> parts { ltDict, ltSounds, ltPictures };
    for (int k = 0; k < 3; ++k)
        parts[std::size_t(k)]->setVisible(k == ID);
    tabs[std::size_t(ID)]->SetIsPressed(true);
    // The lines painted by the frame itself depend on which part is visible, so it has to be
    // redrawn.
    update();
}

// Brings the whole frame in line with what FFiles reports. It does not rescan the files, so
// callers that have changed one call FFiles->CheckDataAvailable first.
void TSettingsFrm::CheckData()
{
    // The release read since the frame was made may name the files' sizes.
    ShowSizes();
    Arrange();
    for (int i = 1; i <= 6; ++i)
        MarkSoundPart(i, cmdDownloads[std::size_t(i - 1)], lbParts[std::size_t(i - 1)]);
    const bool pictures = FFiles && FFiles->PicturesAvailable();
    cmdPicDownload->SetStyle(pictures ? TStyleToolButton::Trash : TStyleToolButton::Organize);
    lbPicDownloaded->SetText(pictures ? QStringLiteral("~BĐÃ TẢI") : QStringLiteral("~BCHƯA TẢI"));
    lbPicDownloaded->show();
}

// The button's look must agree with what its click does: Trash where SoundDownload would ask to
// delete, Organize where it would download. Both go by GetSoundAvailable.
void TSettingsFrm::MarkSoundPart(int ID, TStyleToolButton* AButton, TFxLabel* ATitle)
{
    const bool present = FFiles && FFiles->GetSoundAvailable(ID);
    AButton->SetStyle(present ? TStyleToolButton::Trash : TStyleToolButton::Organize);
    ATitle->SetFontColor(present ? theme::shell::SettingsDoneInk.Stored() : theme::TextOnDark.Stored());
}

// Covers the six sound buttons and the picture button at once, because the two kinds of download
// share one FDownloader.
void TSettingsFrm::EnableDownloadButtons(bool AEnabled)
{
    for (TStyleToolButton* b : cmdDownloads)
        b->setEnabled(AEnabled);
    cmdPicDownload->setEnabled(AEnabled);
}

// Turns an ID from 1 to 6 into its row, and gives null for any other, which callers test for.
QWidget* TSettingsFrm::PartLayout(int ID) const
{
    return ID >= 1 && ID <= 6 ? Layouts[std::size_t(ID - 1)] : nullptr;
}

QString TSettingsFrm::DataFile(const QString& AName) const
{
    TKyDataObj* data = KyDataObj();
    return data ? data->DataAlias->GetFullPath(AName) : QString();
}

// Runs AOnline only once the probe reports a connection; otherwise the learner sees OfflineMessage
// and nothing is started.
void TSettingsFrm::WhenOnline(std::function<void()> AOnline)
{
    // The test may wait seconds for a silent network; the window stays live meanwhile, and a
    // second press while it runs starts nothing.
    FProbing = true;
    ProbeInternetAsync(this, [this, AOnline = std::move(AOnline)](bool online) {
        // Cleared on both outcomes before anything else happens, since a flag left set would block
        // the download buttons for good. When online, the downloader shown by AOnline takes over
        // as the bar to a second start.
        FProbing = false;
        if (!online) {
            ShowMessageDialog(OfflineMessage, mtError, mbOK);
            return;
        }
        AOnline();
    });
}

// A part that is present leads to the delete question, and the deletion happens only on Yes.
// Otherwise the cheap checks come first: a size above zero, then disk space, and only then the
// network probe, whose success starts the download.
void TSettingsFrm::SoundDownload(int ID)
{
    // One download at a time: the frame stays out until its finish event.
    if (FProbing || !FDownloader->isHidden())
        return;
    if (FFiles && FFiles->GetSoundAvailable(ID)) {
        ShowMessageDialogProc(DeleteSoundQuestion, mtConfirmation, mbYes | mbNo, [this, ID](int result) {
            if (result == mrYes)
                DeleteSoundPart(ID);
        });
        return;
    }
    const float size = SoundSizeMB(ID);
    if (size <= 0)
        return;
    TKyDataObj* data = KyDataObj();
    if (!data || !data->CheckAvailableSpaces(size))
        return;
    WhenOnline([this, ID] { StartSoundDownload(ID); });
}

void TSettingsFrm::StartSoundDownload(int ID)
{
    EnableDownloadButtons(false);
    // Sets the finish handler as well as the position, so it has to come before DownloadUnzipFile;
    // FDownloader may still hold the handler of an earlier picture download.
    PlaceDownloader(ID);
    FDownloadID = ID;
    // DeleteSoundPart builds the same name, and the two must stay alike or a downloaded part could
    // not be removed.
    const QString name = QStringLiteral("EDS") + IntToStrZeroPad(ID, 2);
    // A copy of the wrong size may be open; the download takes its place.
    if (FFiles)
        FFiles->CloseSound(ID);
    // No more than the volume's known size is taken, whatever the server announces.
    const qint64 known = FFiles ? FFiles->SoundFileSizes(ID) : 0;
    // The fallback turns the usual size back into bytes: part 3 gives 69.5 * 1048576 = 72876032.
    FDownloader->Limits.MaxSize = known > 0 ? known : qint64(std::ceil(SoundSizeMB(ID) * 1048576.0));
    FDownloader->AutoUnzip = false;
    if (TKyDataObj* data = KyDataObj())
        FDownloader->SetPathAlias(data->DataAlias);
    FDownloader->DownloadUnzipFile(GetServerUrl(QStringLiteral("DicSounds/") + name + QStringLiteral(".oda")),
        name + QStringLiteral(".oda"), QStringLiteral("Downloading Part %1").arg(ID));
}

// Puts the downloader exactly over the row of part ID and hides the row beneath. Arrange calls it
// again during a download, so it must stay harmless when repeated.
void TSettingsFrm::PlaceDownloader(int ID)
{
    QWidget* row = PartLayout(ID);
    if (!row)
        return;
    // Changing a QWidget's parent hides it, so show() further down is needed even if it was
    // visible before.
    if (FDownloader->parentWidget() != ltSounds)
        FDownloader->setParent(ltSounds);
    FDownloader->setGeometry(row->geometry());
    FDownloader->OnDownloadFinish = [this](QObject*) { SoundDownloadFinished(); };
    FDownloader->show();
    FDownloader->raise();
    row->hide();
}

// Takes no result from the downloader: what the row shows next depends only on what FFiles finds
// on disk, so the same steps serve whatever the outcome was.
void TSettingsFrm::SoundDownloadFinished()
{
    if (FFiles)
        FFiles->CheckDataAvailable();
    CheckData();
    EnableDownloadButtons(true);
    FDownloader->hide();
    // Must come after CheckData: that runs Arrange, which, with the downloader still out, calls
    // PlaceDownloader and hides this row again.
    if (QWidget* row = PartLayout(FDownloadID))
        row->show();
}

void TSettingsFrm::DeleteSoundPart(int ID)
{
    // Closed before the removal, because Windows does not normally let an open file be deleted.
    if (FFiles)
        FFiles->CloseSound(ID);
    // A file in use elsewhere or already gone stays as it is; the check shows the real state.
    QFile::remove(DataFile(QStringLiteral("EDS") + IntToStrZeroPad(ID, 2) + QStringLiteral(".oda")));
    if (FFiles)
        FFiles->CheckDataAvailable();
    CheckData();
}

// Follows the same steps as SoundDownload for the single picture file: ask and delete if present,
// otherwise check space, then the network, then start.
void TSettingsFrm::cmdPicDownloadClick()
{
    // One download at a time: the frame stays out until its finish event.
    if (FProbing || !FDownloader->isHidden())
        return;
    if (FFiles && FFiles->PicturesAvailable()) {
        ShowMessageDialogProc(DeletePicturesQuestion, mtConfirmation, mbYes | mbNo, [this](int result) {
            if (result == mrYes)
                DeletePictures();
        });
        return;
    }
    TKyDataObj* data = KyDataObj();
    if (!data || !data->CheckAvailableSpaces(PicturesSizeMB()))
        return;
    WhenOnline([this] { StartPicturesDownload(); });
}

void TSettingsFrm::StartPicturesDownload()
{
    EnableDownloadButtons(false);
    if (FDownloader->parentWidget() != ltPictures)
        FDownloader->setParent(ltPictures);
    // The downloader takes the band's rectangle, and hiding the band below does not lose it:
    // Arrange keeps setting that geometry and copies it to the downloader on a resize.
    FDownloader->setGeometry(ltPicInfo->geometry());
    // Replaces the handler a sound download may have left, which would bring back a sound row
    // instead of the band.
    FDownloader->OnDownloadFinish = [this](QObject*) { PicDownloadFinished(); };
    FDownloader->show();
    FDownloader->raise();
    if (TKyDataObj* data = KyDataObj())
        FDownloader->SetPathAlias(data->DataAlias);
    FDownloader->AutoUnzip = false;
    if (FFiles)
        FFiles->ClosePictures();
    const qint64 known = FFiles ? FFiles->PicturesFileSize() : 0;
    FDownloader->Limits.MaxSize = known > 0 ? known : qint64(std::ceil(PicturesSizeMB() * 1048576.0));
    ltPicInfo->hide();
    FDownloader->DownloadUnzipFile(GetServerBaseUrl() + QStringLiteral("Illustrations/Illustrations.oda"),
        QStringLiteral("Illustrations.oda"), QStringLiteral("Downloading..."));
}

// The downloader is hidden before CheckData, so the Arrange inside it no longer places it, and the
// band returns with its new caption and button style.
void TSettingsFrm::PicDownloadFinished()
{
    FDownloader->hide();
    ltPicInfo->show();
    if (FFiles)
        FFiles->CheckDataAvailable();
    CheckData();
    EnableDownloadButtons(true);
}

// Closes the library before removing its file, then rescans, so that CheckData shows whether the
// file is really gone.
void TSettingsFrm::DeletePictures()
{
    if (FFiles)
        FFiles->ClosePictures();
    QFile::remove(DataFile(QStringLiteral("Illustrations.oda")));
    if (FFiles)
        FFiles->CheckDataAvailable();
    CheckData();
}
