#pragma once
// A unit tile of the pronunciation screen: the unit's thumbnail, and a delete button on a unit
// whose file is in the data folder. Tile 0 opens the instructions and is always ready.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class TScreenContext;
class TDexButton;

// "Pron" + the unit number in three digits + ".oda", the unit's file in the data folder and its
// name on the content server below "Pronunciations/".
QString PronunciationUnitFile(int AUnit);
QString PronunciationServerPath(int AUnit);

class TPronuncItem : public QWidget {
public:
    TPronuncItem(QWidget* AOwner, TScreenContext& AContext);

    void SetImage(const QImage& ABitmap);
    const QImage& Image() const { return FImage; }
    int UnitNumber() const { return FUnitNumber; }
    // Runs CheckStatus.
    void SetUnitNumber(int Value);
    // FFilename from the number; ready when it is tile 0 or its file is in the data folder.
    void CheckStatus();
    QString Filename() const { return FFilename; }
    bool Ready() const { return FReady; }

    std::function<void(TPronuncItem* Sender)> FOnDelete;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage FImage;
    int FUnitNumber { 0 };
    QString FFilename;
    bool FReady { false };
    TScreenContext& FContext;

    TDexButton* cmdDelete { nullptr };
};
