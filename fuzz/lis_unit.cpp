// Opens arbitrary bytes as a listening unit file and reads every part and every block of every
// task. Nothing may crash or read out of bounds, and no block may be larger than the file.
#include "modules/courses/listening/LisData.h"

#include "FuzzEnvironment.h"
#include "imaging/DibObject.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <memory>

namespace {

// Pictures decode through Qt's image codecs, which want a GUI application.
struct TEnvironment {
    TEnvironment()
    {
        static int argc = 1;
        static char name[] = "fuzz_lis_unit";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QGuiApplication>(argc, argv);
    }
    void Teardown() { App.reset(); }
    std::unique_ptr<QGuiApplication> App;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::RunEnvironment<TEnvironment>();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    TListeningUnitItem unit;
    unit.OpenUnitStream(std::move(buffer), QStringLiteral("fuzz.lis"));
    fuzz::Check(unit.TaskCount() == int(unit.TaskTable().size()));
    for (int i = 0; i < unit.PartCount(); ++i) {
        const TListeningPartItem* part = unit.GetParts(i);
        fuzz::Check(part && part->GetTasks(part->TaskCount()) == -1);
    }
    if (unit.TitleImage())
        fuzz::Check(!unit.TitleImage()->IsEmpty());
    for (int i = 0; i < unit.TaskCount(); ++i) {
        unit.SetTaskIndex(i);
        fuzz::Check(unit.CurrentTask() != nullptr);
        for (const QByteArray& block : { unit.taskGetNameSound(), unit.taskGetContent(), unit.taskGetSubContent(),
                 unit.taskGetDictation(), unit.taskGetSound(), unit.taskGetExplain() })
            fuzz::Check(std::size_t(block.size()) <= size);
        if (unit.taskHasNamePic())
            unit.taskGetNamePicture();
    }
    return 0;
}
