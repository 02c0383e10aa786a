#pragma once
// The one data module behind every English look-up: it owns the English-Vietnamese and the
// English-English dictionaries, orders their keys, looks words up with reduction and stemming,
// and tells known words from unknown ones for the spelling check. One of the two dictionaries is
// the current one (DicDatabase), which callers set before a look-up.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class TDEXImage;
class TDocumentView;
class TEditorInfo;
class TFormatEditor;
class TKyDataObj;
class TODFFile;
class TODFObj;
class TProgressBar;

// Bits of a dictionary record's "Attributes".
namespace dict_attr {
inline constexpr std::uint32_t Noun = 0x1;
inline constexpr std::uint32_t Verb = 0x4;
inline constexpr std::uint32_t Adjective = 0x8;
inline constexpr std::uint32_t Keyword = 0x100;
inline constexpr std::uint32_t SecondIcon = 0x8000;
inline constexpr std::uint32_t Animals = 0x10000;
inline constexpr std::uint32_t Plants = 0x20000;
inline constexpr std::uint32_t Biology = 0x40000;
inline constexpr std::uint32_t Medical = 0x80000;
inline constexpr std::uint32_t Chemical = 0x100000;
inline constexpr std::uint32_t Geology = 0x400000;
inline constexpr std::uint32_t Geographics = 0x800000;
inline constexpr std::uint32_t Music = 0x1000000;
inline constexpr std::uint32_t Astronomy = 0x2000000;
// An entry that a look-up passes over for the next entry of its headword.
inline constexpr std::uint32_t PassOver = 0x20000000;
// An entry with example sentences.
inline constexpr std::uint32_t Examples = 0x80000000;
} // namespace dict_attr

// The popup sub-dictionary comes with the dictionary screens, which install its maker and its
// look-up here; without them the manager has no popup to fill.
struct TSubDictHooks {
    std::function<QWidget*()> Create;
    std::function<void(QWidget* ASubDict, const QString& AWord, int AHomonym)> SearchEVDic;
};
TSubDictHooks& SubDictHooks();

// Non-zero makes the English-English dictionary the one the references panel prefers; set by the
// settings screen, never stored.
extern std::int32_t EEDicIsDefault;

class TDictManager : public QObject {
public:
    // DataModuleCreate: the icons of the word lists, both dictionaries opened, English-
    // Vietnamese current. The dictionaries are read through the data module's application alias.
    TDictManager(QObject* AOwner, TKyDataObj& AData);
    // DataModuleDestroy.
    ~TDictManager() override;

    // Clears the bitmap of the word-list icons.
    void ReleaseResources();

    // The key comparison and the prefix comparison that both dictionaries use.
    static void odfEVDicStrComp(TODFFile& Sender, const QString& st1, const QString& st2, int& FResult);
    static void odfEVDicStrNearComp(TODFFile& Sender, const QString& st1, const QString& st2, int Len, int& FResult);

    TODFObj* DicDatabase() const { return FDicDatabase; }
    void SetDicDatabase(TODFObj* Value) { FDicDatabase = Value; }

    // The look-up with reduction and stemming in the current dictionary: the record found, 0 when
    // none, -1 when the dictionary is closed or the word reduces to nothing. AStyle, when given,
    // receives 1 for the word itself, k + 1 when rule k found it, 24 when nothing did.
    std::int32_t DoSearchDic(const QString& AWord, std::int32_t* AStyle);
    std::int32_t SearchWord(const QString& AWord);
    // The record of a headword, or of its homonym n for "word [n]" (one digit is read); 0 when
    // none. A homonym walk that passes the headword's last entry gives the record after them, or
    // 0 at the end of the table.
    std::int32_t FindRoot(const QString& ARoot);
    // The record holding the meanings of record idx, following referring entries; 0 when there is
    // none, the chain breaks or it loops.
    std::int32_t FindWordAt(std::int32_t idx);
    // The headword of record idx; empty outside the records.
    QString GetWordAt(std::int32_t idx);
    QString WordAt(std::int32_t idx) { return GetWordAt(idx); }

    // The spelling test: a word of the dictionary (directly, reduced or through a rule), a name,
    // a number, or two such parts joined by "-".
    bool WordExist(const QString& TheWord);
    // Marks each word of the editor's selection (or of its whole text) that WordExist rejects,
    // through its character access, with the progress in Progress (may be null); lets the event
    // loop run after each word and gives the editor the focus at the end.
    void CheckSpelling(TFormatEditor& ADoc, TProgressBar* Progress);

    // The heading paragraphs at the start of the entry shown in docEDic move into docHeader,
    // which is cleared first; nothing happens when docEDic is empty. The English-Vietnamese form
    // copies embedded objects along. Both views are laid out again.
    void GetEVDicHeader(TDocumentView& docEDic, TDocumentView& docHeader);
    void GetEEDicHeader(TDocumentView& docEDic, TDocumentView& docHeader);
    // docFooter is hidden; when docEDic has closing paragraphs, they move from there into
    // docFooter, which is then shown. An entry without closing lines leaves docFooter hidden.
    void GetEVDicFooter(TDocumentView& docEDic, TDocumentView& docFooter);
    void GetEEDicFooter(TDocumentView& docEDic, TDocumentView& docFooter);

    // Fills the popup sub-dictionary with AWord (made hidden on first use) and fires
    // OnShowSubDict, whose handler places and shows it.
    void SubSearchEVDic(const QString& AWord);
    // The popup sub-dictionary frame; none until the popup exists.
    QWidget* SubDict() const { return FSubDict; }
    std::function<void(QObject* Sender)> OnShowSubDict;

    // Components, owned by the module.
    TODFObj* odfEVDic { nullptr };
    TODFObj* odfEEDic { nullptr };
    TDEXImage* dexDic { nullptr };

private:
    std::uint32_t SeekWord(const QString& AWord);
    TODFFile* OpenTable() const;
    bool KnownWord(const QString& AText);
    bool WordInDictionary(const QString& AText);

    TODFObj* FDicDatabase { nullptr };
    QPointer<QWidget> FSubDict;
    bool FCheckingSpelling { false };
};

// The module of the running program, while one exists.
TDictManager* DictManager();

// The headword of a reference "word [n]", trimmed, with n (one digit is read) in AHomonym; the
// reference itself and 0 without a "[".
QString HomonymReference(const QString& ARoot, int& AHomonym);

// A capitalised name (a capital A-Z and then only characters above "Z") or a text with a digit.
bool IsNameOrNumber(QStringView AText);
// From APos, past the word's characters and then past the breaks, stopping at ACount.
std::uint32_t NextWordStart(const TEditorInfo& ADoc, std::uint32_t APos);
// The 28 characters that end a word for the spelling check.
bool IsSpellBreakChar(char16_t c);
