/*
 * Plays a dialogue line by line, driven by two sources: the tick, which counts down in Action and
 * calls NextItem, and the end of a sound, which reaches ItemFinished through DoSoundEndEvent.
 * PlayItem decides between them, since a line without a scene sound finishes on the spot while one
 * with a sound blocks the countdown through FSpeaking. FCurrentItem and FTo hold the place in the
 * range, and FSelIndex follows the line being played so that scripts can reach it. Scripts run
 * only after Prepare has compiled them, either in BeforePlay or when lines are copied in play.
 */
#include "scene/model/Dialog.h"

#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"

namespace {

enum : int {
    pInterval = 91,
    pText = 131,
    pItemIndex = 165,
    pItemData = 168,
    pCount = 169,
    pPausing = 176,
    pItemTag = 398,
};

QString toLineBreaks(QString text) { return text.replace(QChar(27), u"\r\n"_qs); }

QString toEscapes(QString text) { return text.replace(u"\r\n"_qs, QString(QChar(27))); }

} // namespace

// ---- TDialogItem --------------------------------------------------------------------------------

std::unique_ptr<TDialogItem> TDialogItem::CreateFromText(const QString& st)
{
    // A text without a TAB still gives a line, with sound 0 and no scripts, so the result is never
    // null. "5 TAB A TAB B" gives sound 5, OnPlay A and OnFinish B; a missing third part leaves
    // OnFinish empty, and parts after the third are ignored.
    auto item = std::make_unique<TDialogItem>();
    const QStringList parts = st.split(u'\t');
    item->SoundID = 0;
    if (parts.size() < 2)
        return item;
    item->SoundID = std::int16_t(AttrToIntDef(parts[0].trimmed(), 0));
    item->OnPlay = toLineBreaks(parts.value(1));
    item->OnFinish = toLineBreaks(parts.value(2));
    return item;
}

QString TDialogItem::ToString() const
{
    // The closing CR ends the record, which is why a CR LF inside a script has to go out as
    // character 27.
    return QString::number(SoundID) + u'\t' + toEscapes(OnPlay) + u'\t' + toEscapes(OnFinish) + u'\r';
}

void TDialogItem::Prepare(TDGScene* AParent, TDGObjBase* AObj)
{
    // Compiled again at every start of play: the earlier scripts go.
    macroPlay = OnPlay.isEmpty() ? nullptr : ParseMacroText(OnPlay);
    macroFinish = OnFinish.isEmpty() ? nullptr : ParseMacroText(OnFinish);
    // An empty script passes a null list here, so PrepareMacroList is called twice whatever the
    // line holds.
    PrepareMacroList(AParent, AObj, macroPlay.get());
    PrepareMacroList(AParent, AObj, macroFinish.get());
}

void TDialogItem::ExecutePlay(TDGObjBase* AObj)
{
    // Does nothing for an empty script or a line not yet prepared. The variables live for this one
    // run, so OnFinish starts with a fresh list.
    if (macroPlay) {
        TVariableList vars;
        macroPlay->ExecuteCustom(AObj, vars);
    }
}

void TDialogItem::ExecuteFinish(TDGObjBase* AObj)
{
    if (macroFinish) {
        TVariableList vars;
        macroFinish->ExecuteCustom(AObj, vars);
    }
}

// ---- TDGObjDialog -------------------------------------------------------------------------------

TDGObjDialog::TDGObjDialog()
{
    SetStyle(35);
    SetDibID(-1);
    StoreActive(false);
}

// Stops the object's sounds if it is still playing; the members are still alive here, which
// SetActive needs for its line count.
TDGObjDialog::~TDGObjDialog() { SetActive(false); }

void TDGObjDialog::CopyFrom(const TDGObjBase& Source)
{
    // The base copy comes first because it may bring the source's state along; style and activity
    // are then set again. The lines must be cleared before CopyRows, since the Record row appends
    // and would otherwise add to the old lines.
    TDGObjBase::CopyFrom(Source);
    SetStyle(35);
    StoreActive(false);
    FActions.clear();
    FCurrentItem = -1;
    FSpeaking = false;
    FSelIndex = 0;
    if (const auto* dialog = dynamic_cast<const TDGObjDialog*>(&Source))
        TDGObjDialog::Properties().CopyRows(*this, *dialog);
}

Result<bool> TDGObjDialog::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    // Style and activity are forced whether or not the read succeeded, and the base's result is
    // handed on unchanged.
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    SetStyle(35);
    StoreActive(false);
    return read;
}

void TDGObjDialog::BeforePlay()
{
    TDGObjBase::BeforePlay();
    for (const auto& line : FActions)
        line->Prepare(Scene(), this);
}

void TDGObjDialog::SetActive(bool Value)
{
    // Setting the present value again is ignored, so switching on a playing dialogue does not
    // restart it.
    if (Value == Active())
        return;
    StoreActive(Value);
    // A count of 1 makes the very next Action start the first line. The range is the whole list:
    // with 3 lines FTo is 2.
    CountTime = 1;
    FSpeaking = false;
    FCurrentItem = -1;
    FFrom = 0;
    FTo = ActionCount() - 1;
    FPausing = false;
    // Without lines the object drops back to inactive at once, and OnEnd does not run.
    if (FActions.empty())
        StoreActive(false);
    if (!Active() && Scene())
        Scene()->SoundManager().Stop(this);
}

void TDGObjDialog::Play(int AFrom, int ATo)
{
    if (FActions.empty())
        return;
    AFrom = std::max(AFrom, 0);
    FFrom = AFrom;
    FTo = std::min(ATo, ActionCount() - 1);
    StoreActive(true);
    CountTime = 1;
    FSpeaking = false;
    FPausing = false;
    FCurrentItem = AFrom - 1;
}

void TDGObjDialog::Action(TDGDibContext*)
{
    // The countdown stands still while the object is hidden, speaking or pausing, and goes on from
    // the same count afterwards.
    if (!Active() || !Visible() || FSpeaking || FPausing)
        return;
    if (--CountTime <= 0)
        NextItem();
}

void TDGObjDialog::NextItem()
{
    // Silent lines with no interval follow each other within the one tick.
    for (;;) {
        // The object is already inactive when the end event runs, so a script that calls Play from
        // there starts a new run that nothing here overwrites.
        if (FCurrentItem >= FTo) {
            StoreActive(false);
            FCurrentItem = -1;
            DoEndEvent();
            return;
        }
        ++FCurrentItem;
        if (PlayItem(FCurrentItem))
            return;
    }
}

bool TDGObjDialog::HasSound(const TDialogItem& line) const
{
    return line.SoundID >= 0 && Scene() && Scene()->GetSoundEntry(line.SoundID);
}

bool TDGObjDialog::PlayItem(int i)
{
    TDialogItem* line = GetActions(i);
    if (!line)
        return true;
    // Selects the line before its script runs, so the item properties used in OnPlay refer to this
    // line.
    FSelIndex = i;
    // Runs before the sound is looked up: a sound number the script gives the selected line counts
    // for this very play.
    line->ExecutePlay(this);
    // A line whose sound is no scene sound is silent: waiting for its end would wait forever.
    if (!HasSound(*line)) {
        line->ExecuteFinish(this);
        FSpeaking = false;
        CountTime = FInterval;
        // False only with interval 0 and the object still active. With interval 0 three silent
        // lines run in one tick; with 10 the next one starts on the tenth Action.
        return FInterval != 0 || !Active();
    }
    Scene()->QueueSound(line->SoundID, this, std::uint32_t(i));
    FSpeaking = true;
    return true;
}

void TDGObjDialog::ItemFinished(int i)
{
    TDialogItem* line = GetActions(i);
    // OnFinish is skipped once the object has been switched off. The script may switch it off as
    // well, so Active is asked again before the next line starts.
    if (Active() && line)
        line->ExecuteFinish(this);
    FSpeaking = false;
    CountTime = FInterval;
    if (FInterval == 0 && Active())
        NextItem();
}

void TDGObjDialog::DoSoundEndEvent(std::int32_t)
{
    // The sound number passed in is not used: FCurrentItem tells which line ended. After switching
    // off it is -1, so a late sound end is ignored.
    if (Active() && GetActions(FCurrentItem))
        ItemFinished(FCurrentItem);
}

void TDGObjDialog::AddRecordText(const QString& value)
{
    const QStringList parts = SplitLines(QString(value).replace(u'\t', u'\n'));
    if (parts.isEmpty())
        return;
    auto line = std::make_unique<TDialogItem>();
    // Numbers from 0 up are shifted by the scene's sound offset: with an offset of 20, sound 7
    // becomes 27. A negative number means no sound and stays as it is.
    int sound = AttrToIntDef(parts[0], 0);
    if (sound >= 0 && Scene())
        sound += Scene()->OffsetSoundID();
    line->SoundID = std::int16_t(sound);
    // Character 27 is turned back only after the split; done earlier, the script's own line breaks
    // would be taken for field borders.
    line->OnPlay = toLineBreaks(parts.value(1));
    line->OnFinish = toLineBreaks(parts.value(2));
    FActions.push_back(std::move(line));
}

TDialogItem* TDGObjDialog::GetActions(int Index) const
{
    // Null for an index outside the list. The item properties rely on this, as FSelIndex can be
    // -1.
    return Index >= 0 && Index < ActionCount() ? FActions[std::size_t(Index)].get() : nullptr;
}

QString TDGObjDialog::GetItemText(int Index) const
{
    const TDialogItem* line = GetActions(Index);
    const TSoundEntry* entry = line && Scene() ? Scene()->GetSoundEntry(line->SoundID) : nullptr;
    return entry ? entry->SoundName : QString();
}

std::int32_t TDGObjDialog::GetItemData(int Index) const
{
    const TDialogItem* line = GetActions(Index);
    return line ? line->SoundID : -1;
}

void TDGObjDialog::SetItemText(int Index, const QString& Value)
{
    if (TDialogItem* line = GetActions(Index))
        line->SoundID = std::int16_t(Scene() ? Scene()->GetSoundName(Value) : -1);
}

void TDGObjDialog::SetItemData(int Index, int ID)
{
    TDialogItem* line = GetActions(Index);
    // Takes -1 for no sound or the number of an existing scene sound; with 4 sounds that is 0 to
    // 3. Other numbers leave the line unchanged.
    if (line && (ID == -1 || (Scene() && ID >= 0 && ID < Scene()->GetSoundCount())))
        line->SoundID = std::int16_t(ID);
}

void TDGObjDialog::SoundRemoved(int Idx)
{
    // Keeps the numbers in step with the scene's list: when sound 2 goes, a line on 5 moves to 4,
    // while lines on 1 or -1 stay.
    for (const auto& line : FActions)
        if (line->SoundID > Idx)
            --line->SoundID;
}

// The interval and a record line for each line of the dialogue, after the base's lines; the rest
// reaches the selected line by code.
const TPropertyTable& TDGObjDialog::Properties() const
{
    using D = TDGObjDialog;
    using F = TAttrFormat;
    using V = const TScriptValue&;
    // Built at the first call and shared by all dialogues, so the rows take the object as a
    // parameter and capture nothing.
    static const TPropertyTable table(
        {
            Field<&D::FInterval>(pInterval, u"Interval", F::Int).Listed(0).Via<&D::SetInterval>(),
            Custom(0, u"Record", F::Lines)
                .OnGet<D, [](const D& o) {
                    QString text;
                    for (const auto& line : o.FActions)
                        text += QStringLiteral("Record:") + line->ToString();
                    return TScriptValue::OfText(text);
                }>()
                .OnRestore<D, [](D& o, V v) { o.AddRecordText(v.Text); }>()
                // A copy's lines are compiled for it, as the object plays.
                .OnCopy<D, [](D& o, const D& s) {
                    for (const auto& line : s.FActions) {
                        // Each line is made anew because its compiled scripts have a single owner;
                        // only the sound and the script texts are carried over.
                        auto copy = std::make_unique<TDialogItem>();
                        copy->SoundID = line->SoundID;
                        copy->OnPlay = line->OnPlay;
                        copy->OnFinish = line->OnFinish;
                        if (!o.Designing())
                            copy->Prepare(o.Scene(), &o);
                        o.FActions.push_back(std::move(copy));
                    }
                }>(),
            Field<&D::FSelIndex>(pItemIndex, nullptr, F::Int, 0, TPropCopy::Skip).Listed(1),
            Custom(pCount, nullptr, F::Int).Listed(2).OnGet<D, [](const D& o) {
                return TScriptValue::OfNumber(o.ActionCount());
            }>(),
            Custom(pText, nullptr, F::Text)
                .Listed(3)
                .OnGet<D, [](const D& o) { return TScriptValue::OfText(o.GetItemText(o.FSelIndex)); }>()
                .OnSet<D, [](D& o, V v) { o.SetItemText(o.FSelIndex, v.Text); }>(),
            Custom(pItemData, nullptr, F::Int)
                .Listed(4)
                .OnGet<D, [](const D& o) { return TScriptValue::OfNumber(o.GetItemData(o.FSelIndex)); }>()
                .OnSet<D, [](D& o, V v) { o.SetItemData(o.FSelIndex, RoundHalfEven(v.Value)); }>(),
            Custom(pItemTag, nullptr, F::Int)
                .Listed(5)
                .OnGet<D, [](const D& o) {
                    const TDialogItem* line = o.GetActions(o.FSelIndex);
                    return TScriptValue::OfNumber(line ? line->Tag : 0);
                }>()
                .OnSet<D, [](D& o, V v) {
                    // With no line selected the value is dropped, and reading gives 0.
                    if (TDialogItem* line = o.GetActions(o.FSelIndex))
                        line->Tag = RoundHalfEven(v.Value);
                }>(),
            Field<&D::FPausing>(pPausing, nullptr, F::Bool, 0, TPropCopy::Skip).Listed(6),
        },
        &TDGObjBase::BaseProperties());
    return table;
}
