#pragma once
// The common base of the two rich-text controls, the document view and the editor: a control
// that offers the engine's operations (TEditorHost), through which the layout engine talks back
// to its control and other code loads, searches and edits a document without knowing which
// control it has. Each control overrides them and owns its engine.

#include "platform/ui/Control.h"
#include "richtext/engine/EditorHost.h"

class TAbstractFormatEditor : public TControl, public TEditorHost {
public:
    explicit TAbstractFormatEditor(QWidget* AOwner = nullptr);

    QObject* HostObject() override { return this; }
    float HostWidth() const override { return Width(); }

    // A load's result, as the control shows it to the user; passed on unchanged here.
    virtual Result<void> ShowLoadResult(Result<void> Loaded) { return Loaded; }

    // All zero but the face "Times New Roman", 12 points and scale 100.
    static TCharFormat DefaultFontFormat();
    // No indents, borders or shading; the bullet absent ("Symbol" 183, hanging, 0.3 inch); 51
    // automatic tab stops half an inch apart from 0.
    static TParaFormat DefaultParaFormat();
};
