#pragma once
// The pictures the document controls share, built into the program and loaded once: the sound
// object's speaker (picture 0 off, 1 on), the dialogs' switches (0 off, 1 on), the quick tools'
// glyphs (picture n for task n), the format review's badges (0 character, 1 paragraph), the
// ruler's indent markers (0 left, 1 first line, 2 right) and tab stops (one per kind), and the
// editor form's toolbar glyphs (picture n - 1 for glyph n).

#include <QObject>

class TDEXImage;

class TFEPublicResources : public QObject {
public:
    explicit TFEPublicResources(QObject* AOwner = nullptr);
    ~TFEPublicResources() override;

    // Owned by the module (a Qt child).
    TDEXImage* dexSpeaker { nullptr };
    TDEXImage* dexSwitch { nullptr };
    TDEXImage* dexTools { nullptr };
    TDEXImage* dexIDs { nullptr };
    TDEXImage* dexIndents { nullptr };
    TDEXImage* dexTabs { nullptr };
    TDEXImage* dexToolbar { nullptr };
};

// The single shared module: made on the first call with the application as owner (freed with
// it), returned by every later call.
TFEPublicResources* FEPublicResources();
