/*
 * Judges an HTTP reply from what the transfer hands over: header lines go to Header, the size of
 * each body piece to Body, and the transfer's outcome to End. The first failure is kept in FError,
 * after which Header and Body refuse further input and End reports Failed. When End returns
 * Redirect, FUrl already holds the next address and the caller must run another transfer with the
 * same object. Addresses are taken apart by libcurl's URL parser.
 */
#include "platform/HttpReply.h"

#include <curl/curl.h>

#include <memory>

namespace {

// The body of a redirect or of an error reply is read and dropped; a server sending more than
// this there is not sending a page.
constexpr qint64 kMaxSkipped = 1 << 20;

struct TUrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using TUrl = std::unique_ptr<CURLU, TUrlFree>;

// curl allocates the text, so it is copied and then released with curl_free. A part that is absent
// gives an empty array.
QByteArray Part(CURLU* u, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) != CURLUE_OK)
        return {};
    QByteArray out(text);
    curl_free(text);
    return out;
}

TUrl Parse(const QByteArray& url)
{
    // curl reads a C string and would stop at the NUL, judging a shorter address than the one
    // given.
    if (url.contains('\0'))
        return nullptr;
    TUrl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK)
        return nullptr;
    const QByteArray scheme = Part(u.get(), CURLUPART_SCHEME).toLower();
    if (scheme != "http" && scheme != "https")
        return nullptr;
    return u;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsSuccess(long status) { return status >= 200 && status < 300; }

// The decimal value of a header, or -1 when it is not a plain number that fits.
qint64 DecimalValue(const QByteArray& text)
{
    // Eighteen digits reach at most 10^18 - 1, which fits a qint64, so the loop below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

THttpReplyCheck::THttpReplyCheck(const QByteArray& url, const THttpRules& rules)
    : FFirst(url)
    , FUrl(url)
    , FRules(rules)
{
}

// Keeps the first reason, since later failures usually follow from it. The result is false so that
// Header can return it directly.
bool THttpReplyCheck::Fail(const QString& text)
{
    if (FError.isEmpty())
        FError = text;
    return false;
}

bool THttpReplyCheck::Redirecting() const
{
    return FRules.FollowRedirects && IsRedirect(FStatus);
}

bool THttpReplyCheck::Header(QByteArrayView received)
{
    if (!FError.isEmpty())
        return false;
    QByteArray line = received.toByteArray();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) {
        // "HTTP/1.1 200 OK", "HTTP/2 200": the status is the three digits after the first space.
        const qsizetype space = line.indexOf(' ');
        // In "HTTP/2 200" the space is at 6, so the code is the three characters from 7. A shorter
        // rest gives -1 and is refused.
        const QByteArray code = space < 0 ? QByteArray() : line.mid(space + 1, 3);
        const qint64 status = code.size() == 3 ? DecimalValue(code) : -1;
        if (status < 100 || status > 599)
            return Fail(QStringLiteral("a malformed status line"));
        FStatus = long(status);
        // A new status line starts a new response, as when 200 follows an interim 100, so the
        // former length and location must not carry over.
        FLength = -1;
        FLocation.clear();
        return true;
    }
    if (line.isEmpty())
        return true;
    if (FStatus == 0)
        return Fail(QStringLiteral("a header before the status line"));
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return true;
    const QByteArray name = line.first(colon).toLower();
    const QByteArray value = line.sliced(colon + 1).trimmed();
    if (name == "content-length") {
        const qint64 length = DecimalValue(value);
        // A repeated Content-Length is accepted only when it gives the same number.
        if (length < 0 || (FLength >= 0 && FLength != length))
            return Fail(QStringLiteral("a malformed Content-Length"));
        FLength = length;
        if (IsSuccess(FStatus) && FRules.MaxSize >= 0 && length > FRules.MaxSize)
            return Fail(QStringLiteral("the reply announces %1 bytes, more than the %2 allowed").arg(length).arg(FRules.MaxSize));
    } else if (name == "location") {
        FLocation = value;
    }
    return true;
}

THttpReplyCheck::EBody THttpReplyCheck::Body(qint64 size)
{
    if (!FError.isEmpty())
        return EBody::Fail;
    if (FStatus == 0) {
        Fail(QStringLiteral("a body without a reply"));
        return EBody::Fail;
    }
    // Redirect and error bodies count against kMaxSkipped alone and leave FReceived, and so
    // MaxSize, untouched.
    if (!IsSuccess(FStatus)) {
        FSkipped += size;
        if (FSkipped > kMaxSkipped) {
            Fail(QStringLiteral("HTTP status %1 with a body of more than %2 bytes").arg(FStatus).arg(kMaxSkipped));
            return EBody::Fail;
        }
        return EBody::Skip;
    }
    // Checked before the piece is counted: with MaxSize 100 and 90 received, a piece of 10 is
    // written and one of 11 is refused whole.
    if (FRules.MaxSize >= 0 && FReceived + size > FRules.MaxSize) {
        Fail(QStringLiteral("the reply is longer than %1 bytes").arg(FRules.MaxSize));
        return EBody::Fail;
    }
    FReceived += size;
    return EBody::Write;
}

THttpReplyCheck::EEnd THttpReplyCheck::End(const Result<void>& transfer)
{
    // Comes before the transfer's own error: a refusal in Header or Body makes curl fail too, and
    // its general text would hide the reason.
    if (!FError.isEmpty())
        return EEnd::Failed;
    if (!transfer) {
        Fail(transfer.error().Text.isEmpty() ? QStringLiteral("the transfer failed") : transfer.error().Text);
        return EEnd::Failed;
    }
    if (FStatus == 0) {
        Fail(QStringLiteral("no reply"));
        return EEnd::Failed;
    }
    if (IsSuccess(FStatus))
        return EEnd::Done;
    if (Redirecting() && !FLocation.isEmpty()) {
        // With MaxRedirects 10 the tenth redirect is followed and the eleventh fails.
        if (++FRedirects > FRules.MaxRedirects) {
            Fail(QStringLiteral("more than %1 redirects").arg(FRules.MaxRedirects));
            return EEnd::Failed;
        }
        // A relative location is resolved against the current hop, not the first address.
        const QByteArray target = ResolveAddress(FUrl, FLocation);
        if (target.isEmpty()) {
            Fail(QStringLiteral("a redirect to an address that is not http"));
            return EEnd::Failed;
        }
        // Whatever the redirect says, the file comes from the server that was asked.
        if (!SameServer(FFirst, target)) {
            Fail(QStringLiteral("a redirect to another server: %1").arg(QString::fromUtf8(target)));
            return EEnd::Failed;
        }
        FUrl = target;
        // Status 0 makes the next transfer bring its own status line first. FRedirects stays, as
        // it counts over the whole chain.
        FStatus = 0;
        FLength = -1;
        FSkipped = 0;
        FLocation.clear();
        return EEnd::Redirect;
    }
    // Also reached by a redirect without a location or with following turned off. HttpGet does not
    // report BadStatus as an error; TransferOf does.
    FError = QStringLiteral("HTTP status %1").arg(FStatus);
    return EEnd::BadStatus;
}

// Compares scheme, host and port, with the scheme's default port filled in: http on port 80 equals
// http with no port, but http and https differ. An address that does not parse matches nothing.
bool SameServer(const QByteArray& a, const QByteArray& b)
{
    const TUrl x = Parse(a);
    const TUrl y = Parse(b);
    if (!x || !y)
        return false;
    return Part(x.get(), CURLUPART_SCHEME).toLower() == Part(y.get(), CURLUPART_SCHEME).toLower()
        && Part(x.get(), CURLUPART_HOST).toLower() == Part(y.get(), CURLUPART_HOST).toLower()
        && Part(x.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT) == Part(y.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

QByteArray ResolveAddress(const QByteArray& base, const QByteArray& reference)
{
    if (reference.contains('\0'))
        return {};
    TUrl u = Parse(base);
    // Setting a URL on a handle that holds one resolves it: "c" against "/a/b" gives "/a/c". An
    // absolute reference replaces the scheme as well, hence the second check below.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, reference.constData(), 0) != CURLUE_OK)
        return {};
    const QByteArray scheme = Part(u.get(), CURLUPART_SCHEME).toLower();
    if (scheme != "http" && scheme != "https")
        return {};
    return Part(u.get(), CURLUPART_URL);
}
