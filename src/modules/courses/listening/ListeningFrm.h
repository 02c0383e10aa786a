#pragma once
// The screen of one installed listening course (task 7000 + i): the course colour, the contents
// page, and the unit player for the unit chosen there. The level and the unit last opened are
// kept per course in the settings file.

#include "modules/courses/listening/LisCourseFile.h"
#include "shell/ChildFrm.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TKyLisContentFrm;
class TKyLisUnitFrm;
class TODFObj;
class TPathAlias;
class TScreenContext;
class TTimer;

// The settings key of a course: its name from the downloaded "Listen.dat" with the suffix.
// "=", CR and LF would end the name or the line of the settings file: they become "_".
QString ListeningSettingsKey(const QString& ACourse, const QString& ASuffix);

class TKyListeningFrm : public TKyChildFrm {
public:
    TKyListeningFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes the level and unit of the course.
    ~TKyListeningFrm() override;

    // Reads the course of the folder and starts its contents page.
    void SetPathname(const QString& APath);
    bool KeyboardShown(const QRectF& VKBounds, float& NeedScrollHeight) override;
    void KeyboardHidden() override;

    // The 100 ms timer's step: tag 0 shows the contents page, 1 the unit player.
    void WaitingTimer();
    void UnitChosen(int ALevel, int AUnit, const QString& AFile);

    // The state, for tests.
    TKyLisContentFrm* Contents() const { return FContent; }
    TKyLisUnitFrm* UnitPlayer() const { return FUnitControl; }
    TTimer* Waiting() const { return FWaiting.get(); }
    int WaitingTag() const { return FWaitingTag; }
    int CurrentLevel() const { return FCurrentLevel; }
    int CurrentUnit() const { return FCurrentUnit; }
    QString ListeningName() const { return FListeningName; }
    QColor Fill() const { return FFill; }
    const std::vector<TListeningLevelItem>& Levels() const { return FLevels; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TScreenContext& FContext;
    void ShowContents();
    void ShowUnit();
    void UnitReturned();
    void PlaceContents();
    QString ConfigFile() const;

    QColor FFill { Qt::white };
    QString FPathname;
    QString FListeningName;
    TListeningItemInfo FGUIInfo;
    TListeningContentGUI FGUIContent;
    std::vector<TListeningLevelItem> FLevels;
    TKyLisContentFrm* FContent { nullptr };
    TKyLisUnitFrm* FUnitControl { nullptr };
    int FCurrentLevel { 1 };
    int FCurrentUnit { 0 };
    QString FFileToLoad;
    bool FRead { false };
    QLabel* lbLoading { nullptr };
    std::unique_ptr<TTimer> FWaiting;
    int FWaitingTag { 0 };
    TPathAlias* PathAlias1 { nullptr };
    TODFObj* FBook { nullptr };
};
