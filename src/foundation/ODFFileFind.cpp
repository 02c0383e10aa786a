// Find and replace, and relations of TODFFile.
#include "foundation/ODFFile.h"

#include "foundation/ODFFileSeek_p.h"
#include "foundation/ODFFormula.h"

using namespace odfseek;

namespace {

// Whether a replacement of that kind can be stored into a field of that type.
bool KindSuits(int kind, std::uint8_t type)
{
    switch (kind) {
    case fvkNumber: return (type >= ftByte && type <= ftLogical) || type == ftDouble;
    case fvkText: return type == ftString || type == ftChar || type == ftUnicode;
    case fvkDate: return type == ftDate;
    case fvkLogical: return type == ftLogical;
    default: return false;
    }
}

// Stores a value of the given kind; false when it does not go into the field.
bool StoreValue(TStructItem& field, int kind, double value, const QString& text)
{
    const std::uint8_t type = field.FieldType();
    switch (kind) {
    case fvkNumber:
    case fvkLogical:
        switch (type) {
        case ftChar: field.setFc(std::uint8_t(RoundHalfEven(value))); return true;
        case ftByte: field.setFb(std::uint8_t(RoundHalfEven(value))); return true;
        case ftWord: field.setFw(std::uint16_t(RoundHalfEven(value))); return true;
        case ftInteger: field.setFi(std::int16_t(RoundHalfEven(value))); return true;
        case ftLongInt: field.setFl(std::int32_t(RoundHalfEven(value))); return true;
        case ftReal: return field.setFr(value);
        case ftDouble: field.setFe(value); return true;
        case ftLogical: field.setFlog(value != 0); return true;
        default: return false;
        }
    case fvkText:
        if (type != ftString && type != ftChar && type != ftUnicode)
            return false;
        field.SetDataString(text);
        return true;
    case fvkDate:
        if (type != ftDate)
            return false;
        field.setFd(TODFDate::FromPacked(DateToODFDate(value)));
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Find and replace

std::uint32_t TODFFile::Find(const QString& expression)
{
    if (!ready())
        return 0;
    FFindingFormula.reset();
    FFindingFormula = ScanFormula(*this, expression);
    FFindingAt = 1;
    const std::uint32_t count = Reccount();
    // Without records the formula would be evaluated on a buffer that holds none.
    if (count == 0)
        return 0;
    Go(1);
    double value = 0;
    QString st;
    const int kind = FFindingFormula->GetValue(value, st);
    if (kind != fvkNumber && kind != fvkLogical)
        return 0;
    while (!(value > 0) && FFindingAt < count) {
        Go(++FFindingAt);
        value = 0;
        st.clear();
        FFindingFormula->GetValue(value, st);
    }
    return value > 0 ? FFindingAt : 0;
}

std::uint32_t TODFFile::FindNext()
{
    if (!ready() || !FFindingFormula)
        return 0;
    const std::uint32_t count = Reccount();
    while (FFindingAt < count) {
        Go(++FFindingAt);
        double value = 0;
        QString st;
        FFindingFormula->GetValue(value, st);
        if (value > 0)
            return FFindingAt;
    }
    return 0;
}

std::uint32_t TODFFile::Replace(QStringView fieldName, const QString& replacement, const QString& condition)
{
    if (!ready() || odfMode != odfReadWrite)
        return 0;
    TStructItem* field = GetStructOfName(fieldName);
    if (!field)
        return 0;
    const std::unique_ptr<TODFFormula> value = ScanFormula(*this, replacement);
    Go(1);
    double v = 0;
    QString st;
    if (!KindSuits(value->GetValue(v, st), field->FieldType()))
        return 0;
    std::unique_ptr<TODFFormula> test;
    if (!condition.isEmpty())
        test = ScanFormula(*this, condition);

    const std::uint32_t count = Reccount();
    std::uint32_t changed = 0;
    for (std::uint32_t n = 1; n <= count; ++n) {
        Go(n);
        bool qualifies = true;
        if (test) {
            double c = 0;
            QString cs;
            const int kind = test->GetValue(c, cs);
            qualifies = (kind == fvkNumber || kind == fvkLogical) && c != 0;
        }
        if (qualifies) {
            v = 0;
            st.clear();
            const int kind = value->GetValue(v, st);
            if (StoreValue(*field, kind, v, st))
                ++changed;
        }
        if (OnProgress)
            OnProgress(*this, n);
    }
    return changed;
}

// ---- Relations

bool TODFFile::SetRelation(TODFFile* other, QStringView fieldName)
{
    if (!other || fieldName.isEmpty()) {
        untie();
        return true;
    }
    if (!ready())
        return false;
    TStructItem* own = GetStructOfName(fieldName);
    TStructItem* theirs = other->GetStructOfName(fieldName);
    if (!own || !theirs || own->FieldType() != theirs->FieldType())
        return false;
    // A table that drove itself, directly or through others, would move without end.
    for (const TODFFile* t = other; t; t = t->odfRelation.pArea) {
        if (t == this)
            return false;
    }
    untie();
    odfRelation.pArea = other;
    odfRelation.pRelate = own;
    other->odfRelation.pField = theirs;
    other->FDrivers.push_back(this);
    return true;
}

// Ends the relation this table drives; the driven table keeps its key field while another
// table still drives it.
void TODFFile::untie()
{
    if (TODFFile* driven = odfRelation.pArea) {
        std::erase(driven->FDrivers, this);
        if (driven->FDrivers.empty())
            driven->odfRelation.pField = nullptr;
    }
    odfRelation.pArea = nullptr;
    odfRelation.pRelate = nullptr;
}

// A table going away leaves no table pointing at it.
void TODFFile::dropRelations()
{
    for (TODFFile* driver : FDrivers) {
        driver->odfRelation.pArea = nullptr;
        driver->odfRelation.pRelate = nullptr;
    }
    FDrivers.clear();
    odfRelation.pField = nullptr;
    untie();
}

void TODFFile::moveRelated()
{
    if (odfRelation.pArea && odfRelation.pRelate)
        odfRelation.pArea->followRelation(*odfRelation.pRelate);
}

// Moves this driven table to the record whose key field matches the driving field's value, or
// to its last record when none does.
void TODFFile::followRelation(const TStructItem& driving)
{
    const TStructItem* field = odfRelation.pField;
    if (!ready() || !field)
        return;
    const std::uint32_t count = Reccount();
    if (count == 0)
        return;

    const std::uint8_t type = field->FieldType();
    std::int64_t whole = 0;
    double real = 0;
    TODFDate date;
    TText8 text;
    TText8 rec;
    bool exactText = false;
    switch (type) {
    case ftString: {
        ReadText8(driving, text);
        // Text keys compare as the driven table's order has them.
        TSeekKey sk;
        exactText = seekKey(sk) && sk.Field == field && sk.CaseSensitive && !sk.Advanced;
        break;
    }
    case ftChar:
    case ftByte:
    case ftWord:
    case ftInteger:
    case ftLongInt:
        whole = IntegerValue(driving);
        break;
    case ftReal:
        real = driving.fr();
        break;
    case ftDouble:
        real = driving.fe();
        break;
    case ftDate:
        date = driving.fd();
        break;
    default:
        // Logical, memo and UTF-16 keys are never compared, so no record matches.
        Go(count);
        return;
    }
    const auto compare = [&](const TStructItem& f) {
        switch (type) {
        case ftString:
            ReadText8(f, rec);
            return exactText ? TODFIndex::StrCompEx(rec.data(), text.data()) : TODFIndex::ExStrComp(rec.data(), text.data());
        // Reals match within half a unit, as a number seek does.
        case ftReal: return RoundHalfEven(f.fr() - real);
        case ftDouble: return RoundHalfEven(f.fe() - real);
        // By year, month and day: the order of calendar days for every valid date, and equal
        // dates match also when they are none.
        case ftDate: return Sign(std::int64_t(f.fd().ToInt()) - date.ToInt());
        default: return Sign(IntegerValue(f) - whole);
        }
    };
    TKeyProbe keys(*this, *field);
    SeekEqual(*this, keys, count, compare);
}
