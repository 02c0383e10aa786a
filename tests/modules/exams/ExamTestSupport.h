#pragma once
// Exams for the tests: items made from a few questions, with or without a passage, written by
// the program's own writer; bytes read and patched at the offsets of the format.

#include "foundation/ByteStream.h"
#include "modules/exams/ExamFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <ostream>

// Texts in failures as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline std::unique_ptr<TQADesignItem> ExamItem(const QString& name, const QString& content, int questions,
    const QByteArray& passage = {})
{
    auto item = std::make_unique<TQADesignItem>();
    item->FName = name;
    item->FContent = content;
    item->FQACount = std::uint16_t(questions);
    item->SetPassage(passage);
    return item;
}

// Three items; the second has a passage when asked.
inline TQAItemList ThreeItems(bool passage)
{
    TQAItemList items;
    items.push_back(ExamItem(QStringLiteral("Verbs 1"), QStringLiteral("She ___ home.\\2\\\r\ngo\r\ngoes\\"), 1));
    items.push_back(ExamItem(QStringLiteral("Reading"),
        QStringLiteral("Who wrote it?\\1\\\r\nAn\r\nBao\\\r\nWhen?\\2\\\r\n1990\r\n2001\\"), 2,
        passage ? QByteArray("packed passage \x01\x02\x00\xff", 19) : QByteArray()));
    items.push_back(ExamItem(QStringLiteral("Nouns"), QStringLiteral("A ___ of bread.\\1\\\r\nloaf\r\nsheep\\"), 1));
    return items;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool PutFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline std::uint32_t U32At(const QByteArray& b, qsizetype at) { return LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at); }
inline void PatchU16(QByteArray& b, qsizetype at, std::uint16_t v) { StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }
inline void PatchU32(QByteArray& b, qsizetype at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }
