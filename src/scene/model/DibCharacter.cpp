/*
 * Reads a character file of named gestures and plays their timed frames tick by tick.
 * LoadFromDevice checks the header, reads the gesture index and loads the rest pose; other
 * gestures are read from the open stream on demand unless preloaded as permanent. Play, ForcePlay
 * and Return pick a gesture, and DoAction steps it and decides what follows: the queue, a way back
 * or the linked next gesture. FGesture only points at a gesture owned elsewhere, so replaced
 * gestures go through Retire and live until the next DoAction.
 */
#include "scene/model/DibCharacter.h"

#include "foundation/ByteStream.h"
#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"

#include <QFile>

#include <algorithm>
#include <set>

namespace {

const QString kRestPose = QStringLiteral("RestPose");

// A short read counts as failure, so the readers below never use a half-filled buffer.
bool readExact(QIODevice& f, void* out, qint64 n) { return f.read(static_cast<char*>(out), n) == n; }

bool readU8(QIODevice& f, std::uint8_t& v) { return readExact(f, &v, 1); }

bool readU16(QIODevice& f, std::uint16_t& v)
{
    unsigned char b[2];
    if (!readExact(f, b, 2))
        return false;
    // Low byte first, whatever the machine's own order: the bytes 0x34 0x12 give 0x1234.
    v = std::uint16_t(b[0] | b[1] << 8);
    return true;
}

bool readU32(QIODevice& f, std::uint32_t& v)
{
    unsigned char b[4];
    if (!readExact(f, b, 4))
        return false;
    // Each byte is widened to unsigned before the shift; a promoted int shifted by 24 could run
    // into the sign bit.
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

// A 16-byte name field: the text up to its first 0, each byte read as the character of that code.
bool readName(QIODevice& f, QString& name)
{
    char b[16];
    if (!readExact(f, b, 16))
        return false;
    // Without a 0 the search ends at b + 16 and the name takes the whole field.
    const auto end = std::find(b, b + 16, '\0');
    name = QString::fromLatin1(b, end - b);
    return true;
}

QByteArray nameField(const QString& name)
{
    // Cut to 15 characters so that at least one 0 closes the field; shorter names are padded with
    // zeros to 16 bytes.
    QByteArray field = name.left(15).toLatin1();
    field.resize(16, '\0');
    return field;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// ---- TGestureItem -------------------------------------------------------------------------------

bool TGestureItem::ReadFromStream(QIODevice& f)
{
    std::uint8_t ret = 0;
    // One index entry takes 21 bytes: name 16, address 4, return flag 1. SaveToStream writes the
    // same order.
    if (!readName(f, giName) || !readU32(f, giAddress) || !readU8(f, ret))
        return false;
    giEnableReturn = ret != 0;
    return true;
}

bool TGestureItem::PreloadInfo(QIODevice& f)
{
    std::uint8_t style = 0;
    // Reads just the head of the gesture's record to learn its neighbours. It moves the stream
    // away from the index, so the whole index must be read before the first call.
    return f.seek(giAddress) && readU8(f, style) && readName(f, PrevGes) && readName(f, NextGes);
}

void TGestureItem::SaveToStream(TByteWriter& f) const
{
    f.bytes(nameField(giName));
    f.u32(giAddress);
    f.u8(giEnableReturn ? 1 : 0);
}

// ---- TFrameObj ----------------------------------------------------------------------------------

bool TFrameObj::Load(QIODevice& f, bool OldVersion, TDibObject* Sheet)
{
    FOldVersion = OldVersion;
    std::uint32_t dx = 0, dy = 0;
    if (!readU32(f, FDuring) || !readU32(f, dx) || !readU32(f, dy))
        return false;
    // The offsets are stored as 32-bit patterns and may be negative: 0xFFFFFFFF becomes -1.
    FDx = std::int32_t(dx);
    FDy = std::int32_t(dy);
    if (!OldVersion) {
        // The sheet belongs to the gesture and is only borrowed here; the frame must not outlive
        // it. In the old layout each frame's own picture follows its 12 bytes instead.
        FDib = Sheet;
        return true;
    }
    FOwnDib = std::make_unique<TDibObject>(true);
    if (!FOwnDib->LoadFromStream(f))
        return false;
    FDib = FOwnDib.get();
    return true;
}

bool TFrameObj::Action()
{
    ++FCount;
    // With FDuring 3 the first two calls hold the frame and the third reports it done; one more
    // call also reports done and sets the count back to 0. The comparison is made in 64 bits so
    // that a large unsigned FDuring keeps its value.
    const bool holds = std::int64_t(FCount) < std::int64_t(FDuring);
    if (std::int64_t(FCount) > std::int64_t(FDuring))
        FCount = 0;
    return holds;
}

void TFrameObj::Write(TByteWriter& f) const
{
    f.u32(FDuring);
    f.i32(FDx);
    f.i32(FDy);
    if (FDib)
        f.bytes(FDib->SaveDexToBytes(100));
}

std::uint8_t TFrameObj::AlphaAt(int x, int y) const
{
    if (!FDib)
        return 0;
    if (FOldVersion)
        return FDib->AlphaAt(x, y);
    QPoint at;
    // The point is given within the frame and mapped to its place on the sheet. FIndex counts from
    // 1, the sheet's frames from 0. A point outside the frame counts as transparent.
    if (!FDib->PosInFrame(QPoint(x, y), FIndex - 1, FDib->FrameCount(), false, 1, 1, at))
        return 0;
    return FDib->AlphaAt(at.x(), at.y());
}

// ---- TGesture -----------------------------------------------------------------------------------

TGesture::~TGesture() = default;

bool TGesture::Load(QIODevice& f, int AVersion)
{
    if (!readU8(f, FStyle) || !readName(f, FPrevGes) || !readName(f, FNextGes))
        return false;
    // Below version 3 each frame brings its own picture; from 3 on one sheet stands before the
    // frame count and serves all frames.
    const bool old = AVersion < 3;
    if (!old) {
        FImage = std::make_unique<TDibObject>(true);
        if (!FImage->LoadFromStream(f))
            return false;
    }
    std::uint16_t count = 0;
    if (!readU16(f, count))
        return false;
    // Each frame takes 12 bytes at least: a count beyond the file is refused before anything is made.
    if (qint64(count) * 12 > f.bytesAvailable() && !f.isSequential())
        return false;
    for (int i = 1; i <= count; ++i) {
        auto frame = std::make_unique<TFrameObj>();
        if (!frame->Load(f, old, FImage.get()))
            return false;
        frame->FIndex = i;
        FFrames.push_back(std::move(frame));
    }
    // The record closes with the length of a further block, which is skipped unread.
    std::uint32_t trailing = 0;
    if (!readU32(f, trailing))
        return false;
    if (trailing != 0 && !f.seek(f.pos() + trailing))
        return false;
    return true;
}

void TGesture::Start()
{
    FCurrentIndex = 0;
    FCurrent = GetFrame(0);
    FDrawing = FCurrent;
}

const TFrameObj* TGesture::GetFrame(int Index) const
{
    // Null outside the list is the normal sign that play has run off either end; Action and Return
    // depend on it.
    return Index >= 0 && Index < FrameCount() ? FFrames[std::size_t(Index)].get() : nullptr;
}

void TGesture::Reset()
{
    FCurrentIndex = 0;
    FCurrent = GetFrame(0);
    FDrawing = FCurrent;
    FOrientation = 1;
    FMustStop = false;
    FReturning = false;
    FDx = 0;
    FDy = 0;
    FEnableReposition = true;
}

void TGesture::ResetFrames()
{
    // Clears the counts so that each frame gets its full time on the next pass.
    for (const auto& frame : FFrames)
        frame->FCount = 0;
    FEnableReposition = true;
}

void TGesture::Return()
{
    ResetFrames();
    // A gesture that has already run out has no current frame and goes back from its last one; one
    // still running turns round where it is. With 5 frames a finished gesture steps back over 4,
    // 3, 2, 1, 0 and ends at -1.
    if (!FCurrent) {
        FCurrentIndex = FrameCount() - 1;
        FCurrent = GetFrame(FCurrentIndex);
    }
    FOrientation = -1;
    FMustStop = true;
    FReturning = true;
}

void TGesture::FastReturn()
{
    ResetFrames();
    if (!FCurrent) {
        FCurrentIndex = FrameCount() - 1;
        FCurrent = GetFrame(FCurrentIndex);
    }
    // Only the frame counts are touched on the way back; no movement is applied.
    for (; FCurrentIndex >= 0; --FCurrentIndex) {
        if (TFrameObj* frame = GetFrame(FCurrentIndex))
            frame->Action();
    }
    FCurrentIndex = 0;
    // Without a current frame the next Action reports the end at once, while FDrawing keeps the
    // first frame on show.
    FCurrent = nullptr;
    FDrawing = GetFrame(0);
    FOrientation = -1;
    FMustStop = true;
    FReturning = true;
}

bool TGesture::Action()
{
    if (!FCurrent)
        return false;
    // Drawing stays on the frame being left during this tick, so a finished gesture still has a
    // picture.
    FDrawing = FCurrent;
    FDx = 0;
    FDy = 0;
    // The frame's count is stepped in either case; FMinimumSpeed only makes play move on without
    // waiting for it.
    if (FCurrent->Action() && !FParent->FMinimumSpeed)
        return true;
    // The way back undoes the way there: an offset of 4 at scale 0.5 moves by 2 forward and by -2
    // in return. StepGesture applies it on the following tick.
    const float sign = FOrientation < 0 ? -1.0f : 1.0f;
    FDx = float(FCurrent->FDx) * float(FParent->FScale.width()) * sign;
    FDy = float(FCurrent->FDy) * float(FParent->FScale.height()) * sign;
    FCurrentIndex += FOrientation;
    FCurrent = GetFrame(FCurrentIndex);
    // Styles 1 and 2 repeat until FMustStop is set. With 3 frames style 1 turns at the ends and
    // shows 0, 1, 2, 2, 1, 0, 0, while style 2 starts over: 0, 1, 2, 0. Other styles end here with
    // no current frame.
    if (!FCurrent && (FStyle == 1 || FStyle == 2) && !FMustStop) {
        ResetFrames();
        if (FStyle == 1) {
            FOrientation = -FOrientation;
            FCurrentIndex = FOrientation > 0 ? 0 : FrameCount() - 1;
        } else {
            FCurrentIndex = 0;
        }
        FCurrent = GetFrame(FCurrentIndex);
    }
    // The handler gets the number of the frame due next, counted from 1. It may start another
    // command; this gesture is then retired rather than freed, so the line after the call can
    // still read it.
    if (FCurrent && FParent->OnCharAction)
        FParent->OnCharAction(FParent, FCurrent->FIndex);
    return FCurrent != nullptr;
}

std::uint8_t TGesture::AlphaAt(int x, int y) const { return FDrawing ? FDrawing->AlphaAt(x, y) : 0; }

void TGesture::Draw(TDGDibContext* ADib, QPointF Pt, QSizeF Scale, float AAngle, QPointF CenterPos, QPointF Flip,
    int Opacity) const
{
    if (!ADib || !FDrawing || !FDrawing->FDib)
        return;
    const auto opacity = std::uint16_t(std::clamp(Opacity, 0, 100));
    // An old frame is a picture of its own and is drawn whole; otherwise frame FIndex - 1 is taken
    // from the shared sheet.
    if (FDrawing->FOldVersion)
        ADib->DrawScaleRotate(FDrawing->FDib, float(Pt.x()), float(Pt.y()), float(Scale.width()),
            float(Scale.height()), AAngle, Flip, CenterPos, opacity);
    else
        ADib->DrawFrameScaleRotate(FDrawing->FDib, FDrawing->FIndex - 1, float(Pt.x()), float(Pt.y()),
            float(Scale.width()), float(Scale.height()), AAngle, CenterPos, opacity, Flip);
}

void TGesture::DrawEx(float x, float y, TDGDibContext* ADib, int ox, int oy, int w, int h, int fx, int fy,
    int Opacity) const
{
    if (!ADib || !FDrawing || !FDrawing->FDib)
        return;
    const auto opacity = std::uint16_t(std::clamp(Opacity, 0, 100));
    // The offset and size arguments take effect only for frames with their own picture; a sheet
    // frame uses position and flip.
    if (FDrawing->FOldVersion)
        ADib->DrawDib(FDrawing->FDib, QPointF(x, y), QPointF(ox, oy), QSizeF(w, h), QPointF(fx, fy), opacity);
    else
        ADib->DrawFrame(FDrawing->FDib, QPointF(x, y), FDrawing->FIndex - 1, QPointF(fx, fy), opacity);
}

void TGesture::Write(TByteWriter& f) const
{
    // Writes the layout in which each frame carries its own picture, so no sheet is put before the
    // frame count.
    f.u8(FStyle);
    f.bytes(nameField(FPrevGes));
    f.bytes(nameField(FNextGes));
    f.u16(std::uint16_t(FFrames.size()));
    for (const auto& frame : FFrames)
        frame->Write(f);
}

// ---- TDibCharacter ------------------------------------------------------------------------------

TDibCharacter::TDibCharacter() = default;

TDibCharacter::~TDibCharacter()
{
    // The current gesture may be a member of a set that goes first.
    FGesture = nullptr;
}

bool TDibCharacter::LoadFromFile(const QString& Filename)
{
    // The old stream goes before the new file is opened. If opening fails the player stays
    // inactive, but gestures already loaded remain.
    FActive = false;
    FStream.reset();
    auto file = std::make_unique<QFile>(Filename);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    return LoadFromDevice(std::move(file));
}

bool TDibCharacter::LoadFromDevice(std::unique_ptr<QIODevice> Device)
{
    // Takes over the device and keeps it open, as gestures are read from it later. The player
    // turns active again only after a complete load.
    FActive = false;
    FStream = std::move(Device);
    if (!FStream || !FStream->isOpen())
        return false;
    ClearGestures();
    QIODevice& f = *FStream;
    f.seek(0);
    FHeader = TCharFileHeader();
    FHeader.cfhIdentifier = f.read(16);
    FHeader.cfhName.clear();
    std::uint32_t w = 0, h = 0;
    // The chain reads the fields in file order and stops at the first short read, so these calls
    // cannot be rearranged.
    const bool read = FHeader.cfhIdentifier.size() == 16 && readU32(f, FHeader.cfhVersion)
        && (FHeader.cfhName = f.read(16)).size() == 16 && readU32(f, FHeader.cfhFilesize) && readU32(f, w)
        && readU32(f, h) && readU32(f, FHeader.cfhOffset) && readU16(f, FHeader.cfhGesCount);
    FHeader.Width = std::int32_t(w);
    FHeader.Height = std::int32_t(h);
    const QByteArray id = FHeader.cfhIdentifier.left(FHeader.cfhIdentifier.indexOf('\0'));
    // The major version is the upper half and the lower half must be 0: 0x00020000 is version 2.
    // The stored size must equal the real one, which refuses a truncated file.
    const std::uint32_t major = FHeader.cfhVersion >> 16;
    if (!read || id != "DibCharacter" || (FHeader.cfhVersion & 0xFFFF) != 0 || major < 1 || major > 3
        || qint64(FHeader.cfhFilesize) != f.size()) {
        FHeader = TCharFileHeader();
        return false;
    }
    for (int i = 0; i < FHeader.cfhGesCount; ++i) {
        auto item = std::make_unique<TGestureItem>();
        if (!item->ReadFromStream(f)) {
            // A broken index is dropped as a whole, so no partial list of gestures stays behind.
            FGestures.clear();
            FHeader = TCharFileHeader();
            return false;
        }
        FGestures.push_back(std::move(item));
    }
    // An entry whose record lies past the file keeps empty names and fails when it is played.
    for (const auto& item : FGestures)
        if (!item->PreloadInfo(f))
            item->PrevGes = item->NextGes = QString();
    LoadRestGesture();
    // No gesture is playing yet, so this gives the rest pose its first step. A file without a rest
    // pose loads all the same.
    StepGesture();
    FActive = true;
    return true;
}

void TDibCharacter::ClearGestures()
{
    // FGesture is cleared before the sets are freed, because it may point into one of them.
    DropCurrent();
    FGesture = nullptr;
    FResGesture.reset();
    FGestures.clear();
    FPermanentGestures.clear();
}

int TDibCharacter::IndexOfGesture(const QString& Name) const
{
    // Names are compared without regard to case, and with duplicates the first entry wins.
    for (std::size_t i = 0; i < FGestures.size(); ++i)
        if (sameName(FGestures[i]->giName, Name))
            return int(i);
    return -1;
}

const TGesture* TDibCharacter::FindPermanentGesture(const QString& Name) const
{
    for (const auto& g : FPermanentGestures)
        if (sameName(g->GestureName, Name))
            return g.get();
    return nullptr;
}

std::unique_ptr<TGesture> TDibCharacter::LoadGesture(const TGestureItem& Item)
{
    // Fails once the stream is closed or when the address cannot be reached; the address comes
    // from the index, so the stream's present position does not matter.
    if (!FStream || !FStream->seek(Item.giAddress))
        return nullptr;
    auto g = std::make_unique<TGesture>(this);
    g->FCanReturn = Item.giEnableReturn;
    g->GestureName = Item.giName;
    if (!g->Load(*FStream, int(FHeader.cfhVersion >> 16)))
        return nullptr;
    return g;
}

void TDibCharacter::LoadRestGesture()
{
    const int index = IndexOfGesture(kRestPose);
    if (index < 0)
        return;
    std::unique_ptr<TGesture> rest = LoadGesture(*FGestures[std::size_t(index)]);
    if (!rest)
        return;
    // The rest pose can return whatever its index entry says. It is loaded before the old one is
    // let go, so a failed read keeps the old pose.
    rest->FCanReturn = true;
    rest->GestureName = kRestPose;
    rest->Permanent = true;
    // The pointer must leave the old pose before that is retired, otherwise FGesture would dangle
    // after the next DoAction.
    if (FGesture == FResGesture.get())
        FGesture = nullptr;
    Retire(std::move(FResGesture));
    FResGesture = std::move(rest);
    FCurCommand = kRestPose;
    FCurCommandIdx = 0;
    FResGesture->Start();
}

void TDibCharacter::LoadPermanentGesture(const TGestureItem& Item)
{
    // A gesture that is listed twice, or linked from several others, is loaded once.
    if (FindPermanentGesture(Item.giName))
        return;
    std::unique_ptr<TGesture> g = LoadGesture(Item);
    if (!g)
        return;
    g->Permanent = true;
    FPermanentGestures.push_back(std::move(g));
}

void TDibCharacter::CreatePermanetGestures(const QString& ANames)
{
    // A member that is playing leaves the set and stays with the player until it is replaced.
    for (auto& g : FPermanentGestures) {
        if (g.get() == FGesture) {
            g->Permanent = false;
            Retire(std::move(FOwnedGesture));
            FOwnedGesture = std::move(g);
        } else {
            Retire(std::move(g));
        }
    }
    FPermanentGestures.clear();
    if (ANames.trimmed().isEmpty())
        return;
    // Names are separated by commas or line breaks, and unknown ones are skipped. The direct
    // neighbours of each named gesture are loaded too, but not the neighbours of those.
    for (const QString& raw : QString(ANames).replace(u',', u'\n').split(u'\n')) {
        const int index = IndexOfGesture(raw.trimmed());
        if (index < 0)
            continue;
        const TGestureItem& item = *FGestures[std::size_t(index)];
        LoadPermanentGesture(item);
        for (const QString& linked : { item.PrevGes, item.NextGes }) {
            const int at = linked.isEmpty() ? -1 : IndexOfGesture(linked);
            if (at >= 0)
                LoadPermanentGesture(*FGestures[std::size_t(at)]);
        }
    }
}

TGesture* TDibCharacter::PrepareGesture(const TGestureItem& Item, int Index, std::unique_ptr<TGesture>& Owned)
{
    if (sameName(Item.giName, kRestPose)) {
        if (!FResGesture)
            return nullptr;
        // The rest pose is shared and never handed to Owned; clearing the stop flag lets a
        // repeating pose repeat again.
        FResGesture->FMustStop = false;
        FCurCommand = kRestPose;
        FCurCommandIdx = 0;
        return FResGesture.get();
    }
    TGesture* g = FindPermanentGesture(Item.giName);
    if (g) {
        g->Reset();
    } else {
        // A gesture only the file holds cannot play once the file is closed.
        Owned = LoadGesture(Item);
        g = Owned.get();
        if (!g)
            return nullptr;
    }
    // Set only after the gesture was found, so a failed start leaves the current command as it
    // was.
    FCurCommand = Item.giName;
    FCurCommandIdx = Index;
    return g;
}

void TDibCharacter::Retire(std::unique_ptr<TGesture> G)
{
    // Null is accepted, so callers can pass a slot without checking whether it holds anything.
    if (G)
        FRetired.push_back(std::move(G));
}

void TDibCharacter::DropCurrent()
{
    // Clears FGesture only when it points at the owned gesture; a playing rest or permanent
    // gesture stays current.
    if (FGesture == FOwnedGesture.get())
        FGesture = nullptr;
    Retire(std::move(FOwnedGesture));
}

void TDibCharacter::SetCurrent(TGesture* G, std::unique_ptr<TGesture> Owned)
{
    // G must be the gesture in Owned, or the rest pose or a permanent one with Owned empty;
    // otherwise nobody keeps it alive.
    Retire(std::move(FOwnedGesture));
    FGesture = G;
    FOwnedGesture = std::move(Owned);
}

bool TDibCharacter::StartCommand(const QString& Name)
{
    FActive = false;
    // A gesture is entered through its predecessor; a chain that comes back to a gesture already
    // passed starts there.
    std::set<int> passed;
    int index = IndexOfGesture(Name);
    while (index >= 0) {
        // Walks back until a gesture can be entered directly. If C is entered through B and B
        // through A, asking for C while A is the current command starts B. A predecessor missing
        // from the index makes the command fail.
        const TGestureItem& item = *FGestures[std::size_t(index)];
        passed.insert(index);
        if (item.PrevGes.isEmpty() || FCurCommand == item.PrevGes)
            break;
        const int prev = IndexOfGesture(item.PrevGes);
        if (prev >= 0 && passed.count(prev))
            break;
        index = prev;
    }
    // On failure the gesture now playing goes on untouched.
    if (index < 0) {
        FActive = true;
        return false;
    }
    std::unique_ptr<TGesture> owned;
    TGesture* g = PrepareGesture(*FGestures[std::size_t(index)], index, owned);
    if (!g) {
        FActive = true;
        return false;
    }
    SetCurrent(g, std::move(owned));
    g->Start();
    FActive = true;
    return true;
}

void TDibCharacter::ReturnGesture()
{
    // Clearing the command lets Play accept the same name again while the gesture is on its way
    // back.
    FCurCommand.clear();
    FCurCommandIdx = 0;
    if (!FGesture)
        return;
    // With a predecessor the way back leads through that gesture, played in reverse; without one
    // the gesture itself runs backwards.
    if (!FGesture->FPrevGes.isEmpty())
        ReturnCommand(FGesture->FPrevGes);
    else
        FGesture->Return();
}

bool TDibCharacter::ReturnCommand(const QString& Name)
{
    FActive = false;
    const int index = IndexOfGesture(Name);
    std::unique_ptr<TGesture> owned;
    TGesture* g = index < 0 ? nullptr : PrepareGesture(*FGestures[std::size_t(index)], index, owned);
    if (!g) {
        FActive = true;
        return false;
    }
    SetCurrent(g, std::move(owned));
    g->Return();
    FActive = true;
    return true;
}

void TDibCharacter::Play(const QString& Command, bool Wait)
{
    // A command that is already current is neither restarted nor queued.
    if (sameName(Command, FCurCommand))
        return;
    if (Wait) {
        // Queued commands wait for the playing gesture to end; with none playing the queue is
        // started at once.
        FCommands << Command;
        if (!FGesture)
            NextCommand();
        return;
    }
    FCommands.clear();
    if (FGesture) {
        FGesture->FMustStop = true;
        // A returnable gesture first runs back, and the new command waits in the emptied queue
        // until that is done. Both the gesture and the player must allow returning, otherwise the
        // switch is immediate.
        if (FGesture->FCanReturn && FReturnable) {
            ReturnGesture();
            FCommands << Command;
        } else {
            StartCommand(Command);
        }
    } else {
        StartCommand(Command);
    }
}

void TDibCharacter::ForcePlay(const QString& Command)
{
    // Switches without any way back and leaves the queue as it is.
    if (!sameName(Command, FCurCommand))
        StartCommand(Command);
}

void TDibCharacter::Return()
{
    if (FGesture) {
        if (FGesture->FCanReturn) {
            ReturnGesture();
        } else {
            DropCurrent();
            FGesture = nullptr;
            // Without the file the present rest gesture stays.
            if (FStream)
                LoadRestGesture();
        }
    }
    FCurCommand.clear();
    FCurCommandIdx = 0;
}

void TDibCharacter::NextCommand()
{
    // Rest poses at the head are passed over while something follows: RestPose, RestPose, Walk
    // starts Walk, but a lone RestPose is played.
    while (FCommands.size() > 1 && sameName(FCommands.first(), kRestPose))
        FCommands.removeFirst();
    if (FCommands.isEmpty())
        return;
    // Taken from the queue before it starts, so a command that fails is dropped and not tried
    // again.
    const QString command = FCommands.takeFirst();
    StartCommand(command);
}

void TDibCharacter::Notify(int Code)
{
    if (OnNotify)
        OnNotify(this, Code);
}

bool TDibCharacter::Reposition(float dx, float dy)
{
    // A step across the boundary is refused: the position stays, the rest pose is requested, the
    // listener gets code 3 and the result is true.
    if ((dx > 0 && FPos.x() + dx > FBoundary) || (dx < 0 && FPos.x() + dx < FBoundary)) {
        Play(kRestPose, false);
        Notify(3);
        return true;
    }
    FPos += QPointF(dx, dy);
    return false;
}

bool TDibCharacter::StepGesture()
{
    // With no gesture playing, the rest pose is stepped instead. True tells DoAction that nothing
    // has ended.
    if (!FGesture) {
        if (FResGesture)
            FResGesture->Action();
        return true;
    }
    // Applies the movement left by the previous step. A refused move calls Play and the listener,
    // either of which may replace or clear FGesture, so it is tested again here and below. After a
    // refusal the gesture plays on without moving until its frames are reset.
    if (FGesture->FEnableReposition && Reposition(FGesture->FDx, FGesture->FDy) && FGesture)
        FGesture->FEnableReposition = false;
    if (!FGesture)
        return true;
    Notify(2);
    // Kept apart from FGesture because a handler called during Action may make another gesture
    // current.
    TGesture* g = FGesture;
    if (g->Action())
        return true;
    // Code 1 reports the end of a forward run; the end of a way back is not reported.
    if (!g->FReturning)
        Notify(1);
    // Waiting commands come before the gesture's own return or linked successor.
    if (!FCommands.isEmpty()) {
        NextCommand();
        return true;
    }
    return false;
}

void TDibCharacter::DoAction()
{
    // Gestures let go of during the last tick (perhaps from inside their own frame change) go now.
    FRetired.clear();
    if (!FActive)
        return;
    FJustAction = StepGesture();
    if (!FJustAction && FGesture) {
        // A gesture is finished when it has run back or cannot return at all; one that can return
        // is sent back first, and its successor waits until then.
        if (FGesture->FReturning || !FGesture->FCanReturn) {
            if (!FGesture->FNextGes.isEmpty())
                NextGesture = FGesture->FNextGes;
            DropCurrent();
            FGesture = nullptr;
            if (!NextGesture.isEmpty()) {
                // The name is copied and cleared before Play, so each pending successor is used
                // once.
                const QString next = NextGesture;
                NextGesture.clear();
                Play(next, false);
            }
        } else {
            ReturnGesture();
        }
    }
    // With nothing playing the rest pose counts as the current command, so asking for it then has
    // no effect.
    if (!FGesture) {
        FCurCommand = kRestPose;
        FCurCommandIdx = 0;
        if (FResGesture)
            FResGesture->FMustStop = false;
    }
}

void TDibCharacter::Draw(float x, float y, TDGDibContext* ADib)
{
    if (TGesture* g = CurrentGesture())
        g->Draw(ADib, QPointF(x, y), FScale, FAngle, FCenterPos, FFlip, Opacity);
}

void TDibCharacter::DrawExOn(int x, int y, TDGDibContext* ADib, int ox, int oy, int w, int h, int fx, int fy,
    int AOpacity)
{
    if (TGesture* g = CurrentGesture())
        g->DrawEx(float(x), float(y), ADib, ox, oy, w, h, fx, fy, AOpacity);
}

std::uint8_t TDibCharacter::AlphaAt(int x, int y) const
{
    const TGesture* g = CurrentGesture();
    return g ? g->AlphaAt(x, y) : 0;
}

bool TDibCharacter::IsRepeating() const { return FGesture && (FGesture->FStyle == 1 || FGesture->FStyle == 2); }

QString TDibCharacter::GetGestureName(int Index) const
{
    const TGestureItem* item = GetGestureInfo(Index);
    return item ? item->giName : QString();
}

const TGestureItem* TDibCharacter::GetGestureInfo(int i) const
{
    return i >= 0 && i < int(FGestures.size()) ? FGestures[std::size_t(i)].get() : nullptr;
}

std::uint8_t TDibCharacter::GetGestureStyle(int Index)
{
    const TGestureItem* item = GetGestureInfo(Index);
    std::uint8_t style = 0;
    // Read from the file at each call, so 0 is also the answer for a wrong index or after Close.
    // Moving the stream does no harm, as LoadGesture seeks for itself.
    if (!item || !FStream || !FStream->seek(item->giAddress) || !readU8(*FStream, style))
        return 0;
    return style;
}

// Gestures already in memory go on playing; the others can no longer be loaded.
void TDibCharacter::Close() { FStream.reset(); }

void TDibCharacter::WalkTo(int x, int y, int StepX, int StepY)
{
    // Only stores the target and the steps; the position does not change here.
    FWalkTo = QPoint(x, y);
    FStepX = float(StepX);
    FStepY = float(StepY);
}

void TDibCharacter::StopWalking()
{
    FStepX = 0;
    FStepY = 0;
}

// Rounded half to even: a header width of 25 at scale 0.5 gives 12.5 and so 12.
int TDibCharacter::Width() const { return RoundHalfEven(FHeader.Width * FScale.width()); }

int TDibCharacter::Height() const { return RoundHalfEven(FHeader.Height * FScale.height()); }

void TDibCharacter::SetScaleX(float Value)
{
    if (Value == float(FScale.width()))
        return;
    // Kept between 0.01 and 5, so 9 becomes 5 and the scale never reaches zero or turns negative.
    // When proportional, the height takes the clamped value.
    FScale.setWidth(std::clamp(Value, 0.01f, 5.0f));
    if (FProportional)
        FScale.setHeight(FScale.width());
}

void TDibCharacter::SetScaleY(float Value)
{
    if (Value == float(FScale.height()))
        return;
    FScale.setHeight(std::clamp(Value, 0.01f, 5.0f));
    if (FProportional)
        FScale.setWidth(FScale.height());
}

void TDibCharacter::SetProportional(bool Value)
{
    if (Value == FProportional)
        return;
    FProportional = Value;
    // Switching on takes the width's scale for both; switching off leaves the two as they are.
    if (Value)
        FScale.setHeight(FScale.width());
}
