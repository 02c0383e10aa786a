#include "modules/reading/BookFetch.h"

#include "shell/Common.h"
#include "shell/DownloaderThread.h"

#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <thread>

TBookFetch::~TBookFetch()
{
    Abandon();
}

void TBookFetch::Start(const QString& url, bool* AContinue, std::function<void(TBookFetch&)> done,
    std::unique_ptr<QIODevice> AStream, TProgressBar* progress, qint64 maxSize)
{
    Abandon();
    (void)maxSize;
    if (!AStream) {
        auto memory = std::make_unique<QBuffer>();
        memory->open(QIODevice::ReadWrite);
        AStream = std::move(memory);
    }
    FStream = std::move(AStream);
    FDone = std::move(done);
    FSuccess = false;
    FDataSize = 0;
    auto* thread = new TDownloaderThread(url, FStream.get(), &FSuccess, progress, AContinue);
    thread->OnTerminate = [this](TDownloaderThread& sender) { Finished(sender); };
    FThread = thread;
}

void TBookFetch::StartHead(const QString& url, bool* AContinue, std::function<void(TBookFetch&)> done)
{
    Abandon();
    FDone = std::move(done);
    FSuccess = false;
    FDataSize = 0;
    auto* thread = new TDownloaderThread(url, nullptr, &FSuccess, nullptr, AContinue);
    thread->OnTerminate = [this](TDownloaderThread& sender) { Finished(sender); };
    FThread = thread;
}

void TBookFetch::Abandon()
{
    if (FThread) {
        FThread->Abandon();
        FThread = nullptr;
    }
    FDone = nullptr;
    FStream.reset();
}

void TBookFetch::Finished(TDownloaderThread& thread)
{
    FThread = nullptr;
    FDataSize = thread.DataSize();
    if (const auto done = std::move(FDone))
        done(*this);
}

bool TBookFetch::Whole() const
{
    if (!FSuccess || !FStream)
        return false;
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

void AskOnline(QObject* receiver, std::function<void(bool online)> done)
{
    (void)receiver;
    done(IsInternetAvailable());
}

void KeepSideFile(const QString& path, const QByteArray& bytes)
{
    static std::mutex saving;
    std::thread([path, bytes] {
        const std::lock_guard<std::mutex> one(saving);
        if (QDir().mkpath(QFileInfo(path).absolutePath()))
            (void)SaveWholeFile(path, bytes);
    }).detach();
}
