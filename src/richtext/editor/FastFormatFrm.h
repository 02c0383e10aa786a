#pragma once
// The editor form's fast format pickers: a list of the document's character formats
// (TFastFontFrm) or paragraph formats (TFastParaFrm), each with a sample and a description; a
// double click asks for the chosen format to be applied.

#include "controls/ExerciseModel.h"

#include <QWidget>

class TAdvPanel;
class TDibCanvas;
class TEditorInfo;
class TFxLabel;
class TOrvListControl;
class TOrvListItem;

class TFastFormatFrm : public QWidget {
public:
    // The width the pickers' popups give them.
    static constexpr int PopupWidth = 380;

    // Fills the list from the document's table: one row per format, none selected, no description.
    void UpdateFromDoc(TEditorInfo& ADoc);
    // The background panel's fill, an alpha colour.
    void SetColor(std::uint32_t AColor);
    // The selected row, which is the format's number; -1 for none.
    int SelFormat() const;

    const TNotifyEvent& OnApply() const { return FOnApply; }
    void SetOnApply(TNotifyEvent Value) { FOnApply = std::move(Value); }

    TAdvPanel* panBackground() const { return FPanBackground; }
    TOrvListControl* ListFormats() const { return FListFormats; }
    TFxLabel* lbDesc() const { return FLbDesc; }

protected:
    explicit TFastFormatFrm(QWidget* AOwner);

    virtual int FormatCount() const = 0;
    virtual QString Description(int Index) const = 0;
    // The row's height without the list's 4; 0 for the list's own.
    virtual int RowHeight(int Index) = 0;
    virtual void DrawSample(TDibCanvas& ACanvas, const QRectF& Row, int Index) = 0;

    TEditorInfo* FDoc { nullptr };

private:
    void DrawRow(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected);

    TAdvPanel* FPanBackground { nullptr };
    TOrvListControl* FListFormats { nullptr };
    TFxLabel* FLbDesc { nullptr };
    TNotifyEvent FOnApply;
};

class TFastFontFrm : public TFastFormatFrm {
public:
    explicit TFastFontFrm(QWidget* AOwner = nullptr);

protected:
    int FormatCount() const override;
    QString Description(int Index) const override;
    int RowHeight(int Index) override;
    void DrawSample(TDibCanvas& ACanvas, const QRectF& Row, int Index) override;
};

class TFastParaFrm : public TFastFormatFrm {
public:
    explicit TFastParaFrm(QWidget* AOwner = nullptr);

protected:
    int FormatCount() const override;
    QString Description(int Index) const override;
    int RowHeight(int Index) override;
    void DrawSample(TDibCanvas& ACanvas, const QRectF& Row, int Index) override;
};
