/*
 * Keeps one owned table in step with the stored names, alias, modes and handlers. While the
 * component is active, a changed file name, mode or share goes through open(), which frees the old
 * table, resolves the name, opens the file and then hands over the index and the handlers. FActive
 * and FLastError record the outcome.
 */
#include "foundation/ODFObj.h"

#include <QFileInfo>

TODFObj::TODFObj(QObject* owner) : QObject(owner)
{
}

TODFObj::~TODFObj() = default;

void TODFObj::SetAlias(TPathAlias* alias)
{
    if (alias == FAlias)
        return;
    FAlias = alias;
    // The index file name keeps its folders; it is cut only when it is set again.
    if (alias) {
        // "data\words.odf" becomes "words.odf", so that the new alias supplies the folder. Setting
        // a null alias neither restores a folder cut earlier nor reopens the table.
        FFilename = FileNamePart(FFilename);
        if (FActive)
            open();
    }
}

void TODFObj::SetFilename(const QString& value)
{
    if (value == FFilename)
        return;
    FFilename = value;
    // Must precede the reopening below: under an alias an empty name resolves to the bare folder,
    // which would pass the existence test in openTable().
    if (value.isEmpty())
        return close();
    if (FAlias)
        FFilename = FileNamePart(value);
    if (FActive)
        open();
}

void TODFObj::SetIndexFilename(const QString& value)
{
    if (value == FIdxFile)
        return;
    FIdxFile = FAlias && !value.isEmpty() ? FileNamePart(value) : value;
    if (FODF && !FIdxFile.isEmpty())
        FODF->SetIndex(resolve(FIdxFile), FIndexInMemory);
}

void TODFObj::SetActive(bool value)
{
    if (value == FActive)
        return;
    // Switching on without a file name ends in close(), so FActive stays false. After a failed
    // opening it is false too, so setting true again retries.
    if (value && !FFilename.isEmpty())
        open();
    else
        close();
}

void TODFObj::SetOpenMode(TODFOpenMode value)
{
    if (value == FMode)
        return;
    FMode = value;
    if (FActive)
        open();
}

void TODFObj::SetShareMode(TODFShareMode value)
{
    if (value == FShare)
        return;
    FShare = value;
    if (FActive)
        open();
}

void TODFObj::setOnStringIndex(TStringIndexEvent event)
{
    FOnStringIndex = std::move(event);
    copyEvents();
}

void TODFObj::setOnNumberIndex(TNumberIndexEvent event)
{
    FOnNumberIndex = std::move(event);
    copyEvents();
}

void TODFObj::setOnStrComp(TStrCompEvent event, const TPlainKeyBytes* plain)
{
    FOnStrComp = std::move(event);
    FStrCompPlainBytes = plain;
    copyEvents();
}

void TODFObj::setOnStrNearComp(TStrNearCompEvent event)
{
    FOnStrNearComp = std::move(event);
    copyEvents();
}

void TODFObj::setODF(std::unique_ptr<TODFFile> table)
{
    if (table.get() == FODF.get()) {
        // Our own table handed back again: it must not end up owned twice.
        (void)table.release();
        return;
    }
    FODF = std::move(table);
    // A table whose State is not 0 is still kept and reachable through ODF(), only inactive;
    // open() by contrast keeps no failed table.
    FActive = FODF && FODF->State() == 0;
    FLastError = FODF && !FActive ? FODF->LastError() : TError {};
}

QString TODFObj::resolve(const QString& name) const
{
    return FAlias ? FAlias->GetFullPath(name) : name;
}

std::uint16_t TODFObj::accessCode() const
{
    // Access and share bits are combined: omReadWrite with osDenyWrite gives odfReadWrite |
    // odfShareDenyWrite, while osCompat adds no share bits.
    const std::uint16_t access = FMode == omReadWrite ? odfReadWrite : odfReadOnly;
    switch (FShare) {
    case osExclusive: return access | odfShareExclusive;
    case osDenyWrite: return access | odfShareDenyWrite;
    case osDenyRead: return access | odfShareDenyRead;
    case osDenyNone: return access | odfShareDenyNone;
    case osCompat: break;
    }
    return access;
}

Result<std::unique_ptr<TODFFile>> TODFObj::openTable() const
{
    const QString path = resolve(FFilename);
    if (!QFileInfo::exists(path))
        return Result<std::unique_ptr<TODFFile>>::Fail(TReadError::Io, 0, path + QStringLiteral(": no such table file"));
    std::unique_ptr<TODFFile> table = TODFFile::Create(path, accessCode());
    // The result takes over the error before the failed table is destroyed on return.
    if (table->State() != 0)
        return table->LastError();
    return table;
}

void TODFObj::open()
{
    // The old table goes first, so that its locks and held-back writes are out of the way of
    // the new opening of the same file.
    FODF.reset();
    Result<std::unique_ptr<TODFFile>> table = openTable();
    FLastError = table ? TError {} : table.error();
    if (table) {
        FODF = std::move(table).value();
        // The mode stays omRead for later openings of other files too, until SetOpenMode changes
        // it.
        if (FODF->Archived())
            FMode = omRead;
        if (!FIdxFile.isEmpty())
            FODF->SetIndex(resolve(FIdxFile), FIndexInMemory);
        copyEvents();
    }
    FActive = FODF != nullptr;
}

void TODFObj::close()
{
    FODF.reset();
    FActive = false;
}

// The handlers are stored in the component because each opening makes a new table; this runs after
// every such opening and after every handler change.
void TODFObj::copyEvents()
{
    if (!FODF)
        return;
    FODF->OnStringIndex = FOnStringIndex;
    FODF->OnNumberIndex = FOnNumberIndex;
    FODF->OnStrComp = FOnStrComp;
    FODF->StrCompPlainBytes = FStrCompPlainBytes;
    FODF->OnStrNearComp = FOnStrNearComp;
}
