#pragma once
// The base of every module screen in the main window's content area: a title and the calls
// through which the window tells a screen about closing, the virtual keyboard, orientation and
// the application's activity. The base answers neutrally, so a screen overrides what it needs.

#include "platform/ui/Control.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

enum TScreenOrientation { soPortrait = 0, soLandscape = 1 };

class TKyChildFrm : public QWidget {
public:
    // "(Unknown)" as title, landscape, the design size 768 x 600; the frame fills its parent.
    explicit TKyChildFrm(QWidget* AOwner = nullptr);

    virtual void FontChanged(int ASize);
    // A screen adds the record numbers of its quick tips as text.
    virtual void GetTips(QStringList& AList);
    // False keeps the screen when the window would switch away or close.
    virtual bool QueryClose();
    virtual void ShortcutKey(quint16 AKey, TShiftState Shift, bool& Handled);
    virtual bool KeyboardShown(const QRectF& VKBounds, float& NeedScrollHeight);
    virtual void KeyboardHidden();
    virtual void SetOrientation(TScreenOrientation Value);
    virtual void ActiveChanged(bool OnOff);

    TScreenOrientation Orientation() const { return FOrientation; }

    QString Title { QStringLiteral("(Unknown)") };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FollowParent();

    QWidget* FWatched { nullptr };
    TScreenOrientation FOrientation { soLandscape };
};
