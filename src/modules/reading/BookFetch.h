#pragma once
// One file of a book on its way from the content server: the download thread, the stream it
// fills and its outcome, owned together so that a fetch given up (a new one of the same
// file, the owner freed) never leaves a thread writing into a freed stream.

#include "shell/Common.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/transfer/KeepGoing.h"

#include <QByteArray>
#include <QIODevice>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class TProgressBar;

class TBookFetch {
public:
    TBookFetch() = default;
    ~TBookFetch();
    TBookFetch(const TBookFetch&) = delete;
    TBookFetch& operator=(const TBookFetch&) = delete;

    // Gives up a running fetch, then GETs url into AStream (into memory when null). AContinue is
    // the owner's keep-going flag; done runs on the GUI thread when the transfer is over, unless
    // the fetch was given up first. maxSize bounds the body (0: the downloads' default cap).
    void Start(const QString& url, TKeepGoing& AContinue, std::function<void(TBookFetch& fetch)> done,
        std::unique_ptr<QIODevice> AStream = {}, TProgressBar* progress = nullptr, qint64 maxSize = 0);
    // A HEAD alone: done reads DataSize (0 when it failed, -1 when no length was announced).
    void StartHead(const QString& url, TKeepGoing& AContinue, std::function<void(TBookFetch& fetch)> done);
    // The thread stops and is forgotten, with the stream (a file it was writing is removed); no
    // done follows.
    void Abandon();

    bool Running() const { return FThread != nullptr; }
    // After done: whether the thread reported success and the stream holds all the server
    // announced (a reply that announced no length counts by the thread's word alone).
    bool Whole() const;
    bool Success() const { return FSuccess; }
    // The length announced, as the thread read it.
    qint64 DataSize() const { return FDataSize; }
    QIODevice* Stream() const { return FStream.get(); }
    // The bytes of a fetch into memory.
    QByteArray Bytes() const;
    // Takes the stream over (closing it is the caller's), leaving the fetch without one.
    std::unique_ptr<QIODevice> TakeStream() { return std::move(FStream); }
    // Frees the stream.
    void Reset();

private:
    void Finished(TDownloaderThread& thread);

    QPointer<TDownloaderThread> FThread;
    std::unique_ptr<QIODevice> FStream;
    std::function<void(TBookFetch&)> FDone;
    bool FSuccess { false };
    qint64 FDataSize { 0 };
};

// Asks whether the internet is reachable, off the GUI thread, and gives the answer to done on the
// GUI thread unless receiver is gone by then; a fresh probe when the user asked to try again.
void AskOnline(QObject* receiver, std::function<void(bool online)> done, EProbe probe = EProbe::Kept);

// Keeps a fetched side file (a thumbnail) at path, off the GUI thread, so that the next fetch
// does not wait for the disk; saves run one at a time. A save that fails costs only a later fetch.
void KeepSideFile(const QString& path, const QByteArray& bytes);
