// Reads arbitrary bytes as a speaking dialogue file. Nothing may crash or read past the bytes;
// whatever loads must fit in them, with a sound block whose own sizes fit in it, and must write
// back to a file that reads the same.
#include "modules/courses/speaking/DialogSoundBlock.h"
#include "modules/courses/speaking/SpeakDialogFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

Result<TSpeakDialogFile> read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSpeakDialog(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<TSpeakDialogFile> file = read(bytes);
    if (!file)
        return 0;
    const qsizetype held = SpeakDialogHeaderSize + file->Document.size() + file->Sound.size() + file->Picture.size()
        + file->Characters.size();
    if (held > bytes.size() || file->Title.size() > SpeakDialogTitleUnits)
        std::abort();
    if (!file->Sound.isEmpty() && !ReadDialogSoundBlock(std::as_bytes(std::span(file->Sound.constData(), file->Sound.size()))))
        std::abort();
    const Result<TSpeakDialogFile> back = read(WriteSpeakDialog(*file));
    if (!back || back->Title != file->Title || back->Document != file->Document || back->Sound != file->Sound
        || back->Picture != file->Picture || back->HasCharacters != file->HasCharacters
        || back->Characters != file->Characters)
        std::abort();
    return 0;
}
