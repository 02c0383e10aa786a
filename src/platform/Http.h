#pragma once
// HTTP requests on libcurl. Each call is one transfer on its own handle, so any thread may make
// one; the caller's thread waits for it.

#include "platform/Net.h"

#include <QByteArray>
#include <QString>

struct THttpOptions {
    // IPv6 also for a host name, as the program asks when only IPv6 reached the server.
    EAddressFamily Family { EAddressFamily::Any };
    bool FollowRedirects { true };
    int ConnectTimeoutMs { 2000 };
    // The whole transfer.
    int TimeoutMs { 15000 };
    // A longer body fails the transfer rather than filling the memory.
    qint64 MaxSize { 16 * 1024 * 1024 };
};

struct THttpReply {
    // The HTTP status of the last response (after redirects); 0 when none came.
    long Status { 0 };
    QByteArray Body;
    // Empty when the transfer completed, whatever the status.
    QString Error;

    bool Ok() const { return Error.isEmpty() && Status >= 200 && Status < 300; }
};

// GET of an http or https address into memory. Other schemes are refused.
THttpReply HttpGet(const QString& url, const THttpOptions& options = {});
