// The dictionary manager's pronunciation sounds: which volumes are present, reading a sound from
// its volume, the one download at a time of a sound no present volume holds, the short fetches
// of sound data for other modules, and speaking the word of a document view.
#include "modules/words/DictManager.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "modules/words/WordStemming.h"
#include "modules/words/DictKeys.h"
#include "platform/Http.h"
#include "platform/Workers.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QFile>

#include <algorithm>
#include <chrono>

const QString TDictManager::SoundDownloadFailed = QStringLiteral("Không tải được phần âm thanh phát âm từ.");
const QByteArray TDictManager::AcceptHeader
    = QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QByteArray TDictManager::UserAgent = QByteArrayLiteral("Kyvarnia-Varnel (dictionary)");

namespace {

// The character formats of English words in the program's document templates.
bool IsEnglishWordFormat(std::uint8_t f, bool ANormal)
{
    // Format 4 counts as an English word just for the ClickSpeakWordNormal pair, which passes
    // ANormal as true.
    return f == 1 || f == 3 || f == 15 || (ANormal && f == 4);
}

bool FileSizeMatches(const QString& path, qint64 expected)
{
    // A size of 0 means the release names none, so even an empty file on disk does not match it.
    if (expected <= 0)
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == expected;
}

// A steady clock, so that a change of the system time neither stretches nor cuts short the rest
// given to a silent server.
qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void TDictManager::CreateSoundParts(TKyDataObj& AData)
{
    odfPictures = new TODFObj(this);
    odfPictures->SetAlias(AData.DataAlias);
    odfPictures->SetFilename(QStringLiteral("Illustrations.oda"));
    for (int v = 0; v < SoundVolumeCount; ++v) {
        odfSounds[std::size_t(v)] = new TODFObj(this);
        odfSounds[std::size_t(v)]->SetAlias(AData.DataAlias);
        odfSounds[std::size_t(v)]->SetFilename(SoundVolumeName(v + 1));
    }
    Speaker = new TBassSoundPlayer(this);
    Speaker->OnPlay = [this](TBassSoundPlayer*) { WordSoundChanged(true); };
    Speaker->OnStop = [this](TBassSoundPlayer*) { WordSoundChanged(false); };
    // File names are appended to this folder as it stands, so it has to end with a separator.
    FDataFolder = AData.DataAlias->GetFullPath(QString());
}

bool TDictManager::WordSoundPlaying() const
{
    return Speaker && Speaker->MediaPlaying();
}

int TDictManager::WatchWordSound(TWordSoundWatch AWatch)
{
    // The counter is shared with WatchPictures, so a sound watch and a picture watch get different
    // keys.
    FWordSoundWatches.emplace_back(++FLastWatchKey, std::move(AWatch));
    return FLastWatchKey;
}

void TDictManager::UnwatchWordSound(int AKey)
{
    std::erase_if(FWordSoundWatches, [AKey](const auto& w) { return w.first == AKey; });
}

void TDictManager::WordSoundChanged(bool APlaying)
{
    TellWatchers(FWordSoundWatches, APlaying);
}

void TDictManager::CheckDataAvailable()
{
    // Read each time: the settings screen asks after a download, which may bring a new release.
    FReleaseSizes = ReadDictReleaseSizes(FDataFolder + DictReleaseFile);
    // GetSoundFileSize answers from FReleaseSizes, so the sizes have to be read before this loop.
    for (int v = 1; v <= SoundVolumeCount; ++v)
        FSoundAvailables[std::size_t(v - 1)] = FileSizeMatches(FDataFolder + SoundVolumeName(v), GetSoundFileSize(v));
    FSoundAvailables[IllustrationsReleaseItem] = FileSizeMatches(
        FDataFolder + QStringLiteral("Illustrations.oda"), FReleaseSizes[IllustrationsReleaseItem]);
}

bool TDictManager::GetSoundAvailable(int Index) const
{
    // Volumes count from 1 and the array from 0. PlaySoundAt and VolumeSoundAt index odfSounds by
    // v - 1 on the strength of a true answer here.
    return Index >= 1 && Index <= SoundVolumeCount && FSoundAvailables[std::size_t(Index - 1)];
}

qint64 TDictManager::GetSoundFileSize(int Index) const
{
    return Index >= 1 && Index <= SoundVolumeCount ? FReleaseSizes[std::size_t(Index - 1)] : 0;
}

bool TDictManager::SoundReady(std::int32_t APos) const
{
    return GetSoundAvailable(SoundVolumeOf(APos));
}

void TDictManager::SpeakWord(std::int32_t APos, bool CheckReady, bool ANotify)
{
    if (APos < 1)
        return;
    // The same sound again is rewound and replayed from the player, with no reading, no download
    // and no look at CheckReady.
    if (APos == FLastWordSpoken && Speaker->Ready()) {
        Speaker->Stop();
        Speaker->SetPosition(0);
        Speaker->Play();
        return;
    }
    // With CheckReady a sound whose volume is absent stays silent; without it the sound is
    // downloaded, and ANotify decides whether a failure shows a message.
    if (!CheckReady || SoundReady(APos))
        PlaySoundAt(APos, ANotify);
}

void TDictManager::PlaySoundAt(std::int32_t APos, bool ANotify)
{
    // A running download is asked to stop; this request starts when it has ended, and the end of
    // the stopped one reports nothing.
    if (FSoundDownloading) {
        // One request waits at most, and the latest wins: if 200 and then 300 are asked for while
        // 100 downloads, 300 alone is played afterwards.
        FPendingSound = APos;
        FPendingNotify = ANotify;
        FSoundDownloadContinue = false;
        return;
    }
    FEnableNotify = ANotify;
    FCurrentSoundPos = APos;
    const int v = SoundVolumeOf(APos);
    // A present volume that yields an empty block falls through to the download, since PlayBlock
    // then returns false.
    if (GetSoundAvailable(v) && PlayBlock(ReadVolumeSound(*odfSounds[std::size_t(v - 1)], SoundRecordOf(APos)), APos))
        return;
    DownloadSound(APos);
}

// The result tells whether there was a block to play, not whether the player accepted it;
// PlaySoundAt uses it to choose between stopping there and downloading.
bool TDictManager::PlayBlock(const QByteArray& ABlock, std::int32_t APos)
{
    if (ABlock.isEmpty())
        return false;
    // The player keeps the block; a sound it refuses is no sound, and is not fetched again.
    if (Speaker->OpenMemory(ABlock))
        FLastWordSpoken = APos;
    Speaker->Play();
    return true;
}

QByteArray TDictManager::ReadVolumeSound(TODFObj& ATable, std::int64_t Num)
{
    ATable.SetActive(true);
    return ATable.Active() ? SoundOfVolume(ATable.ODF(), Num) : QByteArray();
}

void TDictManager::DownloadSound(std::int32_t APos)
{
    // Both flags are set before the probe starts, so a request that comes while it runs is queued
    // by PlaySoundAt instead of starting a second download.
    FSoundDownloading = true;
    FSoundDownloadContinue = true;
    FCurrentSoundPos = APos;
    // The probe may wait seconds for a server that does not answer; the window stays live.
    ProbeInternetAsync(this, [this](bool online) { ProbeAnswered(online); });
}

void TDictManager::ProbeAnswered(bool AOnline)
{
    // Another sound was asked for during the probe: nothing is fetched for the old one, and
    // EndSoundDownload starts the new one.
    if (!FSoundDownloadContinue) {
        EndSoundDownload();
        return;
    }
    const QString path = ServerSoundPath(FCurrentSoundPos);
    if (!AOnline || path.isEmpty()) {
        // The message comes before EndSoundDownload, which may start the waiting request and with
        // it replace FEnableNotify.
        NotifySoundFailure();
        EndSoundDownload();
        return;
    }
    // The downloader gets a bare pointer to this buffer, so it has to stay in place until
    // SoundDownloaded has taken the bytes.
    FSoundStream = std::make_unique<QBuffer>();
    FSoundStream->open(QIODevice::WriteOnly);
    FSoundSuccess = false;
    FSoundSize = 0;
    TDownloadLimits limits;
    limits.MaxSize = MaxSoundBytes;
    FDownloader = new TDownloaderThread(GetServerUrl(path), FSoundStream.get(), nullptr, FSoundDownloadContinue.Start(), limits);
    FDownloader->OnTerminate = [this](TDownloaderThread& sender) { FSoundSuccess = sender.Outcome().ok(); SoundDownloaded(sender); };
}

void TDictManager::SoundDownloaded(TDownloaderThread& Sender)
{
    FDownloader = nullptr;
    const QByteArray bytes = FSoundStream ? FSoundStream->data() : QByteArray();
    // A negative size means that no length was announced. With 5000 bytes announced and 4200
    // received the sound is not played.
    const qint64 announced = Sender.DataSize();
    // A reply without a length was bounded by the cap; one with a length must have brought it.
    if (FSoundSuccess && !bytes.isEmpty() && (announced < 0 || bytes.size() == announced)) {
        FSoundSize = std::uint32_t(bytes.size());
        PlayBlock(bytes, FCurrentSoundPos);
    } else if (!FSoundSuccess && FSoundDownloadContinue) {
        NotifySoundFailure();
    }
    FSoundStream.reset();
    EndSoundDownload();
}

void TDictManager::EndSoundDownload()
{
    // Cleared before PlaySoundAt, which would otherwise queue the waiting sound again instead of
    // playing it. The exchange empties the slot, so that the sound starts once.
    FSoundDownloading = false;
    const std::int32_t pending = std::exchange(FPendingSound, 0);
    if (pending > 0)
        PlaySoundAt(pending, FPendingNotify);
}

void TDictManager::NotifySoundFailure()
{
    if (FEnableNotify)
        ShowMessageDialog(SoundDownloadFailed, mtError, mbOK);
}

void TDictManager::SpeakWord(const QString& st, bool CheckReady)
{
    SpeakRecordOf(st, CheckReady);
}

// True means the word has a sound position, even when ACheckReady then keeps SpeakWord silent.
bool TDictManager::SpeakRecordOf(const QString& AWord, bool ACheckReady)
{
    TODFFile* table = OpenTable();
    if (!table)
        return false;
    const std::int32_t r = FindSoundRecord(AWord);
    if (r < 1)
        return false;
    // FindSoundRecord leaves the table on the row it tried last, so the row is set again before
    // reading.
    table->Go(std::uint32_t(r));
    const std::int32_t pos = table->GetFl(u"SoundPos");
    if (pos < 1)
        return false;
    SpeakWord(pos, ACheckReady, false);
    return true;
}

void TDictManager::SpeakWith(const QString& AText)
{
    bool ok = false;
    const std::int32_t pos = AText.trimmed().toInt(&ok);
    if (ok && pos > 0)
        SpeakWord(pos, false, false);
}

// Looks in three steps for a record with a sound: the headword itself, the entries after it with
// the same headword, then the forms made by the root rules. When no step finds a sound it still
// returns the plain match, or 0 if there is none, so callers have to read SoundPos themselves; -1
// stands for no table or no word left after reduction.
std::int32_t TDictManager::FindSoundRecord(const QString& AWord)
{
    TODFFile* table = OpenTable();
    if (!table)
        return -1;
    const QString w = ReduceWord(KeepWordChars(LowerWord(AWord)));
    if (w.isEmpty())
        return -1;
    const std::uint32_t count = table->Reccount();
    const auto qualifies = [table](std::uint32_t r) {
        table->Go(r);
        return table->GetFl(u"SoundPos") > 0
            && (std::uint32_t(table->GetFl(u"Attributes")) & dict_attr::PassOver) == 0;
    };
    std::uint32_t r = SeekWord(w);
    bool qualified = r > 0 && qualifies(r);
    if (r > 0 && !qualified) {
        // If row 500 has no usable sound, 501 is tried as long as its headword is the same; the
        // first different word ends the scan.
        for (std::uint32_t next = r + 1; next <= count; ++next) {
            table->Go(next);
            if (CompareText(table->GetStringValue(u"Word"), w) != 0)
                break;
            if (qualifies(next)) {
                r = next;
                qualified = true;
                break;
            }
        }
    }
    for (int k = 1; k <= RootRuleCount && !qualified; ++k) {
        // Each rule works on a fresh copy of the word, so a change made by one rule does not reach
        // the next.
        QString candidate = w;
        if (!RootWord(candidate, k))
            continue;
        const std::uint32_t found = SeekWord(candidate);
        if (found == 0)
            continue;
        table->Go(found);
        // A root without a sound leaves r alone, so the match of the full word is not lost.
        if (table->GetFl(u"SoundPos") > 0) {
            r = found;
            qualified = true;
        }
    }
    return std::int32_t(r);
}

bool TDictManager::WordHasSound(const QString& AWord)
{
    return SoundPosOfWord(AWord) > 0;
}

std::int32_t TDictManager::SoundPosOfWord(const QString& AWord)
{
    const std::int32_t r = FindSoundRecord(AWord);
    TODFFile* table = OpenTable();
    if (r <= 0 || !table)
        return 0;
    table->Go(std::uint32_t(r));
    return table->GetFl(u"SoundPos");
}

QByteArray TDictManager::VolumeSoundAt(std::int32_t APos)
{
    if (APos < 1)
        return QByteArray();
    const int v = SoundVolumeOf(APos);
    if (!GetSoundAvailable(v))
        return QByteArray();
    return ReadVolumeSound(*odfSounds[std::size_t(v - 1)], SoundRecordOf(APos));
}

QByteArray TDictManager::GetSoundWordAt(std::int32_t APos)
{
    return VolumeSoundAt(APos);
}

// ADone may run before this returns: a sound in a present volume, or a position with no server
// path, is answered at once. Otherwise the answer comes through FetchServerFile. An empty block
// means no sound.
void TDictManager::FetchSoundWordAt(std::int32_t APos, QObject* AReceiver, std::function<void(const QByteArray& sound)> ADone)
{
    const QByteArray block = VolumeSoundAt(APos);
    const QString path = APos < 1 ? QString() : ServerSoundPath(APos);
    if (!block.isEmpty() || path.isEmpty()) {
        ADone(block);
        return;
    }
    FetchServerFile(path, MaxSoundBytes, AReceiver, std::move(ADone));
}

void TDictManager::FetchWordSound(const QString& AWord, QObject* AReceiver, std::function<void(const QByteArray& sound)> ADone)
{
    const std::int32_t pos = SoundPosOfWord(AWord);
    if (pos < 1) {
        ADone(QByteArray());
        return;
    }
    FetchSoundWordAt(pos, AReceiver, std::move(ADone));
}

bool TDictManager::ServerResting() const
{
    // A server that gave no answer a moment ago is not waited for again at each picture of an
    // entry.
    return FServerFailedAt != 0 && SteadyMs() - FServerFailedAt < FetchRetryAfterMs;
}

THttpOptions TDictManager::FetchOptions(qint64 AMaxSize) const
{
    THttpOptions options;
    options.Family = ServerAddressFamily();
    options.ConnectTimeoutMs = FetchConnectTimeoutMs;
    options.TimeoutMs = FetchTimeoutMs;
    options.MaxSize = AMaxSize;
    options.UserAgent = UserAgent;
    options.Headers = { QByteArrayLiteral("Accept: ") + AcceptHeader };
    return options;
}

void TDictManager::FetchServerFile(const QString& ARelative, qint64 AMaxSize, QObject* AReceiver,
    std::function<void(const QByteArray& body)> ADone)
{
    if (ARelative.isEmpty() || ServerResting()) {
        ADone(QByteArray());
        return;
    }
    // Three requests in a row for the same path give one HttpGet and three waiters; the size limit
    // is that of the first request.
    auto [at, fresh] = FServerFetches.try_emplace(ARelative);
    at->second.push_back({ QPointer<QObject>(AReceiver), std::move(ADone) });
    if (!fresh)
        return;
    // A slow server would hold the window for the whole of the fetch's time-out.
    QPointer<TDictManager> self(this);
    // The address and the options are made here and captured by value, so the worker thread
    // touches no member. The manager may be gone when the reply comes, which is why self is tested
    // back on the application's thread.
    RunOffGuiThread([self, path = ARelative, url = GetServerUrl(ARelative), options = FetchOptions(AMaxSize)] {
        const THttpReply reply = HttpGet(url, options);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, path, reply] {
            if (!self)
                return;
            // A status means the server answered; only a silent one is skipped for a while.
            self->FServerFailedAt = reply.Status == 0 ? SteadyMs() : 0;
            // Called for failures too, with an empty body: without it the path's entry would stay
            // in FServerFetches, and later requests would wait on a fetch that is over.
            self->ServerFileFetched(path, reply.Ok() ? reply.Body : QByteArray());
        }, Qt::QueuedConnection);
    });
}

void TDictManager::ServerFileFetched(const QString& ARelative, const QByteArray& ABody)
{
    const auto it = FServerFetches.find(ARelative);
    if (it == FServerFetches.end())
        return;
    // Taken out first: a waiter may ask for the same file again.
    const std::vector<TFileWaiter> waiters = std::move(it->second);
    FServerFetches.erase(it);
    for (const TFileWaiter& w : waiters) {
        // A waiter whose receiver has been destroyed is passed over, and so is one registered with
        // a null receiver.
        if (w.Receiver)
            w.Done(ABody);
    }
}

void TDictManager::ClickSpeakWord(TDocumentView& Doc, bool Anyone)
{
    SpeakWordAtCaret(Doc, Anyone, false);
}

void TDictManager::ClickSpeakWord(TDocumentView& Doc, const QPointF& Pt, bool Anyone)
{
    SpeakWordAtPoint(Doc, Pt, Anyone, false);
}

void TDictManager::ClickSpeakWordNormal(TDocumentView& Doc, bool Anyone)
{
    SpeakWordAtCaret(Doc, Anyone, true);
}

void TDictManager::ClickSpeakWordNormal(TDocumentView& Doc, const QPointF& Pt, bool Anyone)
{
    SpeakWordAtPoint(Doc, Pt, Anyone, true);
}

void TDictManager::SpeakWordAtCaret(TDocumentView& Doc, bool Anyone, bool ANormal)
{
    if (Doc.GetSelLength() > 0 || !OpenTable())
        return;
    const int at = Doc.GetSelStart();
    // A negative caret is raised to 0 just for the unsigned parameter; the index passed on stays
    // negative, and SpeakWordOfView refuses it.
    SpeakWordOfView(Doc, Doc.GetWordAt(std::uint32_t(std::max(at, 0))), at, Anyone, ANormal);
}

void TDictManager::SpeakWordAtPoint(TDocumentView& Doc, const QPointF& Pt, bool Anyone, bool ANormal)
{
    if (!OpenTable())
        return;
    // Stays -1 unless WordAtPos sets it, which SpeakWordOfView takes as no word.
    int index = -1;
    const QString word = Doc.WordAtPos(Pt, &index);
    SpeakWordOfView(Doc, word, index, Anyone, ANormal);
}

void TDictManager::SpeakWordOfView(TDocumentView& Doc, const QString& AWord, std::int32_t AIndex, bool Anyone, bool ANormal)
{
    if (AWord.isEmpty() || AIndex < 0)
        return;
    if (!Anyone && !IsEnglishWordFormat(Doc.GetFormatID(AIndex), ANormal))
        return;
    TODFFile* table = OpenTable();
    const std::int32_t r = FindSoundRecord(AWord);
    if (!table || r < 1)
        return;
    table->Go(std::uint32_t(r));
    const std::int32_t pos = table->GetFl(u"SoundPos");
    // Neither checked nor notified: an absent volume leads to a download, and a failure of that
    // download stays silent.
    if (pos > 0)
        SpeakWord(pos, false, false);
}
