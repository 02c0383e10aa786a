// Feeds a made-up transfer to the check that every HTTP request's replies pass: header lines,
// body pieces and the ends of replies, through redirects. Whatever the server sends, no body
// byte is taken past the limit or from a reply that is no success, no redirect leaves the server
// first asked, and the number of redirects stays bounded.
//
// Input: one byte of rules (bit 0 follow redirects, bits 1-3 the limit: none, or 16 << n bytes),
// then lines. "BODY n" is a piece of n bytes, "END" and "FAIL" end a reply as the transfer
// layer would (complete or not); any other line is a header line as received.
#include "platform/HttpReply.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int limitCode = (data[0] >> 1) & 7;
    const THttpRules rules { bool(data[0] & 1), 5, limitCode == 0 ? -1 : qint64(16) << limitCode };
    const QByteArray first("http://127.0.0.1:8765/OrvApps/Kyvel/EDS01.oda");
    THttpReplyCheck check(first, rules);
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("BODY ")) {
            const qint64 n = std::min<qint64>(line.mid(5).toLongLong(), 1 << 20);
            if (n < 0)
                continue;
            const qint64 before = check.Received();
            const THttpReplyCheck::EBody what = check.Body(n);
            if (what == THttpReplyCheck::EBody::Write) {
                if (check.Status() < 200 || check.Status() > 299 || check.Received() != before + n)
                    std::abort();
            } else if (check.Received() != before) {
                std::abort();
            }
        } else if (line == "END" || line == "FAIL") {
            const THttpReplyCheck::EEnd end
                = check.End(line == "END" ? Result<void>() : Result<void>::Fail(TReadError::Io, 0, QStringLiteral("cut")));
            if (end == THttpReplyCheck::EEnd::Redirect) {
                if (!rules.FollowRedirects || !SameServer(first, check.Url()) || check.Redirects() > rules.MaxRedirects)
                    std::abort();
                continue;
            }
            if ((end == THttpReplyCheck::EEnd::Done) != check.Error().isEmpty())
                std::abort();
            // A failed or finished request takes nothing more.
            break;
        } else {
            check.Header(line);
        }
        if (rules.MaxSize >= 0 && check.Received() > rules.MaxSize)
            std::abort();
    }
    return 0;
}
