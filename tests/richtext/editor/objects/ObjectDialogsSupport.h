#pragma once
// Shared by the object dialog tests: the demo content, a dialog opened by its show routine and
// closed again, and taps and typing as a user gives them.

#include "EditorTestSupport.h"
#include "LookSupport.h"

#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace objects_test {

inline QString Demo(const QString& file) { return look::TDemoContent::Get()->Path(file); }

// Taps the switch (or button) where a user would: in its middle.
inline void Tap(QWidget* w) { editor_test::TapCentre(w); }

// Each character as a key press and release carrying it (QTest's own typing takes ASCII only).
inline void Type(QWidget* edit, const QString& text)
{
    edit->setFocus();
    for (QChar ch : text) {
        const int key = ch.unicode() < 128 ? int(QChar(ch).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

// Opens dialogs through their show routines and closes what is left open at the end.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(look::TDemoContent::Get(), nullptr);
        TClock::UseManualTime();
    }
    void TearDown() override
    {
        for (const QPointer<QDialog>& d : Open)
            if (d)
                d->done(0);
        editor_test::FlushDeletes();
        TClock::UseRealTime();
    }
    template <typename T>
    T* Keep(T* dialog)
    {
        Open.append(dialog);
        QApplication::processEvents();
        return dialog;
    }
    QList<QPointer<QDialog>> Open;
};

} // namespace objects_test
