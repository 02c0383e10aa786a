#pragma once
// The pictures that several controls share, each stored once and loaded once: drop-down and red
// arrows, OK and Cancel buttons, the selection handles and the alphabet selector's buttons.

#include <QObject>

class TDEXImage;

class TGeneralResources : public QObject {
public:
    // The lists, each at Scale 2, filled from the pictures built into the program.
    explicit TGeneralResources(QObject* AOwner = nullptr);
    ~TGeneralResources() override;

    // Forgets the shared module when it is Sender, so that the next GeneralResources call makes a
    // new one.
    static void DataModuleDestroy(TGeneralResources* Sender);

    // Owned by the module (Qt children); each lives as long as it does.
    TDEXImage* dexCombo { nullptr }; // drop-down arrow
    TDEXImage* dexRedArrow { nullptr }; // arrow beside the numbers of the arranging exercise
    TDEXImage* dexOK { nullptr }; // OK button, four states
    TDEXImage* dexCancel { nullptr }; // Cancel button, four states
    TDEXImage* dexSelector { nullptr }; // frame 0 the start handle, frame 1 the end handle
    TDEXImage* dexSmallBackDark { nullptr }; // back button for light panels
    TDEXImage* dexSmallBackLight { nullptr }; // back button for dark panels
    TDEXImage* dexExtentDark { nullptr }; // extender button for light panels
    TDEXImage* dexExentLight { nullptr }; // extender button for dark panels
};

// The single shared module: made on the first call with the application as owner (freed with
// it), returned by every later call.
TGeneralResources* GeneralResources();
