#pragma once
// HTTP requests on libcurl. Any thread may make one; the caller's thread waits for it. A thread
// keeps its handles between requests, and all threads share one cache of connections and names.
// What a reply may be (status, length, redirects, body limit) is THttpReplyCheck's to say.

#include "platform/Net.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

class QIODevice;
class THttpHandles;

struct THttpOptions {
    // IPv6 also for a host name, as the program asks when only IPv6 reached the server.
    EAddressFamily Family { EAddressFamily::Any };
    // Only to the server of the address asked for: a redirect elsewhere fails the request.
    bool FollowRedirects { true };
    int ConnectTimeoutMs { 2000 };
    // The whole transfer; 0 for none (long downloads rely on the low-speed limit instead).
    int TimeoutMs { 15000 };
    // A transfer slower than LowSpeedBytes a second for LowSpeedSeconds fails; 0 for no limit.
    int LowSpeedBytes { 0 };
    int LowSpeedSeconds { 0 };
    // A longer body, or a reply announcing one, fails the transfer rather than filling the
    // memory or the disk; -1 for no limit.
    qint64 MaxSize { 16 * 1024 * 1024 };
    // A stop asked for from any thread ends the transfer at once (Cancelled).
    std::stop_token Stop;
    // Sent with every request when not empty; each header a whole "Name: value" line.
    QByteArray UserAgent;
    QList<QByteArray> Headers;
};

struct THttpReply {
    // The HTTP status of the last response (after redirects); 0 when none came.
    long Status { 0 };
    QByteArray Body;
    // Empty when the transfer completed, whatever the status; a redirect that is not followed
    // leaves its status and an empty body.
    QString Error;

    bool Ok() const { return Error.isEmpty() && Status >= 200 && Status < 300; }
};

// GET of an http or https address into memory. Other schemes are refused.
THttpReply HttpGet(const QString& url, const THttpOptions& options = {});

// What a HEAD, or a GET into a stream, came to.
struct THttpTransfer {
    long Status { 0 };
    // The reply's Content-Length; -1 when it gave none (a chunked reply, for one).
    qint64 ContentLength { -1 };
    // Body bytes written to the stream.
    qint64 Received { 0 };
    // Empty when the transfer completed with a success status.
    QString Error;
    bool Cancelled { false };

    bool Ok() const { return Error.isEmpty(); }
};

// An HTTP client for one thread: its requests share one handle, so a HEAD and the GET after it
// go over one connection. It holds its thread's kept handles while it lives.
class THttpClient {
public:
    explicit THttpClient(const THttpOptions& options = {});
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // HEAD of an http or https address, redirects followed as the options say. An error status
    // (400 and up) is an error.
    THttpTransfer Head(const QString& url);
    // GET into sink, written at its current position. An error status is an error and its body
    // is not written; so is a reply cut short, a write that sink refuses, and a stop. onProgress,
    // when set, runs on the calling thread after each piece is written, with the bytes so far and
    // the reply's length (-1 when unknown).
    THttpTransfer GetToDevice(const QString& url, QIODevice& sink,
        const std::function<void(qint64 received, qint64 total)>& onProgress = {});

    // For the requests from here on (a GET whose limits the HEAD before it decided).
    THttpOptions& Options() { return FOptions; }

private:
    THttpOptions FOptions;
    std::unique_ptr<THttpHandles> FHandles;
};

// One request on a client of its own.
THttpTransfer HttpHead(const QString& url, const THttpOptions& options = {});
THttpTransfer HttpGetToDevice(const QString& url, QIODevice& sink, const THttpOptions& options = {},
    const std::function<void(qint64 received, qint64 total)>& onProgress = {});
