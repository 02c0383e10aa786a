#pragma once
// What the pages of the advanced conversations share: their tables in the data folder, the
// rules of their layouts, and the download of a table that arrives as the one entry of a zip
// archive from the content server.

#include "foundation/Result.h"
#include "shell/transfer/KeepGoing.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TScreenContext;
class QWidget;
class TDocumentView;
class TDownloaderThread;
class TFileStream;
class TODFObj;
class TOrvResourceFile;
class TProgressBar;

// A table of the data folder, owned by AOwner and left closed.
TODFObj* NewConvTable(const TScreenContext& AContext, QObject* AOwner, const QString& AName);
// The full path of a file in the data folder.
QString ConvDataPath(const TScreenContext& AContext, const QString& AName);
// The settings file, empty without a data module.
QString ConvConfigFile(const TScreenContext& AContext);
// The GUI resource file, or null.
std::unique_ptr<TOrvResourceFile> ConvResources(const TScreenContext& AContext);
// Opens the table when it can; whether it is open.
bool OpenConvTable(TODFObj* ATable);

// The record numbers of a list such as "12, 13,14": each trimmed piece read as a number, a piece
// that is none giving 0.
std::vector<int> ConvRecordList(const QString& AText);
// The page of the dialogues and completion pages in a content area of that size: its width
// clamped to 700 ... 1024, centred when the area is wider, 16 from the top and bottom.
QRect ConvPageBounds(int AContentWidth, int AContentHeight);
// The left of the first of n dialogue buttons, 50 apart, centred in a selector Ws wide.
int ConvFirstButtonLeft(int n, int Ws);
// The place of letter button i (0-based) of an image w x h: five in a column from (20, 4), 6
// apart; the second five in a column at w + 26.
QPoint ConvLetterButtonPos(int i, int w, int h);
// Whether an answer counts as empty: nothing but spaces, carriage returns and line feeds.
bool IsBlankAnswer(const QString& AText);
// The fixed column width of a document AWidth wide with that paragraph spacing: 500 + half the
// spacing when half the width is 500 or more, else 0 (one flowing column).
int ConvColumnWidth(int AWidth, int ASpacing);

enum class EConvLookUp { AnyWord, BoldOnly };
// The words of a document: a text click looks the selection (1 to 30 characters, bold when asked)
// up in the references panel; a right or Ctrl press and a long press speak the word under the point.
void ConnectConvWords(const TScreenContext& AContext, TDocumentView* ADoc, EConvLookUp ALookUp);

// Extracts the archive's first entry into AFolder when it is named exactly ATableName and is a
// whole table; it replaces the old table in one rename and the archive is then deleted. An
// archive that does not open, holds nothing or names anything else fails and is left alone.
[[nodiscard]] Result<void> UnpackConvTable(const QString& AArchive, const QString& AFolder, const QString& ATableName);

// One download of a conversation table: the free-space and connection checks, the archive
// fetched into the data folder on the shell's download thread, and its unpacking off the GUI
// thread. Freed while it runs, it abandons the thread, whose end then reaches nobody.
class TConvDownload : public QObject {
public:
    TConvDownload(QObject* AOwner, const TScreenContext& AContext, const QString& AArchive, const QString& ATable, float AMegabytes);
    ~TConvDownload() override;

    // Runs the checks; false, with their message shown, when the download may not start.
    bool CanStart() const;
    // Creates the archive and starts the fetch; false, with the message shown, when the file
    // cannot be made.
    bool Start(TProgressBar* AProgress);
    bool Running() const { return FThread != nullptr || FUnpacking; }
    // Runs before the table is replaced, so that the page closes it.
    std::function<void()> OnBeforeUnpack;
    // The end: whether the table arrived whole; on failure the error message was shown.
    std::function<void(bool AOk)> OnDone;

    static const QString DownloadError;

private:
    void Finished(TDownloaderThread& AThread);
    void Unpacked(bool AOk);

    QString FArchive;
    QString FTable;
    float FMegabytes;
    std::unique_ptr<TFileStream> FDownloadingFile;
    bool FDownloadSuccess { false };
    TKeepGoing FKeepDownload;
    bool FUnpacking { false };
    TDownloaderThread* FThread { nullptr };
    const TScreenContext& FContext;
};
