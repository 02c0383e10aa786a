// Reads arbitrary bytes as a picture file through TDibObject::CreateFromFile, under a thumbnail
// name (".tni", in either case), a DEX name and an image name. The DEX names must all read what
// the stream reader reads from the same bytes; the image name goes to the image codecs instead;
// a missing file gives an empty object. A small picture that was read must save under a ".TNI"
// name as DEX data and read back with its size and frames.
#include "imaging/DibObject.h"
#include "FuzzEnvironment.h"
#include "FuzzSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static QTemporaryDir dir;

    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TDibObject streamed;
    (void)streamed.LoadFromStream(stream); // the shape is compared whatever the file held
    const TPictureShape want = TPictureShape::Of(streamed);

    for (const char* name : { "thumb.tni", "THUMB.TNI", "picture.Dex" }) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
            QFile f(path);
            Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
        }
        const auto dib = TDibObject::CreateFromFile(path, true);
        Check(dib != nullptr && TPictureShape::Of(*dib) == want);
        QFile::remove(path);
        Check(TDibObject::CreateFromFile(path)->IsEmpty());
    }

    // Any other name is an image file for the codecs; whatever they make of it is a picture or
    // nothing, never a crash.
    const QString image = dir.filePath("picture.png");
    {
        QFile f(image);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const auto decoded = TDibObject::CreateFromFile(image);
    Check(decoded != nullptr && (decoded->IsEmpty() || (decoded->Width() > 0 && decoded->Height() > 0)));

    if (want.Empty || qint64(want.Width) * want.Height > 256 * 256)
        return 0;
    const QString saved = dir.filePath("again.TNI");
    Check(streamed.SaveToFile(saved));
    const auto back = TDibObject::CreateFromFile(saved);
    Check(back->Width() == want.Width && back->Height() == want.Height && back->FrameCount() == want.Frames);
    return 0;
}
