#pragma once
// What every view of a dictionary entry shares, in the dictionary frames and the popup: the
// template of the GUI resource file, the program's fonts one size smaller, the illustrations
// handed to picture objects, and a click on a picture or sound object.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

class TDocumentView;
class TObjectInfo;
class TScreenContext;

// Template item (320 or 323) into each view; the heading paragraph of header loses its bottom
// rule, as the heading sits on its panel's own line. False without the GUI resource file.
bool LoadEntryTemplates(TScreenContext& AContext, std::initializer_list<TDocumentView*> AViews, int AItem, TDocumentView& AHeader,
    std::uint8_t AHeadingPara);
// The view shows the template's formats in the program's fonts, one size smaller, and asks the
// dictionary manager for the illustrations of its picture objects, lent through ALent; one that
// comes from the server later is put into its objects then.
void PrepareEntryView(TScreenContext& AContext, TDocumentView& AView, QByteArray& ALent);
// A picture object opens the illustration window with AEntry's object of that id, the headword
// and its sound; a sound object plays the position of its id text; the view's object is reset.
void ClickEntryObject(TScreenContext& AContext, TDocumentView& AView, TDocumentView& AEntry, TObjectInfo* AInfo,
    const QString& AWord, std::int32_t ASound);
