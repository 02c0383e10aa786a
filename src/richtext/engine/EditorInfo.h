#pragma once
// One shown document: its tables (text buffer, character and paragraph formats, objects, links,
// pages), the caret and selection, the highlight, the scale and the document type that every
// table reads. The fields the state record names are read through accessors of the same names.
//
// The text changes only through the roads of DocumentEditing.cpp (ReplaceRange and its kin):
// each keeps its cursors (the caret and the selection among them) and the highlight on their
// text and reports the change as {From, Removed, Inserted} to those who listen, the layout
// first. Whole-document loads replace everything, keep the cursors inside the new text and are
// laid out by their caller. The layout engine derives from this class; each
// document control owns one.

#include "foundation/IntRect.h"
#include "foundation/Result.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/DocumentChange.h"
#include "richtext/engine/DocumentCursor.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/LineInfo.h"
#include "richtext/engine/ParaFormat.h"

#include <QByteArray>
#include <QPoint>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QObject;
class QRectF;
class TEditorBuffer;
class TEditorFonts;
class TEditorLines;
class TEditorObjects;
class TEditorPages;
class TEditorParagraphs;
class THyperLinks;
class TObjectItem;
class TOrvResourceFile;

class TEditorInfo {
public:
    // Builds the tables and their format 0 from this class's defaults. A C++ constructor reaches
    // only this class's GetDefaultCharFormat, so an engine whose defaults differ sets format 0
    // again once it is built (TEditorFonts::SetDefaultFormat). AEditor is the control that shows
    // the document (the sender of the font hook), or null.
    TEditorInfo(QObject* AEditor, const QRectF& boundRect);
    virtual ~TEditorInfo();
    TEditorInfo(const TEditorInfo&) = delete;
    TEditorInfo& operator=(const TEditorInfo&) = delete;

    // Empty here; the layout engine repaints its control.
    virtual void RepaintParent() { }
    // The data of a linked object (one whose data the host keeps); none here.
    virtual QByteArray ObjectGetData(const TObjectInfo& Info);
    // A click on an embedded object; nothing here.
    virtual void ObjectClick(TObjectItem* Obj, int X, int Y);
    // An all-zero format of "Times New Roman" at 14 points.
    virtual TCharFormat GetDefaultCharFormat() const;
    virtual TParaFormat GetDefaultParaFormat() const;

    // The tables, writable only through a writable document. The text buffer is read here and
    // changed through the roads below; the format tables, objects and links change through their
    // own operations.
    const TEditorBuffer& EditorBuffer() const { return *FBuffers; }
    TEditorFonts& Fonts() { return *FFonts; }
    const TEditorFonts& Fonts() const { return *FFonts; }
    TEditorParagraphs& Paragraphs() { return *FParas; }
    const TEditorParagraphs& Paragraphs() const { return *FParas; }
    TEditorObjects& Objects() { return *FObjects; }
    const TEditorObjects& Objects() const { return *FObjects; }
    TEditorLines& Lines() { return *FLines; }
    const TEditorLines& Lines() const { return *FLines; }
    THyperLinks& Links() { return *FLinks; }
    const THyperLinks& Links() const { return *FLinks; }
    TEditorPages& Pages() { return *FPages; }
    const TEditorPages& Pages() const { return *FPages; }

    // The laid-out line that holds character Idx, the document y of a line's top and of the
    // first line shown (the line list's); with no lines laid out, line 0 at y 0.
    int GetLinePos(std::uint32_t Idx) const;
    std::int64_t GetAbsPosition(int AtLine) const;
    std::int64_t AbsTopLinePos() const;

    const char16_t* TextBuffer() const;
    const std::uint8_t* FormatBuffer() const;
    std::uint32_t TextLength() const;

    // The roads by which the text changes (DocumentEditing.cpp). Each keeps the caret, the
    // selection and the highlight on their text, takes the objects of a removed range with it,
    // and reports the change to the listeners; nothing changes and nothing is reported (0) when
    // the text would pass the buffer's limit.
    // Replaces [AFrom, ATo) (in either order) with AText, each character with FormatByte: CR and
    // LF take the paragraph word of the paragraph they split, U+0000 is dropped and U+0001 (a
    // placeholder without its object) becomes a blank. The number of characters inserted.
    std::uint32_t ReplaceRange(std::uint32_t AFrom, std::uint32_t ATo, QStringView AText, std::uint8_t FormatByte);
    // The same for an insertion written through the buffer: after the range is removed, Insert
    // writes its characters at Index and returns how many it wrote.
    using TDocumentInserter = std::function<std::uint32_t(TEditorBuffer& Buffer, std::uint32_t Index)>;
    std::uint32_t ReplaceRangeWith(std::uint32_t AFrom, std::uint32_t ATo, const TDocumentInserter& Insert);
    // A paragraph break: CR with paragraph format Word & 0xFF, LF with alignment Word >> 8.
    std::uint32_t InsertBreak(std::uint32_t AFrom, std::uint32_t ATo, std::uint16_t Word);
    // The placeholder of object ID, which the object list already holds.
    std::uint32_t InsertObjectMark(std::uint32_t AFrom, std::uint32_t ATo, std::uint8_t ID);
    // As many characters written over those from AFrom, in place, their formats kept.
    void RewriteRange(std::uint32_t AFrom, QStringView AText);
    // The format bytes of [AFrom, ATo) as Change sets them, through the buffer.
    void ChangeFormats(std::uint32_t AFrom, std::uint32_t ATo, const std::function<void(TEditorBuffer& Buffer)>& Change);
    // A table's operation changed the formats of [AFrom, ATo): reported as a change of formats.
    void FormatsChanged(std::uint32_t AFrom, std::uint32_t ATo);
    // The characters [AFrom, ATo) of Source with their formats and objects, inserted at At: a
    // format this document holds at the same index stays, any other is found or added in its
    // tables; each object is copied under a new id, or becomes a blank where it cannot be or
    // where Objects leaves them out, as does half of a break. Into an empty document the range
    // comes whole, its last paragraph keeping its format. The number of characters inserted.
    enum class TFragmentObjects { Copy, Blank };
    std::uint32_t InsertFragment(const TEditorInfo& Source, std::uint32_t AFrom, std::uint32_t ATo, std::uint32_t At,
        TFragmentObjects Objects = TFragmentObjects::Copy);
    // Paragraph removals over the whole text (the buffer's DeleteParas, DeleteDoubleSpaceParas),
    // reported as one change of everything.
    void DeleteParagraphs(std::uint8_t FormatID);
    void DeleteDoubleSpaceParagraphs();

    // Whole documents, laid out by the caller. A load that does not read whole changes nothing.
    Result<void> LoadData(std::span<const std::byte> Buffer);
    Result<void> LoadTemplate(const QString& FileName);
    Result<void> LoadTemplateFromBuffer(std::span<const std::byte> Buf);
    Result<void> LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID);
    Result<void> LoadTextFrom(const QString& FileName);
    // The tagged text form read into the text; its objects and links join the lists.
    void SetFormatText(QStringView AText);
    // Text, objects and links emptied (the format tables stay).
    void ClearText();

    // The lines no longer follow the text: a whole document was loaded, or the document is being
    // built piece by piece. Its changes are then not laid out until the next whole layout.
    void DeferLayout() { FLayoutDeferred = true; }
    bool LayoutDeferred() const { return FLayoutDeferred; }

    // Those who follow the document's changes, called in the order they listen.
    using TListenerID = int;
    TListenerID Listen(TDocumentChangeListener Listener);
    void Unlisten(TListenerID ID);

    // The record's fields.
    QObject* eiDocument() const { return FDocument; }
    std::uint32_t eiBackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(std::uint32_t Value) { FBackgroundColor = Value; }
    bool eiTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    TEditorDocumentType eiEditorType() const { return FEditorType; }
    void SetEditorType(TEditorDocumentType Value) { FEditorType = Value; }
    const TIntRect& eiBoundRect() const { return FBoundRect; }
    void SetBoundRect(const TIntRect& Value) { FBoundRect = Value; }
    bool eiPrinting() const { return FPrinting; }
    void SetPrinting(bool Value) { FPrinting = Value; }
    std::uint8_t eiState() const { return FState; }
    std::uint32_t eiStateColor() const { return FStateColor; }
    void SetMarkDrawing(std::uint8_t State, std::uint32_t Color);
    std::uint32_t eiHighColor() const { return FHighColor; }
    std::uint8_t eiHighlightStyle() const { return FHighlightStyle; }
    void SetHighlightDrawing(std::uint8_t Style, std::uint32_t Color);
    // The line being laid out or painted: the layout's working record.
    TLineInfo& eiCurrentLine() { return FCurrentLineInfo; }
    const TLineInfo& eiCurrentLine() const { return FCurrentLineInfo; }
    bool eiUndoing() const { return FUndoing; }
    void SetUndoing(bool Value) { FUndoing = Value; }
    bool eiFitting() const { return FFitting; }
    void SetFitting(bool Value) { FFitting = Value; }
    bool eiUseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value) { FUseDibFont = Value; }
    float eiScale() const { return FScale; }
    void SetScale(float Value) { FScale = Value; }
    bool eiExpert() const { return FExpert; }
    // The viewport: the document point at the control's top left (y the vertical scroll, x minus
    // the horizontal one); the one copy both controls scroll.
    QPoint eiViewportOrigin() const { return FViewportOrigin; }
    void SetViewportOrigin(const QPoint& Value) { FViewportOrigin = Value; }
    const TBullet& LastBullet() const { return FLastBullet; }
    void SetLastBullet(const TBullet& Value) { FLastBullet = Value; }
    float ObjectOpacity() const { return FObjectOpacity; }
    void SetObjectOpacity(float Value) { FObjectOpacity = Value; }
    const TEditorGetFontGlyphDescent& OnGetDescent() const { return FOnGetDescent; }
    void SetOnGetDescent(TEditorGetFontGlyphDescent Value) { FOnGetDescent = std::move(Value); }

    // The caret and the selection: two cursors the document keeps on their text (the caret's
    // anchor follows its position; the selection's anchor is the end it was started from, and
    // the characters from the lower end up to, not including, the higher are selected while the
    // ends differ). The controls move them; every move is held inside the text.
    TDocumentCursor& Caret() { return *FCaret; }
    const TDocumentCursor& Caret() const { return *FCaret; }
    TDocumentCursor& Selection() { return *FSelection; }
    const TDocumentCursor& Selection() const { return *FSelection; }
    std::uint32_t eiIndex() const;
    bool eiSelecting() const;
    std::uint32_t eiSelStart() const;
    std::uint32_t eiSelEnd() const;
    std::uint32_t SelectionLow() const;
    std::uint32_t SelectionHigh() const;
    // Nothing selected, both ends at the caret.
    void Deselect();

    // The highlighted range, both ends included; equal ends show none.
    std::int32_t eiHighStart() const { return FHighStart; }
    std::int32_t eiHighEnd() const { return FHighEnd; }
    void SetHighlightRange(std::int32_t AStart, std::int32_t AEnd);
    // Keeps the highlight on its text after Delta characters were inserted (deleted, when
    // negative) at idx; an insertion inside it drops it.
    void AdjustHighlight(std::int32_t idx, std::int32_t Delta);

protected:
    // The highlight goes; the layout engine tells its control.
    virtual void DropHighlight() { FHighStart = FHighEnd = 0; }
    // The buffer for the roads and the tables that write format bytes.
    TEditorBuffer& Buffer() { return *FBuffers; }
    // Sets the state that follows the options.
    void SetExpert(bool Value) { FExpert = Value; }
    // Both format tables back to one default entry each.
    void ResetTables();
    // A whole layout made the lines follow the text again.
    void LayoutDone() { FLayoutDeferred = false; }

private:
    friend class TEditorFonts;
    friend class TEditorParagraphs;
    friend class TEditorObjects;
    friend class TTextMarks;
    friend class TDocumentCursor;
    // Tests of the engine write the buffer as the roads do.
    friend struct TEditorInfoTestPeer;

    // Removes [AFrom, ATo) and inserts what Insert writes; Rewrite writes over the range in place.
    std::uint32_t Change(std::uint32_t AFrom, std::uint32_t ATo, const TDocumentInserter& Insert, bool Rewrite);
    void Report(const TDocumentChange& C);
    // The cursors that follow this document's text, the caret and the selection first.
    void AddCursor(TDocumentCursor* Cursor) { FCursors.push_back(Cursor); }
    void RemoveCursor(TDocumentCursor* Cursor);
    // A whole load or a removal over the whole text: every cursor back inside the text.
    void HoldCursors();

    QObject* FDocument { nullptr };
    std::uint32_t FBackgroundColor { 0xFFFFFF };
    bool FTransparent { true };
    TEditorDocumentType FEditorType { dtNormal };
    std::unique_ptr<TEditorBuffer> FBuffers;
    std::unique_ptr<TEditorFonts> FFonts;
    std::unique_ptr<TEditorParagraphs> FParas;
    std::unique_ptr<TEditorObjects> FObjects;
    std::unique_ptr<TEditorLines> FLines;
    std::unique_ptr<THyperLinks> FLinks;
    std::unique_ptr<TEditorPages> FPages;
    TIntRect FBoundRect;
    bool FPrinting { false };
    std::int32_t FHighStart { 0 };
    std::int32_t FHighEnd { 0 };
    std::uint32_t FHighColor { 0x0000FF };
    std::uint8_t FState { mtZigzag };
    std::uint32_t FStateColor { 0x0000FF };
    TLineInfo FCurrentLineInfo;
    bool FUndoing { false };
    bool FFitting { true };
    std::uint8_t FHighlightStyle { htText };
    bool FUseDibFont { false };
    float FScale { 2.0f };
    bool FExpert { true };
    QPoint FViewportOrigin;
    TBullet FLastBullet;
    float FObjectOpacity { 1.0f };
    TEditorGetFontGlyphDescent FOnGetDescent;
    bool FLayoutDeferred { false };
    std::vector<std::pair<TListenerID, TDocumentChangeListener>> FListeners;
    TListenerID FNextListener { 1 };
    std::vector<TDocumentCursor*> FCursors;
    std::unique_ptr<TDocumentCursor> FCaret;
    std::unique_ptr<TDocumentCursor> FSelection;
};
