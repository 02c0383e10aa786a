#include "shell/ChildFrm.h"

#include <QEvent>

TKyChildFrm::TKyChildFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    resize(768, 600);
    FollowParent();
}

void TKyChildFrm::FontChanged(int) { }

void TKyChildFrm::GetTips(QStringList&) { }

bool TKyChildFrm::QueryClose()
{
    return true;
}

void TKyChildFrm::ShortcutKey(quint16, TShiftState, bool&) { }

bool TKyChildFrm::KeyboardShown(const QRectF&, float& NeedScrollHeight)
{
    NeedScrollHeight = 0;
    return false;
}

void TKyChildFrm::KeyboardHidden() { }

void TKyChildFrm::SetOrientation(TScreenOrientation Value)
{
    if (Value != FOrientation)
        FOrientation = Value;
}

void TKyChildFrm::ActiveChanged(bool) { }

bool TKyChildFrm::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        FollowParent();
    return QWidget::event(event);
}

bool TKyChildFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatched && event->type() == QEvent::Resize)
        setGeometry(FWatched->rect());
    return QWidget::eventFilter(watched, event);
}

// Client alignment: the frame covers its parent and follows its size.
void TKyChildFrm::FollowParent()
{
    if (FWatched)
        FWatched->removeEventFilter(this);
    FWatched = parentWidget();
    if (!FWatched)
        return;
    FWatched->installEventFilter(this);
    setGeometry(FWatched->rect());
}
