#pragma once
// Zip archives for tests: written by libzip from (name, content) pairs, or by 7-Zip with
// Deflate64 (zip method 9), which only an archiver from outside writes.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

struct TZipItem {
    QString Name;
    QByteArray Data;
    bool Store { false };
    // Marked as a Unix symbolic link whose target is Data.
    bool Link { false };
};

// A zip file at path holding the items in order (deflated unless Store); false when libzip fails.
inline bool WriteTestZip(const QString& path, const std::vector<TZipItem>& items)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const TZipItem& item : items) {
        // libzip copies the bytes when the archive is closed, so each source owns a copy.
        void* copy = nullptr;
        if (!item.Data.isEmpty()) {
            copy = std::malloc(std::size_t(item.Data.size()));
            std::memcpy(copy, item.Data.constData(), std::size_t(item.Data.size()));
        }
        zip_source_t* source = zip_source_buffer(z, copy, zip_uint64_t(item.Data.size()), copy != nullptr);
        const QByteArray name = item.Name.toUtf8();
        const zip_int64_t index = item.Name.endsWith(u'/') ? zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8)
                                                            : zip_file_add(z, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (item.Name.endsWith(u'/'))
            zip_source_free(source);
        if (index < 0) {
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(index), item.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (item.Link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    return zip_close(z) == 0;
}

inline QByteArray ReadTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray TestZipBytes(const std::vector<TZipItem>& items)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zip"));
    return WriteTestZip(path, items) ? ReadTestFile(path) : QByteArray();
}

// Content that makes a Deflate64 encoder use what plain deflate lacks: repeats 40 KiB back and
// runs far longer than 258 bytes.
inline QByteArray Deflate64Friendly()
{
    QRandomGenerator g(11);
    QByteArray block(40000, Qt::Uninitialized);
    for (char& c : block)
        c = char(g.generate() & 0xFF);
    return block + block + QByteArray(300000, 'k') + block.left(20000) + "end";
}

// The contents of a Deflate64 archive made with 7-Zip, entry by entry; empty when 7z is missing.
struct TDeflate64Archive {
    QByteArray Zip;
    std::vector<std::pair<QString, QByteArray>> Entries;
};

inline const TDeflate64Archive& SevenZipDeflate64()
{
    static const TDeflate64Archive archive = [] {
        TDeflate64Archive a;
        QTemporaryDir dir;
        QByteArray text;
        for (int i = 0; text.size() < 200000; ++i)
            text += "Câu " + QByteArray::number(i) + ": the learner reads a line of the lesson.\n";
        a.Entries = { { QStringLiteral("lesson.txt"), text }, { QStringLiteral("media/long.bin"), Deflate64Friendly() } };
        for (const auto& [name, data] : a.Entries) {
            QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
                return a;
        }
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("7z"), { QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mm=Deflate64"),
                                          QStringLiteral("-mx=9"), QStringLiteral("-bd"), QStringLiteral("out.zip"),
                                          QStringLiteral("lesson.txt"), QStringLiteral("media/long.bin") });
        if (p.waitForFinished(60000) && p.exitCode() == 0)
            a.Zip = ReadTestFile(dir.filePath(QStringLiteral("out.zip")));
        return a;
    }();
    return archive;
}
