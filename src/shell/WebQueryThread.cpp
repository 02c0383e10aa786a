#include "shell/WebQueryThread.h"

#include "platform/Http.h"

TWebQueryThread::TWebQueryThread(const QString& AURL, EAddressFamily AFamily)
    : FRequest(AURL)
    , FFamily(AFamily)
{
    // finished is delivered to this object's thread, the GUI thread that created it.
    connect(this, &QThread::finished, this, [this] {
        if (OnTerminate)
            OnTerminate(*this);
        deleteLater();
    });
}

void TWebQueryThread::run()
{
    FResult.clear();
    THttpOptions options;
    options.Family = FFamily;
    // The replies asked for this way are a few lines of text.
    options.MaxSize = 1024 * 1024;
    const THttpReply reply = HttpGet(FRequest, options);
    if (reply.Ok())
        FResult = QString::fromUtf8(reply.Body);
}
