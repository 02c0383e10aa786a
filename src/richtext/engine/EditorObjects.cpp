/*
 * Owns a document's embedded objects and ties them to its text. An object in the text is a
 * chObject character whose format byte holds the object's id; ids run from 1 to 255, and 0 stands
 * for none. The order of List is the stacking order: drawing walks it forwards and hit tests walk
 * it backwards, so the last object lies on top. A floated object also has an anchor in the text,
 * from which its document y, oiPosition, is refreshed; drawing subtracts the y of the visible top
 * from it. Records are saved and loaded in list order.
 */
#include "richtext/engine/EditorObjects.h"

#include "foundation/ByteStream.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/FormatTables_p.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ObjectKinds.h"

#include <algorithm>

TEditorObjects::~TEditorObjects() = default;

std::uint32_t TEditorObjects::Size() const
{
    // A picture that is not linked counts its header and its encoded bytes; other objects report
    // their own size. The sum is kept in 64 bits and capped, so a large total does not wrap.
    std::uint64_t size = 0;
    for (const auto& obj : List) {
        if (IsPictureStyle(obj->Style()) && !obj->Linked())
            size += TObjectInfo::Size + std::uint64_t(static_cast<const TImageObj&>(*obj).Encoded().size());
        else
            size += obj->GetDataSize();
    }
    return ClampToRange<std::uint32_t>((long long)std::min<std::uint64_t>(size, 0xFFFFFFFFu));
}

void TEditorObjects::SetShowContent(bool Value)
{
    // Kept as well as passed on, because Adopt and LoadFrom give it to objects that join later.
    FShowContent = Value;
    for (const auto& obj : List)
        if (IsPictureStyle(obj->Style()))
            obj->ShowContent = Value;
}

// The object goes in as it is, id included; AddNewObject is the way in that assigns a free id and
// ties the object to this document.
void TEditorObjects::Add(std::unique_ptr<TObjectItem> Obj)
{
    if (Obj)
        List.push_back(std::move(Obj));
}

int TEditorObjects::IndexOfObject(const TObjectItem* Obj) const
{
    // Only addresses are compared, so null or an object of another list gives -1 without being
    // read.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == Obj)
            return int(i);
    return -1;
}

void TEditorObjects::Delete(TObjectItem* Obj)
{
    // The owner that Take returns is dropped at once, which destroys the object. Its character in
    // the text is not touched.
    Take(Obj);
}

std::unique_ptr<TObjectItem> TEditorObjects::Take(TObjectItem* Obj)
{
    const int i = IndexOfObject(Obj);
    if (i < 0)
        return nullptr;
    // Moved out first, since erase would destroy an object still held in the slot.
    std::unique_ptr<TObjectItem> taken = std::move(List[std::size_t(i)]);
    List.erase(List.begin() + i);
    return taken;
}

TObjectItem* TEditorObjects::GetObject(int Index) const
{
    return Index >= 0 && Index < Count() ? List[std::size_t(Index)].get() : nullptr;
}

TObjectItem* TEditorObjects::FindObjectByID(const TEditorObjects& Objs, std::uint8_t ID)
{
    // Ids mean something only within one list, so the caller says which to search. Should two
    // objects share an id, the first is found.
    for (const auto& obj : Objs.List)
        if (obj->ID() == ID)
            return obj.get();
    return nullptr;
}

std::uint8_t TEditorObjects::GetNewID() const
{
    // One slot for each possible id. With 1, 2 and 4 in use the new id is 3; 0 is not handed out,
    // because callers read it as no id left.
    bool taken[MaxObjects + 1] = {};
    for (const auto& obj : List)
        taken[obj->ID()] = true;
    for (int id = 1; id <= MaxObjects; ++id)
        if (!taken[id])
            return std::uint8_t(id);
    return 0;
}

void TEditorObjects::Adopt(TObjectItem& Obj)
{
    Obj.EditorInfo = &EditorInfo;
    Obj.ShowContent = FShowContent;
}

bool TEditorObjects::AddNewObject(std::unique_ptr<TObjectItem> Obj)
{
    if (!Obj)
        return false;
    const std::uint8_t id = GetNewID();
    // Ownership came in with the call, so an object refused here is destroyed on return.
    if (id == 0)
        return false;
    Obj->Info.oiID = id;
    Adopt(*Obj);
    List.push_back(std::move(Obj));
    return true;
}

std::uint8_t TEditorObjects::NewObjectFrom(const TObjectItem* Obj)
{
    if (!Obj || !IsKnownObjectStyle(Obj->Style()))
        return 0;
    const std::uint8_t id = GetNewID();
    if (id == 0)
        return 0;
    // The source stays with its owner; the copy is made for this document under the new id. A
    // return of 0 tells AddFrom that no copy was made.
    List.push_back(Obj->CopyAs(&EditorInfo, id));
    return id;
}

// Expects the text taken from the other document to be in the buffer already, with format bytes
// that still hold ids of Objs. Each object is copied and its byte rewritten: object 3 there may
// become 7 here, and the byte then reads 7. A second run over the same range would look up the new
// ids in Objs.
void TEditorObjects::AddFrom(const TEditorObjects& Objs, std::uint32_t Index, std::uint32_t Len)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    char16_t* text = buffer.TextBuffer();
    std::uint8_t* formats = buffer.FormatBuffer();
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(Index) + Len, buffer.TextLength());
    for (std::uint64_t i = Index; i < end; ++i) {
        if (text[i] != chObject)
            continue;
        const std::uint8_t id = NewObjectFrom(FindObjectByID(Objs, formats[i]));
        if (id != 0) {
            formats[i] = id;
        } else {
            // Without an object behind it the character becomes a plain space. The byte goes to 0
            // because the old id would now be read as a character format.
            text[i] = u' ';
            formats[i] = 0;
        }
    }
}

TObjectItem* TEditorObjects::NewObjectFromText(QStringView AText)
{
    // The stream holds at most 255 objects; a list that passed it could not be read back.
    if (Count() >= MaxObjects)
        return nullptr;
    std::unique_ptr<TObjectItem> obj = CreateObjectFromInfo(&EditorInfo, TObjectInfo::FromText(AText));
    if (!obj)
        return nullptr;
    Adopt(*obj);
    List.push_back(std::move(obj));
    return List.back().get();
}

TObjectItem* TEditorObjects::InsertImageFromBuffer(std::span<const std::byte> ARecord)
{
    const std::uint8_t id = GetNewID();
    if (id == 0 || ARecord.size() < TObjectInfo::Size)
        return nullptr;
    TByteReader r(ARecord.first(TObjectInfo::Size));
    const TObjectInfo head = TObjectInfo::Read(r);
    const std::uint64_t length = ObjectRecordLength(head);
    // The length worked out from the header includes the header itself. A record cut short is
    // refused, and bytes after its end are ignored.
    if (length > ARecord.size())
        return nullptr;
    Result<std::unique_ptr<TObjectItem>> made
        = TImageObj::CreateFrom(&EditorInfo, head, ARecord.subspan(TObjectInfo::Size, std::size_t(length) - TObjectInfo::Size));
    if (!made)
        return nullptr;
    std::unique_ptr<TObjectItem> obj = std::move(made).value();
    // The id stored in the record may already be in use here, so the free one replaces it.
    obj->Info.oiID = id;
    Adopt(*obj);
    List.push_back(std::move(obj));
    return List.back().get();
}

void TEditorObjects::DeleteObject(std::uint8_t ID)
{
    // An unknown id gives null, for which Take removes nothing.
    Delete(FindObjectByID(ID));
}

std::int64_t TEditorObjects::IndexOf(std::uint8_t ID) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const char16_t* text = buffer.TextBuffer();
    const std::uint8_t* formats = buffer.FormatBuffer();
    // Character and byte must both match, since the byte of an ordinary character is a format
    // number that can equal the id.
    for (std::uint32_t i = 0; i <= buffer.TextLength(); ++i)
        if (text[i] == chObject && formats[i] == ID)
            return i;
    return -1;
}

std::int64_t TEditorObjects::GetObjectIndex(int Index) const
{
    // Index is a place in the list, the result a position in the text; the object's id links the
    // two.
    const TObjectItem* obj = GetObject(Index);
    return obj ? IndexOf(obj->ID()) : -1;
}

int TEditorObjects::ObjectOfTextIndex(QStringView AText) const
{
    // The answer is the object's id and not its place in the list, which changes when objects are
    // restacked.
    for (const auto& obj : List)
        if (obj->ObjectInfo().IDText() == AText)
            return obj->ID();
    return -1;
}

TObjectItem* TEditorObjects::ObjectAt(int X, int Y) const
{
    // Later objects are drawn over earlier ones, so the walk backwards finds the one seen at that
    // point.
    for (auto it = List.rbegin(); it != List.rend(); ++it)
        if ((*it)->IsPointIn(QPoint(X, Y)))
            return it->get();
    return nullptr;
}

bool TEditorObjects::MouseDown(int X, int Y, TObjectItem*& OnObject)
{
    OnObject = nullptr;
    // The topmost object that accepts the press ends the search, so those beneath it are not
    // asked.
    for (auto it = List.rbegin(); it != List.rend(); ++it) {
        if ((*it)->MouseDown(X, Y)) {
            OnObject = it->get();
            return true;
        }
    }
    return false;
}

bool TEditorObjects::MouseUp(int X, int Y)
{
    for (auto it = List.rbegin(); it != List.rend(); ++it)
        if ((*it)->MouseUp(X, Y))
            return true;
    return false;
}

TObjectItem* TEditorObjects::DblClick(int X, int Y) const
{
    for (auto it = List.rbegin(); it != List.rend(); ++it)
        if ((*it)->DoubleClick(X, Y))
            return it->get();
    return nullptr;
}

void TEditorObjects::Action(QPainter& ACanvas)
{
    for (const auto& obj : List)
        if (obj->VisibleIn(EditorInfo.eiBoundRect()))
            obj->Action(ACanvas);
}

void TEditorObjects::EnableActivate(bool Enable)
{
    for (const auto& obj : List)
        obj->SetActive(Enable);
}

void TEditorObjects::ResetObjects()
{
    for (const auto& obj : List)
        obj->Reset();
}

void TEditorObjects::FitObjects()
{
    const TIntRect& b = EditorInfo.eiBoundRect();
    // Bounds from 0 to 800 by 0 to 600 give a space of 700 by 520. The subtraction is made in a
    // wide type because the difference of two int edges can overflow.
    const float w = float((long long)b.Right - b.Left - 100);
    const float h = float((long long)b.Bottom - b.Top - 80);
    for (const auto& obj : List)
        obj->Fit(w, h);
}

void TEditorObjects::Hide()
{
    for (const auto& obj : List)
        obj->Hide();
}

void TEditorObjects::FontIncrease(int AInc)
{
    for (const auto& obj : List)
        obj->FontIncrease(AInc);
}

void TEditorObjects::SetDarkMode(bool Value)
{
    for (const auto& obj : List)
        obj->SetDarkMode(Value);
}

void TEditorObjects::ZeroObjPos()
{
    // Only the showing flag is cleared; the coordinates stay. Unlike InvalidDrawingStateObjects
    // this reaches objects that are not floated too.
    for (const auto& obj : List)
        obj->SetShowing(false);
}

void TEditorObjects::ScrollObjects(int XAmount, int YAmount)
{
    for (const auto& obj : List) {
        // Added in a wide type and held to the range of int, so a long scroll stops at the limit
        // and does not overflow.
        obj->TheX = ClampToRange<int>((long long)obj->TheX + XAmount);
        obj->TheY = ClampToRange<int>((long long)obj->TheY + YAmount);
    }
}

void TEditorObjects::InvalidPositionObjects()
{
    // UpdateFloatedPositionAt clears the flag again when it is called for the text that holds the
    // object's anchor.
    for (const auto& obj : List)
        if (obj->Floated())
            obj->SetPositionInvalid(true);
}

void TEditorObjects::InvalidDrawingStateObjects()
{
    for (const auto& obj : List)
        if (obj->Floated())
            obj->SetShowing(false);
}

void TEditorObjects::ValidDrawingStateObjects()
{
    for (const auto& obj : List)
        if (obj->Floated())
            obj->SetShowing(true);
}

bool TEditorObjects::UpdateFloatedPositionAt(std::uint32_t Idx, std::uint32_t Len, std::int32_t AbsY)
{
    bool any = false;
    // Both ends belong to the range: Idx 100 with Len 20 takes anchors 100 to 122.
    const std::uint64_t last = std::uint64_t(Idx) + Len + 2;
    for (const auto& obj : List) {
        if (!obj->Floated() || obj->Info.oiAnchorAt < Idx || obj->Info.oiAnchorAt > last)
            continue;
        // Several objects may be anchored in the same stretch, so the walk goes on after a match.
        obj->Info.oiPosition = AbsY;
        obj->SetPositionInvalid(false);
        any = true;
    }
    return any;
}

void TEditorObjects::UpdateFloatedPosition()
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    for (const auto& obj : List) {
        if (!obj->Floated())
            continue;
        // An anchor past the end of the text is treated as the end; the stored anchor itself is
        // not changed.
        const std::uint32_t anchor = std::min(obj->Info.oiAnchorAt, buffer.TextLength());
        // The byte of a paragraph break or an object is no character format: a mark bit there
        // would change the paragraph's format or the object's id.
        if (!IsLineBreakChar(buffer.CharAt(anchor)))
            buffer.SetFormatByte(anchor, buffer.FormatByte(anchor) | TEditorBuffer::MarkBit);
        // The top of the line that holds the anchor, so the line list must be up to date before
        // this runs.
        obj->Info.oiPosition = ClampToRange<std::int32_t>(EditorInfo.GetAbsPosition(EditorInfo.GetLinePos(anchor)));
    }
}

bool TEditorObjects::SetFloatedAt(TObjectItem* Obj, int X, int Y)
{
    if (!Obj)
        return false;
    const int right = EditorInfo.eiBoundRect().Right;
    const long long limit = (long long)right - Obj->DataWidth();
    // Held to the right edge first and to 0 last, so an object wider than the space sits at 0 and
    // not at a negative x.
    const long long x = std::max<long long>(0, std::min<long long>(X, limit));
    TObjectMargins& m = Obj->Info.oiMargins;
    bool changed;
    if (Obj->Info.oiLayout == 1) {
        const double distance = double(right - x - Obj->DataWidth()) * 72 / 96;
        changed = distance != m.omRight;
        m.omRight = distance;
    } else {
        // 96 pixels make 72 units of margin, so an x of 48 is stored as 36. The same x gives
        // exactly the same double, which is why a plain comparison can tell whether it moved.
        const double distance = double(x) * 72 / 96;
        changed = distance != m.omLeft;
        m.omLeft = distance;
    }
    // False means that neither the margin nor the y differs from what was stored.
    if (Y == Obj->Info.oiPosition && !changed)
        return false;
    Obj->Info.oiPosition = Y;
    return true;
}

std::int64_t TEditorObjects::GetObjsHeight() const
{
    std::int64_t height = 0;
    // The lowest bottom edge and not a sum: an object at 200 with a height of 150 gives 350. An
    // empty list gives 0.
    for (const auto& obj : List)
        height = std::max<std::int64_t>(height, std::int64_t(obj->Info.oiPosition) + obj->Height());
    return height;
}

TObjectItem* TEditorObjects::GetWrapObjectAt(std::int64_t AbsY, int AHeight) const
{
    // When several objects are wrapped at this height, the first in the list is given.
    for (const auto& obj : List)
        if (obj->IsWrappedAt(AbsY, AHeight))
            return obj.get();
    return nullptr;
}

QPoint TEditorObjects::FloatedPlace(const TObjectItem& Obj, std::int64_t top) const
{
    const TIntRect& b = EditorInfo.eiBoundRect();
    const TObjectMargins& m = Obj.Info.oiMargins;
    const long long x = Obj.Info.oiLayout == 1 ? (long long)b.Right + MarginPixels(m.omLeft) - Obj.Width()
                                               : (long long)b.Left + MarginPixels(m.omLeft);
    // A position of 1000 with a top margin of 12 pixels, seen from a top of 900, is drawn at y
    // 112.
    const long long y = (long long)Obj.Info.oiPosition + MarginPixels(m.omTop) - top;
    return QPoint(ClampToRange<int>(x), ClampToRange<int>(y));
}

bool TEditorObjects::BoxMeetsBounds(const TObjectItem& Obj, std::int64_t top) const
{
    const TIntRect& b = EditorInfo.eiBoundRect();
    // The box takes the full width of the bounds, so the vertical extent alone decides whether the
    // object is drawn.
    const TIntRect box { b.Left, ClampToRange<int>(Obj.Info.oiPosition - top),
        b.Right, ClampToRange<int>(Obj.Info.oiPosition + (long long)Obj.Height() - top) };
    return box.Intersects(b);
}

void TEditorObjects::DrawFloatedObjectAt(QPainter& ACanvas)
{
    const std::int64_t top = EditorInfo.AbsTopLinePos();
    for (const auto& obj : List) {
        if (!obj->Floated() || !BoxMeetsBounds(*obj, top))
            continue;
        const QPoint at = FloatedPlace(*obj, top);
        obj->DrawObject(ACanvas, at.x(), at.y(), EditorInfo.eiPrinting());
    }
}

void TEditorObjects::PrintFloatedObjectAt(QPainter& ACanvas, std::int64_t AbsY, bool CheckHeight, int FOrgX, int FOrgY)
{
    for (const auto& obj : List) {
        if (!obj->Floated() || !BoxMeetsBounds(*obj, AbsY))
            continue;
        const QPoint at = FloatedPlace(*obj, AbsY);
        // An object that would run past the bottom is left out whole and not cut.
        if (CheckHeight && (long long)at.y() + obj->Height() > EditorInfo.eiBoundRect().Bottom)
            continue;
        obj->DrawObject(ACanvas, at.x(), at.y(), EditorInfo.eiPrinting());
        obj->SetOriginX(FOrgX);
        obj->SetOriginY(FOrgY);
    }
}

void TEditorObjects::PreviewFloatedObjectAt(QPainter& ACanvas, std::int64_t AbsY, float Zoom)
{
    const TIntRect& b = EditorInfo.eiBoundRect();
    for (const auto& obj : List) {
        if (!obj->Floated())
            continue;
        const std::int64_t boxTop = obj->Info.oiPosition - AbsY;
        const std::int64_t boxBottom = boxTop + obj->Height();
        // The preview takes only objects lying wholly within the bounds, tested at full size
        // before the zoom is applied.
        if (boxTop < b.Top || boxBottom > b.Bottom)
            continue;
        const QPoint at = FloatedPlace(*obj, AbsY);
        // The real size is kept aside, because Info carries the zoomed one while DrawObject runs
        // and must get it back afterwards. At a Zoom of 0.5 an object of 200 by 80 placed at 40,
        // 100 is drawn as 100 by 40 at 20, 50.
        const std::uint16_t w = obj->Info.oiWidth;
        const std::uint16_t h = obj->Info.oiHeight;
        obj->Info.oiWidth = StoredSize(w * Zoom);
        obj->Info.oiHeight = StoredSize(h * Zoom);
        obj->DrawObject(ACanvas, RoundHalfEven(at.x() * Zoom), RoundHalfEven(at.y() * Zoom), EditorInfo.eiPrinting());
        obj->Info.oiWidth = w;
        obj->Info.oiHeight = h;
    }
}

// Up is one place towards the start of List, so the object is drawn earlier and the neighbour it
// changes places with then lies over it. The first object stays where it is.
void TEditorObjects::MoveUp(TObjectItem* Obj)
{
    const int i = IndexOfObject(Obj);
    if (i > 0)
        std::swap(List[std::size_t(i)], List[std::size_t(i - 1)]);
}

// The opposite step, towards the end of List and so nearer the top of the stack; the last object
// stays.
void TEditorObjects::MoveDown(TObjectItem* Obj)
{
    const int i = IndexOfObject(Obj);
    if (i >= 0 && i < Count() - 1)
        std::swap(List[std::size_t(i)], List[std::size_t(i + 1)]);
}

void TEditorObjects::BringToFront(TObjectItem* Obj)
{
    const int i = IndexOfObject(Obj);
    // A rotation keeps the order of the others, which a swap with the last would not: bringing b
    // forward turns a, b, c, d into a, c, d, b.
    if (i >= 0)
        std::rotate(List.begin() + i, List.begin() + i + 1, List.end());
}

void TEditorObjects::SendToBack(TObjectItem* Obj)
{
    const int i = IndexOfObject(Obj);
    // Sending c back turns a, b, c, d into c, a, b, d. At index 0 there is nothing to do.
    if (i > 0)
        std::rotate(List.begin(), List.begin() + i, List.begin() + i + 1);
}

bool TEditorObjects::HasOldImageFormat() const
{
    return std::any_of(List.begin(), List.end(), [](const auto& obj) {
        // The style is tested first because the cast holds for pictures only.
        return IsPictureStyle(obj->Style()) && static_cast<const TImageObj&>(*obj).IsOldFormat();
    });
}

void TEditorObjects::SaveTo(TByteWriter& w)
{
    for (const auto& obj : List)
        obj->WriteTo(w);
}

bool TEditorObjects::SaveToStream(QIODevice& AStream)
{
    return WriteSection(AStream, [this](TByteWriter& w) { SaveTo(w); });
}

Result<std::size_t> TEditorObjects::LoadFrom(std::span<const std::byte> Buffer, std::size_t Index, std::uint32_t ACount)
{
    // With 250 objects present, 5 more are accepted and 6 are refused. The sum is made in 64 bits
    // so that a huge count cannot wrap to a small one.
    if (ACount + std::uint64_t(Count()) > std::uint64_t(MaxObjects))
        return TError { TReadError::BadHeader, std::int64_t(Index),
            QStringLiteral("%1 more objects: a document holds at most 255").arg(ACount) };
    // Objects gather here first, so that a record that fails to read leaves List as it was.
    std::vector<std::unique_ptr<TObjectItem>> read;
    std::size_t at = Index;
    for (std::uint32_t n = 0; n < ACount; ++n) {
        TObjectRecord record = KY_TRY(ReadObjectRecord(&EditorInfo, Buffer, at));
        at = record.Next;
        // A record may yield no object and is then passed over; at has already moved beyond it, so
        // the next record is still found.
        if (std::unique_ptr<TObjectItem> obj = std::move(record.Object)) {
            obj->ShowContent = FShowContent;
            read.push_back(std::move(obj));
        }
    }
    for (auto& obj : read)
        List.push_back(std::move(obj));
    // The offset just past the last record read, or Index itself when ACount is 0.
    return at;
}
