#pragma once
// An action that controls can be linked to, as the framework's contained action: for now what a
// linked check box needs of it, the group index its radio group follows.

#include <QObject>

class TContainedAction : public QObject {
public:
    explicit TContainedAction(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }

private:
    int FGroupIndex { 0 };
};
