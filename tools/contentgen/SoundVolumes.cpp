/*
 * Turns words into MP3 sounds and stores them both packed by volume and as single files.
 * WordSounds and SpreadSoundPositions each return a list in word order, and WriteSoundFiles pairs
 * the two by index. It sorts the sounds into volumes, has WriteSoundVolume pack each one and notes
 * the packed sizes, so WriteDictRelease can put them in the release file only afterwards.
 */
#include "SoundVolumes.h"

#include "DemoSounds.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "modules/words/SoundPositions.h"
#include "platform/SaveFile.h"
#include "platform/speech/Speech.h"
#include "shell/ConfigFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>

bool WriteSoundVolume(const QString& path, const QString& work, const std::vector<QByteArray>& sounds, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Sound", 0, 0);
    structure->UpdatePosition();
    const QString temp = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    const auto fail = [&] {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    };
    if (table->State() != 0)
        return fail();
    // An empty sound still gets its blank record; skipping it would shift every later sound to a
    // wrong record number.
    for (const QByteArray& sound : sounds) {
        if (!table->AppendBlank() || (!sound.isEmpty() && table->SaveToMemo(u"Sound", sound, msWave) != 0))
            return fail();
    }
    if (!table->Flush() || !table->CreateArchive(path))
        return fail();
    // The table object is released before its working files are deleted; the archive at path is
    // already written by then.
    table.reset();
    QFile::remove(temp);
    QFile::remove(QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odm")));
    return true;
}

bool WriteDictRelease(const QString& path, const TDictReleaseSizes& sizes, QString& error)
{
    TNameValueText text;
    for (int i = 0; i < DictReleaseItems; ++i) {
        if (sizes[std::size_t(i)] != 0)
            text.SetValue(DictReleaseKey(i), QString::number(sizes[std::size_t(i)]));
    }
    if (!SaveWholeFile(path, text.Encode())) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

std::vector<std::int32_t> SpreadSoundPositions(int n)
{
    std::vector<std::int32_t> positions;
    positions.reserve(std::size_t(std::max(n, 0)));
    // Rounded up so that the bands cover all n words: 100 words in six volumes give bands of 17,
    // so k = 16 gets position 17 and k = 17 opens the second volume at SoundsPerVolume + 1. With n
    // = 0 the band is 0, but the loop dividing by it does not run.
    const int band = (n + SoundVolumeCount - 1) / SoundVolumeCount;
    for (int k = 0; k < n; ++k)
        positions.push_back(std::int32_t(k / band) * SoundsPerVolume + k % band + 1);
    return positions;
}

namespace {

// espeak-ng leaves a little silence before a word and much after it.
std::vector<std::int16_t> Trimmed(const std::vector<std::int16_t>& samples, int rate)
{
    constexpr int kThreshold = 400;
    std::size_t first = 0;
    std::size_t last = samples.size();
    while (first < last && std::abs(samples[first]) < kThreshold)
        ++first;
    while (last > first && std::abs(samples[last - 1]) < kThreshold)
        --last;
    // No sample reaches the threshold: the empty result makes WordSounds leave the word's block
    // empty.
    if (first >= last)
        return {};
    // Keeps 1/50 s before the first loud sample and 1/12 s after the last, so soft beginnings and
    // endings are not clipped. At 22050 Hz that is 441 and 1837 samples, less where the recording
    // has fewer.
    first -= std::min<std::size_t>(first, std::size_t(rate / 50));
    last = std::min(samples.size(), last + std::size_t(rate / 12));
    return std::vector<std::int16_t>(samples.begin() + std::ptrdiff_t(first), samples.begin() + std::ptrdiff_t(last));
}

} // namespace

std::vector<QByteArray> WordSounds(const QStringList& words)
{
    std::vector<QByteArray> sounds(std::size_t(words.size()));
    std::atomic<qsizetype> next { 0 };
    // espeak-ng speaks one word at a time; the encoding of one overlaps the speaking of others.
    const auto work = [&] {
        // The atomic counter gives each index to one thread, and the result vector never changes
        // size, so the threads write different elements without a lock.
        for (qsizetype i = next++; i < words.size(); i = next++) {
            const TSpeechSound speech = SpeakToBuffer(words[i]);
            const std::vector<std::int16_t> samples = Trimmed(speech.Samples, speech.SampleRate);
            if (!samples.empty())
                sounds[std::size_t(i)] = EncodeMp3(samples, speech.SampleRate, 1);
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the lower bound still starts
    // one thread.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    return sounds;
}

bool WriteSoundFiles(const QString& folder, const QString& work, const std::vector<std::int32_t>& positions,
    const std::vector<QByteArray>& sounds, TDictReleaseSizes& sizes, QStringList& made, QString& error)
{
    std::array<std::vector<QByteArray>, SoundVolumeCount> volumes;
    for (std::size_t k = 0; k < positions.size() && k < sounds.size(); ++k) {
        const std::int32_t pos = positions[k];
        std::vector<QByteArray>& volume = volumes[std::size_t(SoundVolumeOf(pos) - 1)];
        const auto record = std::size_t(SoundRecordOf(pos));
        // Positions may come in any order and leave gaps; growing the volume fills the gaps with
        // empty sounds, which become blank records.
        if (volume.size() < record)
            volume.resize(record);
        volume[record - 1] = sounds[k];
        if (sounds[k].isEmpty())
            continue;
        // The server path begins with "DicSounds/", which folder already ends in, so that part is
        // cut off.
        const QString single = folder + u'/' + ServerSoundPath(pos).mid(QStringLiteral("DicSounds/").size());
        if (!QDir().mkpath(QFileInfo(single).path()) || !SaveWholeFile(single, sounds[k])) {
            error = QStringLiteral("cannot write %1").arg(single);
            return false;
        }
    }
    for (int v = 1; v <= SoundVolumeCount; ++v) {
        const QString path = folder + u'/' + SoundVolumeName(v);
        if (!WriteSoundVolume(path, work, volumes[std::size_t(v - 1)], error))
            return false;
        sizes[std::size_t(v - 1)] = QFileInfo(path).size();
        made << path;
    }
    return true;
}
