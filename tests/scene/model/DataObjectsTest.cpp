/*
 * Checks the two objects that give a scene tabular data: one keeps a table in memory and is filled
 * from text, the other opens a table file found through the scene's folders. Both hand out a cell
 * as a type code, with the value in a number or a string argument, and type 0 means no value. The
 * file object is driven by numbered properties: folder, name and read-only flag are set first, and
 * switching it on then opens the file. Where that file lies decides whether it may be written.
 */
#include "SceneTestSupport.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "scene/model/DataTable.h"
#include "scene/model/Database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// A table of words with a logical, a date, a memo, a character and a number field.
void makeTable(const QString& file)
{
    // The field list is completed and UpdatePosition called before the structure is moved into
    // CreateNew; s is empty after that.
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 20, 0);
    s->Add(ftLogical, u"Known", 0, 0);
    s->Add(ftDate, u"Seen", 0, 0);
    s->Add(ftMemo, u"Note", 0, 0);
    s->Add(ftChar, u"Grade", 0, 0);
    s->Add(ftLongInt, u"Score", 0, 0);
    s->UpdatePosition();
    auto table = TODFFile::CreateNew(file, std::move(s));
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on without a usable table.
    ASSERT_TRUE(table && table->State() == 0);
    // The callers rely on these two records: a count of 2, with "pear" in the second. Seen and
    // Grade are left unset.
    for (const auto& [word, score] : std::vector<std::pair<const char*, int>> { { "apple", 3 }, { "pear", 7 } }) {
        ASSERT_TRUE(table->AppendBlank());
        table->GetStructOfName(u"Word")->setFs(QByteArray(word));
        table->GetStructOfName(u"Known")->setFlog(true);
        table->GetStructOfName(u"Score")->setFl(score);
        ASSERT_EQ(table->SaveToMemo(u"Note", QByteArray("twelve bytes"), 7), 0);
    }
    ASSERT_TRUE(table->Flush());
}

} // namespace

TEST(DataTable, CellsByColumnAndRow)
{
    TDGObjDataTable t;
    // The first line declares columns as \number=type:name, so column 1 is a number called Score
    // and column 2 a text called Word. Later lines are rows that use the same numbering for their
    // cells.
    t.SetTable(u"\\1=0:Score\\2=1:Word\r\n\\1=12.5\\2=cat\r\n\\2=x\r\n"_qs);
    ASSERT_EQ(t.ColCount(), 2);
    ASSERT_EQ(t.RowCount(), 2);
    double v = 0;
    QString s;
    EXPECT_EQ(t.GetData(1, 1, v, s), vtNumber);
    EXPECT_EQ(v, 12.5);
    EXPECT_EQ(t.GetData(2, 1, v, s), vtText);
    EXPECT_EQ(s, u"cat");
    EXPECT_EQ(t.GetData(1, 2, v, s), vtNumber); // a row holding only cell 2 keeps the default
    EXPECT_EQ(v, 0);
    // A column or row outside the table gives type 0 rather than an error.
    EXPECT_EQ(t.GetData(3, 1, v, s), 0);
    EXPECT_EQ(t.GetData(1, 9, v, s), 0);
    EXPECT_EQ(t.SetData(1, 1, 3, QString()), 1);
    // GetRowDatas counts from 0, while GetData and SetData count from 1, so this is the row just
    // changed. Numbers are written with two decimals.
    EXPECT_EQ(t.GetRowDatas(0)->GetRowText(), u"\\1=3.00\\2=cat");
    // An unknown column name still returns 1, while a missing row returns 0. A result of 1 is
    // therefore no proof that a value was stored.
    EXPECT_EQ(t.SetData(u"nothing"_qs, 1, 3, QString()), 1);
    EXPECT_EQ(t.SetData(1, 7, 3, QString()), 0);
    // The result is a row number from 1, or 0 when nothing matches. The text "3" finds the cell
    // written as 3.00, and words match without regard to letter case.
    EXPECT_EQ(t.IndexOf(u"score"_qs, u"3"_qs), 1);
    EXPECT_EQ(t.IndexOf(1, u"CAT"_qs), 1);
    EXPECT_EQ(t.IndexOf(u"missing"_qs, u"3"_qs), 0);
    // Valid positions run from 1 to the row count plus 1, which appends. With two rows, 3 is
    // accepted and returned; afterwards 0 and 9 are refused with 0.
    EXPECT_EQ(t.InsertNewRowAt(t.RowCount() + 1), 3);
    EXPECT_EQ(t.InsertNewRowAt(0), 0);
    EXPECT_EQ(t.InsertNewRowAt(9), 0);
    EXPECT_EQ(t.AddNewRow(), 4);
    EXPECT_EQ(t.DeleteRow(4), 1);
    EXPECT_EQ(t.DeleteRow(4), 0);
}

TEST(DataTable, HeadersStopAtTheFirstMissingColumn)
{
    TDGObjDataTable t;
    // Columns are looked up as 1, 2, 3 and so on. Number 2 is absent, so reading ends there and
    // column 3 is never reached.
    t.SetTable(u"\\1=7:Name\\3=0:Skipped"_qs);
    ASSERT_EQ(t.ColCount(), 1);
    double v = 0;
    QString s;
    t.AddNewRow();
    EXPECT_EQ(t.GetData(1, 1, v, s), vtText); // type digit 7: a text column
    t.SetTable(QString());
    EXPECT_EQ(t.Text(), QString());
    // The first line is taken as the header even when it declares no column, so "\1=2" is a row
    // with nowhere to put its cell.
    t.SetTable(u"garbage\r\n\\1=2"_qs);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_EQ(t.Text(), QString()); // rows without columns are not saved
}

TEST(DataTable, EveryCellTextSurvivesTheTextForm)
{
    const QString esc(QChar(27));
    // Each piece could break the text form: line breaks, the backslash that starts a cell, and
    // character 27, which ends lines. The closing character 1 with "_" looks like an encoded line
    // break and would come back as one if character 1 were not encoded itself.
    const QString odd = u"line\r\nbreak \\ back"_qs + u"\rlone\ncr "_qs + esc + QChar(1) + u"_"_qs;
    TDGObjDataTable t;
    t.SetTable(u"\\1=1:Text"_qs);
    t.AddNewRow();
    t.SetData(1, 1, 0, odd);
    TDGObjDataTable back;
    back.SetAttributesText(t.GetAttributesText());
    double v = 0;
    QString s;
    ASSERT_EQ(back.GetData(1, 1, v, s), vtText);
    EXPECT_EQ(s, odd);
    EXPECT_FALSE(t.GetAttributesText().contains(u'\n'));
    // A column name cannot hold the character that ends lines in the text form.
    TDGObjDataTable named;
    // The character is dropped from the name, so "Wo" and "rd" join into "Word".
    named.SetTable(u"\\1=1:Wo"_qs + esc + u"rd"_qs);
    back.SetAttributesText(named.GetAttributesText());
    ASSERT_EQ(back.ColCount(), 1);
    EXPECT_EQ(back.Text(), u"\\1=1:Word"_qs + esc);
    // Texts written before the new codes read as they did.
    TDGObjDataTable old;
    // Character 1 introduces a code: with "_" it reads as CR LF, with "^" as a backslash. An
    // unknown pair such as the one with "z" stays as it is.
    old.SetTable(u"\\1=1:Text\r\n\\1=a"_qs + QChar(1) + u"_b"_qs + QChar(1) + u"^c"_qs + QChar(1) + u"zd"_qs);
    old.GetData(1, 1, v, s);
    EXPECT_EQ(s, u"a\r\nb\\c"_qs + QChar(1) + u"zd"_qs);
}

TEST(DataTable, PropertiesAndCopies)
{
    TDGObjDataTable t;
    t.SetTable(u"\\1=0:Score\\2=1:Word\r\n\\1=1\\2=one\r\n\\1=2\\2=two"_qs);
    // Properties 195 and 196 together select the cell that property 115 reads. With both at 2 that
    // is the second row's Word, "two".
    t.SetValue(195, 2, QString(), nullptr);
    t.SetValue(196, 2, QString(), nullptr);
    double v = 0;
    QString s;
    TDGObjBase* o = nullptr;
    EXPECT_EQ(t.GetValue(115, v, s, o), vtText);
    EXPECT_EQ(s, u"two");
    t.GetValue(221, v, s, o);
    EXPECT_EQ(v, 2);
    TDGObjDataTable copy;
    copy.CopyFrom(t);
    EXPECT_EQ(copy.Text(), t.Text());
    EXPECT_EQ(copy.Style(), 43);
}

TEST(Database, OpensFromItsFolderTheScenesOrTheData)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"scene"_qs);
    QDir(dir.path()).mkdir(u"data"_qs);
    // The table exists only in the scene folder; the data folder stays empty.
    makeTable(dir.filePath(u"scene/Words.odf"_qs));
    auto scene = NewScene();
    scene->SetHostScenePath(dir.filePath(u"scene/"_qs));
    scene->SetHostDataPath(dir.filePath(u"data/"_qs));
    auto owned = std::make_unique<TDGObjODF>();
    // The scene takes ownership in AddObject, so this plain pointer is valid only as long as the
    // scene keeps the object.
    TDGObjODF* odf = owned.get();
    scene->AddObject(std::move(owned));
    // The folder in this path does not exist here, yet the table opens: the file name alone is
    // enough to find it in the scene folder.
    odf->SetAttributesText(u"Filename:C:\\somewhere\\Words.odf\r"_qs);
    double v = 0;
    QString s;
    TDGObjBase* o = nullptr;
    odf->GetValue(150, v, s, o);
    EXPECT_EQ(v, 0);
    odf->SetValue(150, 2, QString(), nullptr); // nothing while inactive
    // Property 4 opens the table when set to 1. Only then do 151, the record count, and 150, the
    // current record, have something to work on.
    odf->SetValue(4, 1, QString(), nullptr);
    ASSERT_TRUE(odf->Active());
    odf->GetValue(151, v, s, o);
    EXPECT_EQ(v, 2);
    odf->SetValue(150, 2, QString(), nullptr);
    EXPECT_EQ(odf->GetField(u"word"_qs, v, s), vtText);
    EXPECT_EQ(s, u"pear");
    EXPECT_EQ(odf->GetField(u"Known"_qs, v, s), vtLogical);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(odf->GetField(u"Note"_qs, v, s), vtNumber);
    EXPECT_EQ(v, 24); // the memo's stored size: twelve bytes and a block head
    // A date field gives type 0, just as an unknown field does. The log line checked below is what
    // marks the unknown one.
    EXPECT_EQ(odf->GetField(u"Seen"_qs, v, s), 0);
    QStringList log;
    // Hooked up only now, so the list holds just what the next call reports.
    scene->Events().OnLog = [&log](TDGScene*, const QString& line) { log << line; };
    EXPECT_EQ(odf->GetField(u"Nothing"_qs, v, s), 0);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(u"\"Field not found: Nothing\""));
    // Switching on twice opens once; a read-only table takes no writes to disk.
    TODFObj* table = odf->ODF();
    // The same pointer afterwards shows that the file was not opened again. Once the object is
    // switched off, that pointer must not be used.
    odf->SetValue(4, 1, QString(), nullptr);
    EXPECT_EQ(odf->ODF(), table);
    odf->SetValue(4, 0, QString(), nullptr);
    EXPECT_EQ(odf->ODF(), nullptr);
}

TEST(Database, WritesOnlyInTheScenesFolderOrTheUsers)
{
    QTemporaryDir dir;
    // Writing is allowed in "scene" and "user"; "elsewhere" is known to neither of the scene's
    // paths.
    for (const char16_t* sub : { u"scene", u"user", u"elsewhere" })
        QDir(dir.path()).mkdir(QString::fromUtf16(sub));
    makeTable(dir.filePath(u"elsewhere/Words.odf"_qs));
    makeTable(dir.filePath(u"scene/Mine.odf"_qs));
    auto scene = NewScene();
    scene->SetHostScenePath(dir.filePath(u"scene/"_qs));
    scene->SetHostUserPath(dir.filePath(u"user/"_qs));
    auto owned = std::make_unique<TDGObjODF>();
    TDGObjODF* odf = owned.get();
    scene->AddObject(std::move(owned));
    // A script points the object at a folder of its choosing and asks to write: refused.
    odf->SetValue(152, 0, dir.filePath(u"elsewhere"_qs), nullptr);
    // Property 152 holds the folder and 153 the name inside it, while 0 in 174 asks for write
    // access. They take effect when property 4 switches the object on, so that comes last.
    odf->SetValue(153, 0, u"Words.odf"_qs, nullptr);
    odf->SetValue(174, 0, QString(), nullptr);
    odf->SetValue(4, 1, QString(), nullptr);
    EXPECT_FALSE(odf->Active());
    // Read only, it opens.
    odf->SetValue(174, 1, QString(), nullptr);
    odf->SetValue(4, 1, QString(), nullptr);
    ASSERT_TRUE(odf->Active());
    EXPECT_FALSE(odf->CreateNewODF(dir.filePath(u"elsewhere/New.odf"_qs)));
    // A relative name is judged by where it leads, so climbing out of the scene folder with ".."
    // is refused like the absolute path above.
    EXPECT_FALSE(odf->CreateNewODF(u"../New.odf"_qs));
    // A bare name lands in the scene folder, even though the table open at this moment lies in
    // "elsewhere".
    EXPECT_TRUE(odf->CreateNewODF(u"New.odf"_qs));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"scene/New.odf"_qs)));
    EXPECT_TRUE(odf->CreateNewODF(dir.filePath(u"user/Kept.odf"_qs)));
    // The scene's own table opens for writing and takes a record.
    odf->SetValue(4, 0, QString(), nullptr);
    // The object had to be switched off first, because switching on an active one keeps its
    // present table. With the folder cleared, Mine.odf is found in the scene folder.
    odf->SetValue(152, 0, QString(), nullptr);
    odf->SetValue(153, 0, u"Mine.odf"_qs, nullptr);
    odf->SetValue(174, 0, QString(), nullptr);
    odf->SetValue(4, 1, QString(), nullptr);
    ASSERT_TRUE(odf->Active());
    // The same object seen through its table interface; nothing is copied or owned here.
    IDGTableFile* table = odf;
    EXPECT_TRUE(table->AppendBlank());
    table->SetField(u"Grade"_qs, 0, QString());
    table->SetField(u"Score"_qs, 42, QString());
    table->SetField(u"Seen"_qs, 42, QString()); // a date takes nothing
    EXPECT_TRUE(table->Flush());
    double v = 0;
    QString s;
    // The appended record is still the current one after the flush: 42 differs from the 3 and 7
    // already in the file.
    EXPECT_EQ(table->GetField(u"Score"_qs, v, s), vtNumber);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(table->GetField(u"Grade"_qs, v, s), vtText);
    // A character field reads back as exactly one character, here code 0, and not as an empty
    // string.
    EXPECT_EQ(s, QString(QChar(0)));
}
