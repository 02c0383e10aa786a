#include "platform/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace {

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TSink {
    QByteArray* Body;
    qint64 MaxSize;
    bool TooLong { false };
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TSink*>(user);
    const size_t n = size * count;
    if (sink->Body->size() + qint64(n) > sink->MaxSize) {
        sink->TooLong = true;
        return 0; // makes curl end the transfer with a write error
    }
    sink->Body->append(data, qsizetype(n));
    return n;
}

} // namespace

THttpReply HttpGet(const QString& url, const THttpOptions& options)
{
    GlobalInit();
    THttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.Error = QStringLiteral("cannot start a transfer");
        return reply;
    }
    const QByteArray address = url.toUtf8();
    TSink sink { &reply.Body, options.MaxSize };
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.ConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.TimeoutMs));
    // Signals would reach whichever thread runs the transfer.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const long resolve = options.Family == EAddressFamily::IPv4 ? CURL_IPRESOLVE_V4
        : options.Family == EAddressFamily::IPv6                 ? CURL_IPRESOLVE_V6
                                                                 : CURL_IPRESOLVE_WHATEVER;
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, resolve);

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    if (result != CURLE_OK) {
        reply.Error = sink.TooLong ? QStringLiteral("the reply is longer than %1 bytes").arg(options.MaxSize)
            : message[0]           ? QString::fromUtf8(message)
                                   : QString::fromUtf8(curl_easy_strerror(result));
        reply.Body.clear();
    }
    curl_easy_cleanup(curl);
    return reply;
}
