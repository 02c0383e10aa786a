// Texts of name=value lines: the settings file as bytes (the first byte 0) or the server's
// version file as text (the first byte 1). Lines never hold a break; a name finds its first
// line; a value set reads back; from the second writing on, writing and reading agree.
#include "FuzzEnvironment.h"

#include "shell/ConfigFile.h"
#include "shell/DataObj.h"

#include <cstdint>
#include <cstdlib>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TNameValueText text = data[0] & 1
        ? TNameValueText::Decode(QString::fromUtf8(bytes).toUtf8().prepend("\xEF\xBB\xBF"))
        : TNameValueText::Decode(bytes);

    for (qsizetype i = 0; i < text.Lines.size(); ++i) {
        const QString& line = text.Lines[i];
        Check(!line.contains(u'\r') && !line.contains(u'\n'));
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        const qsizetype found = text.IndexOfName(name);
        Check(found >= 0 && found <= i);
        if (found == i)
            Check(text.Value(name) == line.mid(eq + 1));
    }
    // The keys of the version file, as the data module reads them.
    for (const char* key : { "AppInfo", "Major", "Minor", "32bit", "64bit" }) {
        const QString archive = text.Value(QLatin1StringView(key)).trimmed() + QStringLiteral(".zip");
        if (IsSafeUpdateArchiveName(archive))
            Check(!archive.contains(u'/') && !archive.contains(u'\\') && archive.size() > 4);
    }

    const QByteArray once = text.Encode();
    const TNameValueText again = TNameValueText::Decode(once);
    Check(again.Lines.size() == text.Lines.size());
    const QByteArray twice = again.Encode();
    Check(TNameValueText::Decode(twice).Lines == again.Lines);
    Check(TNameValueText::Decode(twice).Encode() == twice);

    TNameValueText changed = again;
    const QString name = changed.Lines.isEmpty() ? QStringLiteral("RecentTip") : changed.Lines.front().section(u'=', 0, 0);
    if (!name.isEmpty() && !name.contains(u'=')) {
        changed.SetValue(name, QStringLiteral("7"));
        Check(changed.Value(name) == u"7");
        changed.SetValue(name, QString());
        Check(changed.IndexOfName(name) < 0 || changed.Lines.size() < again.Lines.size() + 1);
    }
    return 0;
}
