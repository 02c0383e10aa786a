/*
 * Declares the holder, the item that ties one exercise control to its request and texts, and the
 * request record. Items live in a list in the order they were added, and FIndex picks the one that
 * the single-exercise calls act on. Callers set the public fields and handlers first, then add a
 * package, and with UseMultiple also call ShowExerise to bring an item up.
 */
#pragma once
// The control that plays exercise packages: it unpacks one, makes the control of its kind with the
// holder's colours, fonts, glyphs and events, shows the request document in a pane at its top, and
// gives the lesson screen one set of operations on the exercise shown. It holds one exercise at a
// time or, with UseMultiple, a sequence of which one is shown.

#include "controls/DEXImage.h"
#include "controls/OrvListModel.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/PicMatch.h"
#include "exercises/Questioner.h"
#include "exercises/TrackerModel.h"
#include "platform/ui/Control.h"
#include "richtext/engine/EditorTypes.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TDocumentView;
class TExerciseControl;
class TSentenceList;
class TWaveSentence;

struct TRequestItemInfo {
    // Set from the unpacked request, also when the request was merged into the exercise and riData
    // is empty.
    std::uint32_t riRequestSize { 0 };
    // Type 0 is the one that the pane and the merged picture handle.
    std::uint8_t riRequestType { 0 };
    bool riRequestTemplate { false };
    QByteArray riData;
};

// Owns one exercise control together with its request and texts. Copying is deleted because two
// items would delete the same control.
class TExerciseItem {
public:
    TExerciseItem(TExerciseControl* AExercise, std::uint16_t AStyle);
    ~TExerciseItem();
    TExerciseItem(const TExerciseItem&) = delete;
    TExerciseItem& operator=(const TExerciseItem&) = delete;

    void AddRequest(QByteArray AData, std::uint8_t RequestType, bool UseTemplate);

    // Deleted by the item's destructor, so code that borrows this pointer must not delete it.
    TExerciseControl* Exercise { nullptr };
    // The kind, 1 to 10. The holder casts Exercise by this number, so it must match the class of
    // the control.
    std::uint16_t Style { 0 };
    float Mark { -1 };
    TRequestItemInfo Request;
    QString HelpText;
    QString UsageText;
    int Data { 0 };
    QByteArray SoundData;
    QString TextData;
};

class TExerciseHolder : public TControl {
public:
    explicit TExerciseHolder(QWidget* AOwner = nullptr);
    ~TExerciseHolder() override;

    static QSizeF GetDefaultSize() { return QSizeF(640, 400); }

    // Takes the compressed package: AData is empty on return, whatever the outcome. Null when no
    // exercise was made (the package is damaged, its style unknown or its data empty); data that
    // does not load makes an empty exercise and leaves its reason in LastError.
    TExerciseItem* AddExerciseEx(QByteArray& AData, const QString& AHelpText = QString());
    // Makes the control but leaves it hidden, so a direct caller follows with ShowExerise. A style
    // outside 1 to 10 gives null and keeps the existing list. AData needs to last just for the
    // call: AddExerciseEx passes bytes of a package that is gone on return, so no kind may hold on
    // to the span.
    TExerciseItem* AddExercise(std::uint8_t AStyle, std::span<const std::byte> AData, std::uint32_t AOption,
        std::unique_ptr<QImage> reqBm = {});
    void ShowExerise(int Index);
    void Clear();
    const TExerciseItem* GetExerciseItem(int Index) const;
    TExerciseItem* GetExerciseItem(int Index);
    int ExerciseCount() const { return int(FExers.size()); }
    // Lent, and null when nothing is shown. Do not keep it across Clear or an add that replaces
    // the exercise.
    TExerciseControl* Exercise() const;
    int ExerciseIndex() const { return FIndex; }
    int ExerciseWidth() const;
    int ExerciseHeight() const;
    float CurrentMark() const;
    QString HelpText() const;
    // The same view as RequestDoc(). Adding a package with a request in merge mode loads that
    // request into it and then clears it, so content placed here by hand is lost.
    TDocumentView* RequestDocument() const { return FRequestDoc; }
    TDocumentView* RequestDoc() const { return FRequestDoc; }
    QWidget* RequestPane() const { return FRequestPane; }
    // When AddExerciseEx gets a block and returns null with this empty, the package was read but
    // its style is unknown or its data empty.
    const TError& LastError() const { return FLastError; }

    float Done();
    float DoneAll();
    void Answer();
    void AnswerAll();
    void Redo();
    void RedoAll();
    void HintMe();
    bool CanHint() const;
    bool CanDone() const;
    bool CanAnswer() const;
    bool Doing() const;
    bool ButtonsNeeded() const;
    std::unique_ptr<TSentenceList> GetSentences();
    void SetCurrentSentence(const TWaveSentence* p);
    void SetEnableTracking(bool Value);
    void KeyboardShown(const QRect& VKBounds);
    void KeyboardHidden();

    // Settings handed to every exercise made.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    const QFont& QuestionFont() const { return FQuestionFont; }
    void SetQuestionFont(const QFont& Value);
    QFont HeaderFont { QStringLiteral("Arial"), 12, QFont::Bold };
    // This and the plain fields below are read when a control is made; changing one later does not
    // alter an exercise that already exists.
    TColor TextColor { 0 };
    bool UseDibFont { false };
    // The three go together to kinds 1, 4 and 7 through SetTextColors.
    TColor NormalColor { 0x945000 };
    TColor AnswerColor { 0x8000A6 };
    TColor WrongColor { 0xD0 };
    // The line colour of kinds 2, 3, 5 and 6 as well, and of kind 7 when its package gives no
    // colour.
    TColor ConnectLineColor { 0xFFCA24 };
    // For kinds 3, 5 and 6. Kinds 7, 9 and 10 take their highlight from the package option
    // instead.
    TColor HighlightColor { 0xF2D6B4 };
    TColor NumberColor { 0x963C00 };
    TColor LabelColor { 0x162292 };
    TColor ExplainColor { 0x9C5E22 };
    TColor DotColor { 0xBE8634 };
    int MinimumLineHeight { 0 };
    float LineMultiply { 1.0f };
    QString FillingIndentFont { QStringLiteral("Arial") };
    QString FillingTitleFont { QStringLiteral("Arial") };
    int ConnectBetweenSpace { 80 };
    TColor HeaderColor { 0x606060 };
    TColor HeaderTextColor { 0xFFFFFF };
    // Lent images: a QPointer turns null when its image is deleted, so a later exercise is not
    // handed a dangling pointer.
    QPointer<TDEXImage> BitmapCheck;
    QPointer<TDEXImage> BitmapQA;
    QPointer<TDEXImage> BitmapConnect;
    QPointer<TDEXImage> BitmapWrong;
    Qt::CursorShape HotCursor { Qt::PointingHandCursor };
    Qt::CursorShape ButtonCursor { Qt::PointingHandCursor };
    int ScrollbarSize() const { return FScrollbarSize; }
    void SetScrollbarSize(int Value);
    // Applies just when the request and the exercise do not both fit in the holder; a request that
    // fits may be taller.
    int MaxRequestHeight { 100 };
    int ReqIndent() const { return FReqIndent; }
    void SetReqIndent(int Value);
    int ReqMinHeight { 0 };
    bool UseTemplate() const { return FUseTemplate; }
    void SetUseTemplate(bool Value);
    QString TemplateFile() const { return FTemplateFile; }
    void SetTemplateFile(const QString& Value);
    // Set it before adding: it decides whether the request is stored with the item or rendered
    // into a picture, and ShowExerise keeps the pane hidden while it is on.
    bool MergeRequest { false };
    // Off, each exercise added replaces the last and AddExerciseEx shows it at once. On, exercises
    // pile up hidden.
    bool UseMultiple { false };
    bool AutoScale { false };
    bool EnableStretch { false };

    // Sender differs by event: OnHottrack, OnQuestion, OnPicMatchButton and OnPicAttached pass on
    // the sender they get from the exercise, while OnChanged and OnDrawTracker pass the holder.
    TTrackerTrackingEvent OnHottrack;
    TExerQuestionClick OnQuestion;
    TExerPicMatchButtonClick OnPicMatchButton;
    TNotifyEvent OnPicAttached;
    TExerciseMeasureItem OnMeasureItem;
    TExerciseDrawItem OnDrawItem;
    TOrvMeasureItem OnArrangeMeasureItem;
    TOrvListDrawItem OnArrangeDrawItem;
    TNotifyEvent OnChanged;
    TDocumentCreateFontEvent OnCreateFont;
    TExerComplexMapFontEvent OnMapFont;
    TNotifyEvent OnDrawTracker;

protected:
    void Resize() override;

private:
    TExerciseControl* CreateKind(std::uint8_t style, std::span<const std::byte> data, std::uint32_t option,
        std::unique_ptr<QImage>& reqBm);
    void RouteEvents(TExerciseControl* control);
    void Keep(Result<void> ALoaded);
    std::unique_ptr<QImage> RenderRequest(const QByteArray& data, std::uint8_t type);
    void ShowRequest(const TExerciseItem& item);
    void ArrangeRequest();
    void ApplyTemplate();
    const TExerciseItem* Current() const { return GetExerciseItem(FIndex); }
    TExerciseItem* Current() { return GetExerciseItem(FIndex); }

    // The position is the index given to ShowExerise. Held by pointer, so item addresses survive
    // growth.
    std::vector<std::unique_ptr<TExerciseItem>> FExers;
    // Either -1 for nothing shown or a valid position in FExers; code that empties the list must
    // reset it.
    int FIndex { -1 };
    float FMark { 0 };
    QFont FFont;
    QFont FQuestionFont;
    int FScrollbarSize { 12 };
    int FReqIndent { 1 };
    bool FUseTemplate { true };
    QString FTemplateFile;
    QWidget* FRequestPane { nullptr };
    QWidget* FIndentPane { nullptr };
    TDocumentView* FRequestDoc { nullptr };
    TError FLastError;
};
