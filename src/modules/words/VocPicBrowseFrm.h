#pragma once
// Sub-screen 3 of the vocabulary hub, browsing illustrations: the illustrations database as a
// thumbnail grid with a letter strip and a category filter, a strip of random pictures gliding
// across the top, and the chosen picture shown large with its word, meanings and sound.

#include "modules/words/VocChildFrm.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class TDEXImage;
class TDexButton;
class TDocumentView;
class TFxLabel;
class TODFFile;
class TODFFilter;
class TODFObj;
class TOrvImageODFBrowser;
class TOrvImageViewControl;
class TOrvListControl;
class TTimer;

// One row of the category popup.
struct TPictureCategory {
    const char16_t* Text;
    int Icon;
    std::uint32_t Bits;
    bool Sub;
};
inline constexpr std::uint32_t AllCategories = 0xFFFFFF;
extern const TPictureCategory PictureCategories[19];

// The positions 1 ... Reccount (in the table's index order, unfiltered) whose "Attr" shares a bit
// with ABits, or, for ABits 0, whose "Attr" is 0; finished, ready to apply.
std::unique_ptr<TODFFilter> BuildCategoryFilter(TODFFile& ATable, std::uint32_t ABits);

// One picture of the random strip: a record of the illustrations table drawn at random, its
// picture 74 high on white with a line at its right edge.
class TRandomImageItem {
public:
    // Draws from 1 ... the record count of ATable; a picture that does not read leaves no image
    // and a region of width 0.
    TRandomImageItem(TODFObj* ATable, float x, QRandomGenerator& ARandom);

    void Draw(QPainter& ACanvas, float x, float y, float AOpacity) const;

    int Index { 0 };
    QRectF Region;
    QImage image;
};

// The browser's cell, the random picture shown and the scroll position of the last screen, an
// entry of the screen context.
struct TBrowseRunState {
    std::int32_t BrowseIndex { 0 };
    std::int32_t RandomIndex { 0 };
    float BrowsePos { 0 };
};

class TKyVocPicBrowseFrm : public TKyVocChildFrm {
public:
    TKyVocPicBrowseFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyVocPicBrowseFrm() override;

    void Setup() override;

    void ShowPicture(TODFObj* ATable, int ARecord);
    void PicBrowserSelChanged();
    void cmdSoundClick();
    void listAlphabetMouseClicked();
    void cmdCategoriesClick();
    void listCatsMouseClicked();
    void SetCategory(std::uint32_t ABits);
    void FillRandoms();
    void timeRandomsTimer();
    void panRandomsMouseDown(float X, float Y);
    void panRandomsMouseMove(float X, float Y);
    void panRandomsMouseLeave();

    // A fill or a tick stops after this many draws in a row that gave no picture.
    static constexpr int MaxEmptyDraws = 24;

    void SetRandomSeed(quint32 ASeed) { FRandom.seed(ASeed); }
    std::uint32_t Category() const { return FCategory; }
    int RandomSpeed() const { return FRandomSpeed; }
    int CurrentIndex() const { return FCurrentIndex; }
    int CurrentRandomIndex() const { return FCurrentRandomIndex; }
    std::int32_t CurrentSound() const { return FCurrentSound; }
    int LayoutMode() const { return FLayoutMode; }
    const std::vector<std::unique_ptr<TRandomImageItem>>& Randoms() const { return FRandoms; }
    // Records drawn for the strip so far.
    int RandomDraws() const { return FRandomDraws; }
    TODFObj* Pictures() const { return odfPictures; }

    std::unique_ptr<TTimer> timeRandoms;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPictures();
    void BuildCategoryList();
    TODFObj* RandomTable() const;
    // Appends items from ax while ax is short of the strip's end plus 200; false when the draws
    // gave up.
    void AppendRandoms(float ax);
    void FrameResize();
    void ArrangeRight(int ALeft, int ATop, int AWidth, int AHeight);
    void panRandomsPaint(QPainter& APainter);

    bool FFirstTime { false };
    std::int32_t FCurrentSound { 0 };
    int FCurrentIndex { 0 };
    int FCurrentRandomIndex { 0 };
    std::uint32_t FCategory { AllCategories };
    std::vector<std::unique_ptr<TRandomImageItem>> FRandoms;
    bool FRandomsMade { false };
    int FRandomSpeed { 1 };
    int FLayoutMode { 0 };
    int FRandomDraws { 0 };
    QRandomGenerator FRandom { QRandomGenerator::securelySeeded() };

    QWidget* panLeft { nullptr };
    TDexButton* cmdSound { nullptr };
    TFxLabel* lbWord { nullptr };
    QWidget* ltMeanings { nullptr };
    TOrvImageViewControl* Preview { nullptr };
    TDocumentView* docMeaning { nullptr };
    QWidget* lineRight { nullptr };
    QWidget* lineBottom { nullptr };
    QWidget* panRandoms { nullptr };
    QWidget* ltTools { nullptr };
    TDexButton* cmdCategories { nullptr };
    TOrvListControl* listAlphabet { nullptr };
    QLabel* lbCategory { nullptr };
    TOrvImageODFBrowser* PicBrowser { nullptr };
    QWidget* popupCats { nullptr };
    TOrvListControl* listCats { nullptr };
    TODFObj* odfPictures { nullptr };
    TDEXImage* dexCategory { nullptr };
};
