#pragma once
// What the layout engine asks of the control that shows its document, and what other code asks
// of either rich-text control without knowing which it has: the operations of the abstract
// control in their slot order, with its font hook and background-layout flag. Here every
// operation does nothing or gives a neutral result; the control overrides them. The engine knows
// its control only through this, so it needs no widget.

#include "foundation/Result.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/ParaFormat.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class QIODevice;
class QImage;
class QObject;
class TEditorProcessor;
class TObjectItem;
struct TObjectInfo;

// Fired when a background layout has ended; the sender is the engine.
using TFinishLoadingEvent = std::function<void(TEditorProcessor* Sender)>;

class TEditorHost {
public:
    virtual ~TEditorHost() = default;

    // The control as the sender of its events, and its width; null and 0 here.
    virtual QObject* HostObject() { return nullptr; }
    virtual float HostWidth() const { return 0; }

    const TDocumentCreateFontEvent& OnCreateFont() const { return FOnCreateFont; }
    void SetOnCreateFont(TDocumentCreateFontEvent Value) { FOnCreateFont = std::move(Value); }
    const TFinishLoadingEvent& OnFinishLoading() const { return FOnFinishLoading; }
    void SetOnFinishLoading(TFinishLoadingEvent Value) { FOnFinishLoading = std::move(Value); }
    // While set, the engine lays the document out in the background.
    bool JustRepaginating() const { return FJustRepaginating; }
    void SetJustRepaginating(bool Value) { FJustRepaginating = Value; }

    const char16_t* TextBuffer() { return GetTextBuffer(); }
    const std::uint8_t* FormatBuffer() { return GetFormatBuffer(); }
    int TextLength() { return GetTextLength(); }

    // The operations, in slot order.
    virtual void SelectionChanged() { }
    virtual void HighlightChanged() { }
    // The line at height Y (from column A's first line in the view), -1 for none.
    virtual int LineAtPos(int A, int Y);
    // Shows the line holding character Value at the top.
    virtual void SetTopIndex(int Value) { (void)Value; }
    // The caret to a character; ignored beyond the text.
    virtual void SetCaretIndex(int idxAt) { (void)idxAt; }
    // The caret's x on line lineIdx after character idx, and on a paragraph's first line the
    // space above it.
    virtual QPointF GetCaretOffset(int lineIdx, int idx);
    virtual void UpdateScrollbars() { }
    virtual void UpdateState(TEditorState& State) { (void)State; }
    virtual void ScrollToLine(int Index) { (void)Index; }
    virtual void RefreshContent() { }
    virtual void ScrollInView(int AStart, int AEnd) { (void)AStart, (void)AEnd; }
    virtual void ShowCaret() { }
    virtual void HideCaret() { }
    virtual void UpdateCaret() { }
    virtual void RepaginatePages() { }
    virtual void ObjectClicked(TObjectItem* Obj, int X, int Y) { (void)Obj, (void)X, (void)Y; }
    // The data of a linked object, asked of the owner by its name and style.
    virtual QByteArray QueryObjectData(const TObjectInfo& Info);
    // What both controls' QueryObjectData do with their OnQueryObjData: a copy of the block the
    // host lends for the object, empty when it lends none.
    static QByteArray AskHostForData(const TEditorQueryObjectData& Event, QObject* Sender, const TObjectInfo& Info);
    virtual const std::uint8_t* GetFormatBuffer() { return nullptr; }
    virtual const char16_t* GetTextBuffer() { return nullptr; }
    virtual int GetTextLength() { return 0; }
    virtual void SetDefaultFontFormat(const TCharFormat* fc) { (void)fc; }
    // Loads a document stream; a stream that does not read whole is refused and the document
    // stays as it was.
    virtual Result<void> SetData(std::span<const std::byte> buf)
    {
        (void)buf;
        return {};
    }
    virtual void Clear() { }
    virtual bool FindPara(int APos, std::uint8_t Format);
    virtual int FindFormat(int StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf);
    virtual int Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow);
    virtual void ReplaceWith(const QString& AText, const TCharFormat* Format) { (void)AText, (void)Format; }
    virtual int ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
        TEditorFindOptions FOptions);
    virtual void AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t FormatID) { (void)Alignment, (void)FormatID; }
    virtual void AppendFormatText(const QString& st, std::uint8_t FormatID) { (void)st, (void)FormatID; }
    virtual int AddFontFormat(const TCharFormat* fc);
    virtual int AddParaFormat(const TParaFormat* fp);
    virtual void AppendImageFromBitmap(const QImage& bm) { (void)bm; }
    virtual void InsertPureText(const QString& st) { (void)st; }
    virtual void Refresh() { }
    virtual void CompactFormats() { }
    // Writes the document; the bytes written.
    virtual std::uint32_t SaveDataToStream(QIODevice& AStream);
    // Ends a background layout.
    virtual void StopRepaginatePages() { }

protected:
    TDocumentCreateFontEvent FOnCreateFont;
    TFinishLoadingEvent FOnFinishLoading;
    bool FJustRepaginating { false };
};
