#include "controls/PackImages.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"

void LoadImageList(TDEXImage& list, TOrvResourceFile& pack, int AID)
{
    list.SetScale(2);
    const std::unique_ptr<TDibObject> dib = pack.GetDibObject(AID);
    list.AssignDib(dib.get());
}

void LoadButtonGlyph(TDexButton& button, TOrvResourceFile& pack, int AID)
{
    auto* glyph = new TDEXImage(&button);
    LoadImageList(*glyph, pack, AID);
    TDEXImage* old = button.Image();
    button.SetGlyphScale(2);
    button.SetImage(glyph);
    button.SetGlyphCount(glyph->Count());
    if (old && old->parent() == &button)
        delete old;
}
