#pragma once
// How the editor's dialogs look to a user: every caption they show is whole.

#include "LookSupport.h"

#include "controls/FxLabel.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace editor_test {

// Every caption of w that shows is whole: its ink stays inside it.
inline void ExpectCaptionsWhole(QWidget& w)
{
    // The controls carry no meta-object of their own, so they are told apart by their type.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        auto* label = dynamic_cast<TFxLabel*>(child);
        if (!label || !label->isVisible() || label->Text().isEmpty())
            continue;
        SCOPED_TRACE(label->Text().toStdString());
        const QRect ink = look::InkOf(*label);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 0);
        EXPECT_LT(ink.right(), int(label->width() * label->devicePixelRatioF()) - 1) << "cut at the right edge";
        EXPECT_GT(ink.top(), 0) << "cut at the top";
        EXPECT_LT(ink.bottom(), int(label->height() * label->devicePixelRatioF()) - 1) << "cut at the bottom";
    }
}

} // namespace editor_test
