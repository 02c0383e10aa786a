// Lays out arbitrary bytes (UTF-16LE) as filling markup in each style, marks and resets it. Nothing
// may crash, hang or read past the text; every gap's item lies inside the laid-out picture.
#include "exercises/FillingExercise.h"

#include "ExerciseFuzz.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 14))
        return 0;
    RequireExerciseApp("fuzz_filling_markup");
    const std::uint8_t style = data[0] % 8;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1), qsizetype((size - 1) / 2));
    TExerFillingModel m(QRectF(0, 0, 240 + data[0], 200));
    m.SetExerciseStyle(style);
    m.SetDataText(text);
    m.UpdateControl();
    DrawModel(m);
    m.SetEditContents(m.GetEditContents());
    m.Done();
    m.Answer();
    m.ReDo();
    DrawModel(m);
    return 0;
}
