/*
 * Reads a line-based garden text into a TGardenText and turns it into a scene in memory, which is
 * then saved, along with a table of the text's words. Both garden builders go through buildScene,
 * which applies the size, the scene's scripts, the sounds and last the objects. WriteGardenTable
 * reads Garden.txt again on its own and uses nothing but its words. A failure ends the run with
 * false or null, and files written before it stay on disk and in made.
 */
#include "DemoScenes.h"

#include "DemoCharacter.h"
#include "DemoSounds.h"
#include "GardenPictures.h"
#include "SceneText.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "platform/speech/Speech.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/model/DataTable.h"
#include "scene/model/Database.h"
#include "scene/model/Dialog.h"
#include "scene/model/Draw.h"
#include "scene/model/External.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"

#include <QFile>
#include <QHash>

#include <cmath>

bool WriteEmptyScenes(const QString& data, QStringList& made, QString& error)
{
    // Each name gets a fresh scene, so another empty scene needs no more than another name here.
    for (const char* name : { "Crossword.gmf" }) {
        TDGScene scene(TCanvasQuality::HighQuality);
        scene.SetDibAttr(1280, 800);
        scene.SetViewTo(1280, 800);
        scene.SetEnableSizeX(true);
        scene.SetEnableSizeY(true);
        const QString path = data + u'/' + QLatin1StringView(name);
        if (!scene.SaveToFile(path)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, scene.LastError().Text);
            return false;
        }
        made << path;
    }
    return true;
}

namespace {

// One "object STYLE PICTURE" block of the garden text.
using TObjectSource = TSceneObjectSource;

struct TSoundSource {
    QString Name;
    QString How; // "kept", "onuse" or "buzz"
    QString Text;
};

// What one text holds, each list in the order of its lines. The size given here stands when the
// text has no scene line.
struct TGardenText {
    int Width { 1280 };
    int Height { 800 };
    std::vector<std::pair<int, QString>> SceneScripts;
    std::vector<TSoundSource> Sounds;
    std::vector<std::pair<QString, QString>> Words;
    std::vector<TObjectSource> Objects;
};

// One pass over the trimmed lines, the first matching prefix deciding. The scene, sound, script
// and word lines may stand anywhere; the others belong to the latest object line, so one that
// comes before the first object is an error. What was read before an error stays in garden.
bool readGardenText(const QString& path, TGardenText& garden, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    std::vector<TObjectSource>& objects = garden.Objects;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // The rest of the line after the given number of words, spaces included: for "word bee con
        // ong", restAfter(2) is "con ong".
        const auto restAfter = [&line](int words) { return line.section(u' ', words, -1, QString::SectionSkipEmpty); };
        if (line.startsWith(u"scene ")) {
            garden.Width = parts.value(1).toInt();
            garden.Height = parts.value(2).toInt();
        } else if (line.startsWith(u"sound ")) {
            garden.Sounds.push_back(TSoundSource { parts.value(1), parts.value(2), restAfter(3) });
        } else if (line.startsWith(u"script ")) {
            // A script is one line in the text, with "|" for its line breaks: "script 3 a|b" gives
            // the number 3 and the text "a", CR LF, "b".
            garden.SceneScripts.emplace_back(parts.value(1).toInt(), restAfter(2).replace(u'|', u"\r\n"_qs));
        } else if (line.startsWith(u"word ")) {
            garden.Words.emplace_back(parts.value(1), restAfter(2));
        } else if (line.startsWith(u"object ")) {
            // Only the style and the picture are known here; the lines that follow fill the four
            // empty members.
            objects.push_back(TObjectSource { parts.value(1).toInt(), parts.value(2), {}, {}, {}, {} });
        } else if (objects.empty()) {
            error = QStringLiteral("%1: \"%2\" before the first object").arg(path, line);
            return false;
        } else if (line.startsWith(u"Table:")) {
            // The 6 is the length of "Table:", as the 4 below is that of "Row:". Spaces after the
            // colon are kept, those at the line's end are already trimmed.
            objects.back().TableHeader = line.mid(6);
        } else if (line.startsWith(u"Row:")) {
            objects.back().TableRows << line.mid(4);
        } else if (line.startsWith(u"Script:")) {
            // Script:KIND:text, "|" between lines.
            const qsizetype colon = line.indexOf(u':', 7);
            // The kind starts at 7, just after "Script:". In "Script:12:a|b" the second colon is
            // at 9, so the kind is "12" and the text starts at 10. Further colons belong to the
            // script.
            objects.back().Scripts.emplace_back(line.mid(7, colon - 7).toInt(),
                line.mid(colon + 1).replace(u'|', u"\r\n"_qs));
        } else if (line.startsWith(u"Record:")) {
            // A dialogue line: sound|OnPlay|OnFinish.
            objects.back().Properties += QString(line).replace(u'|', u'\t') + u'\r';
        } else {
            // A line with no known prefix is a property, taken as it stands. Properties are one
            // string with a CR after each line.
            objects.back().Properties += line + u'\r';
        }
    }
    return true;
}

// The bee's hum: a low tone whose loudness beats like wings.
QByteArray buzz()
{
    const int rate = 22050;
    std::vector<std::int16_t> samples = ToneSamples(0.6, 190, rate, 1, 0.35);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The factor swings between 0.2 and 1.0, 24 times a second. As it never exceeds 1, the
        // product still fits 16 bits.
        const double wings = 0.6 + 0.4 * std::sin(2 * M_PI * 24 * double(i) / rate);
        samples[i] = std::int16_t(samples[i] * wings);
    }
    return EncodeMp3(samples, rate, 1);
}

QByteArray spoken(const QString& text)
{
    TSpeechSound speech = SpeakToBuffer(text);
    if (speech.Samples.empty()) {
        // Without the voice the line still has a sound of about its length.
        speech.SampleRate = 22050;
        // 0.06 seconds for each character, so a line of 20 characters gets a tone of 1.2 seconds.
        // The rate is set first because both the tone and the encoder below use it.
        speech.Samples = ToneSamples(0.06 * double(text.size()), 330, speech.SampleRate, 1, 0.2);
    }
    return EncodeMp3(speech.Samples, speech.SampleRate, 1);
}

} // namespace

namespace {

// The caller owns the scene. On any failure the result is null and the half-built scene goes with
// its unique_ptr.
std::unique_ptr<TDGScene> buildScene(const QString& path, QString& error)
{
    TGardenText garden;
    if (!readGardenText(path, garden, error))
        return nullptr;
    auto scene = std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
    scene->SetDibAttr(garden.Width, garden.Height);
    scene->SetViewTo(garden.Width, garden.Height);
    if (!SetSceneScripts(*scene, garden.SceneScripts, path, error))
        return nullptr;
    for (const TSoundSource& sound : garden.Sounds) {
        // Only "buzz" chooses the hum; any other word here has its text spoken.
        const QByteArray bytes = sound.How == u"buzz" ? buzz() : spoken(sound.Text);
        // No bytes is how EncodeMp3 reports a failure, so a scene never gets a sound without data.
        if (bytes.isEmpty()) {
            error = QStringLiteral("%1: sound \"%2\" could not be encoded").arg(path, sound.Name);
            return nullptr;
        }
        TSoundEntry* entry = scene->AddSound(bytes);
        entry->SoundName = sound.Name;
        // Only "kept" clears the flag; "onuse" and "buzz" both set it.
        entry->LoadWhenUsed = sound.How != u"kept";
    }
    QHash<QString, int> pictures;
    for (const TObjectSource& src : garden.Objects)
        if (!AddSceneObject(*scene, src, &GardenPicture, pictures, path, error))
            return nullptr;
    return scene;
}

} // namespace

std::unique_ptr<TDGScene> BuildGardenScene(const QString& source, QString& error)
{
    return buildScene(source + QStringLiteral("/scenes/garden/Garden.txt"), error);
}

std::unique_ptr<TDGScene> BuildGardenSignScene(const QString& source, QString& error)
{
    return buildScene(source + QStringLiteral("/scenes/garden/GardenSign.txt"), error);
}

bool WriteGardenTable(const QString& source, const QString& folder, QString& error)
{
    const QString textPath = source + QStringLiteral("/scenes/garden/Garden.txt");
    TGardenText garden;
    if (!readGardenText(textPath, garden, error))
        return false;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 20, 0);
    structure->Add(ftUnicode, u"Meaning", 30, 0);
    structure->Add(ftLogical, u"Known", 0, 0);
    // Called once all fields are added and before the structure is handed over to the table.
    structure->UpdatePosition();
    const QString path = folder + QStringLiteral("/GardenWords.odf");
    // Clears away a table from an earlier run. The result is ignored, since a file that isn't
    // there is no error.
    QFile::remove(path);
    std::unique_ptr<TODFFile> table = TODFFile::CreateNew(path, std::move(structure));
    if (!table || table->State() != 0) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    for (const auto& [word, meaning] : garden.Words) {
        if (!table->AppendBlank()) {
            error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // The word goes in as 8-bit Latin-1 and so must keep to those characters; the meaning is a
        // Unicode field and may be Vietnamese. The fields set are those of the record just
        // appended.
        table->GetStructOfName(u"Word")->setFs(word.toLatin1());
        table->GetStructOfName(u"Meaning")->setFu(meaning);
        table->GetStructOfName(u"Known")->setFlog(false);
    }
    // Checked like the appends, so that a failed write is reported before the caller lists the
    // table in made.
    if (!table->Flush()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool WriteDemoScenes(const QString& source, const QString& data, QStringList& made, QString& error)
{
    // Each pair joins a builder to its file name. std::pair turns the names into const char*, so
    // names of different lengths still give pairs of one type, as the list requires. The builders
    // must share one signature for the same reason.
    for (const auto& [build, name] : { std::pair { &BuildGardenScene, "Garden.gmf" }, std::pair { &BuildGardenSignScene, "GardenSign.gmf" } }) {
        std::unique_ptr<TDGScene> scene = build(source, error);
        if (!scene)
            return false;
        const QString path = data + u'/' + QLatin1StringView(name);
        if (!scene->SaveToFile(path)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, scene->LastError().Text);
            return false;
        }
        made << path;
    }
    if (!WriteGardenTable(source, data, error))
        return false;
    // WriteGardenTable has no list of files made, so its file is added here, after it has
    // succeeded.
    made << data + QStringLiteral("/GardenWords.odf");
    return WriteDemoCharacter(data, made, error);
}
