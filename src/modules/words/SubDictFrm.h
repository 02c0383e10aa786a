#pragma once
// The popup sub-dictionary: a draggable panel over the current screen with a short
// English-Vietnamese entry, its heading, sound button and up to four homonym buttons.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class TDexButton;
class TDocumentView;
class TDictManager;
class TFxLabel;
class TODFFile;
class TScreenContext;

class TSubDictFrm : public QWidget {
public:
    static constexpr int HomonymButtons = 4;

    TSubDictFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TSubDictFrm() override;

    // Looks AWord up in the English-Vietnamese dictionary (which the caller made current) and
    // shows it, starting at homonym ID when ID is not 0; the record shown, 0 or less when none.
    std::int32_t SearchEVDic(const QString& AWord, std::int32_t ID);

    std::uint8_t DictionaryID() const { return FDictionaryID; }
    void SetDictionaryID(std::uint8_t Value);
    std::int32_t CurrentWord() const { return FCurrentWord; }
    QString EWordDisplaying() const { return FEWordDisplaying; }
    std::int32_t SoundPos() const { return FSoundPos; }

    std::array<TDexButton*, HomonymButtons> cmdID {};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The English-Vietnamese table when it is open, and that dictionary made the current one.
    TODFFile* EVTable() const;
    void UseEnglishVietnamese() const;
    void LoadTemplates();
    void LoadEntry(std::int32_t Num);
    void ArrangeHeader();
    void Arrange();
    void ShowNotFound(const QString& AWord);
    void HideNotFound();
    void FillHomonyms(std::int32_t Num);
    void cmdIDClick(TDexButton* Sender);
    void docDicTextClick();
    void ObjClick(TDocumentView& ADoc, class TObjectInfo* AInfo);

    TScreenContext& FContext;
    TFxLabel* FTitle { nullptr };
    QWidget* FHeader { nullptr };
    std::uint8_t FDictionaryID { 0 };
    std::int32_t FCurrentWord { 0 };
    QString FEWordDisplaying;
    std::int32_t FSoundPos { 0 };
    QPointF FDownPoint;
    QByteArray FLentPicture;

    TDocumentView* docHeader { nullptr };
    TDocumentView* docDic { nullptr };
    TDocumentView* docFooter { nullptr };
    TDexButton* cmdSound { nullptr };
    TDexButton* cmdClose { nullptr };
    QWidget* ltContent { nullptr };
    QWidget* ltNotFound { nullptr };
    TFxLabel* lbNotFound { nullptr };
};

// Installs the popup, made on AContext, as the dictionary manager's sub-dictionary.
void InstallSubDictionary(TScreenContext& AContext);
