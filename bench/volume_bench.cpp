// Reading a word's pronunciation from its sound volume through the dictionary manager's
// GetSoundWordAt (one record move, one memo read in the packed table) beside reading the same
// bytes from a plain file that holds the sounds one after another, its offsets in memory, the
// file kept open and read with pread into a new block. 2,000 random reads a round, over a volume of 2,500 sounds and over a full one
// of 25,000.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "DictTable.h"
#include "SoundVolumes.h"

#include "modules/words/DictManager.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <random>

#include <unistd.h>

namespace {

constexpr int kReads = 2000;
constexpr int kSmall = 2500;
constexpr int kLarge = 25000;

struct TFixture {
    explicit TFixture(int n)
    {
        // Word sounds of 1 to 5 KB, as espeak-ng's MP3s of single words are.
        std::mt19937 rng(n);
        std::vector<QByteArray> sounds;
        QByteArray plain;
        for (int i = 0; i < n; ++i) {
            QByteArray s(1024 + int(rng() % 4096), Qt::Uninitialized);
            for (char& c : s)
                c = char(rng());
            Offsets.push_back(plain.size());
            plain += s;
            sounds.push_back(std::move(s));
        }
        Offsets.push_back(plain.size());
        const QString data = Folder.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        QString error;
        TDictReleaseSizes sizes {};
        const QString volume = data + u'/' + SoundVolumeName(1);
        std::vector<TDictRecord> words(1);
        words[0].Word = QStringLiteral("word");
        words[0].Meanings = QByteArray("x");
        if (!WriteSoundVolume(volume, Folder.path(), sounds, error)
            || !WriteDictionaryTable(data + QStringLiteral("/EVDic.oda"), Folder.path(), words,
                TDictKind::EnglishVietnamese, error))
            std::abort();
        sizes[0] = QFileInfo(volume).size();
        if (!WriteDictRelease(data + u'/' + DictReleaseFile, sizes, error))
            std::abort();
        Plain.setFileName(Folder.filePath(QStringLiteral("sounds.bin")));
        if (!Plain.open(QIODevice::ReadWrite) || Plain.write(plain) != plain.size() || !Plain.flush())
            std::abort();
        Data = std::make_unique<TKyDataObj>(nullptr, Folder.path() + u'/');
        Manager = std::make_unique<TDictManager>(nullptr, *Data);
        if (!Manager->SoundReady(1))
            std::abort();
        std::mt19937 pick(7);
        for (int i = 0; i < kReads; ++i)
            Reads.push_back(1 + std::int32_t(pick() % std::uint32_t(n)));
    }
    ~TFixture()
    {
        Manager.reset();
        Data.reset();
    }

    QTemporaryDir Folder;
    QFile Plain;
    std::vector<qint64> Offsets;
    std::vector<std::int32_t> Reads;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
};

TFixture& Fixture(int n)
{
    return FixtureOfSize<TFixture>(n);
}

void BM_VolumeSound(benchmark::State& state, int n)
{
    TFixture& f = Fixture(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const std::int32_t p : f.Reads)
            bytes += f.Manager->GetSoundWordAt(p).size();
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_PlainFile(benchmark::State& state, int n)
{
    TFixture& f = Fixture(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const std::int32_t p : f.Reads) {
            const qint64 at = f.Offsets[std::size_t(p - 1)];
            QByteArray block(f.Offsets[std::size_t(p)] - at, Qt::Uninitialized);
            bytes += ::pread(f.Plain.handle(), block.data(), std::size_t(block.size()), at);
        }
    }
    benchmark::DoNotOptimize(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("volume_bench");
    for (const int n : { kSmall, kLarge }) {
        RegisterSized("BM_VolumeSound", n, BM_VolumeSound);
        RegisterSized("BM_PlainFile", n, BM_PlainFile);
    }
    std::printf("%d random sound reads a round; the plain file is kept open with its offsets in memory, read by pread\n", kReads);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_VolumeSound/2500", "BM_PlainFile/2500", "goal <= 1.5: a volume read beside a plain read");
    reporter.PrintRatio("BM_VolumeSound/25000", "BM_PlainFile/25000", "goal <= 1.5 in a full volume");
    reporter.PrintRatio("BM_VolumeSound/25000", "BM_VolumeSound/2500", "growth at 10x the sounds");
    benchmark::Shutdown();
    return 0;
}
