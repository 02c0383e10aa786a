#pragma once
// One HTTP GET on a worker thread, whose reply the owner reads when the thread has ended; the
// thread then frees itself. The server's lists and files of name=value lines come as bytes and
// are decoded as the settings file is: by their byte-order mark (UTF-8, UTF-16LE or BE), else in
// the 8-bit code page (TNameValueText::Decode). Redirects stay on the server asked; the reply is
// bounded (a megabyte unless set otherwise), and taken only when the owner's check of its kind
// passes, so a server's error page sent as a success leaves the reply empty.

#include "foundation/Result.h"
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
    // The reply's bytes, and its text decoded by the rule above, lines joined by CR LF; both
    // empty after a failed request or an HTTP error status.
    QByteArray FBytes;
    QString FResult;
    // The longest reply taken; set before start().
    qint64 MaxSize { 1024 * 1024 };
    // Whether the body is what was asked for (a list in its grammar); runs on the worker and must
    // touch nothing else. Set before start().
    std::function<Result<void>(const QByteArray& body)> Check;
    // Why the reply was not taken when the check refused it; empty otherwise.
    QString FRefused;
    // The connection test before the request failed; no request was made.
    bool FOffline { false };

protected:
    void run() override;

private:
    EAddressFamily FFamily;
    QString FServerFile;
};
