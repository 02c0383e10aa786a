// The entry-cutting operations of the dictionary manager on document views: the cut itself is
// done on the views' documents; here the views' drawing is held while their text changes.
#include "modules/words/DictEntryParts.h"
#include "modules/words/DictManager.h"

#include "richtext/engine/DocumentView.h"
#include "richtext/engine/EditorProcessor.h"

#include <algorithm>

namespace {

using TCut = bool (*)(TEditorInfo&, TEditorInfo&);

// docEDic lost characters: its caret, selection and highlight may point past the text, and its
// lines and cached chunks still show the old one.
void TextShortened(TDocumentView& view)
{
    TEditorProcessor& e = view.Engine();
    const std::uint32_t length = e.TextLength();
    e.eiIndex = std::min(e.eiIndex, length);
    e.eiSelStart = std::min(e.eiSelStart, length);
    e.eiSelEnd = std::min(e.eiSelEnd, length);
    e.eiSelecting = false;
    e.eiHighStart = e.eiHighEnd = 0;
    view.Refresh();
}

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
    TextShortened(docEDic);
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
    TextShortened(docEDic);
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
