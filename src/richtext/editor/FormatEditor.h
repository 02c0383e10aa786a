#pragma once
// The editable rich-text control: it owns one layout engine, draws the visible lines into a back
// buffer, keeps a caret on the current line, types, deletes and breaks paragraphs with an
// incremental re-layout, selects with the pointer, touch and two drag handles, and scrolls
// vertically by a pixel offset.
//
// FormatEditor.cpp: creation, properties and painting; FormatEditorCaret.cpp: caret, hit testing
// and scrolling; FormatEditorEditing.cpp: keys, typing, deleting, navigation and re-layout;
// FormatEditorPointer.cpp: pointer, touch and the selection handles; FormatEditorInput.cpp: text
// input (input methods, the on-screen keyboard's text service).
//
// One owner of the text: the engine's document. Every change the editor makes, from any road
// (keys, an input method, the on-screen keyboard, the clipboard, a drop, code), goes through
// ReplaceRange or ReplaceRangeWith, which hand it to the document's own road (the document lays
// itself out again from the changed line), then move the caret, drop the selection and report
// the change once.

#include "controls/KeyboardMessage.h"
#include "platform/ui/Caret.h"
#include "platform/ui/MessageManager.h"
#include "platform/ui/TextInput.h"
#include "richtext/editor/DocumentCharacters.h"
#include "richtext/editor/DocumentParagraphs.h"
#include "richtext/view/RichTextView.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorOperations.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QInputMethodEvent;
class QScrollBar;
class TEditorKeyboard;
class TEditorObjects;
class TEditorProcessor;
class TEquationEditor;
class TFEQuickToolFrm;
class TImageObj;
class TLinkItem;
class TMouseDragObject;
class TObjectItem;
class TParagraphItem;
class TPopup;
class TSelectionControl;
class TTimer;
class TUndoOperator;

class TFormatEditor;
using TEditorContentHeightChanged = std::function<void(QObject* Sender, std::int32_t ADocHeight)>;
using TEditorNotifyEvent = std::function<void(QObject* Sender)>;

// The road an edit of the document came by; every road lands in ReplaceRange.
enum class TEditorEditPath : std::uint8_t {
    Typing,      // a typed key, TypeChar / TypeText
    Break,       // a paragraph break
    Delete,      // Backspace, Delete, a deleted range
    InputMethod, // a committed input-method string
    Service,     // the on-screen keyboard through the text service
    Clipboard,
    Drop,
    Code,
    Rewrite, // the same number of characters written over the range, formats kept
};

class TFormatEditor : public TRichTextView, public IEditorOperations, public IVirtualKeyboardControl,
                      public ITextInput {
public:
    explicit TFormatEditor(QWidget* AOwner = nullptr);
    ~TFormatEditor() override;

    TEditorKeyboard& Keyboard() const { return *FKeyboard; }
    TUndoOperator& UndoObj() const { return *FUndoObj; }
    TCaret& Caret() const { return *FCaret; }

    // The one entry point by which the editor changes the text. Replaces [AFrom, ATo) (in either
    // order) with AText, every character of it with format byte FormatID (-1: the typing format
    // at AFrom; CR and LF get the paragraph word of the paragraph they split). Embedded objects
    // in the range go with it, the highlight follows, the lines are laid out again from the line
    // of AFrom (the edited lines only when the edit stays inside one paragraph), the caret goes
    // to the end of the inserted text and the selection is dropped; OnChanged fires once. The
    // number of characters inserted; nothing happens (0) when the document may not be modified
    // or the buffer has no room. With the Rewrite path the range is written over in place (same
    // length, formats kept), only the changed lines are laid out again and the selection stays.
    std::uint32_t ReplaceRange(std::uint32_t AFrom, std::uint32_t ATo, QStringView AText, int FormatID,
        TEditorEditPath Path);
    // The same for an insertion the caller writes itself (a clipboard block, a dropped object):
    // after the range is removed, Insert writes its characters at the given index through the
    // buffer and returns how many it wrote.
    std::uint32_t ReplaceRangeWith(std::uint32_t AFrom, std::uint32_t ATo, const TEditorInfo::TDocumentInserter& Insert,
        TEditorEditPath Path);

    // Properties.
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    bool EnableUpdate() const { return FEnableUpdate; }
    void SetEnableUpdate(bool Value) { FEnableUpdate = Value; }
    TEditorOptions Options() const { return FOptions; }
    void SetOptions(TEditorOptions Value);
    TEditorDocumentType DocumentType() const { return FDocumentType; }
    void SetDocumentType(TEditorDocumentType Value);
    TEditorMarkType MarkType() const { return FMarkType; }
    void SetMarkType(TEditorMarkType Value);
    std::uint32_t MarkColor() const { return FMarkColor; }
    void SetMarkColor(std::uint32_t Value);
    TEditorHighlightType HighlightStyle() const { return FHighlightStyle; }
    void SetHighlightStyle(TEditorHighlightType Value);
    std::uint32_t HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(std::uint32_t Value);
    bool DisableScrolling() const { return FDisableScrolling; }
    void SetDisableScrolling(bool Value);
    std::uint32_t GetCaretColor() const;
    void SetCaretColor(std::uint32_t Value);
    std::uint32_t SelectColor() const { return FSelectColor; }
    bool IsModified() const { return FIsModified; }
    bool CanModify() const override { return FCanModify; }
    void SetCanModify(bool Value) { FCanModify = Value; }
    int GetDocumentHeight() const;
    int DocumentHeight() const { return GetDocumentHeight(); }
    // The document's tagged text form; setting it clears the document, reads the form and lays it
    // out.
    QString FormatText() const;
    void SetFormatText(const QString& Value);
    void SetDarkMode(bool Value);
    const QImage& BackBuffer() const { return FBkBitmap; }
    QPoint Origin() const { return ViewOrigin(); }
    int VKOverlapHeight() const { return FVKOverlapHeight; }
    QScrollBar* VScrollbar() const { return FVScrollbar; }
    TObjectItem* SelectedObject() const { return FSelectedObj; }
    bool DoingSelecting() const { return FDoingSelecting; }
    bool Panning() const { return FPanning; }
    char16_t LastTypedChar() const { return PreChar; }
    const TCharFormat& DefFont() const { return FDefFont; }
    int DefFontID() const { return FDefFontID; }
    // A format command without a selection sets the typing format; the next keystroke looks it
    // up (or adds it) in the table.
    void SetDefFont(const TCharFormat& Value)
    {
        FDefFont = Value;
        FDefFontID = -1;
    }
    TDrawingInfo& DrawingInfo() { return FDrawingInfo; }
    bool EnableFitObjs() const { return FEnableFitObjs; }
    void SetEnableFitObjs(bool Value) { FEnableFitObjs = Value; }

    // Notifications used by every editing operation.
    void DoChanged();
    void DoFormatChanged();
    void CheckContentHeight();
    void BeforeChange() { }

    // Drawing (FormatEditor.cpp).
    void Refresh() override;
    void RefreshContent() override;
    // Paints document rows Top ... Bottom - 1 of the back buffer again, as a whole refresh would.
    void RepaintBand(std::int64_t Top, std::int64_t Bottom);
    void SelectionChanged() override;
    void HighlightChanged() override;
    void UpdateBoundRect();
    void DrawContent(QPainter& Canvas, const QRect& Rect);
    void DrawSelection(QPainter& Canvas, std::uint32_t AStart, std::uint32_t AEnd);

    // Engine slots and data access.
    const std::uint8_t* GetFormatBuffer() override;
    const char16_t* GetTextBuffer() override;
    int GetTextLength() override;
    void Clear() override;

    // Caret, hit testing and scrolling (FormatEditorCaret.cpp).
    void UpdateCaret() override;
    void SetCaretIndex(int Index) override;
    void ShowCaret() override;
    void HideCaret() override;
    int LineAtPos(int X, int Y) override;
    void UpdateScrollbars() override;
    void ScrollToLine(int Line) override;
    void ScrollInView(int AStart, int AEnd) override;
    void SetTopIndex(int Value) override;
    void UpdateState(TEditorState& State) override;
    // The state report at the caret for the caret's paragraph.
    void UpdateState(TParagraphItem* Para);
    void SetCaretHeight(int H);
    void SetCaretPos(const QPointF& P);
    void PlaceCaret(int Line, int X, int Y);
    int IndexAtX(int Line, int X) { return LineCharAtX(Line, X); }
    int IndexAtPoint(int X, int Y);
    int IndexAtPointEx(int X, int Y, int& Line);
    QPointF PointOfIndex(int Index);
    QPointF PointOfIndexBottom(int Index);
    int GetMaxScroll();
    void ScrollTo(int Y);
    void ScrollBarChanged(int Value);
    void KeyboardMessageReceived(const TOrvKeyboardMessage& Message);

    // Keys, typing, deleting, navigation and re-layout (FormatEditorEditing.cpp). Key is the
    // virtual-key code; a handled key comes back as 0.
    void VirtualKeyDown(std::uint16_t& Key, QChar& KeyChar, TShiftState Shift);
    // A Tab typed while the control has the focus; true when it took it.
    bool DialogKey(std::uint16_t& Key, TShiftState Shift);
    void KeyPressed(QChar Ch, TShiftState Shift);
    bool IsSpecialCharKey(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt) const;
    char16_t ConvertSpecialChar(char16_t Ch, bool IsShift, bool IsCtrl, bool IsAlt) const;
    void InsertSpecialChar(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt);
    void TypeChar(char16_t Ch);
    void TypeText(const QString& Str, int FormatID);
    void InsertBreak(std::uint16_t Word);
    void InsertParagraph();
    // Opens the key customiser over this editor's own bindings.
    void CustomizeKeys();
    void InsertParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID);
    void InsertParagraphFormatEx(std::uint8_t Alignment, std::uint8_t FormatID);
    void DeleteChars(std::uint32_t Index, std::uint32_t Count);
    void DeleteRange(std::uint32_t AFrom, std::uint32_t ATo);
    void DeleteBlock();
    void DeleteKey(bool ToClipboard);
    void MoveLeft(bool IsShift, bool ByWord);
    void MoveRight(bool IsShift, bool ByWord);
    void MoveUp(bool IsShift);
    void MoveDown(bool IsShift);
    void MoveHome(bool IsShift, bool ToDocStart);
    void MoveEnd(bool IsShift, bool ToDocEnd);
    void MovePageUp(bool IsShift);
    void MovePageDown(bool IsShift);
    void NavigationKey(std::uint16_t VirtualKey, bool IsShift, bool IsCtrl);
    void RelayoutAfterEdit(int Line, int Delta);
    void RelayoutFromLine(int Line);
    void RelayoutRange(std::uint32_t AFrom, std::uint32_t ATo);
    void SelectAll() override;
    void ChangeCase() override;

    // Pointer, touch and the selection handles (FormatEditorPointer.cpp). X and Y are local.
    int HitTest(int X, int Y, int& Index);
    void UpdateMouseCursor(int X, int Y);
    void SetHotspot(TLinkItem* Link) { HotspotHighlight(Link); }
    void BeginSelecting();
    void ExtendSelectionTo(int X, int Y);
    void LongPressed();
    void HandleTap(int X, int Y);
    void StartTapTimer();
    void TapTimerFired();
    void DoubleClickAt(int X, int Y, TShiftState Shift);
    void SelectWordAt(int X, int Y);
    bool SelectorStartMoving(TSelectionControl* Sender);
    void StartSelectorMoved();
    void EndSelectorMoved();
    void SelectorReleased();
    void UpdateSelectors();

    // IEditorOperations: the commands of later editing features stay empty here until those
    // features fill them.
    void InsertObjectOf(int Kind) override;
    void FormatFont() override;
    void ModifyFormat() override;
    void ApplyFontFast(int Index) override;
    void ApplyParaFast(int Index) override;
    void ToggleStyle(int Style) override;
    void SetHyperLink(int Kind) override;
    void FormatPara() override;
    void EditCopy() override;
    void EditPaste() override;
    void EditCut() override;
    void NewDocument() override;
    void SetAlignment(int Align) override;
    void BrowseHyperLinks() override;
    void ShowMessage(const QString& Text) override { (void)Text; }

    // IVirtualKeyboardControl.
    void SetKeyboardType(TVirtualKeyboardType) override { }
    TVirtualKeyboardType GetKeyboardType() const override { return TVirtualKeyboardType::Alphabet; }
    void SetReturnKeyType(TReturnKeyType) override { }
    TReturnKeyType GetReturnKeyType() const override { return TReturnKeyType::Default; }
    bool IsPassword() const override { return false; }

    // ITextInput (FormatEditorInput.cpp): the service holds a copy of the text around the caret,
    // filled from ReplaceRange and the caret moves only.
    TTextService* GetTextService() override { return FTextService.get(); }
    QPointF GetTargetClausePointF() override;
    void StartIMEInput() override;
    void EndIMEInput() override;
    void IMEStateUpdated() override;
    QString GetSelection() override;
    QRectF GetSelectionRect() override;
    TSelectionBounds GetSelectionBounds() override;
    QSizeF GetSelectionPointSize() override;
    bool HasText() override;
    // The composition shown at the caret, empty when none.
    QString PreeditText() const { return FPreedit; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Events.
    TEditorNotifyEvent OnChanged;
    TEditorNotifyEvent OnFormatChanged;
    TEditorUpdateStateEvent OnUpdateState;
    TEditorHyperLinkEvent OnHyperLink;
    TEditorCommentEvent OnCommentClick;
    TEditorBreakCharEvent OnBreakChar;
    TEditorQueryObjectData OnQueryObjData;
    TEditorObjectClick OnObjClick;
    TEditorContentHeightChanged OnContentHeightChanged;
    TEditorNotifyEvent OnTextClick;

    // Character and paragraph access for program code (DocumentCharacters.cpp,
    // DocumentParagraphs.cpp).
    TDocumentCharacters& Characters() const { return *FCharacters; }
    TDocumentParagraphs& Paragraphs() const { return *FParagraphs; }
    // Objects, hyperlinks, comments and the clipboard (FormatEditorObjects.cpp, FormatEditorObjectDrag.cpp,
    // FormatEditorLinks.cpp). InsertObjectOf opens the dialog of a command code: 2 picture, 4 sound,
    // 7 caption, 8 drawing, 10 text box, 12 equation; any other opens nothing.
    void ObjectInserted(TObjectItem* Obj);
    void ModifyObject(TObjectItem* Obj);
    void ModifySelectedObject();
    // U+0001 with byte ID at the caret.
    void InsertObjectChar(std::uint8_t ID);
    // Anchored at the current line.
    void InsertFloatedObject(TObjectItem* Obj);
    // Obj takes Info; an object that Info makes floating leaves the text, one it makes inline
    // enters it at its anchor.
    void UpdateObject(TObjectItem* Obj, const TObjectInfo& Info);
    // The floating-object commands do nothing for an inline object or none.
    void DeleteFloatedObject(TObjectItem* Obj);
    void DeleteSelectedObject();
    void MoveObjUp(TObjectItem* Obj);
    void MoveObjDown(TObjectItem* Obj);
    void BringObjTofront(TObjectItem* Obj);
    void SendObjToBack(TObjectItem* Obj);
    // A copy of doc's object objID in this document; its id, 0 when doc has no such object.
    std::uint8_t AddObjectFrom(const TFormatEditor& doc, std::uint8_t objID);
    TObjectItem* GetObjectOfID(std::uint8_t AID) const;
    // The record of the object at list position Index; null when there is none.
    TObjectInfo* GetObject(int Index) const;
    bool HasOldImageFormat() const;
    // A wrapping inline picture at the caret.
    void AppendImageFromBitmap(const QImage& bm) override;
    // The object the drag object holds; null when none.
    TObjectItem* GetSelectedObject() const;
    TMouseDragObject* DragObject() const { return FDragObject.get(); }
    // The dialogs' results.
    void PictureInserted(TImageObj* Sender, TObjectInfo* Info, const QImage& Image);
    void PictureModified(TImageObj* Sender, TObjectInfo* Info, const QImage& Image);
    void SoundDone(QObject* Sender);
    void CaptionDone(QObject* Sender);
    void TextboxDone(QObject* Sender);
    void DrawingDone(QObject* Sender);
    void EquationDone(TEquationEditor* Sender);
    // The pointer on objects, in local coordinates: a press on a floating object starts a move;
    // DragMouseMove answers the drag object's task (-1 without one); the release moves, resizes or
    // makes the drawing of a rubber band.
    void BeginObjectDrag(int X, int Y, TObjectItem* Obj);
    int DragMouseMove(int X, int Y);
    void EndObjectDrag(int X, int Y);
    // Obj placed at X and the line at view y Y.
    void MoveFloatedObject(int X, int Y, TObjectItem* Obj);
    void CreateDrawingFromDrag();
    void PaintDrawingPreview(TMouseDragObject* Sender, QPainter& Canvas, const QRectF& Rt);
    QByteArray QueryObjectData(const TObjectInfo& Info) override;
    void ObjectClicked(TObjectItem* Obj, int X, int Y) override;
    // A comment when AComment is not empty, else a hyperlink; nothing is redrawn.
    void AddHyperlink(int AStart, int AEnd, const QString& AText, int AData, const QString& AComment);
    void ClearHyperlinks();
    void HyperlinkDone(QObject* Sender, bool ARemove);
    // A left press on the note that holds the caret fires its event; true when it did.
    bool LinkClickAt(int X, int Y);
    static bool CanPaste();
    // Documents: whole documents and files (FormatEditorDocuments.cpp), search, replace and
    // building (FormatEditorSearch.cpp), the markup text form (FormatEditorMarkup.cpp).
    Result<void> SetData(std::span<const std::byte> Buf) override;
    // The document stream in a new block.
    QByteArray GetData();
    std::uint32_t SaveDataToStream(QIODevice& AStream) override;
    // Appends another document's text, its format bytes (its length + 2 of them) and the objects
    // its placeholders name in Objs.
    void AddData(QStringView TBuf, std::span<const std::uint8_t> FBuf, const TEditorObjects& Objs);
    // The format tables of a template; refused, the document unchanged, when it does not read.
    bool LoadTemplate(const QString& FileName);
    bool LoadTemplateFromBuffer(std::span<const std::byte> ABuf);
    // A document file; another file is offered to be read as text. Refused, the document kept,
    // when it does not open or read whole, or the offer is declined.
    Result<void> LoadDocument(const QString& FileName);
    // Written in one save: a failed save leaves the old file whole.
    Result<void> SaveDocument(const QString& FileName);
    // The file's bytes as UTF-16 text without formats.
    Result<void> LoadTextFile(const QString& FileName);
    bool FindPara(int APos, std::uint8_t Format) override;
    int FindFormat(int StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf) override;
    int Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow) override;
    // Replaces the selection and selects the new text.
    void ReplaceWith(const QString& AText, const TCharFormat* Format) override;
    int ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
        TEditorFindOptions FOptions) override;
    QString GetText(int AStart, int ALen) const;
    // Building: the caller lays the document out at the end (Refresh).
    void AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t FormatID) override;
    void AppendFormatText(const QString& st, std::uint8_t FormatID) override;
    int AddFontFormat(const TCharFormat* fc) override;
    int AddParaFormat(const TParaFormat* fp) override;
    void InsertPureText(const QString& st) override;
    void CompactFormats() override;
    // The document as text with "~" codes; the empty string for an empty document.
    QString GetTextContent();
    // Empties the document and builds it from such a text.
    void SetContentFromText(const QString& Value);

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Paint(QPainter& painter) override;
    void Resize() override;
    void HiddenBoundsChanged() override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // FormatEditorEditing.cpp.
    // The typing format at the caret (the second rule of the typing format).
    std::uint8_t TypingFormat();
    // The typing format for text inserted at At.
    std::uint8_t TypingFormatAt(std::uint32_t At);
    // The format of the character at Idx, stepping back over paragraph breaks and objects; the
    // typing format where only those lie before it.
    std::uint8_t FormatLookingBack(std::uint32_t Idx) const;
    void FireBreakChar(char16_t Ch);
    void TypeTextBy(QStringView Str, int FormatID, TEditorEditPath Path);
    // Runs Edit, a change through the document's road, then the editor's part of it: the caret,
    // the selection, an emptied document's formats, the events. What Edit returns.
    std::uint32_t ChangeBy(const std::function<std::uint32_t()>& Edit, TEditorEditPath Path);
    // The document's report of each change, after its layout.
    void DocumentChanged(const TDocumentChange& Change);
    // The caret to the top line after scrolling a page up (Direction -1) or down (1).
    void MovePage(int Direction, bool IsShift);
    // The caret one line up (Step -1) or down (1), kept near its x.
    void MoveByLine(int Step, bool IsShift);
    // After a move: the caret shown where the index went, the text service told.
    void EndMove();
    // The caret to the index under a dragged handle; false when it stayed.
    bool CaretToHandle(int X, int Y);
    // FormatEditorCaret.cpp.
    // The report at the caret for Para; false when the format there lies outside the table.
    bool CaretState(TParagraphItem* Para, TEditorState& State, int& Format);
    int NearestIndexAtX(int Line, double X);
    // FormatEditorInput.cpp.
    void SyncTextService();
    void PaintPreedit(QPainter& painter);

    bool FUseDibFont { false };
    bool FEnableUpdate { true };
    TEditorDocumentType FDocumentType { dtNormal };
    TEditorOptions FOptions { 0 };
    // The change the document reported last, for the edit under way.
    std::optional<TDocumentChange> FLastChange;
    QImage FBkBitmap;
    bool FCanModify { true };
    bool FIsModified { false };
    std::uint32_t FSelectColor { 0xFF0050A0 };
    std::unique_ptr<TEditorKeyboard> FKeyboard;
    int FCurrentLineCount { 1 };
    std::unique_ptr<TCaret> FCaret;
    bool EnableCaret { true };
    int FVKOverlapHeight { 0 };
    // Pointer and touch state.
    bool FIsLeftDown { false };
    TObjectItem* FSelectedObj { nullptr };
    std::unique_ptr<TMouseDragObject> FDragObject;
    bool FDoingSelecting { false };
    bool FPanning { false };
    QPointF FOldMousePos;
    int FLastIndexAtMouse { -1 };
    int MouseIndex { -1 };
    bool FHandleTapNow { true };
    std::unique_ptr<TTimer> FTapTimer;
    bool FDisableScrolling { false };
    TEditorMarkType FMarkType { mtZigzag };
    std::uint32_t FMarkColor { 255 };
    std::uint32_t FHighlightColor { 255 };
    TEditorHighlightType FHighlightStyle { htText };
    std::unique_ptr<TUndoOperator> FUndoObj;
    TCharFormat FDefFont;
    int FDefFontID { 0 };
    char16_t PreChar { 0 };
    TDrawingInfo FDrawingInfo;
    bool FEnableFitObjs { true };
    // The quick-tool popup and its palette; children, made by the formatting commands.
    TPopup* FToolPopup { nullptr };
    TFEQuickToolFrm* FTool { nullptr };
    TMessageSubscription FKeyboardSubscription;
    std::unique_ptr<TTextService> FTextService;
    // The service holds the text from this index; ServiceText is what it was last given.
    std::uint32_t FServiceStart { 0 };
    QString FServiceText;
    QString FPreedit;

public:
    // Formatting commands and the quick tool (FormatEditorFormat.cpp, FormatEditorQuickTool.cpp).
    // With a selection they format it, without one the typing format or the caret's paragraph.
    TCharFormat GetSelFormat() const;
    TCharFormat SelFormat() const { return GetSelFormat(); }
    std::uint8_t GetSelFormatID() const;
    // The typing format for an ID below 0, else character format ID.
    TCharFormat FormatOfID(int ID) const;
    std::uint8_t GetParaFormatID() const;
    TParaFormat GetParaFormatOfSel() const;
    // The one writer of character formats: format ID (changed in place when only the selection
    // uses it) or an equal or new format becomes the selection's.
    void ApplyFont(std::uint8_t ID, const TCharFormat& TheFormat);
    void ApplyFontFace(const QString& AFontname);
    void ApplyFontSize(int AHeight);
    void ApplyFontColor(std::uint32_t AColor);
    // Styles: 0 bold, 1 italic, 2 underline, 3 double underline, 4 strikethrough, 5 superscript,
    // 6 subscript.
    void FormatStyle(std::uint8_t AStyle, bool OnOff);
    void SetSelFormat(const TCharFormat& Format);
    void ModifyFontFormat(std::uint8_t Index);
    // The one writer of paragraph formats, for the paragraphs the selection touches.
    void ApplyPara(std::uint8_t ID, const TParaFormat& Format, bool ApplyAlign);
    void ApplyBorder(const TBorder& Border);
    // Command 0 removes every edge, 1 to 4 set the left, right, top or bottom edge; ModifyBorder's
    // 5 makes a box of LineStyle 1 to 10.
    void ApplyBorderFast(int Command, std::uint8_t State, std::uint32_t Color);
    void ModifyBorder(int Command, int LineStyle, std::uint32_t Color);
    void ApplyTab(const TTabArray& Tabs);
    void ApplyIndent(const TIndent& Indent);
    void ApplyShading(std::uint32_t c);
    // The bullet last applied, on or off, with the indents it needs.
    void ApplyBulletFast(bool Present);
    void ModifyParaFormat(std::uint8_t Index);
    void ShowQuickTool();
    // Fires OnUpdateState with the formats at the caret after a command changed them.
    void ReportFormatState();
    // Dialog results; a sender of another class is ignored.
    void FontDialogDone(QObject* Sender);
    void ParaDialogDone(QObject* Sender);
    void FormatReviewDone(QObject* Sender, int Task);
    // A palette task: runs its command, then closes the palette.
    void QuickToolCommand(int Task);
    TPopup* ToolPopup() const { return FToolPopup; }
    TFEQuickToolFrm* QuickTool() const { return FTool; }

private:
    void CreateQuickTool();
    bool HasSelection() const;
    // The last selected character (0 for a selection ending at 0).
    std::uint32_t SelectionLastIndex() const;
    // Where the paragraph commands read the format they change: in the last paragraph the
    // selection touches, or at the caret.
    std::uint32_t ParaEndIndex() const;
    bool IsCharFormatIndex(int Index) const;
    const TCharFormat& CharFormatAt(int Index) const;
    // Changes the format of the last selected character and applies it when Change says so.
    template <typename Change>
    void ChangeFontAtEnd(Change change);
    template <typename Change>
    void ChangeParaFormat(Change change);
    TEditorNotifyEvent FontDialogHandler();
    TEditorNotifyEvent ParaDialogHandler();
    // Character and paragraph access; made with the control.
    std::unique_ptr<TDocumentCharacters> FCharacters { std::make_unique<TDocumentCharacters>(this) };
    std::unique_ptr<TDocumentParagraphs> FParagraphs { std::make_unique<TDocumentParagraphs>(this) };
    // Documents.
    // The state every whole-document load leaves: caret at the start, nothing selected or
    // highlighted, the view at the top.
    void ResetDocumentState();
    // The format the markup codes start from and come back to.
    TCharFormat MarkupDefaultFormat() const;
    // Runs an edit that program code makes: CanModify keeps the user from changing the document,
    // not the code that builds it.
    void AsCode(const std::function<void()>& Edit);
    void BuildFromMarkup(const QString& Value);
    void InsertMarkupEquation(const QString& Form, const QString& Face, int Height, std::uint32_t Color, bool Bold,
        bool Italic);
};
