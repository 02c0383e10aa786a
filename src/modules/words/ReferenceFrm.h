#pragma once
// The references side panel: eight reference frames (the two English dictionaries first), each
// made on first use and shown one at a time under a title bar with a button for each. Every
// look-up of a module reaches it through the screen context.

#include "shell/TaskRegistry.h"

#include <QString>

#include <array>
#include <cstdint>

class TDexButton;
class TFxLabel;
class TKyEEDicFrm;
class TKyEVDicFrm;
class TScreenContext;

class TKyReferenceFrm : public TKyReferencePanel {
public:
    static constexpr int ReferenceCount = 8;
    // The index inside the panel of the two English dictionaries.
    static constexpr int EnglishVietnamese = 0;
    static constexpr int EnglishEnglish = 1;
    static constexpr int VietnameseEnglish = 2;
    static constexpr int Thesaurus = 3;
    static constexpr int Usages = 4;
    static constexpr int Prefixes = 5;
    static constexpr int Suffixes = 6;
    static constexpr int Everyday = 7;

    TKyReferenceFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyReferenceFrm() override;

    void CreateDefaultDict() override { ShowEngVietDict(); }
    // Looks the reduced word up in both English dictionaries, shows the one that has it (the
    // preferred one when both do, the preferred one's not-found page when neither does) and
    // returns the headword shown, empty when neither has it. Inform is not used.
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) override;

    void ShowEngVietDict();
    void ShowEngEngDict();
    // The reference of a button's tag, 1 ... 8; other values do nothing.
    void ShowReference(int ID);

    // The frames made so far; null until first use.
    TKyEVDicFrm* EVDic() const { return FEVDic; }
    TKyEEDicFrm* EEDic() const { return FEEDic; }
    // The frame of a panel index, null until first use.
    QWidget* Frame(int AType) const { return AType >= 0 && AType < ReferenceCount ? FFrames[std::size_t(AType)] : nullptr; }
    QWidget* CurrentRef() const { return FCurrentRef; }
    QString Title() const;
    bool DoingAutoSpeak() const { return FDoingAutoSpeak; }

    std::array<TDexButton*, ReferenceCount> Buttons {};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LoadResources();
    void SetTitle(const QString& ATitle);
    void cmdEVDicClick(TDexButton* Sender);
    void EnableButtons(TDexButton* Sender);
    void ShowFrame(int AType);
    QWidget* CreateReference(int AType);
    void ShowDictionary(int AType, bool AAutoSpeak, bool AForceShow);
    // Speaks the entry of dictionary AID once the present event has finished; a request made
    // while one waits is dropped.
    void StartAutoSpeak(int AID);
    void Arrange();

    TScreenContext& FContext;
    std::array<QWidget*, ReferenceCount> FFrames {};
    TKyEVDicFrm* FEVDic { nullptr };
    TKyEEDicFrm* FEEDic { nullptr };
    QWidget* FCurrentRef { nullptr };
    bool FDoingAutoSpeak { false };
    TFxLabel* lbRefTitle { nullptr };

    QWidget* ltDics { nullptr };
};
