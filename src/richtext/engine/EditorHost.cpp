/*
 * Gives the neutral answers of a host that does nothing: searches and format requests report -1,
 * while other queries return zero, false or an empty value. Only AskHostForData does real work,
 * turning a handler's block into a byte array.
 */
#include "richtext/engine/EditorHost.h"

#include "richtext/engine/ObjectInfo.h"

int TEditorHost::LineAtPos(int, int)
{
    return 0;
}

QPointF TEditorHost::GetCaretOffset(int, int)
{
    return {};
}

QByteArray TEditorHost::QueryObjectData(const TObjectInfo&)
{
    return {};
}

QByteArray TEditorHost::AskHostForData(const TEditorQueryObjectData& Event, QObject* Sender, const TObjectInfo& Info)
{
    if (!Event)
        return {};
    // Both start empty, so a handler that leaves either one untouched yields an empty array, the
    // same result as having no handler.
    void* handle = nullptr;
    std::uint32_t size = 0;
    Event(Sender, Info.IDText(), Info.oiStyle, handle, size);
    // The host lends its block; the object keeps a copy.
    return handle && size ? QByteArray(static_cast<const char*>(handle), qsizetype(size)) : QByteArray();
}

bool TEditorHost::FindPara(int, std::uint8_t)
{
    return false;
}

int TEditorHost::FindFormat(int, std::uint8_t, bool, QString&)
{
    return -1;
}

int TEditorHost::Find(int, const QString&, int, TEditorFindOptions, bool)
{
    return -1;
}

int TEditorHost::ReplaceAll(const QString&, int, const QString&, const TCharFormat*, TEditorFindOptions)
{
    return -1;
}

int TEditorHost::AddFontFormat(const TCharFormat*)
{
    return -1;
}

int TEditorHost::AddParaFormat(const TParaFormat*)
{
    return -1;
}

std::uint32_t TEditorHost::SaveDataToStream(QIODevice&)
{
    return 0;
}
