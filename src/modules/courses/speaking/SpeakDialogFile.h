#pragma once
// The speaking dialogue file: one short conversation for the speaking practice (its title, the
// conversation as a compressed document, the dialogue sound block, an illustration and one
// bitmap of the characters). Reader and writer; the practice page shows what the reader gives.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;

inline constexpr int SpeakDialogHeaderSize = 536;
inline constexpr int SpeakDialogTitleUnits = 256;

struct TSpeakDialogFile {
    QString Title;
    // Each block as stored; empty when the header says it is absent.
    QByteArray Document;   // a document stream compressed as one zlib stream
    QByteArray Sound;      // the dialogue sound block
    QByteArray Picture;    // a DEX picture or any picture the codecs read
    bool HasCharacters { false };
    QByteArray Characters; // a DEX stream whose frame k - 1 is role k; it ends itself
};

// From the stream's position. Refuses a wrong signature, a header cut short, a block that runs
// past the stream and a sound block whose sizes overrun it.
[[nodiscard]] Result<TSpeakDialogFile> ReadSpeakDialog(QIODevice& AStream);
// The bytes of a file; a title longer than 256 units is cut.
QByteArray WriteSpeakDialog(const TSpeakDialogFile& AFile);
