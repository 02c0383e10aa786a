/*
 * Saves scenes to real files in a temporary folder, loads them into fresh scenes and checks what
 * survives, what is refused and what is dropped. Several tests save a good file, patch or cut its
 * raw bytes and load the result, so they depend on the layout: 45 bytes of signature and version,
 * a 28-byte header, then a 124-byte block that starts with the name digest. richScene supplies the
 * content for these tests, while readFile and writeFile move bytes past the scene classes. A
 * change to the format has to be carried into the offsets used here. The last test interrupts the
 * save itself and loads whatever is left on disk.
 */
#include "SceneTestSupport.h"

#include "KillSupport.h"
#include "scene/model/AttrText.h"
#include "scene/model/DibEntry.h"
#include "scene/model/SceneFileReader.h"
#include "scene/model/SoundEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// A file that cannot be opened gives an empty array, so a caller cannot tell it from an empty
// file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper; the calling
// test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The scene takes ownership, so the raw pointer is fetched before the move and is good only while
// the object stays in the scene. The image index is narrowed to 16 bits; the default -1 leaves the
// picture without an image.
TDGObjBase* addPicture(TDGScene& scene, const QString& name, int dibID = -1)
{
    auto obj = std::make_unique<TPicture>();
    obj->SetObjName(name);
    obj->SetDibID(std::int16_t(dibID));
    TDGObjBase* raw = obj.get();
    scene.AddObject(std::move(obj));
    return raw;
}

// A scene with something of every section.
std::unique_ptr<TDGScene> richScene()
{
    auto scene = NewScene();
    scene->SetDibAttr(1280, 900);
    scene->SetViewTo(640, 400);
    scene->SetEnableSizeX(true);
    // The length is given because the text holds a zero byte: 14 characters, the zero and 6 more
    // make 21. Without it the notes would end at "designer notes" and the test would miss a cut at
    // the zero.
    scene->SetNotes(QByteArray("designer notes\0binary", 21));
    scene->SetSceneToImport(u"NotThere;AlsoMissing"_qs);
    scene->AddDib(Picture(8, 6), u"kept"_qs);
    scene->AddDib(Picture(4, 4, qRgb(0, 0, 255)), u"later"_qs);
    // Image 1 is marked for reading on first use, so that the round trip covers both ways of
    // loading next to image 0.
    scene->GetDibEntry(1)->LoadWhenUsed = true;
    // An entry with a name but no picture and no thumbnail file on disk. 255 characters make a
    // long name for the stored text.
    scene->AddDib(nullptr, QString(255, u'n'));
    scene->GetDibEntry(2)->StoredInFile = true;
    TSoundEntry* s1 = scene->AddSound(QByteArray("RIFF-one"));
    s1->SoundName = u"hello \u00e9"_qs;
    s1->SoundStyle = 3;
    // This sound is to be read during the load. The second one keeps the default and comes back
    // with a null buffer until Reload.
    s1->LoadWhenUsed = false;
    scene->AddSound(QByteArray("RIFF-two"))->SoundName = u"bye"_qs;
    // Slots 3 and 12 are key scripts: a press uses the key's number, a release the number plus 10,
    // so 12 is the release of key 2.
    scene->ScriptHost().SetScript(3, ParseMacroText(u"down3"_qs));
    scene->ScriptHost().SetScript(12, ParseMacroText(u"up2"_qs));
    scene->ScriptHost().SetScript(sevInit, ParseMacroText(u"init \u4e2d"_qs));
    scene->ScriptHost().SetScript(sevGoBack, ParseMacroText(u"back"_qs));
    scene->ScriptHost().Procedures().AddProcedure(u"Sub Move(x Number)"_qs);
    TDGObjBase* p = addPicture(*scene, u"Pic"_qs, 0);
    p->SetAttributesText(u"X:10\rY:20\rTag:7\r"_qs);
    p->SetMacro(evOnClick, ParseMacroText(u"clicked"_qs));
    auto group = std::make_unique<TGroup>();
    group->SetObjName(u"Grp"_qs);
    auto member = std::make_unique<TPicture>();
    member->SetObjName(u"Member"_qs);
    group->Members.push_back(std::move(member));
    scene->AddObject(std::move(group));
    return scene;
}

// The fixture is built anew for each test, so file names may repeat between tests. The folder and
// what is in it go away with FDir.
class SceneFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(SceneFile, SaveAndLoadKeepEverySection)
{
    auto scene = richScene();
    const QString file = Path(u"Rich.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file)) << scene->LastError().Text.toStdString();
    EXPECT_EQ(scene->SceneFilename(), file);

    // A second scene is used so that nothing kept in the memory of the first can pass for loaded
    // data.
    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(file)) << back->LastError().Text.toStdString();
    EXPECT_EQ(back->SceneWidth(), 1280);
    EXPECT_EQ(back->ViewWidth(), 640);
    EXPECT_TRUE(back->EnableSizeX());
    EXPECT_FALSE(back->EnableSizeY());
    EXPECT_EQ(back->Notes(), scene->Notes());
    EXPECT_EQ(back->SceneToImport(), u"NotThere;AlsoMissing");
    ASSERT_EQ(back->GetDibCount(), 3);
    EXPECT_NE(back->GetDibEntry(0)->Dib(), nullptr);
    EXPECT_EQ(back->GetDibEntry(1)->Dib(), nullptr); // read on first use
    TDibObject* later = back->GetDib(1);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Width(), 4);
    // The second request must give the same object, which shows that the first one kept its result
    // in the entry.
    EXPECT_EQ(back->GetDib(1), later);
    EXPECT_EQ(back->GetDibEntry(2)->Filename, QString(255, u'n'));
    // 514 bytes: 2, plus 256 units of two bytes, one unit more than the 255 characters of the
    // name.
    EXPECT_EQ(back->GetDibEntry(2)->Size, 2u + 2 * 256);
    EXPECT_EQ(back->GetDib(2)->Width(), 50); // the missing thumbnail's placeholder
    ASSERT_EQ(back->GetSoundCount(), 2);
    EXPECT_EQ(back->GetSoundEntry(0)->SoundName, u"hello \u00e9");
    EXPECT_EQ(back->GetSoundEntry(0)->SoundStyle, 3);
    EXPECT_EQ(back->GetSoundEntry(0)->Buffer, "RIFF-one");
    // The buffer is null before Reload and filled after it, so the load kept enough to find the
    // bytes in the file again.
    EXPECT_TRUE(back->GetSoundEntry(1)->Buffer.isNull());
    back->GetSoundEntry(1)->Reload();
    EXPECT_EQ(back->GetSoundEntry(1)->Buffer, "RIFF-two");
    ASSERT_TRUE(back->ScriptHost().Script(3));
    EXPECT_EQ(back->ScriptHost().Script(3)->Decode(), u"down3");
    EXPECT_EQ(back->ScriptHost().Script(12)->Decode(), u"up2");
    EXPECT_EQ(back->ScriptHost().Script(sevInit)->Decode(), u"init \u4e2d");
    EXPECT_EQ(back->ScriptHost().Script(sevGoBack)->Decode(), u"back");
    EXPECT_FALSE(back->ScriptHost().Script(sevApp));
    ASSERT_EQ(back->ScriptHost().Procedures().Count(), 1);
    EXPECT_EQ(back->ScriptHost().Procedures().GetItem(0)->piName, u"Move");
    ASSERT_EQ(back->GetObjectCount(), 2);
    TDGObjBase* pic = back->GetObject(0);
    EXPECT_EQ(pic->ObjName(), u"Pic");
    EXPECT_EQ(pic->Tag(), 7);
    EXPECT_EQ(pic->DibObject(), back->GetDib(0)); // a picture kind is given its image
    EXPECT_EQ(pic->Macro(evOnClick)->Decode(), u"clicked");
    auto* group = dynamic_cast<TGroup*>(back->GetObject(1));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->Members.size(), 1u);
    // The lookup ignores case and goes into groups: "member" finds the picture "Member" held by
    // Grp.
    EXPECT_EQ(back->GetObjectName(u"member"_qs), group->Members[0].get());

    // Saved once more, the file is the same byte for byte.
    const QString again = Path(u"Again.gmf"_qs);
    ASSERT_TRUE(back->SaveToFile(again));
    QByteArray a = readFile(file), b = readFile(again);
    // Only the name digest differs.
    ASSERT_EQ(a.size(), b.size());
    // The digest depends on the file name, and the two files have different ones. Its 32 bytes
    // start at 45 + 28 = 73 and are overwritten alike in both copies before comparing.
    a.replace(45 + 28, 32, QByteArray(32, '-'));
    b.replace(45 + 28, 32, QByteArray(32, '-'));
    // Counting up to the first difference makes a failure report its offset. The sizes were
    // checked above, so one bound serves both arrays.
    qsizetype diff = 0;
    while (diff < a.size() && a[diff] == b[diff])
        ++diff;
    EXPECT_EQ(diff, a.size());
}

TEST_F(SceneFile, SignatureAndVersionAreChecked)
{
    auto scene = richScene();
    const QString file = Path(u"Sig.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));
    const QByteArray good = readFile(file);
    // Each case changes one byte of a good file. Byte 43 counts in units of 0x10000 in the
    // version, so a 7 there gives 0x70000; offset 45 + 16 lies in the header behind it.
    struct Case {
        const char* name;
        int offset;
        char byte;
    } const cases[] = { { "signature in another case", 0, 'O' }, { "version 0x70000", 43, 7 },
        { "magic", 45 + 16, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        bad[c.offset] = c.byte;
        const QString path = Path(u"bad.gmf"_qs);
        writeFile(path, bad);
        auto loader = NewScene();
        QString reported;
        // Set before loading, since the error is reported from within LoadFromFile. Code and text
        // are joined so that one comparison checks both.
        loader->Events().OnError = [&reported](TDGScene*, std::int32_t code, const QString& msg) {
            reported = QString::number(code) + u' ' + msg;
        };
        EXPECT_FALSE(loader->LoadFromFile(path));
        EXPECT_EQ(reported, u"1 "_qs + path);
        EXPECT_EQ(loader->ErrorInfo(), path);
        EXPECT_EQ(loader->GetObjectCount(), 0);
    }
    // A missing file opened as a sub scene is reported with code 2, where the main scenes above
    // got 1 for a bad file.
    auto sub = NewScene();
    sub->SetThisIsSubScene(true);
    std::int32_t code = 0;
    sub->Events().OnError = [&code](TDGScene*, std::int32_t c, const QString&) { code = c; };
    EXPECT_FALSE(sub->LoadFromFile(Path(u"none.gmf"_qs)));
    EXPECT_EQ(code, 2);
}

// The name check does not decide whether a file loads. All five cases load with both objects, and
// only ValidFilename tells the outcome.
TEST_F(SceneFile, NameDigestBindsTheFileToItsName)
{
    auto scene = richScene();
    const QString file = Path(u"Bound.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));
    const QByteArray v9 = readFile(file);
    // The same scene as version 0x80000: a 28-byte header, no digest.
    QByteArray v8 = v9;
    // The version byte and the block have to change together. Removing the 124 bytes at offset 73
    // puts the data right behind the 28-byte header, where version 0x80000 has it.
    v8[43] = 8;
    v8.remove(45 + 28, 124);
    writeFile(Path(u"Old.gmf"_qs), v8);
    writeFile(Path(u"Renamed.gmf"_qs), v9);
    // With the check on, only the file under its saved name is valid; a renamed copy and a file
    // without a digest are not. With the check off, both of those count as valid.
    struct Case {
        const char16_t* name;
        bool check;
        bool valid;
    } const cases[] = { { u"Bound.gmf", true, true }, { u"Renamed.gmf", true, false }, { u"Old.gmf", true, false },
        { u"Old.gmf", false, true }, { u"Renamed.gmf", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        auto loader = NewScene();
        loader->SetAutoCheckFileSecurity(c.check);
        ASSERT_TRUE(loader->LoadFromFile(Path(QString::fromUtf16(c.name))));
        EXPECT_EQ(loader->ValidFilename(), c.valid);
        EXPECT_EQ(loader->GetObjectCount(), 2);
    }
}

TEST_F(SceneFile, UnknownScriptKindsAreSkipped)
{
    auto scene = NewScene();
    scene->ScriptHost().SetScript(sevInit, ParseMacroText(u"INITSCRIPT"_qs));
    scene->ScriptHost().SetScript(sevGoBack, ParseMacroText(u"back"_qs));
    addPicture(*scene, u"After"_qs);
    const QString file = Path(u"Kinds.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));
    QByteArray bytes = readFile(file);
    // The script text is stored as single bytes here, so it can be searched for. Its kind byte
    // lies three before it, with two bytes between.
    const qsizetype at = bytes.indexOf("INITSCRIPT");
    // A failed search gives -1, which would make the index below negative.
    ASSERT_GT(at, 3);
    ASSERT_EQ(bytes[at - 3], char(32));
    // 40 is a kind the loader does not know. The record keeps its length, so the loader can pass
    // over it and still find the GoBack script and the object behind it.
    bytes[at - 3] = char(40);
    writeFile(file, bytes);
    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(file));
    EXPECT_FALSE(back->ScriptHost().Script(sevInit));
    ASSERT_TRUE(back->ScriptHost().Script(sevGoBack));
    ASSERT_EQ(back->GetObjectCount(), 1);
    EXPECT_EQ(back->GetObject(0)->ObjName(), u"After");
}

// Unlike an unknown script, an unknown object kind stops the reading of objects at every level.
// With A, G(M1, X, M2), B in the file, A and G with M1 remain, while M2 and B are lost.
TEST_F(SceneFile, AnUnknownKindEndsTheObjectsAlsoInsideAGroup)
{
    auto scene = NewScene();
    addPicture(*scene, u"A"_qs);
    auto group = std::make_unique<TGroup>();
    group->SetObjName(u"G"_qs);
    for (const char16_t* name : { u"M1", u"X", u"M2" }) {
        auto m = std::make_unique<TPicture>();
        m->SetObjName(QString::fromUtf16(name));
        // X gets a style that the loader has no class for. Saving accepts it, so no bytes need
        // patching.
        if (m->ObjName() == u"X")
            m->SetStyle(99);
        group->Members.push_back(std::move(m));
    }
    scene->AddObject(std::move(group));
    addPicture(*scene, u"B"_qs);
    const QString file = Path(u"Unknown.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));
    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(file));
    ASSERT_EQ(back->GetObjectCount(), 2);
    auto* g = dynamic_cast<TGroup*>(back->GetObject(1));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Members.size(), 1u);
    EXPECT_EQ(g->Members[0]->ObjName(), u"M1");
    // The load still returns true; the early end shows only in LastError.
    EXPECT_EQ(back->LastError().Code, TReadError::Inconsistent);
}

// On a clash of names the main scene wins, and what it lacks is added behind its own entries.
// Image numbers of imported objects move up by the count of images already there.
TEST_F(SceneFile, ImportsMergeIntoTheLoadedScene)
{
    auto other = NewScene();
    other->AddDib(Picture(3, 3), u"o0"_qs);
    other->AddDib(Picture(7, 7), u"o1"_qs);
    other->GetDibEntry(1)->LoadWhenUsed = true;
    other->AddSound(QByteArray("other sound"))->SoundName = u"o"_qs;
    other->ScriptHost().SetScript(sevInit, ParseMacroText(u"imported init"_qs));
    other->ScriptHost().SetScript(sevGoBack, ParseMacroText(u"imported back"_qs));
    other->ScriptHost().Procedures().AddProcedure(u"Sub Move"_qs);
    other->ScriptHost().Procedures().AddProcedure(u"Sub Jump"_qs);
    // Differs from the main scene's "Title" only in case, which is enough for it to be left out.
    addPicture(*other, u"TITLE"_qs, 0);
    addPicture(*other, u"Extra"_qs, 1);
    addPicture(*other, u"NoImage"_qs, -1);
    ASSERT_TRUE(other->SaveToFile(Path(u"Other.gmf"_qs)));

    auto scene = NewScene();
    scene->AddDib(Picture(2, 2), u"m0"_qs);
    scene->AddDib(Picture(2, 2), u"m1"_qs);
    scene->ScriptHost().SetScript(sevInit, ParseMacroText(u"main init"_qs));
    scene->ScriptHost().SetScript(sevGoBack, ParseMacroText(u"main back"_qs));
    scene->ScriptHost().Procedures().AddProcedure(u"Sub move"_qs);
    addPicture(*scene, u"Title"_qs, 0);
    // The names come without an extension and with stray blanks, which must be trimmed.
    // Missing.gmf does not exist, and the load succeeds without it.
    scene->SetSceneToImport(u" Other ;Missing"_qs);
    const QString file = Path(u"Main.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));

    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(file));
    ASSERT_EQ(back->GetObjectCount(), 3);
    EXPECT_EQ(back->GetObject(0)->ObjName(), u"Title");
    EXPECT_EQ(back->GetObject(1)->ObjName(), u"Extra");
    // Extra used image 1 in its own file. The main scene has two images, so it becomes 1 + 2 = 3.
    // The -1 below means no image and must not be shifted to 1.
    EXPECT_EQ(back->GetObject(1)->DibID(), 3);
    EXPECT_EQ(back->GetObject(2)->DibID(), -1);
    ASSERT_EQ(back->GetDibCount(), 4);
    // Init scripts are joined, the imported one first and a line break between. The GoBack script
    // is not joined: the main scene's own one stays alone.
    EXPECT_EQ(back->ScriptHost().Script(sevInit)->Decode(), u"imported init\r\nmain init");
    EXPECT_EQ(back->ScriptHost().Script(sevGoBack)->Decode(), u"main back");
    // "Sub Move" and "Sub move" count as the same procedure, so only Jump is added.
    ASSERT_EQ(back->ScriptHost().Procedures().Count(), 2);
    EXPECT_EQ(back->ScriptHost().Procedures().GetItem(1)->piName, u"Jump");
    ASSERT_EQ(back->GetSoundCount(), 1);
    // The imported file's load-on-use picture was read during the import and stays.
    ASSERT_TRUE(QFile::remove(Path(u"Other.gmf"_qs)));
    // With Other.gmf gone, image 3 can only come from memory after Clean. Had Clean dropped it,
    // there would be nothing to read it from again.
    back->Clean();
    ASSERT_TRUE(back->GetDib(3));
    EXPECT_EQ(back->GetDib(3)->Width(), 7);
    EXPECT_EQ(back->GetSoundEntry(0)->Buffer, "other sound");
}

TEST_F(SceneFile, ThumbnailNamesMustBePlain)
{
    // Written: a name leaving the scene's folder is refused before anything is written.
    auto scene = NewScene();
    scene->AddDib(Picture(5, 5), u"../outside"_qs);
    scene->GetDibEntry(0)->StoredInFile = true;
    const QString file = Path(u"Thumb.gmf"_qs);
    EXPECT_FALSE(scene->SaveToFile(file));
    EXPECT_EQ(scene->LastError().Code, TReadError::Refused);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(FDir.filePath(u"../outside.tni"_qs)));

    // A plain name is written beside the scene and read back from there.
    scene->GetDibEntry(0)->Filename = u"inside"_qs;
    // The folder is passed with its closing slash. The thumbnail is then written there, under the
    // entry's name with .tni added.
    scene->SetHostScenePath(FDir.path() + u'/');
    ASSERT_TRUE(scene->SaveToFile(file));
    EXPECT_TRUE(QFile::exists(Path(u"inside.tni"_qs)));
    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(file));
    ASSERT_TRUE(back->GetDib(0));
    EXPECT_EQ(back->GetDib(0)->Width(), 5);

    // Read: a stored name with a folder part is not looked up; the placeholder stands in.
    QDir(FDir.path()).mkdir(u"sub"_qs);
    // A real picture of width 5 is put where the altered name points. If the name were followed,
    // the width below would be 5 and not the placeholder's 50.
    QFile::copy(Path(u"inside.tni"_qs), Path(u"sub/x.tni"_qs));
    QByteArray bytes = readFile(file);
    // The name is stored as two-byte characters, low byte first, so the six letters of "inside"
    // take 12 bytes.
    const QByteArray wide = QByteArray("i\0n\0s\0i\0d\0e\0", 12);
    const qsizetype at = bytes.indexOf(wide);
    ASSERT_GT(at, 0);
    // The new name takes the same 12 bytes, so nothing behind it moves: five characters and a zero
    // one, which ends the name at "sub/x".
    bytes.replace(at, 12, QByteArray("s\0u\0b\0/\0x\0\0\0", 12));
    writeFile(file, bytes);
    auto refused = NewScene();
    ASSERT_TRUE(refused->LoadFromFile(file));
    EXPECT_EQ(refused->GetDibEntry(0)->Filename, u"sub/x");
    ASSERT_TRUE(refused->GetDib(0));
    EXPECT_EQ(refused->GetDib(0)->Width(), 50);
}

TEST_F(SceneFile, DamagedFilesFailCleanly)
{
    auto scene = richScene();
    const QString file = Path(u"Good.gmf"_qs);
    ASSERT_TRUE(scene->SaveToFile(file));
    const QByteArray good = readFile(file);
    const int header = 45;
    // A count or size that the file cannot hold must fail the load. Only a too large object count
    // is let through, as the objects end where the records do.
    struct Case {
        const char* name;
        int offset;
        std::uint32_t value;
        bool loads;
    } const cases[] = {
        { "image count past the file", header + 4, 1000000, false },
        { "sound count past the file", header + 8, 70000, false },
        { "negative object count", header + 0, 0xFFFFFFFF, false },
        { "notes size past the file", header + 22, 0xFFFF, false },
        { "object count past the records", header + 0, 50, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        // The notes size is a 16-bit field. Writing four bytes there would also change the field
        // behind it, and the case would no longer test one thing.
        const int width = c.offset == header + 22 ? 2 : 4;
        // The lowest byte goes first, as in the file: 70000 is 0x11170 and is written as 70 11 01
        // 00.
        for (int i = 0; i < width; ++i)
            bad[c.offset + i] = char((c.value >> (8 * i)) & 0xFF);
        writeFile(Path(u"bad.gmf"_qs), bad);
        auto loader = NewScene();
        EXPECT_EQ(loader->LoadFromFile(Path(u"bad.gmf"_qs)), c.loads);
    }
    // A view size out of all range loads as one within it.
    for (const std::int32_t side : { INT32_MIN, -5, INT32_MAX }) {
        SCOPED_TRACE(side);
        QByteArray sizes;
        // Scene width and height, view width and height lie in a row as four 32-bit values.
        // Searching for these 16 bytes saves a fixed offset into the data.
        for (const std::int32_t v : { 1280, 900, 640, 400 })
            for (int i = 0; i < 4; ++i)
                sizes += char((std::uint32_t(v) >> (8 * i)) & 0xFF);
        const qsizetype at = good.indexOf(sizes);
        ASSERT_GT(at, 0);
        QByteArray bad = good;
        // Offsets 8 and 12 are the view's width and height. The scene's own size in front of them
        // stays, which the check of 1280 relies on.
        for (const int field : { 8, 12 })
            for (int i = 0; i < 4; ++i)
                bad[at + field + i] = char((std::uint32_t(side) >> (8 * i)) & 0xFF);
        writeFile(Path(u"view.gmf"_qs), bad);
        auto loader = NewScene();
        EXPECT_TRUE(loader->LoadFromFile(Path(u"view.gmf"_qs)));
        // The range is 0 to 65536: INT32_MIN and -5 become 0, INT32_MAX becomes 65536.
        EXPECT_EQ(loader->ViewWidth(), side < 0 ? 0 : 1 << 16);
        EXPECT_EQ(loader->ViewHeight(), side < 0 ? 0 : 1 << 16);
        EXPECT_EQ(loader->SceneWidth(), 1280);
    }
    // Every cut of the file fails or loads fewer objects, and never reads past it.
    for (int cut = 0; cut < good.size(); cut += 7) {
        writeFile(Path(u"cut.gmf"_qs), good.left(cut));
        auto loader = NewScene();
        if (loader->LoadFromFile(Path(u"cut.gmf"_qs))) {
            EXPECT_LE(loader->GetObjectCount(), 2);
        }
    }
}

TEST_F(SceneFile, SoundRecordWithoutText)
{
    // A record with an empty text: 2 + 4 + 4 + 1 bytes of fields and 3 of sound make 14. The
    // reader must stop there and leave "next" alone, or the following record would be read from
    // the wrong place.
    TByteWriter w;
    w.u16(0);
    w.u32(0);
    w.u32(3);
    w.u8(0);
    w.bytes("abc", 3);
    w.bytes("next", 4);
    writeFile(Path(u"snd"_qs), w.data());
    QFile f(Path(u"snd"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TSceneFileReader reader(f);
    TSoundEntry entry(nullptr);
    ASSERT_TRUE(entry.LoadFromStream(reader).ok());
    // With no text stored, the name and style fall back to these values.
    EXPECT_EQ(entry.SoundName, u"Sound_");
    EXPECT_EQ(entry.SoundStyle, 1);
    EXPECT_EQ(entry.Buffer, "abc");
    EXPECT_EQ(reader.position(), 14);
    // A text whose first character is no style keeps it, and one over 255 characters is cut.
    TByteWriter long_;
    // All 300 characters must be consumed though only 255 are kept. Otherwise the fields behind
    // the text would be read from its tail, and remaining() would not come to 0.
    long_.u16(300);
    long_.bytes(QByteArray(300, 'x'));
    long_.u8(0);
    long_.u32(0);
    long_.u32(0);
    long_.u8(1);
    writeFile(Path(u"snd2"_qs), long_.data());
    QFile f2(Path(u"snd2"_qs));
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    TSceneFileReader reader2(f2);
    TSoundEntry longEntry(nullptr);
    ASSERT_TRUE(longEntry.LoadFromStream(reader2).ok());
    EXPECT_EQ(longEntry.SoundName.size(), 255);
    EXPECT_EQ(longEntry.SoundStyle, 1);
    EXPECT_EQ(reader2.remaining(), 0);
}

TEST_F(SceneFile, SavingReplacesTheOldFileWholeOrNotAtAll)
{
    const QString file = Path(u"Kill.gmf"_qs);
    // Puts the old file back with one object. The new scene has two, so the count alone tells
    // which of them is on disk.
    const auto prepare = [&] {
        auto old = NewScene();
        addPicture(*old, u"Old"_qs);
        ASSERT_TRUE(old->SaveToFile(file));
    };
    // confirm comes after SaveToFile has returned true, so a confirmed run is one whose save was
    // complete.
    const auto work = [&](const TConfirm& confirm) {
        auto scene = richScene();
        if (scene->SaveToFile(file))
            confirm(1);
    };
    const int kills = WalkKills(prepare, work, [&](const TKillRun& run) {
        auto back = NewScene();
        ASSERT_TRUE(back->LoadFromFile(file));
        // After a confirmed save the old file is no longer acceptable. Without confirmation either
        // may be there, as the kill can fall between the replacing and the confirm call, but it
        // must load whole.
        if (run.Confirmed == 1) {
            EXPECT_EQ(back->GetObjectCount(), 2);
        } else {
            EXPECT_TRUE(back->GetObjectCount() == 1 || back->GetObjectCount() == 2);
        }
    });
    // Without a single kill the checks above would have proved nothing about an interrupted save.
    EXPECT_GT(kills, 0);
}
