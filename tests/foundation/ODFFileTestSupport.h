/*
 * Gives a test its own folder and builds closed tables in it, which the test then opens through
 * TODFFile or reads and patches as plain bytes. The structures come from dictionary and everyType,
 * and a new table takes over the one it is given. The byte helpers work on arrays in memory, so a
 * patched array reaches the disk only through writeFile.
 */
#pragma once
// Shared pieces of the table file tests: a temporary folder, the small dictionary table, raw
// file access for checking and patching bytes.

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ODFFileTestBase : public ::testing::Test {
protected:
    QString path(const QString& name) const { return FDir.filePath(name); }

    static QByteArray contents(const QString& file)
    {
        // A file that cannot be opened gives an empty array, the same as an empty file.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static std::uint16_t u16At(const QByteArray& b, int at)
    {
        // Nothing checks the range, so both bytes must lie within the array.
        return LoadU16(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
    }
    static std::uint32_t u32At(const QByteArray& b, int at)
    {
        return LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
    }
    // data() detaches, so an array that shared these bytes stays unchanged.
    static void patchU16(QByteArray& b, int at, std::uint16_t v) { StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }
    static void patchU32(QByteArray& b, int at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }

    // Date (date), Word (8-bit text of 40) and Meaning (memo).
    static std::unique_ptr<TODFStructure> dictionary()
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftDate, u"Date", 0, 0);
        s->Add(ftString, u"Word", 40, 0);
        s->Add(ftMemo, u"Meaning", 0, 0);
        // Gives the positions 1, 5 and 45, behind the deletion byte.
        s->UpdatePosition();
        return s;
    }

    // One field of every type.
    static std::unique_ptr<TODFStructure> everyType()
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"S", 10, 0);
        s->Add(ftChar, u"C", 0, 0);
        s->Add(ftByte, u"B", 0, 0);
        s->Add(ftWord, u"W", 0, 0);
        s->Add(ftInteger, u"I", 0, 0);
        s->Add(ftLongInt, u"L", 0, 0);
        s->Add(ftReal, u"R", 0, 2);
        s->Add(ftLogical, u"G", 0, 0);
        s->Add(ftDate, u"D", 0, 0);
        s->Add(ftMemo, u"M", 0, 0);
        s->Add(ftDouble, u"E", 0, 3);
        s->Add(ftUnicode, u"U", 20, 0);
        s->UpdatePosition();
        return s;
    }

    // A dictionary table with one record per word, each with the memo "meaning of WORD", closed.
    QString dictionaryTable(const QString& name, const QStringList& words)
    {
        const QString file = path(name);
        auto t = TODFFile::CreateNew(file, dictionary());
        // An ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(t->State(), 0);
        for (const QString& w : words) {
            EXPECT_TRUE(t->AppendBlank());
            t->SetStringValue(u"Word", w);
            EXPECT_EQ(t->SaveToMemo(u"Meaning", ("meaning of " + w).toUtf8(), msText), 0);
        }
        // Returning closes the table, which writes its held-back records.
        return file;
    }

    static QByteArray memoOf(TODFFile& t, QStringView field = u"Meaning")
    {
        std::uint32_t size = 0;
        // Null when nothing is stored or the read fails.
        return t.ReadFromMemo(field, size);
    }

    QTemporaryDir FDir;
};
