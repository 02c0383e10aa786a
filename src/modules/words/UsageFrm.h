#pragma once
// The word usage, prefix and suffix screens of the references panel: the entries of their table
// as rows of an owner-drawn list sorted without regard to case, each row naming the record of
// its article; typing selects the first row that begins with the text, which loads its article.

#include "modules/words/WordRefFrm.h"

class TOrvListControl;

// The three screens' list: its rows, the stored row and the search by typing.
class TKyRefListFrm : public TKyWordRefFrm {
public:
    // Writes the screen's key: the list's 0-based row.
    ~TKyRefListFrm() override;

    TODFObj* Table() const;

protected:
    // ATable: the data module's table of the screen; AKey its settings key.
    TKyRefListFrm(QWidget* AOwner, TScreenContext& AContext, int AWordsHeight, TODFObj* ATable, const QString& AKey);

    struct TRow {
        QString Text;
        int Data { 0 };
        int Icon { 1 };
    };
    // The row of the current record ANum of the table.
    virtual TRow RowOf(TODFFile& ATable, std::uint32_t ANum) = 0;
    virtual void ListChanged() = 0;

    // The list filled from the table and sorted, then the stored row (lowered to the last row)
    // selected and its article loaded; a negative row selects nothing.
    void LoadList();
    // The first row beginning with AText (case ignored) becomes current; false when none does.
    bool SeekRow(const QString& AText);

    void SearchChange() override;

private:
    TODFObj* FTable { nullptr };
    QString FKey;
    // Rows put into the list in code raise no change of their own.
    bool FFilling { false };

protected:
    // The children the derived screens arrange and fill.
    TOrvListControl* List { nullptr };
};

class TKyUsageFrm : public TKyRefListFrm {
public:
    TKyUsageFrm(QWidget* AOwner, TScreenContext& AContext);

    // Loads the selected row's article (the record its "At" names), puts the row's text into
    // the search box and the caption, and highlights the first use of the word in format 1.
    void UsageListChanged();
    // The row equal to the word (case ignored) becomes current; its index, or -1.
    int SearchUsage(const QString& AWord);
    void cmdUsageGoClick() { UsageListChanged(); }

    TOrvListControl* UsageList() const { return List; }
    TSearchEdit* edUsage() const { return edSearch; }
    TDexButton* cmdUsageGo() const { return cmdGo; }
    TDocumentView* docUsage() const { return docArticle; }
    TFxLabel* lbUsage() const { return lbCaption; }

protected:
    TRow RowOf(TODFFile& ATable, std::uint32_t ANum) override;
    void ListChanged() override { UsageListChanged(); }
    void CharClick(const QString& AText) override;
    void SearchChanged() override;
    void SearchKeyDown(int& key, QChar& keyChar) override;
};

// The prefix and suffix screens: one entry per affix, its row "anti-" or "-ness".
class TKyAffixFrm : public TKyRefListFrm {
public:
    enum class TAffix { Prefix, Suffix };

    void AffixListChanged();
    TAffix Kind() const { return FKind; }

protected:
    TKyAffixFrm(QWidget* AOwner, TScreenContext& AContext, TAffix AKind);

    // The row text sought for a typed text, a link target or a letter.
    QString RowStart(const QString& AText) const;
    TRow RowOf(TODFFile& ATable, std::uint32_t ANum) override;
    void ListChanged() override { AffixListChanged(); }
    void CharClick(const QString& AText) override;
    void SearchChange() override { }
    void SearchChanged() override;
    void SearchKeyDown(int& key, QChar& keyChar) override;
    void ArticleLink(const QString& ATarget) override;

private:
    TAffix FKind;
};

class TKyPrefixFrm : public TKyAffixFrm {
public:
    TKyPrefixFrm(QWidget* AOwner, TScreenContext& AContext);
    void ListPrefixChanged() { AffixListChanged(); }
    TOrvListControl* ListPrefix() const { return List; }
    TSearchEdit* edPrefix() const { return edSearch; }
    TDocumentView* docPrefix() const { return docArticle; }
    TFxLabel* lbPrefix() const { return lbCaption; }

protected:
    void ArticleFont(TCharFormatHelper& AFormat, const QString& AStoredFace) override;
};

class TKySuffixFrm : public TKyAffixFrm {
public:
    TKySuffixFrm(QWidget* AOwner, TScreenContext& AContext);
    void ListSuffixChanged() { AffixListChanged(); }
    TOrvListControl* ListSuffix() const { return List; }
    TSearchEdit* edSuffix() const { return edSearch; }
    TDocumentView* docSuffix() const { return docArticle; }
    TFxLabel* lbSuffix() const { return lbCaption; }
};
