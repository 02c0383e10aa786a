#pragma once
// A ready-made rich-text editing panel: an editor under a ruler and hidden find and replace bars,
// with a slim main toolbar on one side whose buttons run commands or slide out tool panels (file,
// edit, font, alignment, borders, objects, object arrangement). Screens place the whole panel and
// talk to the editor through its properties and events.
//
// FormatEditorForm.cpp: building, properties, toolbar layout and the sliding panels;
// FormatEditorFormCommands.cpp: the buttons' commands, the state update, the file dialogs and the
// quick pickers.

#include "platform/ui/Control.h"
#include "richtext/engine/EditorTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QFileDialog;
class TAdvPanel;
class TDFComboBox;
class TDexButton;
class TFastFontFrm;
class TFastParaFrm;
class TFindFrm;
class TFloatAnimation;
class TFormatEditor;
class TOrvComboColorBox;
class TPopup;
class TReplaceFrm;
class TRuler;

enum TEditorToolbarAlign : std::uint8_t { etaRight, etaBottom, etaTop, etaLeft };

class TFormatEditorForm : public TControl {
public:
    using TNotify = std::function<void(QObject* Sender)>;

    // 400 x 490; builds its children.
    explicit TFormatEditorForm(QWidget* AOwner = nullptr);
    ~TFormatEditorForm() override;

    TFormatEditor* Document() const { return FDocument; }
    TRuler* Ruler() const { return FRuler; }
    TFindFrm* Finder() const { return FFinder; }
    TReplaceFrm* Replacer() const { return FReplacer; }

    // Properties; the writers forward to the editor.
    TEditorDocumentType DocumentType() const { return FDocumentType; }
    void SetDocumentType(TEditorDocumentType Value);
    TEditorOptions Options() const { return FOptions; }
    void SetOptions(TEditorOptions Value);
    TEditorMarkType MarkType() const { return FMarkType; }
    void SetMarkType(TEditorMarkType Value);
    std::uint32_t MarkColor() const { return FMarkColor; }
    void SetMarkColor(std::uint32_t Value);
    std::uint32_t HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(std::uint32_t Value);
    TEditorHighlightType HighlightStyle() const { return FHighlightStyle; }
    void SetHighlightStyle(TEditorHighlightType Value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    // Alpha colours.
    std::uint32_t ToolbarColor() const { return FToolColor; }
    void SetToolbarColor(std::uint32_t Value);
    std::uint32_t ButtonHotColor() const { return FHighColor; }
    void SetButtonHotColor(std::uint32_t Value);
    std::uint32_t ButtonSelColor() const { return FSelectedColor; }
    void SetButtonSelColor(std::uint32_t Value);
    TEditorToolbarAlign ToolbarAlign() const { return FAlignStyle; }
    void SetToolbarAlign(TEditorToolbarAlign Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    bool EnableDocTasks() const { return FEnableDocTask; }
    void SetEnableDocTasks(bool Value);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool Value);

    // Events; the writers also hand the handler to the editor.
    const TNotify& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotify Value);
    const TNotify& OnFormatChanged() const { return FOnFormatChanged; }
    void SetOnFormatChanged(TNotify Value);
    const TEditorUpdateStateEvent& OnUpdateState() const { return FOnUpdateState; }
    void SetOnUpdateState(TEditorUpdateStateEvent Value) { FOnUpdateState = std::move(Value); }
    const TEditorHyperLinkEvent& OnHyperLink() const { return FOnHyperLink; }
    void SetOnHyperLink(TEditorHyperLinkEvent Value);
    const TEditorCommentEvent& OnCommentClick() const { return FOnCommentClick; }
    void SetOnCommentClick(TEditorCommentEvent Value);
    const TEditorBreakCharEvent& OnBreakChar() const { return FOnBreakChar; }
    void SetOnBreakChar(TEditorBreakCharEvent Value);
    const TNotify& OnSave() const { return FOnSave; }
    void SetOnSave(TNotify Value) { FOnSave = std::move(Value); }
    const TNotify& OnSaveAs() const { return FOnSaveAs; }
    void SetOnSaveAs(TNotify Value) { FOnSaveAs = std::move(Value); }
    const TNotify& OnTextClick() const { return FOnDocClick; }
    void SetOnTextClick(TNotify Value);

    // Slides the panel out next to the toolbar after closing the open ones; a panel that was
    // open stays closed.
    void ShowToolPanel(TAdvPanel* Panel);
    // Slides every open panel back out of the control.
    void CloseToolPanels();
    // The panel is out or sliding out.
    bool IsPanelOpen(const TAdvPanel* Panel) const;
    // The open and save dialogs for the document type, opened over the form; they load or save
    // the chosen file through the editor.
    QFileDialog* OpenDocumentDialog();
    QFileDialog* SaveDocumentDialog();
    // The quick character- and paragraph-format pickers, made on first use.
    TPopup* FontPopup() const { return FFontPopup; }
    TPopup* ParaPopup() const { return FParaPopup; }
    TFastFontFrm* FontPreview() const { return FFontPreview; }
    TFastParaFrm* ParaPreview() const { return FParaPreview; }
    int CurrentAlignment() const { return FCurrentAlignment; }
    int CurrentBorderStyle() const { return FCurrentBoderStyle; }
    // The glyph a button shows now (the alignment and border buttons follow the state).
    int GlyphOf(const TDexButton* Button) const;

    // The toolbar and panels, and their buttons and boxes, as a form's fields.
    TAdvPanel* toolbarMain { nullptr };
    TAdvPanel* toolFile { nullptr };
    TAdvPanel* toolEdit { nullptr };
    TAdvPanel* toolFont { nullptr };
    TAdvPanel* toolAligns { nullptr };
    TAdvPanel* toolBorder { nullptr };
    TAdvPanel* toolObjects { nullptr };
    TAdvPanel* toolModifyObj { nullptr };
    TDexButton* cmdFile { nullptr };
    TDexButton* cmdEdit { nullptr };
    TDexButton* cmdFont { nullptr };
    TDexButton* cmdPara { nullptr };
    TDexButton* cmdAlignment { nullptr };
    TDexButton* cmdBullet { nullptr };
    TDexButton* cmdBorders { nullptr };
    TDexButton* cmdModifyFormat { nullptr };
    TDexButton* cmdObjects { nullptr };
    TDexButton* cmdSave { nullptr };
    TDexButton* cmdSaveAs { nullptr };
    TDexButton* cmdOpen { nullptr };
    TDexButton* cmdNew { nullptr };
    TDexButton* cmdSelectAll { nullptr };
    TDexButton* cmdFind { nullptr };
    TDexButton* cmdReplace { nullptr };
    TDexButton* cmdClear { nullptr };
    TDexButton* cmdPaste { nullptr };
    TDexButton* cmdCopy { nullptr };
    TDexButton* cmdUnderline { nullptr };
    TDexButton* cmdSuperscript { nullptr };
    TDexButton* cmdSubscript { nullptr };
    TDexButton* cmdItalic { nullptr };
    TDexButton* cmdBold { nullptr };
    TDexButton* cmdFontFormat { nullptr };
    TDexButton* cmdCenter { nullptr };
    TDexButton* cmdRight { nullptr };
    TDexButton* cmdJustify { nullptr };
    TDexButton* cmdLeft { nullptr };
    TDexButton* cmdBdRight { nullptr };
    TDexButton* cmdBox { nullptr };
    TDexButton* cmdBdNone { nullptr };
    TDexButton* cmdBdLeft { nullptr };
    TDexButton* cmdBdBottom { nullptr };
    TDexButton* cmdBdTop { nullptr };
    TDexButton* cmdTextbox { nullptr };
    TDexButton* cmdCaption { nullptr };
    TDexButton* cmdEquation { nullptr };
    TDexButton* cmdDrawing { nullptr };
    TDexButton* cmdSound { nullptr };
    TDexButton* cmdImage { nullptr };
    TDexButton* cmdUp { nullptr };
    TDexButton* cmdDown { nullptr };
    TDexButton* cmdDelete { nullptr };
    TDexButton* cmdToBack { nullptr };
    TDexButton* cmdToFront { nullptr };
    TDexButton* cmdModifyObj { nullptr };
    TOrvComboColorBox* cbShading { nullptr };
    TOrvComboColorBox* cbFontColor { nullptr };
    TOrvComboColorBox* cbBdColor { nullptr };
    TDFComboBox* cbBdStyles { nullptr };

protected:
    void Resize() override;
    void HiddenBoundsChanged() override;

private:
    struct TSlide;

    // Building (FormatEditorForm.cpp).
    void BuildToolbar();
    void BuildDocumentArea();
    void BuildPanels();
    TDexButton* MakeButton(QWidget* Parent, int Glyph, int Command, bool StaysPressed);
    TAdvPanel* MakePanel(float W, float H);
    void PaintButton(TDexButton* Button, QPainter& Painter);
    void LayoutDocumentArea();
    void LayoutToolbar();
    void LinePanels();
    void SetPanelCorners();
    // Hides every panel at once and lines them up again.
    void ResetPanels();
    TSlide& SlideOf(const TAdvPanel* Panel);
    const TSlide& SlideOf(const TAdvPanel* Panel) const;
    bool Horizontal() const { return FAlignStyle == etaRight || FAlignStyle == etaLeft; }
    // Where a panel rests outside the control, and next to the toolbar.
    float OutsidePosition(const TAdvPanel* Panel) const;
    float OpenPosition(const TAdvPanel* Panel) const;
    void Slide(TAdvPanel* Panel, bool In);

    // Commands (FormatEditorFormCommands.cpp).
    void ConnectCommands();
    void ConnectEditor();
    void EditorStateUpdated(TEditorState& State);
    void BorderClicked(TDexButton* Button);
    void OpenQuickPicker(bool Font);
    int ChosenLineStyle() const;

    TEditorDocumentType FDocumentType { dtNormal };
    TEditorOptions FOptions { 0 };
    TEditorMarkType FMarkType { mtZigzag };
    std::uint32_t FMarkColor { 255 }; // stored red
    std::uint32_t FHighlightColor { 255 };
    TEditorHighlightType FHighlightStyle { htText };
    bool FUseDibFont { false };
    std::uint32_t FToolColor { 0xFF848484 };
    std::uint32_t FHighColor { 0xFF005DAC };
    std::uint32_t FSelectedColor { 0xFF003B93 };
    TEditorToolbarAlign FAlignStyle { etaRight };
    std::int32_t FCurrentAlignment { 0 };
    std::int32_t FCurrentBoderStyle { 0 };
    std::int32_t FLeftMargin { 16 };
    bool FEnableDocTask { true };
    bool FShowRuler { true };
    QWidget* FMainLayout { nullptr };
    QWidget* FDocLayout { nullptr };
    QWidget* FEditLayout { nullptr };
    TFormatEditor* FDocument { nullptr };
    TRuler* FRuler { nullptr };
    TFindFrm* FFinder { nullptr };
    TReplaceFrm* FReplacer { nullptr };
    TPopup* FFontPopup { nullptr };
    TPopup* FParaPopup { nullptr };
    TFastFontFrm* FFontPreview { nullptr };
    TFastParaFrm* FParaPreview { nullptr };
    std::array<std::unique_ptr<TSlide>, 7> FSlides;
    TNotify FOnChanged;
    TNotify FOnFormatChanged;
    TEditorUpdateStateEvent FOnUpdateState;
    TEditorHyperLinkEvent FOnHyperLink;
    TEditorCommentEvent FOnCommentClick;
    TEditorBreakCharEvent FOnBreakChar;
    TNotify FOnSave;
    TNotify FOnSaveAs;
    TNotify FOnDocClick;
};
