/*
 * A worker does one GET and leaves its outcome in public fields that have no lock: run() writes
 * them, and the owner reads them in OnTerminate, which comes after run() has returned. Each early
 * return leaves both reply fields empty, so FOffline and FRefused are what tell a failed
 * connection test and a refused body from a failed request.
 */
#include "shell/WebQueryThread.h"

#include "platform/Http.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"

TWebQueryThread::TWebQueryThread(const QString& AURL, EAddressFamily AFamily)
    : FRequest(AURL)
    , FFamily(AFamily)
{
    // finished is delivered to this object's thread, the GUI thread that created it.
    connect(this, &QThread::finished, this, [this] {
        if (OnTerminate)
            OnTerminate(*this);
        // Deletion waits for the event loop, so sender stays valid throughout OnTerminate.
        deleteLater();
    });
}

TWebQueryThread* TWebQueryThread::ForServerFile(const QString& ARelative)
{
    auto* query = new TWebQueryThread(QString(), EAddressFamily::Any);
    query->FServerFile = ARelative;
    return query;
}

void TWebQueryThread::run()
{
    FResult.clear();
    FBytes.clear();
    if (!FServerFile.isEmpty()) {
        // The probes may each wait their full time-out against an unreachable host.
        if (!IsInternetAvailable()) {
            FOffline = true;
            return;
        }
        FRequest = GetServerUrl(FServerFile);
        FFamily = ServerAddressFamily();
    }
    THttpOptions options;
    options.Family = FFamily;
    options.MaxSize = MaxSize;
    const THttpReply reply = HttpGet(FRequest, options);
    if (!reply.Ok())
        return;
    if (Check) {
        if (const Result<void> kind = Check(reply.Body); !kind) {
            FRefused = kind.error().Text;
            return;
        }
    }
    FBytes = reply.Body;
    FResult = TNameValueText::Decode(FBytes).Lines.join(QStringLiteral("\r\n"));
}
