#pragma once
// A screen's child control found by its object name, for the tests that drive or read one.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

template <class T>
T* ChildOf(const QObject& AParent, const char* AName)
{
    T* child = AParent.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(child, nullptr) << "no child " << AName;
    return child;
}
