#pragma once
// Driving the editor's dialogs and popup frames as a user does: taps on list rows and buttons
// through the window, with the gesture clock moved on between taps, and the dialog a show
// routine opened.

#include "UiTestSupport.h"

#include "controls/OrvListControl.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace editor_test {

// A tap at a point of w (its own coordinates), through w's window. The clock moves on first so
// that no two taps make a double click.
inline void Tap(QWidget* w, QPointF at)
{
    TClock::Advance(1000);
    QWidget* window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, at.toPoint()));
}

inline void TapCentre(QWidget* w) { Tap(w, QPointF(w->width() / 2.0, w->height() / 2.0)); }

// A tap on a list row, scrolled into view first.
inline void TapRow(TOrvListControl* list, int row)
{
    QRectF r = list->GetItemRect(row);
    if (r.top() < 0 || r.bottom() > list->height()) {
        list->SetOrigin(QPointF(0, list->Origin().y() + r.top()));
        r = list->GetItemRect(row);
    }
    Tap(list, r.center());
}

// The visible top-level widget of type T, once a show routine opened it.
template <typename T>
T* OpenWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<T*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Delivers the deferred deletions (released frames, closed dialogs).
inline void FlushDeletes()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pixels of the shot whose colour is near c, in the logical rectangle r.
inline int CountNear(const QImage& shot, const QRect& r, QColor c, int tolerance = 60)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = LogicalPixel(shot, x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

} // namespace editor_test
