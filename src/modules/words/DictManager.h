#pragma once

#include <algorithm>
// The one data module behind every English look-up: it owns the English-Vietnamese and the
// English-English dictionaries, orders their keys, looks words up with reduction and stemming,
// and tells known words from unknown ones for the spelling check. One of the two dictionaries is
// the current one (DicDatabase), which callers set before a look-up. It also finds, downloads
// and plays the words' pronunciations and delivers the entries' illustrations (DictSounds.cpp,
// DictPictures.cpp).
//
// A sound that no present volume holds is fetched on a worker, one at a time:
//   idle --DownloadSound--> probing (the connection test, off the GUI thread)
//   probing --ProbeAnswered, online--> fetching --SoundDownloaded--> idle
//   probing --ProbeAnswered, offline or stopped--> idle
//   probing, fetching --PlaySoundAt (a newer request)--> the same, asked to stop; the newer
//     request waits in FPendingSound and starts from EndSoundDownload

#include "modules/words/DictRelease.h"
#include "modules/words/SoundPositions.h"
#include "shell/transfer/KeepGoing.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QBuffer;
class TBassSoundPlayer;
class TDEXImage;
class TDibObject;
class TDocumentView;
class TDownloaderThread;
class TEditorInfo;
class TFormatEditor;
class TKyDataObj;
class TODFFile;
class TODFObj;
class TProgressBar;
struct THttpOptions;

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
// look-up as an entry of the screen context; without them the manager has no popup to fill.
struct TSubDictHooks {
    std::function<QWidget*()> Create;
    std::function<void(QWidget* ASubDict, const QString& AWord, int AHomonym)> SearchEVDic;
};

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

    // Fills the popup sub-dictionary with AWord (made hidden on first use by AHooks) and fires
    // OnShowSubDict, whose handler places and shows it.
    void SubSearchEVDic(const TSubDictHooks& AHooks, const QString& AWord);
    // The popup sub-dictionary frame; none until the popup exists.
    QWidget* SubDict() const { return FSubDict; }
    std::function<void(QObject* Sender)> OnShowSubDict;

    // Presence of the downloadable files (DictSounds.cpp): a volume or the illustrations database
    // is present when its file in the data folder has the size the content release names.
    void CheckDataAvailable();
    // Volume Index (1 ... 6); false outside.
    bool GetSoundAvailable(int Index) const;
    bool SoundAvailables(int Index) const { return GetSoundAvailable(Index); }
    // The expected size of volume Index; 0 outside 1 ... 6 or without a release file.
    qint64 GetSoundFileSize(int Index) const;
    qint64 SoundFileSizes(int Index) const { return GetSoundFileSize(Index); }
    bool PicturesAvailable() const { return FSoundAvailables[IllustrationsReleaseItem]; }
    // The expected size of the illustrations database; 0 without a release file.
    qint64 GetPicturesFileSize() const { return FReleaseSizes[IllustrationsReleaseItem]; }
    // Whether the volume of a sound position is present.
    bool SoundReady(std::int32_t APos) const;

    // Playing. A position below 1 names no sound. The last sound loaded is played again from
    // its start without reading it again. CheckReady plays only from a present volume; otherwise
    // a sound no present volume holds is downloaded, and ANotify reports a failed download.
    void SpeakWord(std::int32_t APos, bool CheckReady, bool ANotify);
    // The sound of a word of the current dictionary.
    void SpeakWord(const QString& st, bool CheckReady);
    // The position written in AText as a decimal; nothing for 0 or no number.
    void SpeakWith(const QString& AText);
    // The word at the caret of Doc (nothing while a selection is shown), or under the view point
    // Pt; unless Anyone, only a word in one of the character formats of English words (1, 3 and
    // 15, and 4 for the Normal forms).
    void ClickSpeakWord(TDocumentView& Doc, bool Anyone);
    void ClickSpeakWord(TDocumentView& Doc, const QPointF& Pt, bool Anyone);
    void ClickSpeakWordNormal(TDocumentView& Doc, bool Anyone);
    void ClickSpeakWordNormal(TDocumentView& Doc, const QPointF& Pt, bool Anyone);

    // The record whose sound a word has in the current dictionary: its own entry when that has a
    // sound and is not passed over, else the first such entry of its headword, else the entry of
    // a base form that has a sound; the word's first entry when none has; 0 when not found, -1
    // when the dictionary is closed or the word reduces to nothing.
    std::int32_t FindSoundRecord(const QString& AWord);
    bool WordHasSound(const QString& AWord);
    // The "SoundPos" of the word's sound record; 0 when it has none.
    std::int32_t SoundPosOfWord(const QString& AWord);

    // Sound data for other modules, owned by the caller, from the position's volume; empty when
    // the volume is missing or has none.
    QByteArray GetSoundWordAt(std::int32_t APos);
    // The same for a screen that waits: from the volume, done runs at once; else the fetch runs on
    // a worker and done gets its bytes (empty on a failure) on the GUI thread, unless receiver has
    // gone by then. Requests for one position while its fetch runs share that fetch.
    void FetchSoundWordAt(std::int32_t APos, QObject* AReceiver, std::function<void(const QByteArray& sound)> ADone);
    // The sound of a word of the current dictionary (its sound record's), as FetchSoundWordAt;
    // done runs at once with nothing for a word without a sound.
    void FetchWordSound(const QString& AWord, QObject* AReceiver, std::function<void(const QByteArray& sound)> ADone);

    // Illustrations (DictPictures.cpp): the DEX data of illustration Index from the database when
    // it opens (empty for a record without a picture or beyond its records). Without it, a picture
    // fetched from the server a moment ago; one not fetched yet answers empty and is fetched on a
    // worker, and the picture watchers hear its index when it has come.
    QByteArray GetDicPicture(std::int32_t Index);
    // The same as an image; null when there is none (yet) or it does not decode.
    std::unique_ptr<TDibObject> LoadDicPicture(std::int32_t Index);
    using TPictureWatch = std::function<void(std::int32_t AIndex)>;
    int WatchPictures(TPictureWatch AWatch);
    void UnwatchPictures(int AKey);
    // How many fetched pictures are kept.
    static constexpr std::size_t PictureCacheSize = 64;

    // The stored letters of transcriptions (character format a) become their phonetic symbols,
    // and the view is refreshed (laid out again unless its updates are held).
    static void MapIpaGlyphs(TDocumentView& Doc, std::uint8_t a);
    // The symbols of older data in format 11 go back to the stored letters; not refreshed.
    static void ChangeOldPronunciations(TDocumentView& Doc);

    // The request headers of the short fetches.
    static const QByteArray AcceptHeader;
    static const QByteArray UserAgent;
    // How long a short fetch may take, and how long after one that found no server the next is
    // not tried.
    static constexpr int FetchConnectTimeoutMs = 1500;
    static constexpr int FetchTimeoutMs = 4000;
    static constexpr int FetchRetryAfterMs = 5000;
    // A sound is a few kilobytes; a reply without a length is cut off here.
    static constexpr qint64 MaxSoundBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxPictureBytes = 16 * 1024 * 1024;

    // The message of a failed download, as the user sees it.
    static const QString SoundDownloadFailed;

    // Whether a word sound of the manager's player is playing, and who is told when that
    // changes: screens whose sound buttons must wait for it watch it, and stop watching before
    // they go. The manager alone hooks its player's events.
    bool WordSoundPlaying() const;
    using TWordSoundWatch = std::function<void(bool APlaying)>;
    int WatchWordSound(TWordSoundWatch AWatch);
    void UnwatchWordSound(int AKey);

    // The download's state, for the settings screen and the tests.
    bool SoundDownloading() const { return FSoundDownloading; }
    std::int32_t LastWordSpoken() const { return FLastWordSpoken; }
    std::int32_t CurrentSoundPos() const { return FCurrentSoundPos; }
    std::int32_t PendingSoundPos() const { return FPendingSound; }

    // Components, owned by the module.
    TODFObj* odfEVDic { nullptr };
    TODFObj* odfEEDic { nullptr };
    TDEXImage* dexDic { nullptr };
    TODFObj* odfPictures { nullptr };
    std::array<TODFObj*, SoundVolumeCount> odfSounds {};
    TBassSoundPlayer* Speaker { nullptr };

private:
    // Sounds (DictSounds.cpp).
    void CreateSoundParts(TKyDataObj& AData);
    void WordSoundChanged(bool APlaying);
    void PlaySoundAt(std::int32_t APos, bool ANotify);
    QByteArray ReadVolumeSound(TODFObj& ATable, std::int64_t Num);
    void DownloadSound(std::int32_t APos);
    void ProbeAnswered(bool AOnline);
    void SoundDownloaded(TDownloaderThread& Sender);
    // Back to idle; a request that waited starts.
    void EndSoundDownload();
    void NotifySoundFailure();
    bool PlayBlock(const QByteArray& ABlock, std::int32_t APos);
    // The sound from its volume; empty when the volume is missing or has none.
    QByteArray VolumeSoundAt(std::int32_t APos);
    // What a server fetch asks for, and whether the server's silence a moment ago skips it.
    THttpOptions FetchOptions(qint64 AMaxSize) const;
    bool ServerResting() const;
    // One short GET of a server file on a worker; done gets the body (empty on any failure) on the
    // GUI thread while receiver lives. A file already under way is not asked for again: the
    // request waits for that fetch's answer.
    void FetchServerFile(const QString& ARelative, qint64 AMaxSize, QObject* AReceiver,
        std::function<void(const QByteArray& body)> ADone);
    void ServerFileFetched(const QString& ARelative, const QByteArray& ABody);
    bool SpeakRecordOf(const QString& AWord, bool ACheckReady);
    void SpeakWordAtCaret(TDocumentView& Doc, bool Anyone, bool ANormal);
    void SpeakWordAtPoint(TDocumentView& Doc, const QPointF& Pt, bool Anyone, bool ANormal);
    void SpeakWordOfView(TDocumentView& Doc, const QString& AWord, std::int32_t AIndex, bool Anyone, bool ANormal);
    void PictureFetched(std::int32_t Index, const QByteArray& AData);

    std::uint32_t SeekWord(const QString& AWord);
    TODFFile* OpenTable() const;
    bool KnownWord(const QString& AText);
    bool WordInDictionary(const QString& AText);

    TODFObj* FDicDatabase { nullptr };
    QPointer<QWidget> FSubDict;
    bool FCheckingSpelling { false };

    QString FDataFolder;
    TDictReleaseSizes FReleaseSizes {};
    // Flags 1 ... 6 the volumes, 7 (index 6) the illustrations database; index 7 is never set.
    std::array<bool, 8> FSoundAvailables {};
    // Tells each watcher; one may stop watching, itself or another, while it is told.
    template <typename TWatches, typename... TArgs>
    static void TellWatchers(const TWatches& AWatches, const TArgs&... AArgs)
    {
        std::vector<int> keys;
        for (const auto& w : AWatches)
            keys.push_back(w.first);
        for (const int key : keys) {
            const auto it = std::find_if(AWatches.begin(), AWatches.end(), [key](const auto& w) { return w.first == key; });
            if (it != AWatches.end()) {
                const auto watch = it->second;
                watch(AArgs...);
            }
        }
    }
    std::vector<std::pair<int, TWordSoundWatch>> FWordSoundWatches;
    int FLastWatchKey { 0 };
    std::int32_t FLastWordSpoken { 0 };
    // The download's stream, its bytes, and the three flags the thread shares.
    std::unique_ptr<QBuffer> FSoundStream;
    QByteArray FSoundBytes;
    bool FSoundSuccess { false };
    TKeepGoing FSoundDownloadContinue;
    bool FSoundDownloading { false };
    std::uint32_t FSoundSize { 0 };
    std::int32_t FCurrentSoundPos { 0 };
    bool FEnableNotify { false };
    QPointer<TDownloaderThread> FDownloader;
    // The newest request made while a download ran, and whether it asked for notification.
    std::int32_t FPendingSound { 0 };
    bool FPendingNotify { false };
    // When a short fetch last found no server (a steady-clock time in ms), 0 for never.
    qint64 FServerFailedAt { 0 };
    // The server files under way, each with who waits for it.
    struct TFileWaiter {
        QPointer<QObject> Receiver;
        std::function<void(const QByteArray&)> Done;
    };
    std::map<QString, std::vector<TFileWaiter>> FServerFetches;
    // Fetched pictures, the newest last.
    std::deque<std::pair<std::int32_t, QByteArray>> FPictureCache;
    std::vector<std::pair<int, TPictureWatch>> FPictureWatches;
};

// The headword of a reference "word [n]", trimmed, with n (one digit is read) in AHomonym; the
// reference itself and 0 without a "[".
QString HomonymReference(const QString& ARoot, int& AHomonym);

// A capitalised name (a capital A-Z and then only characters above "Z") or a text with a digit.
bool IsNameOrNumber(QStringView AText);
// From APos, past the word's characters and then past the breaks, stopping at ACount.
std::uint32_t NextWordStart(const TEditorInfo& ADoc, std::uint32_t APos);
// The 28 characters that end a word for the spelling check.
bool IsSpellBreakChar(char16_t c);
