#pragma once
// The thesaurus of the references panel: the words of "SynAnts.oda" in the table's order, and
// the synonyms and antonyms of the selected word. Typing only moves the list; Enter, the go
// button, a click or a link loads an article.

#include "modules/words/WordRefFrm.h"

class TODFFile;
class TODFList;

class TKyThesaurusFrm : public TKyWordRefFrm {
public:
    TKyThesaurusFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes "Thesaurus": the list's 1-based row.
    ~TKyThesaurusFrm() override;

    // The reduced text sought exactly; a found word is selected and loaded. The search result,
    // above 0 when found.
    std::int32_t SearchWord(const QString& AText);
    void LoadEntry(std::int32_t ARecord);
    void cmdSynAntGoClick();
    // The record whose article is shown, 0 for none.
    std::int32_t ShownRecord() const { return FShown; }

    TSearchEdit* edSynAnt() const { return edSearch; }
    TDexButton* cmdSynAntGo() const { return cmdGo; }
    TDocumentView* docSynAnt() const { return docArticle; }
    TFxLabel* lbSynAnt() const { return lbCaption; }

protected:
    void CharClick(const QString& AText) override;
    void SearchChange() override;
    void SearchChanged() override;
    void SearchKeyDown(int& key, QChar& keyChar) override;
    void ArticleLink(const QString& ATarget) override;

private:
    void LoadData();
    // The row a first opening shows: the first headword made of letters alone, else 1.
    static int FirstPlainWord(TODFFile& ATable);
    void SelectRow(std::int32_t ARow);
    void ListSynAntsClick();

    std::int32_t FShown { 0 };

    TODFList* ListSynAnts { nullptr };
};
