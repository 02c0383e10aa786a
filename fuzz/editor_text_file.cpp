// The editor's plain-text load: any file, read as UTF-16 text into the editor. The document it
// builds holds no stray paragraph marks, and the load either takes the text or leaves the
// document as it was.
#include "EditorFuzz.h"

using namespace editor_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each line is laid out; longer files only take longer.
    if (size > (1u << 13))
        return 0;
    TFormatEditor& ed = *Environment().Editor;
    ed.SetContentFromText(QStringLiteral("before"));
    const QString before = ed.Engine().EditorBuffer().Text().toString();
    const QString path = InputFile(data, size);
    if (!ed.LoadTextFile(path)) {
        Check(ed.Engine().EditorBuffer().Text() == before);
        return 0;
    }
    CheckText(ed);
    // The buffer and the engine agree on the document's length.
    const QStringView text = ed.Engine().EditorBuffer().Text();
    Check(std::uint32_t(text.size()) == ed.Engine().TextLength());
    return 0;
}
