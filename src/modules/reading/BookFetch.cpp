/*
 * Runs a download for its owner and keeps the thread, the stream and the outcome together. Start
 * or StartHead launches the thread, Finished records the result and calls done, and Whole, Bytes
 * or TakeStream then read it. The thread writes through a plain pointer into a stream owned here,
 * so a running fetch must be given up through Abandon, which hands that stream over.
 */
#include "modules/reading/BookFetch.h"

#include "shell/Common.h"
#include "shell/transfer/DownloaderThread.h"

#include "platform/SaveFile.h"
#include "platform/Workers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <mutex>

TBookFetch::~TBookFetch()
{
    // The thread's callback holds this, so it has to be detached before the members go.
    Abandon();
}

void TBookFetch::Start(const QString& url, TKeepGoing& AContinue, std::function<void(TBookFetch&)> done,
    std::unique_ptr<QIODevice> AStream, TProgressBar* progress, qint64 maxSize)
{
    Abandon();
    if (!AStream) {
        auto memory = std::make_unique<QBuffer>();
        memory->open(QIODevice::ReadWrite);
        AStream = std::move(memory);
    }
    FStream = std::move(AStream);
    FDone = std::move(done);
    FSuccess = false;
    FDataSize = 0;
    TDownloadLimits limits;
    limits.MaxSize = maxSize;
    auto* thread = new TDownloaderThread(url, FStream.get(), progress, AContinue.Start(), limits);
    thread->OnTerminate = [this](TDownloaderThread& sender) { Finished(sender); };
    FThread = thread;
}

void TBookFetch::StartHead(const QString& url, TKeepGoing& AContinue, std::function<void(TBookFetch&)> done)
{
    Abandon();
    FDone = std::move(done);
    FSuccess = false;
    FDataSize = 0;
    auto* thread = new TDownloaderThread(url, nullptr, nullptr, AContinue.Start());
    thread->OnTerminate = [this](TDownloaderThread& sender) { Finished(sender); };
    FThread = thread;
}

void TBookFetch::Abandon()
{
    // The thread takes the stream, closes it once its worker has let go, and removes the file a
    // stream into a file was writing.
    if (FThread)
        FThread->Abandon(std::move(FStream));
    FThread = nullptr;
    FDone = nullptr;
    FStream.reset();
}

void TBookFetch::Finished(TDownloaderThread& thread)
{
    // Cleared before done runs, so that Running is false there and done may start the next fetch
    // on this object.
    FThread = nullptr;
    FSuccess = thread.Outcome().ok();
    FDataSize = thread.DataSize();
    // Moved into a local first: a Start inside done replaces FDone, which must not destroy the
    // function being run.
    if (const auto done = std::move(FDone))
        done(*this);
}

bool TBookFetch::Whole() const
{
    if (!FSuccess || !FStream)
        return false;
    // A negative length means none was announced, so there is nothing to compare. After StartHead
    // there is no stream, and the answer is false.
    return FDataSize < 0 || FStream->size() == FDataSize;
}

QByteArray TBookFetch::Bytes() const
{
    const auto* memory = dynamic_cast<const QBuffer*>(FStream.get());
    return memory ? memory->data() : QByteArray();
}

void TBookFetch::Reset()
{
    FStream.reset();
}

void AskOnline(QObject* receiver, std::function<void(bool online)> done, EProbe probe)
{
    ProbeInternetAsync(receiver, std::move(done), probe);
}

void KeepSideFile(const QString& path, const QByteArray& bytes)
{
    // One lock shared by all calls; path and bytes are captured by value because the caller
    // returns before the save.
    static std::mutex saving;
    RunOffGuiThread([path, bytes] {
        const std::lock_guard<std::mutex> one(saving);
        if (QDir().mkpath(QFileInfo(path).absolutePath()))
            (void)SaveWholeFile(path, bytes);
    });
}
