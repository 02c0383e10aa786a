#pragma once
// The component through which screens use a table file: a file name resolved through an
// optional path alias, an optional index, open mode and share mode; it owns the open table.

#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "foundation/Result.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

enum TODFOpenMode { omRead, omReadWrite };
enum TODFShareMode { osCompat, osExclusive, osDenyWrite, osDenyRead, osDenyNone };

class TODFObj : public QObject {
public:
    // Inactive: no table, no alias, both file names empty, omRead, osCompat.
    explicit TODFObj(QObject* owner = nullptr);
    ~TODFObj() override;

    TODFObj(const TODFObj&) = delete;
    TODFObj& operator=(const TODFObj&) = delete;

    // The alias is lent; when it is destroyed the reference clears itself and an open table
    // stays open. A new alias cuts the table's file name to its file-name part and reopens an
    // active component.
    TPathAlias* Alias() const { return FAlias; }
    void SetAlias(TPathAlias* alias);

    // With an alias only the file-name part is kept. A change reopens an active component; an
    // empty name closes the table.
    QString Filename() const { return FFilename; }
    void SetFilename(const QString& value);
    // With an alias only the file-name part is kept. A non-empty name is set on an open table at
    // once; an empty one leaves the table's index as it is.
    QString IndexFilename() const { return FIdxFile; }
    void SetIndexFilename(const QString& value);

    // True while a table is open. Switching on opens the table when a file of that name exists
    // and is a table; callers test Active afterwards.
    bool Active() const { return FActive; }
    void SetActive(bool value);

    // A change reopens an active component. A packed table always ends in omRead.
    TODFOpenMode OpenMode() const { return FMode; }
    void SetOpenMode(TODFOpenMode value);
    TODFShareMode ShareMode() const { return FShare; }
    void SetShareMode(TODFShareMode value);

    // Load the index whole into memory; takes effect at the next index set or opening.
    bool IndexInMemory() const { return FIndexInMemory; }
    void setIndexInMemory(bool value) { FIndexInMemory = value; }

    // Handed to the open table, and again to each table opened later.
    const TStringIndexEvent& OnStringIndex() const { return FOnStringIndex; }
    void setOnStringIndex(TStringIndexEvent event);
    const TNumberIndexEvent& OnNumberIndex() const { return FOnNumberIndex; }
    void setOnNumberIndex(TNumberIndexEvent event);
    const TStrCompEvent& OnStrComp() const { return FOnStrComp; }
    // plain: the event's plain keys (TPlainKeyBytes), which outlive this component; null for none.
    void setOnStrComp(TStrCompEvent event, const TPlainKeyBytes* plain = nullptr);
    const TStrNearCompEvent& OnStrNearComp() const { return FOnStrNearComp; }
    void setOnStrNearComp(TStrNearCompEvent event);

    // The open table, or null. setODF frees the table held so far and takes the given one over;
    // Active then says whether it is a ready table.
    TODFFile* ODF() const { return FODF.get(); }
    void setODF(std::unique_ptr<TODFFile> table);

    // Why the last opening (or table handed over) left the component inactive: no file of that
    // name, a file that is no table or whose memo file is missing; Code None after one that
    // succeeded, and before any.
    const TError& LastError() const { return FLastError; }

private:
    QString resolve(const QString& name) const;
    std::uint16_t accessCode() const;
    // The table of the resolved file name, opened, or why not.
    [[nodiscard]] Result<std::unique_ptr<TODFFile>> openTable() const;
    void open();
    void close();
    void copyEvents();

    QPointer<TPathAlias> FAlias;
    std::unique_ptr<TODFFile> FODF;
    TODFOpenMode FMode { omRead };
    TODFShareMode FShare { osCompat };
    QString FFilename;
    QString FIdxFile;
    bool FActive { false };
    bool FIndexInMemory { false };
    TStringIndexEvent FOnStringIndex;
    TNumberIndexEvent FOnNumberIndex;
    TStrCompEvent FOnStrComp;
    const TPlainKeyBytes* FStrCompPlainBytes { nullptr };
    TStrNearCompEvent FOnStrNearComp;
    TError FLastError;
};
