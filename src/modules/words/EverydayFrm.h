#pragma once
// The everyday hints of the references panel: a word, a grammar point and a speaking phrase,
// each drawn at random from its table with a button that draws another; the word can be heard
// and looked up, the grammar point opens its lesson and the phrase can be heard.

#include <QString>
#include <QWidget>

#include <cstdint>

class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDocumentView;
class TFxLabel;
class TODFFile;
class TODFObj;
class TScreenContext;

// The records last drawn on the frames of one screen context, so that a new frame shows the same
// items for the rest of the run; 0 before the first draw.
struct TEverydayRunState {
    std::int32_t LastHintWord { 0 };
    std::int32_t LastHintGrammar { 0 };
    std::int32_t LastHintPhrase { 0 };
};

class TKyEverydayFrm : public QWidget {
public:
    // Only the records from this one on are hints.
    static constexpr std::int32_t FirstPhrase = 228;

    TKyEverydayFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyEverydayFrm() override;

    void RestoreWord();
    void PickWord();
    void RestoreGrammar();
    void PickGrammar();
    void RestorePhrase();
    void PickPhrase();

    void cmdSoundWordClick();
    void cmdNextWordClick();
    void cmdSearchWordClick();
    void cmdSoundSpeakClick();
    void cmdNextGrammarClick();
    void cmdNextSpeakingClick();
    void cmdGrammarClick();

    std::int32_t VocIndex() const { return FVocIndex; }
    std::int32_t VocSoundPos() const { return FVocSoundPos; }
    std::int32_t GrammarIndex() const { return FGrammarIndex; }
    std::int32_t SpeakingIndex() const { return FSpeakingIndex; }

    // Draws a record from AFirst to ALast other than ACurrent, uniformly; ACurrent itself when it
    // is the only one, 0 when the range is empty. Never draws more than once.
    static std::int32_t DrawRecord(std::int32_t AFirst, std::int32_t ALast, std::int32_t ACurrent);

    // The grammar unit of a point's code (its first three characters, a number above 0) and the
    // part (the rest); false when the code names no unit.
    static bool GrammarUnitOf(const QString& ACode, int& AUnit, QString& APart);
    TBassSoundPlayer* SoundPlayer() const { return Speaker; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void LoadResources();
    void FrameResize();
    void ShowWord(std::int32_t ARecord);
    void ShowGrammar(std::int32_t ARecord);
    void ShowPhrase(std::int32_t ARecord);
    void SpeakerPlay();
    void SpeakerStop();
    // The sound buttons' one entry point: disabled while the hints' or a word's sound plays.
    void UpdateSoundButtons();

    TScreenContext& FContext;
    std::int32_t FVocIndex { 0 };
    std::int32_t FVocSoundPos { 0 };
    std::int32_t FGrammarIndex { 0 };
    std::int32_t FSpeakingIndex { 0 };
    int FWordSoundWatch { 0 };

    QWidget* panVoc { nullptr };
    TFxLabel* lbWord { nullptr };
    TDexButton* cmdSoundWord { nullptr };
    TDexButton* cmdNextWord { nullptr };
    TDexButton* cmdSearchWord { nullptr };
    QWidget* panGrammar { nullptr };
    QWidget* ltGramTop { nullptr };
    TDexButton* cmdNextGrammar { nullptr };
    TDocumentView* docGrammar { nullptr };
    QWidget* ltGramBottom { nullptr };
    TDexButton* cmdGrammar { nullptr };
    QWidget* panSpeaking { nullptr };
    TFxLabel* lbDesc { nullptr };
    TFxLabel* lbSpeaking { nullptr };
    TDexButton* cmdSoundSpeak { nullptr };
    TDexButton* cmdNextSpeaking { nullptr };
    TDEXImage* dexSound { nullptr };
    TDEXImage* dexNext { nullptr };
    TBassSoundPlayer* Speaker { nullptr };
    TODFObj* odfCommWords { nullptr };
    TODFObj* odfGrammar { nullptr };
};
