#pragma once
// Small fixtures of the listening tests: the author's tables of a unit written in a temporary
// folder, a picture as DEX data, and a course folder with a "Listen.dat" of a chosen name.

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "modules/courses/listening/LisData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <memory>

inline QByteArray DexPicture(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

inline QByteArray WideMemo(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// One task of a task table.
struct TTaskRow {
    QString ID;
    QString Name;
    int Button { 0 };
    QByteArray Content;
    QByteArray SubContent;
    QByteArray Sound;
    QByteArray NameSound;
    QByteArray Explain;
    QByteArray NamePic;
    bool UseMedia { false };
};

// The unit table (one record) and the task table of a unit, in folder.
struct TUnitTables {
    std::unique_ptr<TODFFile> Unit;
    std::unique_ptr<TODFFile> Tasks;
};

inline TUnitTables MakeUnitTables(const QString& folder, const QString& title, const QString& vocs,
    const QByteArray& tasksText, const std::vector<TTaskRow>& rows, const QByteArray& unitPic = {})
{
    TUnitTables t;
    t.Unit = TODFFile::CreateNew(QDir(folder).filePath(QStringLiteral("units.odf")), ListeningUnitTableFields());
    t.Unit->AppendBlank();
    t.Unit->SetStringValue(u"Title", title);
    if (!vocs.isEmpty())
        t.Unit->SaveToMemo(u"Vocs", WideMemo(vocs), msUnicode);
    if (!unitPic.isEmpty())
        t.Unit->SaveToMemo(u"UnitPic", unitPic, msDex);
    t.Unit->SaveToMemo(u"Tasks", tasksText, msText);
    t.Unit->Flush();
    t.Tasks = TODFFile::CreateNew(QDir(folder).filePath(QStringLiteral("tasks.odf")), ListeningTaskTableFields());
    for (const TTaskRow& row : rows) {
        t.Tasks->AppendBlank();
        t.Tasks->SetStringValue(u"ID", row.ID);
        t.Tasks->SetStringValue(u"Name", row.Name);
        t.Tasks->SetFw(u"Button", std::uint16_t(row.Button));
        t.Tasks->SetFlog(u"UseMedia", row.UseMedia);
        const std::pair<const char16_t*, const QByteArray*> memos[] = { { u"Content", &row.Content },
            { u"SubContent", &row.SubContent }, { u"Sound", &row.Sound }, { u"NameSound", &row.NameSound },
            { u"Exp", &row.Explain }, { u"NamePic", &row.NamePic } };
        for (const auto& [field, data] : memos) {
            if (!data->isEmpty())
                t.Tasks->SaveToMemo(QStringView(field), *data, field == std::u16string_view(u"NamePic") ? msDex : msData);
        }
    }
    t.Tasks->Flush();
    t.Unit->Go(1);
    return t;
}

// A course folder under listenings named folder whose "Listen.dat" carries name and levels.
inline QString MakeCourseFolder(const QString& listenings, const QString& folder, const QString& name, int levels = 1)
{
    const QString path = QDir(listenings).filePath(folder);
    QDir().mkpath(path);
    TListeningCourseData course;
    course.Name = name;
    course.Levels.resize(std::size_t(levels));
    QFile dat(QDir(path).filePath(QStringLiteral("Listen.dat")));
    dat.open(QIODevice::WriteOnly);
    dat.write(WriteListeningCourse(course));
    for (const char* other : { "Listen.rsf", "Listen.oda" }) {
        QFile f(QDir(path).filePath(QString::fromLatin1(other)));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    return path;
}
