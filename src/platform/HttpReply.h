#pragma once
// What an HTTP request accepts of the replies it gets, apart from the transfer itself: the status,
// the announced length, the redirects and the limit on the body. Http.cpp feeds it what libcurl
// receives; a fuzz target feeds it a made-up transfer. It does no I/O.

#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct THttpRules {
    // Redirects are followed only to the server (scheme, host and port) of the first address.
    bool FollowRedirects { true };
    int MaxRedirects { 10 };
    // A body, or an announced length, beyond this fails the request; -1 for no limit.
    qint64 MaxSize { -1 };
};

class THttpReplyCheck {
public:
    THttpReplyCheck(const QByteArray& url, const THttpRules& rules);

    // The address the next request goes to: the first one, then each redirect's target.
    const QByteArray& Url() const { return FUrl; }

    // One header line as received (its line end may be there or not). Each status line starts a
    // reply anew (an interim "100 Continue", a redirect's reply, then the final one). False fails
    // the request; Error says why.
    bool Header(QByteArrayView line);

    enum class EBody {
        Write, // a piece of the final reply's body, within the limit
        Skip,  // the body of a redirect or of an error reply, which is not the file
        Fail,  // past the limit; Error says so
    };
    // A piece of body of size bytes has come. Write counts it as received.
    EBody Body(qint64 size);

    enum class EEnd {
        Done,      // a success status, the body whole as far as the transfer knows
        Redirect,  // the next request goes to Url()
        BadStatus, // the transfer completed with a status that is no success; Error names it
        Failed,    // Error says why
    };
    // The transfer of one reply has ended; transfer is what the transfer layer said of it (a
    // time-out, a reply cut short).
    EEnd End(const Result<void>& transfer);

    // Of the reply now being received, or the last one.
    long Status() const { return FStatus; }
    // Its Content-Length; -1 when it gave none.
    qint64 ContentLength() const { return FLength; }
    // Body bytes taken for writing.
    qint64 Received() const { return FReceived; }
    QString Error() const { return FError; }
    int Redirects() const { return FRedirects; }

private:
    bool Fail(const QString& text);
    bool Redirecting() const;

    QByteArray FFirst;
    QByteArray FUrl;
    THttpRules FRules;
    long FStatus { 0 };
    qint64 FLength { -1 };
    qint64 FReceived { 0 };
    qint64 FSkipped { 0 };
    QByteArray FLocation;
    int FRedirects { 0 };
    QString FError;
};

// Whether two absolute http or https addresses name one server (scheme, host and port, the
// default port filled in), as libcurl reads them.
bool SameServer(const QByteArray& a, const QByteArray& b);
// The absolute address that reference (a Location value) names from base, as libcurl resolves
// it; empty when it is no http or https address.
QByteArray ResolveAddress(const QByteArray& base, const QByteArray& reference);
