#pragma once
// Object kinds by style byte: the scene's reader builds an object of the kind its record names,
// and a script's copy uses the kind's copy. Each kind's library registers its kinds; the core
// registers its own (drawing, dialogue, table, data table, external).

#include "foundation/Result.h"

#include <cstdint>
#include <functional>
#include <memory>

class TByteReader;
class TDGObjBase;
class TDGScene;
class TDibObject;

struct TObjectKind {
    std::uint8_t Style { 0 };
    // The reading constructor: the object with its record body read (the image ID and style byte
    // are already read).
    std::function<Result<std::unique_ptr<TDGObjBase>>(TDGScene* Scene, TDibObject* Image, TByteReader& f,
        std::int32_t Version)>
        Read;
    // The copy constructor; null for a kind that scripts cannot copy.
    std::function<std::unique_ptr<TDGObjBase>(const TDGObjBase& Source)> Copy;
    // The reading constructor is given the image of the record's image ID.
    bool TakesImage { false };
};

// A later registration of the same style replaces the earlier one.
void RegisterObjectKind(TObjectKind Kind);
// Null for a style no library registered.
const TObjectKind* ObjectKindOf(std::uint8_t Style);

// A kind whose class reads, copies and writes through the object base's virtual operations.
template <class T>
TObjectKind PlainObjectKind(std::uint8_t Style, bool TakesImage)
{
    TObjectKind kind;
    kind.Style = Style;
    kind.TakesImage = TakesImage;
    kind.Read = [](TDGScene* Scene, TDibObject* Image, TByteReader& f,
                    std::int32_t Version) -> Result<std::unique_ptr<TDGObjBase>> {
        auto obj = std::make_unique<T>();
        KY_TRY(obj->Read(Scene, Image, f, Version));
        return std::unique_ptr<TDGObjBase>(std::move(obj));
    };
    kind.Copy = [](const TDGObjBase& Source) -> std::unique_ptr<TDGObjBase> {
        auto obj = std::make_unique<T>();
        obj->CopyFrom(Source);
        return obj;
    };
    return kind;
}

// The kinds that draw an image of the scene's image table.
bool IsDrawingStyle(std::uint8_t Style);
