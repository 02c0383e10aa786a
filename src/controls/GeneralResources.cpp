#include "controls/GeneralResources.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

// The module's own pictures are built into the program (content/gui/general, resource prefix
// ":/general"); each is a PNG laid out as columns x rows equal frames, stored at Scale 2.
struct TPicture {
    TDEXImage* TGeneralResources::*List;
    const char* File;
    int Columns;
    int Rows;
};

constexpr float kScale = 2.0f;

const TPicture kPictures[] = {
    { &TGeneralResources::dexCombo, "dexCombo.png", 1, 1 },
    { &TGeneralResources::dexRedArrow, "dexRedArrow.png", 1, 1 },
    // Frames by button state: normal, pressed, disabled, hot.
    { &TGeneralResources::dexOK, "dexOK.png", 2, 2 },
    { &TGeneralResources::dexCancel, "dexCancel.png", 2, 2 },
    // Frame 0 the start handle (ball on top), frame 1 the end handle (ball below).
    { &TGeneralResources::dexSelector, "dexSelector.png", 1, 2 },
    { &TGeneralResources::dexSmallBackDark, "dexSmallBackDark.png", 1, 1 },
    { &TGeneralResources::dexSmallBackLight, "dexSmallBackLight.png", 1, 1 },
    { &TGeneralResources::dexExtentDark, "dexExtentDark.png", 1, 1 },
    { &TGeneralResources::dexExentLight, "dexExentLight.png", 1, 1 },
};

QPointer<TGeneralResources>& Shared()
{
    static QPointer<TGeneralResources> shared;
    return shared;
}

std::unique_ptr<TDibObject> LoadPicture(const TPicture& picture)
{
    auto dib = std::make_unique<TDibObject>();
    if (!dib->LoadFromFile(QStringLiteral(":/general/") + QLatin1String(picture.File)))
        return nullptr;
    const int cells = picture.Columns * picture.Rows;
    if (cells > 1) {
        const int w = dib->Width() / picture.Columns;
        const int h = dib->Height() / picture.Rows;
        for (int i = 0; i < cells; ++i)
            dib->AddFrameInfo(QPoint((i % picture.Columns) * w, (i / picture.Columns) * h), QPoint(0, 0), QSize(w, h),
                QSize(w, h), QStringLiteral("frame_%1").arg(i));
        dib->SetFrameDimension(w, h);
    }
    return dib;
}

} // namespace

TGeneralResources::TGeneralResources(QObject* AOwner)
    : QObject(AOwner)
{
    // As a form loads them: Count, then the picture (which sends the change), then Scale.
    for (const TPicture& picture : kPictures) {
        auto* list = new TDEXImage(this);
        this->*picture.List = list;
        list->SetCount(picture.Columns * picture.Rows);
        list->DEXBitmap()->SetDEX(LoadPicture(picture));
        list->SetScale(kScale);
    }
}

TGeneralResources::~TGeneralResources() { DataModuleDestroy(this); }

void TGeneralResources::DataModuleDestroy(TGeneralResources* Sender)
{
    if (Shared() == Sender)
        Shared() = nullptr;
}

TGeneralResources* GeneralResources()
{
    QPointer<TGeneralResources>& shared = Shared();
    if (!shared)
        shared = new TGeneralResources(QCoreApplication::instance());
    return shared;
}
