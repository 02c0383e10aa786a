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
    // A file of the content server, fetched only after the connection test passed; both run on
    // the worker, and the address is made there, after the test chose the family.
    static TWebQueryThread* ForServerFile(const QString& ARelative);

    // Runs on the GUI thread once the request is over, before the thread frees itself.
    std::function<void(TWebQueryThread& sender)> OnTerminate;

    QString FRequest;
    // The reply's text; empty after a failed request or an HTTP error status.
    QString FResult;
    // The connection test before the request failed; no request was made.
    bool FOffline { false };

protected:
    void run() override;

private:
    EAddressFamily FFamily;
    QString FServerFile;
};
