#pragma once
// Builds resource packs for TOrvResourceFile to read: numbered DEX images with their nine-patch
// margins and named data items. The program only reads packs; the content generator writes them.

#include "foundation/Result.h"

#include <QByteArray>
#include <QMargins>
#include <QString>

#include <cstdint>
#include <map>

class TDibObject;

class TResourcePackWriter {
public:
    // Item ID (1 ... 1000) becomes an image: DEX data as TDibObject writes it, and its margins.
    // False for an ID outside the range or empty data.
    bool SetImage(int ID, const QByteArray& dex, const QMargins& capInsets = QMargins());
    // The object's DEX data at Quality, with the object's margins; false for an empty object.
    bool SetImage(int ID, const TDibObject& dib, std::uint16_t Quality);
    // Item ID becomes a data item: the name (cut to 40 characters, Windows-1252) and the content.
    bool SetData(int ID, const QString& name, const QByteArray& content);

    // The highest number set; numbers below it that were never set are empty data entries.
    int Count() const { return FItems.empty() ? 0 : FItems.rbegin()->first; }

    // The whole pack; empty when it would not fit the pack's 32-bit sizes.
    QByteArray Build() const;
    // Writes Build() through a temporary file renamed over path.
    Result<void> SaveToFile(const QString& path) const;

private:
    struct TItem {
        std::uint8_t Style { 0 };
        QByteArray Bytes;
    };

    std::map<int, TItem> FItems;
};
