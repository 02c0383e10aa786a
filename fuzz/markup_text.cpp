// Markup text reader: any text, read as the editor's markup form (the codes the exams store). The
// document it builds holds no stray paragraph marks or objects without their object, and its
// markup text builds the same document again (for a text without a literal tilde).
#include "EditorFuzz.h"

using namespace editor_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each flushed run is typed and laid out; longer texts only take longer.
    if (size > (1u << 12))
        return 0;
    TFormatEditor& ed = *Environment().Editor;
    ed.SetContentFromText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckText(ed);
    const QString once = ed.GetTextContent();
    const QString text = ed.Engine().EditorBuffer().Text().toString();
    ed.SetContentFromText(once);
    CheckText(ed);
    // The form has no escape for a literal tilde: one that ends up beside a code letter reads
    // as that code next time, so only texts without one must come back the same.
    if (text.contains(u'~'))
        return 0;
    Check(ed.GetTextContent() == once);
    Check(ed.Engine().EditorBuffer().Text() == text);
    return 0;
}
