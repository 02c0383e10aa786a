#include "platform/Http.h"

#include "platform/HttpReply.h"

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

// What the callbacks of one request report to and write into.
struct TReceiver {
    THttpReplyCheck* Check { nullptr };
    // The body goes to memory or to a device.
    QByteArray* Body { nullptr };
    QIODevice* Device { nullptr };
    const std::function<void(qint64, qint64)>* OnProgress { nullptr };
    qint64 Written { 0 };
    QString WriteError;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<TReceiver*>(user);
    const size_t n = size * count;
    // A count other than n makes curl end the transfer.
    return r->Check->Header(QByteArrayView(data, qsizetype(n))) ? n : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<TReceiver*>(user);
    const size_t n = size * count;
    switch (r->Check->Body(qint64(n))) {
    case THttpReplyCheck::EBody::Skip:
        return n;
    case THttpReplyCheck::EBody::Fail:
        return 0;
    case THttpReplyCheck::EBody::Write:
        break;
    }
    if (r->Body) {
        r->Body->append(data, qsizetype(n));
    } else if (r->Device->write(data, qint64(n)) != qint64(n)) {
        r->WriteError = r->Device->errorString();
        return 0;
    }
    r->Written += qint64(n);
    if (r->OnProgress && *r->OnProgress)
        (*r->OnProgress)(r->Written, r->Check->ContentLength());
    return n;
}

THttpRules RulesOf(const THttpOptions& options)
{
    return THttpRules { options.FollowRedirects, 10, options.MaxSize };
}

// The easy and multi handle of the calling thread, lent to one client at a time, so that a
// worker that fetches again makes neither anew (a multi handle opens a socket pair for its
// wake-ups). Freed when the thread ends.
struct TThreadHandles {
    CURL* Easy { nullptr };
    CURLM* Multi { nullptr };
    bool Lent { false };

    ~TThreadHandles()
    {
        if (Multi)
            curl_multi_cleanup(Multi);
        if (Easy)
            curl_easy_cleanup(Easy);
    }
};

thread_local TThreadHandles ThreadHandles;

} // namespace

// The thread's handles while nobody else on it holds them (a request made from inside another's
// progress call gets handles of its own); the multi handle is made on first need.
class THttpHandles {
public:
    THttpHandles()
    {
        GlobalInit();
        if (!ThreadHandles.Lent) {
            if (!ThreadHandles.Easy)
                ThreadHandles.Easy = curl_easy_init();
            if (ThreadHandles.Easy) {
                ThreadHandles.Lent = true;
                FKept = true;
                Easy = ThreadHandles.Easy;
                Multi = ThreadHandles.Multi;
                return;
            }
        }
        Easy = curl_easy_init();
    }
    ~THttpHandles()
    {
        if (FKept) {
            ThreadHandles.Multi = Multi;
            ThreadHandles.Lent = false;
            return;
        }
        if (Multi)
            curl_multi_cleanup(Multi);
        if (Easy)
            curl_easy_cleanup(Easy);
    }
    THttpHandles(const THttpHandles&) = delete;
    THttpHandles& operator=(const THttpHandles&) = delete;

    CURL* Easy { nullptr };
    CURLM* Multi { nullptr };

private:
    bool FKept { false };
};

namespace {

// One request on lent handles, set up afresh with what every request here shares. Redirects
// are followed here, one transfer each, so that the reply check sees every hop before it is
// taken.
class TRequest {
public:
    TRequest(const THttpOptions& options, THttpHandles& handles)
        : FOptions(options)
        , FHandles(handles)
        , FCurl(handles.Easy)
    {
        curl_easy_reset(FCurl);
        curl_easy_setopt(FCurl, CURLOPT_SHARE, Share());
        curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(FCurl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS, long(options.ConnectTimeoutMs));
        curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, long(options.TimeoutMs));
        if (options.LowSpeedBytes > 0 && options.LowSpeedSeconds > 0) {
            curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, long(options.LowSpeedBytes));
            curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, long(options.LowSpeedSeconds));
        }
        // Signals would reach whichever thread runs the transfer.
        curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
        // Larger pieces than curl's default: fewer writes and progress calls for a big file. Every
        // request asks the same, so the kept handle keeps its buffer from a HEAD to the GET.
        curl_easy_setopt(FCurl, CURLOPT_BUFFERSIZE, kDownloadBuffer);
        curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FMessage);
        const long resolve = options.Family == EAddressFamily::IPv4 ? CURL_IPRESOLVE_V4
            : options.Family == EAddressFamily::IPv6                 ? CURL_IPRESOLVE_V6
                                                                     : CURL_IPRESOLVE_WHATEVER;
        curl_easy_setopt(FCurl, CURLOPT_IPRESOLVE, resolve);
        curl_easy_setopt(FCurl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, &FReceiver);
        curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &FReceiver);
        if (!options.UserAgent.isEmpty())
            curl_easy_setopt(FCurl, CURLOPT_USERAGENT, FOptions.UserAgent.constData());
        for (const QByteArray& header : FOptions.Headers)
            FHeaders = curl_slist_append(FHeaders, header.constData());
        if (FHeaders)
            curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, FHeaders);
    }
    ~TRequest()
    {
        // The handle outlives the request: nothing of it may point here any more.
        curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, nullptr);
        curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, nullptr);
        curl_slist_free_all(FHeaders);
    }
    TRequest(const TRequest&) = delete;
    TRequest& operator=(const TRequest&) = delete;

    CURL* Curl() const { return FCurl; }
    TReceiver& Receiver() { return FReceiver; }

    // Fetches check's address and every redirect it accepts; check then holds the outcome.
    THttpReplyCheck::EEnd Run(THttpReplyCheck& check, bool& cancelled)
    {
        FReceiver.Check = &check;
        for (;;) {
            curl_easy_setopt(FCurl, CURLOPT_URL, check.Url().constData());
            FMessage[0] = 0;
            const CURLcode result = Perform(cancelled);
            if (cancelled)
                return check.End(Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the transfer was stopped")));
            const THttpReplyCheck::EEnd end
                = check.End(result == CURLE_OK ? Result<void>() : Result<void>::Fail(TReadError::Io, 0, ErrorText(result)));
            if (end != THttpReplyCheck::EEnd::Redirect)
                return end;
        }
    }

private:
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
        if (!FHandles.Multi)
            FHandles.Multi = curl_multi_init();
        CURLM* multi = FHandles.Multi;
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
        return result;
    }

    QString ErrorText(CURLcode result) const
    {
        return FMessage[0] ? QString::fromUtf8(FMessage) : QString::fromUtf8(curl_easy_strerror(result));
    }

    const THttpOptions& FOptions;
    THttpHandles& FHandles;
    CURL* FCurl;
    TReceiver FReceiver;
    // The extra request headers, which curl reads until the transfer is over.
    curl_slist* FHeaders { nullptr };
    char FMessage[CURL_ERROR_SIZE] = {};
};

THttpTransfer TransferOf(const THttpReplyCheck& check, THttpReplyCheck::EEnd end, const TReceiver& r, bool cancelled)
{
    THttpTransfer out;
    out.Status = check.Status();
    out.ContentLength = check.ContentLength();
    out.Received = r.Written;
    out.Cancelled = cancelled;
    if (end != THttpReplyCheck::EEnd::Done)
        out.Error = cancelled ? QStringLiteral("the transfer was stopped") : !r.WriteError.isEmpty() ? r.WriteError : check.Error();
    return out;
}

} // namespace

THttpReply HttpGet(const QString& url, const THttpOptions& options)
{
    THttpReply reply;
    THttpHandles handles;
    if (!handles.Easy) {
        reply.Error = QStringLiteral("cannot start a transfer");
        return reply;
    }
    TRequest request(options, handles);
    THttpReplyCheck check(url.toUtf8(), RulesOf(options));
    request.Receiver().Body = &reply.Body;
    bool cancelled = false;
    const THttpReplyCheck::EEnd end = request.Run(check, cancelled);
    reply.Status = check.Status();
    if (end != THttpReplyCheck::EEnd::Done)
        reply.Body.clear();
    if (end == THttpReplyCheck::EEnd::Failed)
        reply.Error = cancelled ? QStringLiteral("the transfer was stopped") : check.Error();
    return reply;
}

THttpClient::THttpClient(const THttpOptions& options)
    : FOptions(options)
    , FHandles(std::make_unique<THttpHandles>())
{
}

THttpClient::~THttpClient() = default;

THttpTransfer THttpClient::Head(const QString& url)
{
    if (!FHandles->Easy)
        return THttpTransfer { .Error = QStringLiteral("cannot start a transfer") };
    TRequest request(FOptions, *FHandles);
    curl_easy_setopt(request.Curl(), CURLOPT_NOBODY, 1L);
    THttpReplyCheck check(url.toUtf8(), RulesOf(FOptions));
    bool cancelled = false;
    const THttpReplyCheck::EEnd end = request.Run(check, cancelled);
    return TransferOf(check, end, request.Receiver(), cancelled);
}

THttpTransfer THttpClient::GetToDevice(
    const QString& url, QIODevice& sink, const std::function<void(qint64 received, qint64 total)>& onProgress)
{
    if (!FHandles->Easy)
        return THttpTransfer { .Error = QStringLiteral("cannot start a transfer") };
    TRequest request(FOptions, *FHandles);
    request.Receiver().Device = &sink;
    request.Receiver().OnProgress = &onProgress;
    THttpReplyCheck check(url.toUtf8(), RulesOf(FOptions));
    bool cancelled = false;
    const THttpReplyCheck::EEnd end = request.Run(check, cancelled);
    return TransferOf(check, end, request.Receiver(), cancelled);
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
