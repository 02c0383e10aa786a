// An equation file: header, font record and the stream form of the top row.
#include "EquationFuzz.h"

#include <QFile>

using namespace eq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment();
    if (size > 1 << 16)
        return 0;
    // One directory serves every run in the process, so Truncate below must clear the previous
    // input's bytes.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.eqf"));
    {
        // The inner block closes the file, flushing its buffered bytes before LoadFromFile opens
        // the same path.
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TEquation row;
    QFont font;
    if (row.LoadFromFile(path, &font)) {
        const QString copyPath = dir.filePath(QStringLiteral("copy.eqf"));
        Check(row.SaveToFile(copyPath, font));
        TEquation copy;
        Check(copy.LoadFromFile(copyPath, nullptr).ok());
        Check(EquationTree(copy) == EquationTree(row));
    }
    // Reached after a refused load too, so whatever LoadFromFile leaves in the row must still lay
    // out and draw.
    LayOutAndDraw(row);
    return 0;
}
