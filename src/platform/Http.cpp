#include "platform/Http.h"

#include <QIODevice>

#include <curl/curl.h>

#include <mutex>

namespace {

constexpr long kDownloadBuffer = 256 * 1024;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Every transfer of the process shares one cache of connections and names, so that downloads
// after the first to the content server skip the connect, whichever thread makes them.
std::mutex ShareLocks[CURL_LOCK_DATA_LAST];

CURLSH* Share()
{
    static CURLSH* share = [] {
        CURLSH* s = curl_share_init();
        curl_share_setopt(s, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void*) {
            ShareLocks[data].lock();
        });
        curl_share_setopt(s, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void*) { ShareLocks[data].unlock(); });
        curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        return s;
    }();
    return share;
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

struct TDeviceSink {
    QIODevice* Device;
    const std::function<void(qint64, qint64)>* OnProgress;
    CURL* Curl;
    qint64 Received { 0 };
    QString WriteError;
};

size_t WriteToDevice(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TDeviceSink*>(user);
    const qint64 n = qint64(size * count);
    if (sink->Device->write(data, n) != n) {
        sink->WriteError = sink->Device->errorString();
        return 0;
    }
    sink->Received += n;
    if (*sink->OnProgress) {
        curl_off_t length = -1;
        curl_easy_getinfo(sink->Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        (*sink->OnProgress)(sink->Received, qint64(length));
    }
    return size_t(n);
}

// One handle with what every request here shares.
class TRequest {
public:
    // A handle of its own, or one lent by a client, which is set up afresh for this request.
    TRequest(const QString& url, const THttpOptions& options, CURL* lent = nullptr)
        : FAddress(url.toUtf8())
        , FOptions(options)
        , FOwned(lent == nullptr)
    {
        GlobalInit();
        FCurl = lent ? lent : curl_easy_init();
        if (!FCurl)
            return;
        if (lent)
            curl_easy_reset(FCurl);
        curl_easy_setopt(FCurl, CURLOPT_SHARE, Share());
        curl_easy_setopt(FCurl, CURLOPT_URL, FAddress.constData());
        curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(FCurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(FCurl, CURLOPT_FOLLOWLOCATION, options.FollowRedirects ? 1L : 0L);
        curl_easy_setopt(FCurl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS, long(options.ConnectTimeoutMs));
        curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, long(options.TimeoutMs));
        if (options.LowSpeedBytes > 0 && options.LowSpeedSeconds > 0) {
            curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, long(options.LowSpeedBytes));
            curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, long(options.LowSpeedSeconds));
        }
        // Signals would reach whichever thread runs the transfer.
        curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FMessage);
        const long resolve = options.Family == EAddressFamily::IPv4 ? CURL_IPRESOLVE_V4
            : options.Family == EAddressFamily::IPv6                 ? CURL_IPRESOLVE_V6
                                                                     : CURL_IPRESOLVE_WHATEVER;
        curl_easy_setopt(FCurl, CURLOPT_IPRESOLVE, resolve);
    }
    ~TRequest()
    {
        if (FCurl && FOwned)
            curl_easy_cleanup(FCurl);
    }
    TRequest(const TRequest&) = delete;
    TRequest& operator=(const TRequest&) = delete;

    CURL* Curl() const { return FCurl; }

    // Runs the transfer on the multi interface, so that a stop asked for on another thread wakes
    // the wait at once instead of at curl's next progress tick.
    CURLcode Perform(bool& cancelled)
    {
        cancelled = false;
        if (!FOptions.Stop.stop_possible())
            return curl_easy_perform(FCurl);
        if (FOptions.Stop.stop_requested()) {
            cancelled = true;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        CURLM* multi = curl_multi_init();
        if (!multi)
            return CURLE_OUT_OF_MEMORY;
        curl_multi_add_handle(multi, FCurl);
        CURLcode result = CURLE_OK;
        {
            std::stop_callback wake(FOptions.Stop, [multi] { curl_multi_wakeup(multi); });
            int running = 1;
            while (running) {
                if (curl_multi_perform(multi, &running) != CURLM_OK) {
                    result = CURLE_FAILED_INIT;
                    break;
                }
                if (FOptions.Stop.stop_requested()) {
                    cancelled = true;
                    result = CURLE_ABORTED_BY_CALLBACK;
                    break;
                }
                if (running && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                    result = CURLE_FAILED_INIT;
                    break;
                }
            }
            int left = 0;
            if (!cancelled && result == CURLE_OK) {
                while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                    if (msg->msg == CURLMSG_DONE)
                        result = msg->data.result;
                }
            }
        }
        curl_multi_remove_handle(multi, FCurl);
        curl_multi_cleanup(multi);
        return result;
    }

    QString ErrorText(CURLcode result) const
    {
        return FMessage[0] ? QString::fromUtf8(FMessage) : QString::fromUtf8(curl_easy_strerror(result));
    }

private:
    QByteArray FAddress;
    const THttpOptions& FOptions;
    bool FOwned;
    CURL* FCurl { nullptr };
    char FMessage[CURL_ERROR_SIZE] = {};
};

void FinishTransfer(TRequest& request, CURLcode result, bool cancelled, THttpTransfer& out)
{
    curl_easy_getinfo(request.Curl(), CURLINFO_RESPONSE_CODE, &out.Status);
    curl_off_t length = -1;
    curl_easy_getinfo(request.Curl(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    out.ContentLength = qint64(length);
    out.Cancelled = cancelled;
    if (cancelled)
        out.Error = QStringLiteral("the transfer was stopped");
    else if (result == CURLE_HTTP_RETURNED_ERROR)
        out.Error = QStringLiteral("HTTP status %1").arg(out.Status);
    else if (result != CURLE_OK)
        out.Error = request.ErrorText(result);
}

} // namespace

THttpReply HttpGet(const QString& url, const THttpOptions& options)
{
    THttpReply reply;
    TRequest request(url, options);
    if (!request.Curl()) {
        reply.Error = QStringLiteral("cannot start a transfer");
        return reply;
    }
    TSink sink { &reply.Body, options.MaxSize };
    curl_easy_setopt(request.Curl(), CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(request.Curl(), CURLOPT_WRITEDATA, &sink);
    bool cancelled = false;
    const CURLcode result = request.Perform(cancelled);
    curl_easy_getinfo(request.Curl(), CURLINFO_RESPONSE_CODE, &reply.Status);
    if (result != CURLE_OK) {
        reply.Error = sink.TooLong ? QStringLiteral("the reply is longer than %1 bytes").arg(options.MaxSize)
            : cancelled            ? QStringLiteral("the transfer was stopped")
                                   : request.ErrorText(result);
        reply.Body.clear();
    }
    return reply;
}

THttpClient::THttpClient(const THttpOptions& options)
    : FOptions(options)
{
    GlobalInit();
    FCurl = curl_easy_init();
}

THttpClient::~THttpClient()
{
    if (FCurl)
        curl_easy_cleanup(static_cast<CURL*>(FCurl));
}

THttpTransfer THttpClient::Head(const QString& url)
{
    THttpTransfer out;
    if (!FCurl) {
        out.Error = QStringLiteral("cannot start a transfer");
        return out;
    }
    TRequest request(url, FOptions, static_cast<CURL*>(FCurl));
    curl_easy_setopt(request.Curl(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(request.Curl(), CURLOPT_FAILONERROR, 1L);
    bool cancelled = false;
    const CURLcode result = request.Perform(cancelled);
    FinishTransfer(request, result, cancelled, out);
    return out;
}

THttpTransfer THttpClient::GetToDevice(
    const QString& url, QIODevice& sink, const std::function<void(qint64 received, qint64 total)>& onProgress)
{
    THttpTransfer out;
    if (!FCurl) {
        out.Error = QStringLiteral("cannot start a transfer");
        return out;
    }
    TRequest request(url, FOptions, static_cast<CURL*>(FCurl));
    TDeviceSink device { &sink, &onProgress, request.Curl(), 0, {} };
    curl_easy_setopt(request.Curl(), CURLOPT_FAILONERROR, 1L);
    // Larger pieces than curl's default: fewer writes and progress calls for a big file.
    curl_easy_setopt(request.Curl(), CURLOPT_BUFFERSIZE, long(kDownloadBuffer));
    curl_easy_setopt(request.Curl(), CURLOPT_WRITEFUNCTION, WriteToDevice);
    curl_easy_setopt(request.Curl(), CURLOPT_WRITEDATA, &device);
    bool cancelled = false;
    const CURLcode result = request.Perform(cancelled);
    FinishTransfer(request, result, cancelled, out);
    out.Received = device.Received;
    if (!device.WriteError.isEmpty() && !cancelled)
        out.Error = device.WriteError;
    return out;
}

THttpTransfer HttpHead(const QString& url, const THttpOptions& options)
{
    return THttpClient(options).Head(url);
}

THttpTransfer HttpGetToDevice(const QString& url, QIODevice& sink, const THttpOptions& options,
    const std::function<void(qint64 received, qint64 total)>& onProgress)
{
    return THttpClient(options).GetToDevice(url, sink, onProgress);
}
