#include "modules/words/EntryViews.h"

#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/SoundPositions.h"
#include "richtext/engine/DocumentView.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/ParagraphItem.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/HubFrm.h"

namespace {

// Picture (1) and sound (3) objects of the dictionaries' entries.
constexpr std::uint16_t kPictureStyle = 1;
constexpr std::uint16_t kSoundStyle = 3;

} // namespace

bool LoadEntryTemplates(std::initializer_list<TDocumentView*> AViews, int AItem, TDocumentView& AHeader,
    std::uint8_t AHeadingPara)
{
    TKyDataObj* data = KyDataObj();
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return false;
    for (TDocumentView* view : AViews)
        view->LoadTemplateFromResource(pack.get(), AItem);
    if (TParagraphItem* heading = AHeader.GetParaFormat(AHeadingPara)) {
        TBorder border = heading->Border();
        border.btBottom.beStyle = 0;
        heading->SetBorder(border);
    }
    return true;
}

void PrepareEntryView(TDocumentView& AView, QByteArray& ALent)
{
    AView.SetDocumentType(dtUseTemplate);
    AView.SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        AdjustDocumentFont(f);
        f.ftHeight = std::int16_t(f.ftHeight - 1);
    });
    AView.OnQueryObjData = [&ALent](QObject*, const QString& AText, std::uint16_t AStyle, void*& AHandle,
                               std::uint32_t& dataSize) {
        bool ok = false;
        const int number = AText.toInt(&ok);
        if (AStyle != kPictureStyle || !ok || number <= 0 || !DictManager())
            return;
        // Lent to the view, which keeps a copy.
        ALent = DictManager()->GetDicPicture(number);
        AHandle = ALent.isEmpty() ? nullptr : ALent.data();
        dataSize = std::uint32_t(ALent.size());
    };
}

void ClickEntryObject(TDocumentView& AView, TDocumentView& AEntry, TObjectInfo* AInfo, const QString& AWord,
    std::int32_t ASound)
{
    TDictManager* m = DictManager();
    if (!AInfo || !m)
        return;
    if (AInfo->oiStyle == kPictureStyle) {
        bool ok = false;
        const int number = AInfo->IDText().toInt(&ok);
        if (ok && number > 0 && KyhubFrm())
            KyhubFrm()->ShowIllustration(number, AEntry.GetObjectOfID(AInfo->oiID), AWord, ASound);
    } else if (AInfo->oiStyle == kSoundStyle) {
        m->SpeakWord(SoundPosOfObjectText(AInfo->IDText()), false, false);
    }
    AView.ResetCurrentObject();
}
