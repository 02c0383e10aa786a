/*
 * Supplies default formats and neutral answers for an editor base class: searches and additions
 * report -1, lookups return zero or empty values, and saving writes nothing. AskHostForData is the
 * exception, fetching an object's bytes through a host callback.
 */
#include "richtext/engine/AbstractFormatEditor.h"

#include "richtext/engine/ObjectInfo.h"

TAbstractFormatEditor::TAbstractFormatEditor(QWidget* AOwner)
    : TControl(AOwner)
{
}

TCharFormat TAbstractFormatEditor::DefaultFontFormat()
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 12;
    f.ftScale = 100;
    return f;
}

TParaFormat TAbstractFormatEditor::DefaultParaFormat()
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    TParaFormat p = ::DefaultParaFormat();
    p.ptAlign = 0;
    return p;
}

int TAbstractFormatEditor::LineAtPos(int, int)
{
    return 0;
}

QPointF TAbstractFormatEditor::GetCaretOffset(int, int)
{
    return {};
}

QByteArray TAbstractFormatEditor::QueryObjectData(const TObjectInfo&)
{
    return {};
}

QByteArray TAbstractFormatEditor::AskHostForData(const TEditorQueryObjectData& Event, QObject* Sender,
    const TObjectInfo& Info)
{
    if (!Event)
        return {};
    // Both start empty, so a host that sets neither yields an empty array. The result needs a
    // block and a non-zero size together.
    void* handle = nullptr;
    std::uint32_t size = 0;
    Event(Sender, Info.IDText(), Info.oiStyle, handle, size);
    // The host lends its block; the object keeps a copy.
    return handle && size ? QByteArray(static_cast<const char*>(handle), qsizetype(size)) : QByteArray();
}

bool TAbstractFormatEditor::FindPara(int, std::uint8_t)
{
    return false;
}

int TAbstractFormatEditor::FindFormat(int, std::uint8_t, bool, QString&)
{
    return -1;
}

int TAbstractFormatEditor::Find(int, const QString&, int, TEditorFindOptions, bool)
{
    return -1;
}

int TAbstractFormatEditor::ReplaceAll(const QString&, int, const QString&, const TCharFormat*, TEditorFindOptions)
{
    return -1;
}

int TAbstractFormatEditor::AddFontFormat(const TCharFormat*)
{
    return -1;
}

int TAbstractFormatEditor::AddParaFormat(const TParaFormat*)
{
    return -1;
}

std::uint32_t TAbstractFormatEditor::SaveDataToStream(QIODevice&)
{
    return 0;
}
