/*
 * Builds one set of image lists from pictures in the program's resources and shares it between
 * callers. FEPublicResources makes the set on first use, with the application object as owner, and
 * returns the same one afterwards.
 */
#include "richtext/editor/FEPublicResources.h"

#include "controls/DEXImage.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibObject.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The module's pictures are built into the program (content/gui/editor, resource prefix
// ":/editor"); each holds its images side by side, stored at Scale 2.
struct TPicture {
    // A pointer to member, so the constructor's one loop can fill each list through its table row.
    TDEXImage* TFEPublicResources::*List;
    const char* File;
    int Count;
};

constexpr float kScale = 2.0f;

const TPicture kPictures[] = {
    { &TFEPublicResources::dexSpeaker, "dexSpeaker.png", 2 },
    { &TFEPublicResources::dexSwitch, "dexSwitch.png", 2 },
    { &TFEPublicResources::dexTools, "dexTools.png", 28 },
    { &TFEPublicResources::dexIDs, "dexIDs.png", 2 },
    { &TFEPublicResources::dexIndents, "dexIndents.png", 3 },
    { &TFEPublicResources::dexTabs, "dexTabs.png", 5 },
    { &TFEPublicResources::dexToolbar, "dexToolbar.png", 46 },
};

// QPointer turns null when the object is destroyed, so a stale address is never returned.
QPointer<TFEPublicResources>& Shared()
{
    static QPointer<TFEPublicResources> shared;
    return shared;
}

} // namespace

TFEPublicResources::TFEPublicResources(QObject* AOwner)
    : QObject(AOwner)
{
    for (const TPicture& picture : kPictures) {
        auto* list = new TDEXImage(this);
        this->*picture.List = list;
        list->SetCount(picture.Count);
        auto dib = std::make_unique<TDibObject>();
        // If loading fails, the list still exists with its count and scale, but gets no bitmap
        // from here.
        if (dib->LoadFromFile(QStringLiteral(":/editor/") + QLatin1String(picture.File)))
            list->DEXBitmap()->SetDEX(std::move(dib));
        list->SetScale(kScale);
    }
}

TFEPublicResources::~TFEPublicResources()
{
    // Another instance may be destroyed without clearing the shared one.
    if (Shared() == this)
        Shared() = nullptr;
}

TFEPublicResources* FEPublicResources()
{
    QPointer<TFEPublicResources>& shared = Shared();
    if (!shared)
        shared = new TFEPublicResources(QCoreApplication::instance());
    return shared;
}
