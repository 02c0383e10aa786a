// The dictionary manager's illustrations (the database when it opens, else the server) and the
// phonetic symbols of the entries' transcriptions.
#include "modules/words/DictManager.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/words/PhoneticGlyphs.h"
#include "richtext/engine/DocumentView.h"
#include "richtext/engine/EditorTypes.h"

#include <QScopeGuard>

namespace {

// Every character of format a that Map changes is written in place, its format kept.
template <class TMap>
bool RewriteFormat(TDocumentView& Doc, std::uint8_t a, TMap Map)
{
    const int count = Doc.GetTextLength();
    char16_t* text = Doc.GetTextBuffer();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i];
        if (c == chObject || c == chCR || c == chLF || Doc.GetFormatID(i) != a)
            continue;
        const char16_t m = Map(c);
        if (m != c) {
            text[i] = m;
            changed = true;
        }
    }
    return changed;
}

} // namespace

QByteArray TDictManager::GetDicPicture(std::int32_t Index)
{
    odfPictures->SetActive(true);
    TODFFile* table = odfPictures->ODF();
    if (!odfPictures->Active() || !table)
        return FetchServerPicture(Index);
    // Opened for each read, so that the settings screen can delete or replace the file.
    const auto close = qScopeGuard([this] { odfPictures->SetActive(false); });
    if (Index < 1 || std::uint32_t(Index) > table->Reccount())
        return QByteArray();
    table->Go(std::uint32_t(Index));
    std::uint32_t size = 0;
    return table->ReadFromMemo(u"Picture", size);
}

QByteArray TDictManager::FetchServerPicture(std::int32_t Index)
{
    return FetchServerFile(ServerPicturePath(Index), MaxPictureBytes);
}

std::unique_ptr<TDibObject> TDictManager::LoadDicPicture(std::int32_t Index)
{
    const QByteArray data = GetDicPicture(Index);
    if (data.isEmpty())
        return nullptr;
    auto picture = std::make_unique<TDibObject>();
    std::span<const std::byte> buf = std::as_bytes(std::span(data.constData(), std::size_t(data.size())));
    if (!picture->LoadFromBuffer(buf) || picture->Width() <= 0 || picture->Height() <= 0)
        return nullptr;
    return picture;
}

void TDictManager::MapIpaGlyphs(TDocumentView& Doc, std::uint8_t a)
{
    RewriteFormat(Doc, a, PhoneticGlyphOf);
    // A view whose updates the caller holds is laid out once, when the caller lets it go.
    if (Doc.EnableUpdate())
        Doc.Refresh();
    else
        Doc.RefreshContent();
}

void TDictManager::ChangeOldPronunciations(TDocumentView& Doc)
{
    constexpr std::uint8_t kPhonetic = 11;
    RewriteFormat(Doc, kPhonetic, StoredLetterOfOldGlyph);
}
