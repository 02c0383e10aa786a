#pragma once
// The editor operations that key bindings run. The rich-text editor control implements them; the
// bindings live below it in the engine and reach it only through this interface.

#include <QString>

#include <cstdint>

class IEditorOperations {
public:
    virtual ~IEditorOperations() = default;

    // Whether the document may be changed now; operations that change it run only then.
    virtual bool CanModify() const = 0;

    // Kinds: 2 picture, 3 animation, 4 sound, 5 video, 6 JPEG, 7 caption, 8 drawing,
    // 9 metafile, 10 text box, 11 transparent picture.
    virtual void InsertObjectOf(int Kind) = 0;
    virtual void FormatFont() = 0;
    virtual void ModifyFormat() = 0;
    virtual void ApplyFontFast(int Index) = 0;
    virtual void ApplyParaFast(int Index) = 0;
    // 0 bold, 1 italic, 2 underline, 3 double underline, 4 strikethrough, 5 superscript,
    // 6 subscript.
    virtual void ToggleStyle(int Style) = 0;
    // 0 a hyperlink, 1 a comment.
    virtual void SetHyperLink(int Kind) = 0;
    virtual void FormatPara() = 0;
    virtual void EditCopy() = 0;
    virtual void EditPaste() = 0;
    virtual void EditCut() = 0;
    virtual void NewDocument() = 0;
    // 0 left, 1 centre, 2 right, 3 justified.
    virtual void SetAlignment(int Align) = 0;
    virtual void ChangeCase() = 0;
    virtual void Clear() = 0;
    virtual void SelectAll() = 0;
    virtual void BrowseHyperLinks() = 0;

    // Shows a message with an OK button in the user's window.
    virtual void ShowMessage(const QString& Text) = 0;
};
