#pragma once
// Stand-ins for the screens and panels whose modules are not built yet: each is a plain frame
// with its title and one line saying so, and answers the window's calls without pretending to
// do their work.

#include "shell/ChildFrm.h"
#include "shell/TaskRegistry.h"

#include <QString>
#include <QWidget>

// The line every placeholder shows under its title.
extern const QString PlaceholderLine;

// A module screen of the task table.
class TKyPlaceholderFrm : public TKyChildFrm {
public:
    TKyPlaceholderFrm(QWidget* AOwner, const QString& ATitle);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The references panel: a look-up that asks for the panel only opens it.
class TKyReferencePlaceholder : public TKyReferencePanel {
public:
    explicit TKyReferencePlaceholder(QWidget* AOwner);
    void CreateDefaultDict() override { }
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The settings frame; its one button leaves it.
class TKySettingsPlaceholder : public TKySettingsPanel {
public:
    explicit TKySettingsPlaceholder(QWidget* AOwner);
    void CheckData() override { }
    void ShowPart(int) override { }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One of the three table popups.
class TKyTablePlaceholder : public QWidget {
public:
    TKyTablePlaceholder(QWidget* AOwner, TKyTablePopup AKind);
    TKyTablePopup Kind() const { return FKind; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TKyTablePopup FKind;
};

// The start screen's listening-course library: it shows no courses.
class TKyListeningBoxPlaceholder : public TKyListeningBox {
public:
    explicit TKyListeningBoxPlaceholder(QWidget* AOwner);
    void LoadResources(TOrvResourceFile&) override { }
    void GetListeningsOnServer() override { }
    void ArrangeOrient(std::uint8_t AOrient) override { FOrient = AOrient; }
    std::uint8_t Orient() const { return FOrient; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t FOrient { 0 };
};

// The title of each table popup.
QString TablePopupTitle(TKyTablePopup AKind);
