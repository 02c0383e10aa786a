// The entry-cutting operations of the dictionary manager on document views: the cut itself is
// done on the views' documents, which keep their carets and lay themselves out again; here the
// receiving views' drawing is held while their text is built.
#include "modules/words/DictEntryParts.h"
#include "modules/words/DictManager.h"

#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorProcessor.h"

namespace {

using TCut = bool (*)(TEditorInfo&, TEditorInfo&);

void MoveHeader(TDocumentView& docEDic, TDocumentView& docHeader, TCut cut)
{
    if (docEDic.GetTextLength() == 0)
        return;
    const bool enabled = docHeader.EnableUpdate();
    docHeader.SetEnableUpdate(false);
    docHeader.Clear();
    cut(docEDic.Engine(), docHeader.Engine());
    // Turning updates back on lays the header out once; a view whose updates the caller had
    // held stays held and is laid out when the caller lets it go.
    if (enabled)
        docHeader.SetEnableUpdate(true);
}

void MoveFooter(TDocumentView& docEDic, TDocumentView& docFooter, std::uint8_t closing, TCut cut)
{
    docFooter.hide();
    if (FindParagraphStart(docEDic.Engine(), closing) < 0)
        return;
    const bool enabled = docFooter.EnableUpdate();
    docFooter.SetEnableUpdate(false);
    docFooter.Clear();
    cut(docEDic.Engine(), docFooter.Engine());
    if (enabled)
        docFooter.SetEnableUpdate(true);
    docFooter.show();
}

} // namespace

void TDictManager::GetEVDicHeader(TDocumentView& docEDic, TDocumentView& docHeader)
{
    MoveHeader(docEDic, docHeader, &::GetEVDicHeader);
}

void TDictManager::GetEEDicHeader(TDocumentView& docEDic, TDocumentView& docHeader)
{
    MoveHeader(docEDic, docHeader, &::GetEEDicHeader);
}

void TDictManager::GetEVDicFooter(TDocumentView& docEDic, TDocumentView& docFooter)
{
    MoveFooter(docEDic, docFooter, EVClosingPara, &::GetEVDicFooter);
}

void TDictManager::GetEEDicFooter(TDocumentView& docEDic, TDocumentView& docFooter)
{
    MoveFooter(docEDic, docFooter, EEClosingPara, &::GetEEDicFooter);
}
