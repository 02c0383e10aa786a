#include "modules/words/EntryViews.h"

#include "imaging/OrvImage.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/SoundPositions.h"
#include "modules/words/WordsContext.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/ParagraphItem.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"

#include <QPointer>

#include <span>

namespace {

// Picture (1) and sound (3) objects of the dictionaries' entries.
constexpr std::uint16_t kPictureStyle = 1;
constexpr std::uint16_t kSoundStyle = 3;

// The view's picture objects of illustration AIndex, shown empty while it was fetched, take it
// now, and the view is laid out again for their size.
void TakeArrivedPicture(TDictManager& AManager, TDocumentView& AView, std::int32_t AIndex)
{
    const QByteArray data = AManager.GetDicPicture(AIndex);
    TOrvImage picture;
    // An illustration that does not decode leaves its objects showing the empty frame.
    if (!picture.SetImageData(std::as_bytes(std::span(data.constData(), std::size_t(data.size())))) || picture.Empty())
        return;
    bool changed = false;
    for (int id = 1; id <= 255; ++id) {
        auto* obj = dynamic_cast<TImageObj*>(AView.GetObjectOfID(std::uint8_t(id)));
        if (!obj || obj->Style() != kPictureStyle || !obj->Linked() || obj->ObjectInfo().IDText().toInt() != AIndex)
            continue;
        obj->ResetImageFromBitmap(picture.Image());
        changed = true;
    }
    if (changed)
        AView.Refresh();
}

} // namespace

bool LoadEntryTemplates(TScreenContext& AContext, std::initializer_list<TDocumentView*> AViews, int AItem,
    TDocumentView& AHeader, std::uint8_t AHeadingPara)
{
    TKyDataObj* data = AContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return false;
    // A template that does not read leaves the views their default formats.
    for (TDocumentView* view : AViews)
        view->LoadTemplateFromResource(pack.get(), AItem);
    if (TParagraphItem* heading = AHeader.GetParaFormat(AHeadingPara)) {
        TBorder border = heading->Border();
        border.btBottom.beStyle = 0;
        heading->SetBorder(border);
    }
    return true;
}

void PrepareEntryView(TScreenContext& AContext, TDocumentView& AView, QByteArray& ALent)
{
    AView.SetDocumentType(dtUseTemplate);
    AView.SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        AdjustDocumentFont(f);
        f.ftHeight = std::int16_t(f.ftHeight - 1);
    });
    AView.OnQueryObjData = [&AContext, &ALent](QObject*, const QString& AText, std::uint16_t AStyle, void*& AHandle,
                               std::uint32_t& dataSize) {
        bool ok = false;
        const int number = AText.toInt(&ok);
        TDictManager* m = WordsDictionary(AContext);
        if (AStyle != kPictureStyle || !ok || number <= 0 || !m)
            return;
        // Lent to the view, which keeps a copy. A picture still to come from the server answers
        // empty; the view takes it when it comes.
        ALent = m->GetDicPicture(number);
        AHandle = ALent.isEmpty() ? nullptr : ALent.data();
        dataSize = std::uint32_t(ALent.size());
    };
    QPointer<TDictManager> manager(WordsDictionary(AContext));
    if (!manager)
        return;
    // The manager tells its watchers itself, so it is there while one is told.
    TDictManager* m = manager.data();
    const int key = m->WatchPictures([m, &AView](std::int32_t AIndex) { TakeArrivedPicture(*m, AView, AIndex); });
    QObject::connect(&AView, &QObject::destroyed, [manager, key] {
        if (manager)
            manager->UnwatchPictures(key);
    });
}

void ClickEntryObject(TScreenContext& AContext, TDocumentView& AView, TDocumentView& AEntry, TObjectInfo* AInfo,
    const QString& AWord, std::int32_t ASound)
{
    TDictManager* m = WordsDictionary(AContext);
    if (!AInfo || !m)
        return;
    if (AInfo->oiStyle == kPictureStyle) {
        bool ok = false;
        const int number = AInfo->IDText().toInt(&ok);
        if (ok && number > 0)
            AContext.ShowIllustration(AEntry.GetObjectOfID(AInfo->oiID), AWord, ASound);
    } else if (AInfo->oiStyle == kSoundStyle) {
        m->SpeakWord(SoundPosOfObjectText(AInfo->IDText()), false, false);
    }
    AView.ResetCurrentObject();
}
