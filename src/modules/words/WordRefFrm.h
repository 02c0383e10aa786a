#pragma once
// What the thesaurus, word usage, prefix and suffix screens share: a word list at the top with a
// search box and an alphabet strip, the article of the selected entry below it under a caption,
// the large-list state, typing from the list or article into the search box, and looking up or
// speaking an English word of the article.

#include <QString>
#include <QWidget>

#include <cstdint>

class TABCSelector;
class TControl;
class TDexButton;
class TDocumentView;
class TFxLabel;
class TODFFile;
class TODFObj;
class TSearchEdit;
class TScreenContext;
struct TCharFormatHelper;

class TKyWordRefFrm : public QWidget {
public:
    // How a Ctrl, Command or right click, or a long press, picks the word it speaks: any word,
    // a word in the English formats 1, 3 and 15, or in those and 4.
    enum class TSpeakWords { Any, English, Normal };

    bool LargeList() const { return FLargeList; }
    // The height of the word panel while the article shows.
    int WordsHeight() const { return FWordsHeight; }

protected:
    // AWordsHeight: the word panel's design height; AList: the screen's word list, a child of
    // panWords made by the caller.
    TKyWordRefFrm(QWidget* AOwner, TScreenContext& AContext, int AWordsHeight);
    void SetWordList(TControl* AList) { FList = AList; }

    // The article template of the GUI resource file into the view; false without the file.
    bool LoadArticleTemplate(int AItem);
    // An article memo "Content" of record ARecord into the view, scrolled to its top.
    void LoadArticle(TODFObj* ATable, std::int32_t ARecord);

    void ShowLargeList();
    void ShowSmallList();
    // A letter or the digit 0 or 1 typed in the list or the article goes to the search box.
    bool TypeIntoSearch(int& key, QChar& keyChar);
    // Puts a text into the box without its delayed look-up.
    void ShowInSearch(const QString& AText);
    // Whether the text click looks the selection up: any format, or only formats 1 and 3.
    bool FLookUpAnyFormat { false };
    TSpeakWords FMouseSpeak { TSpeakWords::Any };
    TSpeakWords FLongPressSpeak { TSpeakWords::Any };

    virtual void CharClick(const QString& AText) = 0;
    virtual void SearchChange() { }
    virtual void SearchChanged() { }
    virtual void SearchKeyDown(int& key, QChar& keyChar) { (void)key, (void)keyChar; }
    virtual void ArticleLink(const QString& ATarget) { (void)ATarget; }
    // The view's font hook after the common adjustment (the program's faces, one size smaller).
    virtual void ArticleFont(TCharFormatHelper& AFormat, const QString& AStoredFace) { (void)AFormat, (void)AStoredFace; }

    void Arrange();
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArticleTextClick();
    void ArticleMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y);
    void ArticleLongPressed();
    void SpeakAt(const QPointF& APoint, TSpeakWords AWords);

    TControl* FList { nullptr };
    QWidget* FCaptionLine { nullptr };
    int FWordsHeight { 200 };
    bool FLargeList { false };

protected:
    TScreenContext& FContext;
    // The children the derived screens arrange and fill.
    QWidget* panWords { nullptr };
    QWidget* Layout1 { nullptr };
    TDexButton* iconSearch { nullptr };
    TSearchEdit* edSearch { nullptr };
    TDexButton* cmdGo { nullptr };
    TABCSelector* ABCSelector1 { nullptr };
    QWidget* ltContent { nullptr };
    TFxLabel* lbCaption { nullptr };
    TDocumentView* docArticle { nullptr };
};
