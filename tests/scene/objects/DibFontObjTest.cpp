/*
 * Checks the font object: where it looks for its font file, which changes make it load again, and
 * how its settings travel through property codes, attribute text, copies and scene files. The
 * settings and the loaded font are separate states: a setting can be stored while no font is
 * there, and a load passes the kerning on to the font. Tests tell a reload by the font serial
 * rising, and a missing font by a null DibFont. Most of them use a ready scene with a fixed font,
 * while the first builds its own folders.
 */
#include "LabelTestSupport.h"
#include "scene/model/PropertyTableTestSupport.h"

#include "imaging/DibFont.h"
#include "scene/model/AttrText.h"

#include <QDir>

using namespace labeltest;

TEST(DibFontObject, FindsItsFileInTheSceneFolderThenTheDataFolderThenAsNamed)
{
    // Apart from the "missing" case, each font file lies in one folder only, so a case can succeed
    // only through the search step it is named after.
    QTemporaryDir scene, data, other;
    const QByteArray font = dibfont_test::FixedFontBytes();
    WriteFile(scene.filePath(u"inscene.dfu"_qs), font);
    WriteFile(data.filePath(u"indata.dfu"_qs), font);
    WriteFile(other.filePath(u"whole.dfu"_qs), font);
    WriteFile(scene.filePath(u"pack.dfp"_qs),
        BuildDibFontPackage(u"Fixed Test"_qs, { { 10, false, false, font }, { 12, true, false, font } }));
    struct Case {
        const char* name;
        QString file;
        QString spec;
        bool loads;
    } cases[] = {
        { "scene folder, folder part ignored", u"C:\\fonts\\inscene.dfu"_qs, {}, true },
        { "data folder", u"other/indata.dfu"_qs, {}, true },
        { "the name itself", other.filePath(u"whole.dfu"_qs), {}, true },
        { "missing", u"none.dfu"_qs, {}, false },
        { "package, extension in any case, by its size and style text", u"x\\pack.dfp"_qs, u"12B"_qs, true },
        { "package without that font", u"pack.dfp"_qs, u"14"_qs, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scenetest::NewScene();
        s->SetHostScenePath(scene.path() + u'/');
        s->SetDataPath(data.path());
        auto obj = std::make_unique<TDGObjDibFont>();
        TDGObjDibFont* f = obj.get();
        // The object joins the scene before it gets a file name, because the folders to search are
        // the scene's.
        s->AddObject(std::move(obj));
        // Set before the file name: SetFileName does the loading, and by then it needs the size
        // and style text to choose from a package and the kerning to hand on.
        f->SetInfo(c.spec);
        f->SetKerning(3);
        f->SetFileName(c.file);
        // Active does not mean that a font was found: it holds for the failing cases too, so users
        // still have to check DibFont for null.
        EXPECT_TRUE(f->Active());
        ASSERT_EQ(f->DibFont() != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(f->DibFont()->Kerning, 3);
        }
    }
}

TEST(DibFontObject, SettersReloadOnlyWhenTheyMatter)
{
    TFontScene fs;
    TDGObjDibFont& f = *fs.FontObj;
    ASSERT_NE(f.DibFont(), nullptr);
    const std::uint32_t serial = f.FontSerial();
    // The same name in other letters, and the face settings outside system mode, reload nothing.
    f.SetFileName(u"FIXED.DFU"_qs);
    f.SetFontSize(20);
    f.SetFontBold(true);
    EXPECT_EQ(f.FontSerial(), serial);
    // The size is stored although it caused no reload.
    EXPECT_EQ(f.FontSize(), 20);
    // A missing slash at the end is added, and the changed folder causes a reload. An empty path
    // stays empty and does not turn into a lone slash.
    f.SetPath(u"/some/folder"_qs);
    EXPECT_EQ(f.DataPath(), u"/some/folder/"_qs);
    EXPECT_GT(f.FontSerial(), serial);
    EXPECT_NE(f.DibFont(), nullptr);
    f.SetPath(QString());
    EXPECT_EQ(f.DataPath(), QString());
    // System mode without a manager's face leaves no font; users fall back.
    f.SetUseSystem(true);
    EXPECT_EQ(f.DibFont(), nullptr);
    f.SetUseSystem(false);
    EXPECT_NE(f.DibFont(), nullptr);
    f.SetActive(false);
    EXPECT_EQ(f.DibFont(), nullptr);
}

TEST(DibFontObject, PropertyCodesAndText)
{
    TFontScene fs;
    TDGObjDibFont& f = *fs.FontObj;
    f.SetValue(250, 4, {}, nullptr);
    f.SetValue(137, 0x112233, {}, nullptr);
    f.SetValue(180, 1, {}, nullptr);
    f.SetValue(92, 0, u"Seravek"_qs, nullptr);
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    // Reading by code returns the kind of the value and fills only the matching output, the number
    // here and the text below.
    EXPECT_EQ(f.GetValue(250, n, t, o), vtNumber);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(f.DibFont()->Kerning, 4);
    EXPECT_EQ(f.GetValue(92, n, t, o), vtText);
    EXPECT_EQ(t, u"Seravek"_qs);
    EXPECT_EQ(f.GetValue(153, n, t, o), vtText);
    EXPECT_EQ(t, u"fixed.dfu"_qs);
    TPropList props;
    f.GetPropsToList(props);
    const auto has = [&](int code) {
        return std::any_of(props.begin(), props.end(), [&](const TPropEntry& e) { return e.Code == code; });
    };
    EXPECT_TRUE(has(379));
    // Code 250 can be set and read, yet it is not in the property list.
    EXPECT_FALSE(has(250));

    TDGObjDibFont back;
    back.SetAttributesText(f.GetAttributesText());
    EXPECT_EQ(back.GetAttributesText(), f.GetAttributesText());
    EXPECT_EQ(back.DibFont(), nullptr); // lines load nothing
    // Text that is no number does not keep the old value: the size falls back to 10 and the
    // kerning to 0.
    back.SetAttributesText(u"Size:big\rKerning:x\r"_qs);
    EXPECT_EQ(back.FontSize(), 10);
    EXPECT_EQ(back.Kerning(), 0);
}

TEST(DibFontObject, ACopyStartsInactiveWithoutItsSystemSettings)
{
    TFontScene fs;
    fs.FontObj->SetFontname(u"Seravek"_qs);
    fs.FontObj->SetKerning(2);
    TDGObjDibFont copy;
    copy.CopyFrom(*fs.FontObj);
    // The copy keeps file name and kerning but loads nothing until it is activated. Its system
    // font name is empty and its size 0, not the 12 of a fresh object.
    EXPECT_FALSE(copy.Active());
    EXPECT_EQ(copy.DibFont(), nullptr);
    EXPECT_EQ(copy.Style(), 40);
    EXPECT_EQ(copy.FileName(), u"fixed.dfu"_qs);
    EXPECT_EQ(copy.Kerning(), 2);
    EXPECT_TRUE(copy.Fontname().isEmpty());
    EXPECT_EQ(copy.FontSize(), 0);
}

TEST(DibFontObject, ReadFromTheSceneFileItIsActiveWithItsFont)
{
    TFontScene fs;
    fs.FontObj->SetKerning(1);
    auto back = scenetest::Loaded(*fs.Scene, fs.Dir.filePath(u"font.gmf"_qs));
    auto* f = dynamic_cast<TDGObjDibFont*>(back->GetObjectName(u"Fixed"_qs));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Active());
    ASSERT_NE(f->DibFont(), nullptr);
    // The kerning comes back from the record and is applied to the newly loaded font as well.
    EXPECT_EQ(f->DibFont()->Kerning, 1);
}

TEST(DibFontObject, AFreshObjectWritesItsKeysAfterTheBasesInOrder)
{
    const TDGObjDibFont f;
    // The base's text also tells whether the object is active, so the object compared with must be
    // inactive too, or the first part would differ.
    TDGObjBase inactive; // the font object starts inactive
    inactive.SetActive(false);
    const QString own = QStringLiteral(
        "Filename:\rFontColor:$00000000\rOutline:0\rOColor:$00FFFFFF\rShadow:0\rSColor:$00000000\rKerning:0\r"
        "UseSystem:0\rFontName:Arial\rSize:12\rBold:0\rItalic:0\r");
    // The whole text is compared, so a key that is added, renamed or moved fails here.
    EXPECT_EQ(f.GetAttributesText().toStdString(), (inactive.GetAttributesText() + own).toStdString());
}

TEST(DibFontObject, CodeTextAndRecordAgreeForEveryProperty)
{
    // Read from a record the object is active, whatever the record says.
    // The folder ends in a slash.
    proptest::ExpectCodeTextAndRecordAgree(
        [] { return std::make_unique<TDGObjDibFont>(); }, proptest::With(proptest::BaseReshaped, { 181 }), { 4 });
    // Takes a function that makes objects rather than one object, so every object it asks for
    // starts from the defaults.
    proptest::ExpectMovesWhereTheRowsSay([] { return std::make_unique<TDGObjDibFont>(); });
}
