/*
 * Exercises the list that holds a document's objects: giving out ids, stacking and hit tests,
 * placing floating objects, copying them along with text, and storing them as records. An object
 * in the text is a placeholder character whose format byte carries the object's id, so several
 * tests edit the text and format buffers together with the list. A floating object has no
 * placeholder and follows an anchor character instead. Hit tests rely on state left by drawing,
 * and a floating position counts again once an update has replaced a stale one.
 */
#include "ObjectTestSupport.h"

#include "foundation/ByteStream.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorObjects, HandsOutTheSmallestFreeId)
{
    auto doc = NewDocument();
    TEditorObjects& list = doc->Objects();
    // Add keeps the id an object brings, which leaves a gap at 3; AddNewObject gives out an id of
    // its own.
    for (std::uint8_t id : { 1, 2, 4 })
        list.Add(std::make_unique<TSoundObject>(doc.get(), id, TObjectInfo {}, std::span<const std::byte> {}));
    EXPECT_EQ(list.GetNewID(), 3);
    // Zero means that no id is free. Each added object uses up one of the ids 1 to 255, so the
    // loop ends.
    while (list.GetNewID() != 0)
        ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 5, 5, true, 0)));
    EXPECT_EQ(list.Count(), 255);
    EXPECT_FALSE(list.AddNewObject(PlainBox(doc.get(), 5, 5, true, 0))) << "no id after 255 objects";
    EXPECT_EQ(list.NewObjectFrom(list.GetObject(0)), 0);
    EXPECT_FALSE(list.AddNewObject(nullptr));
    // Takes an id, while GetObject takes an index. The second call with 4 finds no such object,
    // and with 254 left, index 254 is one past the end.
    list.DeleteObject(4);
    EXPECT_EQ(list.GetNewID(), 4);
    list.DeleteObject(4);
    EXPECT_EQ(list.Count(), 254) << "an id that no object has changes nothing";
    EXPECT_EQ(list.GetObject(254), nullptr);
    EXPECT_EQ(list.GetObject(-1), nullptr);
}

TEST(EditorObjects, FindsPlaceholdersAndNames)
{
    auto doc = NewDocument();
    AddEveryKind(*doc);
    TEditorObjects& list = doc->Objects();
    EXPECT_EQ(list.IndexOf(1), 14);
    EXPECT_EQ(list.IndexOf(3), 18);
    EXPECT_EQ(list.IndexOf(4), -1) << "a floating object has no placeholder";
    EXPECT_EQ(list.GetObjectIndex(1), 16);
    EXPECT_EQ(list.GetObjectIndex(9), -1);
    // The placeholder as the last character before the terminator.
    BufferOf(*doc).DeleteChar(19, 5);
    EXPECT_EQ(doc->TextLength(), 19u);
    EXPECT_EQ(list.IndexOf(3), 18);
    list.GetObject(1)->SetIDText(u"hello.wav");
    // The object at index 1 answers with 2, so the result is not its index in the list.
    EXPECT_EQ(list.ObjectOfTextIndex(u"hello.wav"), 2);
    EXPECT_EQ(list.ObjectOfTextIndex(u"Hello.wav"), -1) << "names compare exactly";
}

TEST(EditorObjects, TheLaterOfTwoLiesOnTop)
{
    auto doc = NewDocument();
    TEditorObjects& list = doc->Objects();
    ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 100, 100, true, 0)));
    // The first box covers y 0 to 100 and this one 50 to 150, so the point (50, 80) lies in both
    // and the order decides which is hit.
    ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 100, 100, true, 50)));
    TObjectItem* first = list.GetObject(0);
    TObjectItem* second = list.GetObject(1);
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    doc->SetScale(1);
    // Has to come before the hit tests: it sets the drawing state they read, which ZeroObjPos
    // clears again at the end.
    list.DrawFloatedObjectAt(p);
    EXPECT_TRUE(first->Showing());
    EXPECT_EQ(list.ObjectAt(50, 80), second);
    TObjectItem* hit = nullptr;
    EXPECT_TRUE(list.MouseDown(50, 80, hit));
    EXPECT_EQ(hit, second);
    list.SendToBack(second);
    EXPECT_EQ(list.GetObject(0), second);
    EXPECT_EQ(list.ObjectAt(50, 80), first);
    list.BringToFront(second);
    EXPECT_EQ(list.GetObject(1), second);
    // MoveUp goes toward index 0 and MoveDown toward the end of the list, so both calls find their
    // object at its limit and change nothing. Further down, MoveUp takes the second object from
    // index 1 to 0.
    list.MoveUp(list.GetObject(0));
    list.MoveDown(list.GetObject(1));
    EXPECT_EQ(list.GetObject(0), first) << "the first cannot move down, the last not up";
    list.MoveUp(second);
    EXPECT_EQ(list.GetObject(0), second);
    // A miss also resets the out parameter, so no earlier hit remains in it.
    EXPECT_FALSE(list.MouseDown(500, 500, hit));
    EXPECT_EQ(hit, nullptr);
    list.ZeroObjPos();
    EXPECT_EQ(list.ObjectAt(50, 80), nullptr) << "nothing is hit once the drawing state is cleared";
}

TEST(EditorObjects, DraggingAFloatingObjectStaysInTheBounds)
{
    auto doc = NewDocument(); // bounds 0 ... 600
    TEditorObjects& list = doc->Objects();
    ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 96, 50, true, 10)));
    TObjectItem* obj = list.GetObject(0);
    EXPECT_TRUE(list.SetFloatedAt(obj, -40, 10));
    EXPECT_EQ(obj->ObjectInfo().oiMargins.omLeft, 0.0) << "X below 0 stores 0 points";
    // The x of -1 is clamped to 0 as before and y is still 10, so the result is false: it reports
    // a change of place, not a valid request.
    EXPECT_FALSE(list.SetFloatedAt(obj, -1, 10)) << "nothing moved";
    EXPECT_TRUE(list.SetFloatedAt(obj, 9999, 20));
    // Margins are stored in points, positions given in pixels at 96 to the inch. The largest x is
    // 600 - 96 = 504 pixels, which makes 378 points.
    EXPECT_EQ(obj->ObjectInfo().oiMargins.omLeft, (600 - 96) * 72.0 / 96) << "placed against the right edge";
    EXPECT_EQ(obj->Position(), 20);

    ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 96, 50, true, 10, 1)));
    TObjectItem* right = list.GetObject(1);
    EXPECT_TRUE(list.SetFloatedAt(right, 400, 10));
    // This box is placed from the right edge, so the gap on that side is stored: 600 - 400 - 96 =
    // 104 pixels, or 78 points.
    EXPECT_EQ(right->ObjectInfo().oiMargins.omRight, (600 - 400 - 96) * 72.0 / 96);
}

TEST(EditorObjects, FloatingObjectsFollowTheirAnchorLines)
{
    auto doc = NewDocument();
    SetText(*doc, u"first line\r\nsecond");
    TEditorObjects& list = doc->Objects();
    auto a = PlainBox(doc.get(), 50, 20, true, 0);
    a->Info.oiAnchorAt = 12;
    ASSERT_TRUE(list.AddNewObject(std::move(a)));
    auto b = PlainBox(doc.get(), 50, 20, true, 0);
    b->Info.oiAnchorAt = 10; // the CR of the first paragraph
    ASSERT_TRUE(list.AddNewObject(std::move(b)));
    list.InvalidPositionObjects();
    EXPECT_EQ(list.GetWrapObjectAt(0, 20), nullptr) << "stale positions wrap nothing";
    // The range of 6 characters from 12 holds the first anchor but not the second at 10, so one
    // object gets the position 140 and the other stays stale.
    EXPECT_TRUE(list.UpdateFloatedPositionAt(12, 6, 140));
    EXPECT_EQ(list.GetObject(0)->Position(), 140);
    EXPECT_FALSE(list.GetObject(0)->PositionInvalid());
    EXPECT_TRUE(list.GetObject(1)->PositionInvalid());
    EXPECT_FALSE(list.UpdateFloatedPositionAt(100, 2, 500));
    EXPECT_EQ(list.GetObjsHeight(), 140 + 26);

    const std::uint8_t paragraph = doc->FormatBuffer()[10];
    list.UpdateFloatedPosition();
    EXPECT_EQ(doc->FormatBuffer()[12] & TEditorBuffer::MarkBit, TEditorBuffer::MarkBit) << "the anchor is marked";
    EXPECT_EQ(doc->FormatBuffer()[10], paragraph) << "a paragraph break's byte keeps its format";
}

TEST(EditorObjects, ObjectsOfInsertedTextAreCopied)
{
    auto from = NewDocument();
    AddEveryKind(*from);
    auto to = NewDocument();
    SetText(*to, u"x");
    BufferOf(*to).AddFormatText(from->EditorBuffer().Text(),
        std::span<const std::uint8_t>(from->FormatBuffer(), from->TextLength() + 2));
    // Put right after the "x", at the start of the range AddFrom goes through. Left as it is, the
    // placeholder would name an object that does not exist.
    BufferOf(*to).InsertChar(u"\x01", 77, 1); // names an object the other document lacks
    to->Objects().AddFrom(from->Objects(), 1, to->TextLength() - 1);
    // The source's floating object, id 4, has no placeholder in the inserted text and is not
    // copied.
    EXPECT_EQ(to->Objects().Count(), 3);
    EXPECT_EQ(to->TextBuffer()[1], u' ') << "a placeholder without its object becomes a blank";
    EXPECT_EQ(to->FormatBuffer()[1], 0);
    for (std::uint8_t id = 1; id <= 3; ++id)
        EXPECT_GE(to->Objects().IndexOf(id), 0);
}

TEST(EditorObjects, ReadsItsSectionRecordByRecord)
{
    THostDocument doc;
    doc.Linked.insert(QStringLiteral("linked.png"), PictureFile(8, 8));
    TEditorObjects& list = doc.Objects();
    TObjectInfo linked;
    linked.oiLink = true;
    linked.SetIDText(u"linked.png");
    list.Add(std::make_unique<TImageObj>(&doc, 1, linked, std::span<const std::byte> {}));
    list.Add(std::make_unique<TSoundObject>(&doc, 2, linked, std::span<const std::byte> {}));
    TTextObject box(&doc, 3, TObjectInfo {}, TTextInfo {}, QStringLiteral("abc"));
    list.Add(box.CopyAs(&doc, 3));
    TByteWriter w;
    // The four bytes before and after the records show that reading starts at the given offset and
    // stops before what follows.
    w.bytes("lead", 4);
    list.SaveTo(w);
    w.bytes("tail", 4);
    const QByteArray section = w.take();
    // A linked object stores its 200-byte head alone; the text box adds 110 bytes of data to its
    // own.
    EXPECT_EQ(section.size(), 4 + 200 + 200 + 310 + 4);
    EXPECT_EQ(list.Size(), std::uint32_t(section.size() - 8));

    TEditorObjects read(doc);
    read.SetShowContent(false);
    const Result<std::size_t> next = read.LoadFrom(BytesOf(section), 4, 3);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(*next, std::size_t(section.size() - 4)) << "200 + oiSize a record, 200 for linked ones";
    ASSERT_EQ(read.Count(), 3);
    EXPECT_FALSE(read.GetObject(0)->ShowContent) << "read objects take the list's setting";
    EXPECT_EQ(read.GetObject(2)->Style(), osTextBox);

    struct Case {
        const char* name;
        std::size_t length;
        std::uint32_t count;
    };
    // With 304 bytes the second head has 100 of its 200, and with 704 the text box has 300 of its
    // 310. A fourth record would find just the four bytes of the tail, and 256 is more than the
    // ids can number.
    const Case refused[] = {
        { "a head cut short", 4 + 200 + 100, 2 },
        { "data cut short", 4 + 200 + 200 + 300, 3 },
        { "more records than there are", std::size_t(section.size()), 4 },
        { "more than 255", std::size_t(section.size()), 256 },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        TEditorObjects damaged(doc);
        EXPECT_FALSE(damaged.LoadFrom(BytesOf(section.left(qsizetype(c.length))), 4, c.count).ok());
        // Whole records read before the damage are dropped as well, such as the two linked ones
        // ahead of the cut text box.
        EXPECT_EQ(damaged.Count(), 0) << "nothing of a damaged section is kept";
    }
}

TEST(EditorObjects, InsertsAPictureFromItsRecord)
{
    auto doc = NewDocument();
    TEditorObjects& list = doc->Objects();
    list.Add(std::make_unique<TSoundObject>(doc.get(), 1, TObjectInfo {}, std::span<const std::byte> {}));
    TImageObj picture(doc.get(), 9, TObjectInfo {}, BytesOf(PictureFile(30, 20)));
    TByteWriter w;
    picture.WriteTo(w);
    const QByteArray record = w.take();
    list.SetShowContent(false);
    TObjectItem* inserted = list.InsertImageFromBuffer(BytesOf(record));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->ID(), 2) << "a new id, not the stored one";
    // The record was made from an empty TObjectInfo, so the width of 30 comes from the picture
    // itself.
    EXPECT_EQ(inserted->ObjectInfo().oiWidth, 30);
    EXPECT_FALSE(inserted->ShowContent);
    EXPECT_EQ(list.InsertImageFromBuffer(BytesOf(record.left(record.size() - 1))), nullptr) << "data cut short";
    EXPECT_EQ(list.Count(), 2);
}

TEST(EditorObjects, FitsEveryObjectIntoTheBoundsLessTheirMargins)
{
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 60, 50)); // bounds less 100 and 80 < 0
    TEditorObjects& list = doc->Objects();
    ASSERT_TRUE(list.AddNewObject(PlainBox(doc.get(), 300, 200, true, 0)));
    ASSERT_TRUE(list.AddNewObject(std::make_unique<TImageObj>(doc.get(), 0, TObjectInfo {}, BytesOf(PictureFile(300, 100)))));
    // The room left is 60 - 100 by 50 - 80. Both are negative, and the stored width becomes 0
    // rather than a negative number.
    list.FitObjects();
    for (const auto& obj : list.Items()) {
        EXPECT_EQ(obj->ObjectInfo().oiWidth, 0);
        EXPECT_EQ(obj->DataWidth(), 5) << "drawn as the smallest box";
    }
    // Brings back the picture's own width of 300, which the fitting had replaced by 0.
    list.ResetObjects();
    EXPECT_EQ(list.GetObject(1)->ObjectInfo().oiWidth, 300);
    list.SetShowContent(false);
    list.FitObjects();
    EXPECT_EQ(list.GetObject(1)->ObjectInfo().oiWidth, 10) << "hidden pictures are 10 x 10";
}

} // namespace
