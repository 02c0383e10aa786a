#pragma once
// One HTTP GET on a worker thread, whose text the owner reads when the thread has ended; the
// thread then frees itself.

#include "platform/Net.h"

#include <QString>
#include <QThread>

#include <functional>

class TWebQueryThread : public QThread {
public:
    // Created on the GUI thread; the owner sets OnTerminate, then calls start().
    TWebQueryThread(const QString& AURL, EAddressFamily AFamily);

    // Runs on the GUI thread once the request is over, before the thread frees itself.
    std::function<void(TWebQueryThread& sender)> OnTerminate;

    QString FRequest;
    // The reply's text; empty after a failed request or an HTTP error status.
    QString FResult;

protected:
    void run() override;

private:
    EAddressFamily FFamily;
};
