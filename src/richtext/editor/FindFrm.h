#pragma once
// The editor form's find bar and replace bar: frames docked above the document that search any
// rich-text control through its search operations, and replace what they find. They never own
// the control they search.

#include "richtext/engine/EditorTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TAbstractFormatEditor;
class TAdvPanel;
class TControl;
class TDFCheckbox;
class TDexButton;
class TDibEdit;
class TFxLabel;

// What the find and the replace bar share: the searched control, the options, the last result,
// the "Find:" row, the two check boxes and the CLOSE button.
class TSearchBar : public QWidget {
public:
    using TNotify = std::function<void(QObject* Sender)>;

    void SetDocument(TAbstractFormatEditor* ADoc) { FDoc = ADoc; }
    TAbstractFormatEditor* Document() const { return FDoc; }
    TEditorFindOptions Options() const { return FOptions; }
    // The last FIND NEXT found a match.
    bool Found() const { return FFound; }
    const TNotify& OnClose() const { return FOnClose; }
    void SetOnClose(TNotify Value) { FOnClose = std::move(Value); }

    // Searches on from the control's position; a miss shows the end-of-document message.
    void FindNext();
    // Hides the bar, then raises OnClose.
    void CloseBar();

    TDibEdit* edText() const { return FEdText; }
    TDFCheckbox* ckWholeWord() const { return FCkWholeWord; }
    TDFCheckbox* ckMatchCase() const { return FCkMatchCase; }
    TDexButton* cmdFindNext() const { return FCmdFindNext; }
    TDexButton* cmdClose() const { return FCmdClose; }

    // The height the bar needs at a width: narrow bars put their buttons on rows of their own.
    virtual int HeightFor(int width) const;

    // The information shown when a search reaches the end.
    static const QString& EndOfDocumentMessage();

protected:
    explicit TSearchBar(QWidget* AOwner);

    // After the find text changed and after each FIND NEXT.
    virtual void UpdateButtons() = 0;
    // Enter in the find field; the key is consumed.
    virtual void FindFieldEnter() = 0;

    TAdvPanel* FBackground { nullptr };
    TFxLabel* FLbFind { nullptr };
    TDibEdit* FEdText { nullptr };
    TDFCheckbox* FCkWholeWord { nullptr };
    TDFCheckbox* FCkMatchCase { nullptr };
    TDexButton* FCmdFindNext { nullptr };
    TDexButton* FCmdClose { nullptr };
    // A field that runs onEnter on Enter and swallows the key.
    static void OnEnter(TDibEdit* edit, std::function<void()> onEnter);
    void resizeEvent(QResizeEvent* event) override;
    // Places the rows for the bar's width.
    virtual void LayoutRows(int width);
    // A row at y: a label, a field and, unless first is null, two buttons at the right.
    static void PlaceRow(int width, float y, TControl* label, TControl* field, TControl* first, float firstWidth,
        TControl* second, float secondWidth);
    // Two buttons at the right of a row.
    static void PlaceButtons(int width, float y, TControl* first, float firstWidth, TControl* second, float secondWidth);
    // The two check boxes' row.
    void PlaceChecks(float y);

    QPointer<TAbstractFormatEditor> FDoc;
    TEditorFindOptions FOptions { 0 };
    bool FFound { false };
    TNotify FOnClose;
};

class TFindFrm : public TSearchBar {
public:
    explicit TFindFrm(QWidget* AOwner = nullptr);

protected:
    void UpdateButtons() override;
    void FindFieldEnter() override { FindNext(); }
};

class TReplaceFrm : public TSearchBar {
public:
    explicit TReplaceFrm(QWidget* AOwner = nullptr);

    // Replaces the current match with the replacement text.
    void Replace();
    // Replaces every match; the count is not shown.
    void ReplaceAllMatches();
    int HeightFor(int width) const override;

    TDibEdit* edReplace() const { return FEdReplace; }
    TDexButton* cmdReplace() const { return FCmdReplace; }
    TDexButton* cmdReplaceAll() const { return FCmdReplaceAll; }

protected:
    void UpdateButtons() override;
    void FindFieldEnter() override;
    void LayoutRows(int width) override;

private:
    TFxLabel* FLbReplace { nullptr };
    TDibEdit* FEdReplace { nullptr };
    TDexButton* FCmdReplace { nullptr };
    TDexButton* FCmdReplaceAll { nullptr };
};
