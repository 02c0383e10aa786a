#pragma once
// What the module screens' tests share: a program folder of the test's own on a demo data
// folder, with a data module on it; a screen context that records what a screen asks of the
// program (messages, look-ups, words spoken) and answers its message boxes; and the settling of
// posted events and clicks through the window, as a person's are.

#include "shell/ScreenContext.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

class TKyDataObj;
class TKyMessageFrm;

// A program folder whose Data holds a link to each file of a demo data folder (so that downloads
// and removals touch only the test's own folder), an empty User folder, and a data module on it
// with its icons loaded and room on its volume for every download.
class TTestProgram {
public:
    explicit TTestProgram(const QString& ADemoData);
    ~TTestProgram();

    QString Folder() const { return FDir.path() + u'/'; }
    QString Data() const { return Folder() + QStringLiteral("Data/"); }
    QString User() const { return Folder() + QStringLiteral("User/"); }
    TKyDataObj& Module() const { return *FModule; }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> FModule;
};

// A context that keeps what the screen asked for. A message box stays open until the test
// answers it; its close procedure then runs with the answer.
class TTestScreenContext : public TScreenContext {
public:
    explicit TTestScreenContext(TKyDataObj* AData = nullptr);

    struct TMessage {
        QString Text;
        int Type { 0 };
        TMsgDlgButtons Buttons { 0 };
        TCloseDialogProc Close;
    };
    // The text of the open message box; empty when none is open.
    QString OpenMessage() const;
    // Closes the open message box with a modal result (mrOk, mrYes, mrNo, ...).
    void Answer(int AModalResult);

    std::vector<TMessage> Messages;
    bool MessageOpen { false };
    QStringList LookedUp;
    QStringList Spoken;
    std::vector<bool> ReferencesShown;
    int FocusKills { 0 };
};

// A window that stands for the main window's content area: every widget on it fills it, and the
// context's message boxes show on it as the window's own in-window box, which a test answers by a
// click on its buttons. The context outlives the host, which gives it back its own boxes.
class TTestScreenHost : public QWidget {
public:
    explicit TTestScreenHost(TScreenContext& AContext);
    ~TTestScreenHost() override;

    // Null until the first message.
    TKyMessageFrm* MessageBox() const { return FMessageBox; }
    // The message of the box that shows; empty when none shows.
    QString Message() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TScreenContext& FContext;
    decltype(TScreenContext::OnMessageDialog) FContextMessages;
    QPointer<TKyMessageFrm> FMessageBox;
};

// Runs the test clock's due timers, deferred deletes and posted events.
void SettleEvents();
// A left click at a point of a widget (its centre by default), sent through its window.
void ClickThroughWindow(QWidget* AWidget, QPoint AAt = QPoint(-1, -1));
