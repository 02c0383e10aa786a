// The dictionary manager's illustrations (the database when it opens, else the server) and the
// phonetic symbols of the entries' transcriptions.
#include "modules/words/DictManager.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/words/PhoneticGlyphs.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EditorTypes.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Every character of format a that Map changes is rewritten through the document's road, its
// format kept.
template <class TMap>
bool RewriteFormat(TDocumentView& Doc, std::uint8_t a, TMap Map)
{
    const int count = Doc.GetTextLength();
    QString text(reinterpret_cast<const QChar*>(Doc.GetTextBuffer()), count);
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i].unicode();
        if (c == chObject || c == chCR || c == chLF || Doc.GetFormatID(i) != a)
            continue;
        const char16_t m = Map(c);
        if (m != c) {
            text[i] = QChar(m);
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return false;
    Doc.Engine().RewriteRange(std::uint32_t(first), QStringView(text).mid(first, last - first + 1));
    return true;
}

} // namespace

QByteArray TDictManager::GetDicPicture(std::int32_t Index)
{
    odfPictures->SetActive(true);
    TODFFile* table = odfPictures->ODF();
    if (!odfPictures->Active() || !table) {
        const auto cached = std::find_if(FPictureCache.begin(), FPictureCache.end(), [Index](const auto& p) { return p.first == Index; });
        if (cached != FPictureCache.end())
            return cached->second;
        // One answer for the picture however often it is asked for while it comes.
        const QString path = ServerPicturePath(Index);
        if (!FServerFetches.contains(path))
            FetchServerFile(path, MaxPictureBytes, this, [this, Index](const QByteArray& data) { PictureFetched(Index, data); });
        return QByteArray();
    }
    // Opened for each read, so that the settings screen can delete or replace the file.
    const auto close = qScopeGuard([this] { odfPictures->SetActive(false); });
    if (Index < 1 || std::uint32_t(Index) > table->Reccount())
        return QByteArray();
    table->Go(std::uint32_t(Index));
    std::uint32_t size = 0;
    return table->ReadFromMemo(u"Picture", size);
}

void TDictManager::PictureFetched(std::int32_t Index, const QByteArray& AData)
{
    // A failed fetch is not kept and tells no one, so that a view asking again does not loop; the
    // next query tries again once the server is no longer resting.
    if (AData.isEmpty())
        return;
    std::erase_if(FPictureCache, [Index](const auto& p) { return p.first == Index; });
    FPictureCache.emplace_back(Index, AData);
    while (FPictureCache.size() > PictureCacheSize)
        FPictureCache.pop_front();
    TellWatchers(FPictureWatches, Index);
}

int TDictManager::WatchPictures(TPictureWatch AWatch)
{
    FPictureWatches.emplace_back(++FLastWatchKey, std::move(AWatch));
    return FLastWatchKey;
}

void TDictManager::UnwatchPictures(int AKey)
{
    std::erase_if(FPictureWatches, [AKey](const auto& w) { return w.first == AKey; });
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
