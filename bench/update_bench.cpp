// Checking and installing a signed update of 50 MB in 2,000 files into an empty program folder
// (signature, SHA-256, entry check, staging, one volume flush, the journal and the swaps) beside
// `unzip -o -q` of the same archive into an empty folder; and the SHA-256 of the archive beside
// `sha256sum`. Both peers run as their own processes, as a user would run them.
#include "BenchSupport.h"
#include "updater/UpdateInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Run hands it to posix_spawnp so that the peers
// start with this process's environment.
extern char** environ;

namespace {

constexpr int kFiles = 2000;
constexpr int kFolders = 20;

// One archive with its public key and signature, built once before the first run and shared by the
// four benchmarks. Root is the first member, so it is destroyed last and takes the archive and the
// run folders with it.
struct TFixture {
    QTemporaryDir Root;
    QString Archive;
    QByteArray Signature;
    // Sign puts this release into the signed message and Install_Ours passes its Name to the
    // installer, so both have to take it from here.
    const TUpdateRelease Release { QStringLiteral("64bit.zip"), { 99, 0, 0 }, {} };
    TUpdateKey Key {};
    qint64 Bytes { 0 };
    // Counts up and is not reset, so two runs cannot get the same folder: the first is run1, the
    // next run2.
    int Round { 0 };

    // Half the files read like text, half like pictures and sounds (no repeats to find); sizes
    // spread from 1 to 49 KB around 25 KB.
    TFixture()
    {
        Archive = Root.filePath(QStringLiteral("update.zip"));
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(Archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        // The fixed seed gives the same sizes and contents on each start, which keeps results
        // comparable; the key pair made in Sign is new each time.
        QRandomGenerator g(7);
        for (int i = 0; i < kFiles; ++i) {
            // 7919 shares no factor with 48, so 48 files in a row take each step from 0 to 47 KB
            // once. File 0 gets 1 KB and file 1 gets 7919 % 48 = 47, so 48 KB, both plus up to
            // 1023 random bytes.
            const std::size_t size = 1024 + std::size_t((i * 7919) % 48) * 1024 + std::size_t(g.bounded(1024));
            // Has to come from malloc, because libzip releases the buffer with free.
            char* data = static_cast<char*>(std::malloc(size));
            if (i % 2 == 0) {
                // The random shift of 0 to 2 letters keeps the sentence from repeating exactly, so
                // it packs well but not absurdly well. Taking 1 from sizeof leaves the closing
                // zero out of the text.
                static const char words[] = "the learner reads a line of the lesson and hears it spoken again ";
                for (std::size_t k = 0; k < size; ++k)
                    data[k] = words[(k + std::size_t(g.bounded(3))) % (sizeof words - 1)];
            } else {
                for (std::size_t k = 0; k < size; ++k)
                    data[k] = char(g.generate());
            }
            // Counts unpacked bytes; both install benchmarks report their throughput from this
            // sum.
            Bytes += qint64(size);
            const QByteArray name = QStringLiteral("Data/Part%1/File%2.dat").arg(i % kFolders).arg(i).toUtf8();
            // The last argument gives the buffer to libzip, which reads it as late as zip_close,
            // so it must not be freed or reused here.
            zip_source_t* source = zip_source_buffer(z, data, size, 1);
            zip_file_add(z, name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        // The archive reaches the disk here. Sign digests the file, so it has to come afterwards.
        zip_close(z);
        Sign();
    }

    // Makes a fresh Ed25519 key pair, signs the archive's digest together with the release, and
    // keeps just the public half and the finished signature file.
    void Sign()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY* key = nullptr;
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
        // Goes in as the room in Key and comes back as the bytes written, which is why it is set
        // again before signing.
        std::size_t length = Key.size();
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(Key.data()), &length);
        const Result<TArchiveDigest> digest = DigestOfFile(Archive);
        const QByteArray message = SignedPart(*digest, Release);
        QByteArray signature(64, '\0');
        length = 64;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        // Ed25519 does its own hashing, so no digest is named and the message has to be signed in
        // one call, without update steps.
        EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &length,
            reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size()));
        EVP_MD_CTX_free(md);
        EVP_PKEY_free(key);
        Signature = UpdateSignatureFile(*digest, Release, signature);
    }

    // A new empty folder for each run, on the archive's volume.
    QString FreshFolder()
    {
        const QString folder = Root.filePath(QStringLiteral("run%1").arg(++Round));
        QDir().mkpath(folder);
        return folder;
    }
};

// Benchmark functions receive nothing but their state, so they reach the fixture through this
// pointer. It points into main's stack frame and is set before the benchmarks run.
TFixture* Fixture = nullptr;

// Runs a program with its output thrown away; true when it ended with 0.
bool Run(const std::vector<std::string>& command)
{
    // Holds pointers into the strings of command, which outlives the call, and ends with the null
    // that posix_spawnp needs to find the end.
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error is left alone, so a peer's own error message can still be seen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: pid means something only after a successful start, and the exit code only
    // after a normal exit. A program ended by a signal counts as failed.
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Making and removing the folder happen with the clock stopped, so the time covers the checks and
// the install alone.
void Install_Ours(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = Fixture->FreshFolder();
        state.ResumeTiming();
        if (!VerifyAndInstallUpdate(Fixture->Archive, Fixture->Signature, Fixture->Key, { Fixture->Release.Name }, folder))
            state.SkipWithError("the install failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Fixture->Bytes);
}

void Install_Unzip(benchmark::State& state)
{
    const std::string archive = QFile::encodeName(Fixture->Archive).toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = Fixture->FreshFolder();
        state.ResumeTiming();
        // Without -o unzip could stop to ask about an existing file. The measured time includes
        // starting the process.
        if (!Run({ "unzip", "-o", "-q", archive, "-d", QFile::encodeName(folder).toStdString() }))
            state.SkipWithError("unzip failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Fixture->Bytes);
}

void Sha256_Ours(benchmark::State& state)
{
    for (auto _ : state) {
        const Result<TArchiveDigest> digest = DigestOfFile(Fixture->Archive);
        benchmark::DoNotOptimize(digest);
    }
    // Here the bytes are those of the packed file, since that is what gets hashed, not the
    // unpacked sum used for the installs.
    state.SetBytesProcessed(state.iterations() * QFile(Fixture->Archive).size());
}

void Sha256_sha256sum(benchmark::State& state)
{
    const std::string archive = QFile::encodeName(Fixture->Archive).toStdString();
    for (auto _ : state) {
        if (!Run({ "sha256sum", archive }))
            state.SkipWithError("sha256sum failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(Fixture->Archive).size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TFixture fixture;
    Fixture = &fixture;
    using TBench = void (*)(benchmark::State&);
    const std::pair<const char*, TBench> benches[] = { { "Install_Ours", Install_Ours }, { "Install_Unzip", Install_Unzip },
        { "Sha256_Ours", Sha256_Ours }, { "Sha256_sha256sum", Sha256_sha256sum } };
    // Real time is needed for a fair comparison: the peers do their work in child processes, whose
    // processor time would not show up in this process's own.
    for (const auto& [name, function] : benches)
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d files, %.1f MB unpacked, an archive of %.1f MB; peers: unzip -o -q into an empty folder, sha256sum\n",
        kFiles, double(fixture.Bytes) / (1 << 20), double(QFile(fixture.Archive).size()) / (1 << 20));
    reporter.PrintRatio("Install_Ours", "Install_Unzip", "goal <= 1.5");
    reporter.PrintRatio("Sha256_Ours", "Sha256_sha256sum", "the archive in the page cache");
    benchmark::Shutdown();
    return 0;
}
