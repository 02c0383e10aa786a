/*
 * Forwards each request from a screen to the std::function member of the same name with On in
 * front. ShowMessage has no hook of its own and goes through MessageDialog, so one hook serves
 * both. The methods are const and keep no state, so a hook can be assigned or replaced between
 * calls and the next call uses it.
 */
#include "shell/ScreenContext.h"

#include "controls/GestureRecognizer.h"
#include "foundation/ODFObj.h"

TScreenContext::TScreenContext()
    : Gestures(&GlobalGestureRecognizer())
{
}

// With no hook set, ACloseDialogProc is dropped without being called, so a caller must not count
// on it for its next step.
void TScreenContext::MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
    TCloseDialogProc ACloseDialogProc) const
{
    if (OnMessageDialog)
        OnMessageDialog(AMessage, ADialogType, AButtons, std::move(ACloseDialogProc));
}

void TScreenContext::ShowMessage(const QString& AMsg) const
{
    MessageDialog(AMsg, mtInformation, mbOK);
}

QString TScreenContext::SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) const
{
    return OnSearchEDic ? OnSearchEDic(AWord, ID, Inform, AAutoSpeak, AForceShow) : QString();
}

void TScreenContext::ShowReferences(bool AShow) const
{
    if (OnShowReferences)
        OnShowReferences(AShow);
}

void TScreenContext::ShowSettings(int APart) const
{
    if (OnShowSettings)
        OnShowSettings(APart);
}

void TScreenContext::ShowIllustration(TObjectItem* AObj, const QString& AWord, std::int32_t ASound) const
{
    if (OnShowIllustration)
        OnShowIllustration(AObj, AWord, ASound);
}

void TScreenContext::KillFocus() const
{
    if (OnKillFocus)
        OnKillFocus();
}

void TScreenContext::ListeningsChanged() const
{
    if (OnListeningsChanged)
        OnListeningsChanged();
}

void TScreenContext::LoadGrammarUnit(int UnitNum, const QString& Part) const
{
    if (OnLoadGrammarUnit)
        OnLoadGrammarUnit(UnitNum, Part);
}

void TScreenContext::SpeakWord(const QString& AWord) const
{
    if (OnSpeakWord)
        OnSpeakWord(AWord);
}

void TScreenContext::ClickSpeakWord(TDocumentView& ADoc, const QPointF& APoint) const
{
    if (OnClickSpeakWord)
        OnClickSpeakWord(ADoc, APoint);
}

// Ownership passes to the caller, who must test for null first.
std::unique_ptr<TODFObj> TScreenContext::OpenNotebook() const
{
    return OnOpenNotebook ? OnOpenNotebook() : nullptr;
}
