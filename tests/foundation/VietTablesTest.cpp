/*
 * The tests cover Vietnamese text: composing letters from a letter and a digit, changing case,
 * ordering by key texts, and numeric character references. Much of the checking sets one table
 * against another: capital typing entries must match the small ones, and collation keys are
 * replayed as typing. The case pairs are compared with the case mapping of Qt. Table sizes are
 * fixed as well, so adding an entry means updating the counts here.
 */
#include "foundation/VietTables.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QString compose(const TCharSetList& list, char16_t pre, char16_t cur)
{
    // The starting text shows whether the call wrote to the buffer, since a pair without a match
    // must leave it empty.
    QString buf = QStringLiteral("unchanged");
    list.ProcessChar(pre, cur, {}, buf);
    return buf;
}

// The comparison functions are checked for their sign only, so their results are reduced to -1, 0
// or 1 first.
int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

TEST(VietTyping, ComposesFromALetterAndADigit)
{
    struct Case {
        const char* name;
        char16_t pre, cur;
        const char16_t* expected;
    };
    // In style 0 the order matters, letter first and digit second. A pair without an entry clears
    // the buffer and does not pass the characters through, so a caller must treat an empty result
    // as no match.
    const Case cases[] = {
        { "a6 circumflex", u'a', u'6', u"â" },
        { "o7 horn", u'o', u'7', u"ơ" },
        { "b1 no key", u'b', u'1', u"" },
        { "a7 ring", u'a', u'7', u"å" },
        { "e7 empty cell", u'e', u'7', u"" },
        { "ư4", u'ư', u'4', u"ữ" },
        { "d9 stroke", u'd', u'9', u"đ" },
        { "A1", u'A', u'1', u"Á" },
        { "Â5", u'Â', u'5', u"Ậ" },
        { "D9", u'D', u'9', u"Đ" },
        { "Y9", u'Y', u'9', u"Ÿ" },
        { "C7", u'C', u'7', u"Ç" },
        { "N4", u'N', u'4', u"Ñ" },
        { "O8", u'O', u'8', u"Œ" },
        { "E8", u'E', u'8', u"Æ" },
        { "case-sensitive: A6 is not a6", u'A', u'6', u"Â" },
        { "mixed case row letter", u'â', u'1', u"ấ" },
        { "digit 0 is no key", u'a', u'0', u"" },
        { "reversed order", u'6', u'a', u"" },
        { "zero previous character", 0, u'6', u"" },
    };
    const TCharSetList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString buf = QStringLiteral("old");
        EXPECT_EQ(list.ProcessChar(c.pre, c.cur, {}, buf), 0);
        EXPECT_EQ(buf, QString::fromUtf16(c.expected));
    }
}

TEST(VietTyping, StyleOneUsesTheWholeWordAndOtherStylesLeaveTheBuffer)
{
    TCharSetList list;
    // Style 1 looks up the word argument and ignores the two characters. The whole word has to
    // match, so "ư3x" and "ư" alone give an empty text. The return value is the style number.
    list.FStyle = 1;
    QString buf;
    EXPECT_EQ(list.ProcessChar(u'x', u'y', u"ư3", buf), 1);
    EXPECT_EQ(buf, QStringLiteral("ử"));
    EXPECT_EQ(list.ProcessChar(u'a', u'6', u"ư3x", buf), 1); // the characters play no part
    EXPECT_TRUE(buf.isEmpty());
    list.ProcessChar(u'a', u'6', u"ư", buf);
    EXPECT_TRUE(buf.isEmpty());
    // The word ends at its first zero, so this view of four characters is looked up as "o9".
    const char16_t terminated[] = { u'o', u'9', 0, u'x' };
    list.ProcessChar(0, 0, QStringView(terminated, 4), buf);
    EXPECT_EQ(buf, QStringLiteral("ö"));

    // Any caller that passes a filled buffer in style 2 gets it back untouched, even for a pair
    // that style 0 would compose.
    list.FStyle = 2;
    buf = QStringLiteral("kept");
    EXPECT_EQ(list.ProcessChar(u'a', u'6', u"a6", buf), 2);
    EXPECT_EQ(buf, QStringLiteral("kept"));
}

TEST(VietTyping, TableHasEightyKeysInEachCaseEveryOneDistinct)
{
    const auto table = VietTypingTable();
    ASSERT_EQ(table.size(), 160u);
    QSet<QString> keys;
    int capitals = 0;
    for (const TComplexItem& e : table) {
        const QString key = QString::fromUtf16(e.ciSet);
        EXPECT_EQ(key.size(), 2) << key.toStdString();
        EXPECT_TRUE(key[1] >= u'1' && key[1] <= u'9');
        keys.insert(key);
        if (VietIsUpper(e.ciSet[0])) {
            ++capitals;
            EXPECT_TRUE(VietIsUpper(e.ciCode)) << key.toStdString();
            // Each capital entry must have a small partner with the small result: since A1 gives
            // Á, a1 has to give á.
            EXPECT_EQ(compose(TCharSetList(), VietLowerCase(e.ciSet[0]), e.ciSet[1]),
                      QString(QChar(VietLowerCase(e.ciCode))));
        }
    }
    // The set drops duplicates, so 160 keys from 160 entries means no key occurs twice.
    EXPECT_EQ(keys.size(), 160);
    EXPECT_EQ(capitals, 80);
}

TEST(VietTyping, EveryCollationLetterCanBeTyped)
{
    // The key text spells out how a letter is typed: base letter, modifier digit, tone digit.
    const TCharSetList list;
    for (const TVietCodeItem& e : VietCollationTable()) {
        const QString key = QString::fromUtf16(e.ABCStr);
        SCOPED_TRACE(key.toStdString());
        QString typed;
        // A key of two characters, such as "d{", has no digits; its letter is typed with 9, as d9
        // gives đ.
        if (key.size() == 2) {
            typed = compose(list, key[0].unicode(), u'9');
        } else {
            const char16_t first = key[2].unicode();
            const char16_t tone = key[3].unicode();
            // From 6 up the first digit is a modifier and the second a tone: "a{61" is a with 6,
            // giving â, then â with 1, giving ấ. Tone 0 means the first step is enough. Below 6
            // the first digit is itself the tone, as in "a{10" for á, and the second must be 0.
            if (first >= u'6') {
                typed = compose(list, key[0].unicode(), first);
                if (tone != u'0')
                    typed = compose(list, typed[0].unicode(), tone);
            } else {
                EXPECT_EQ(tone, u'0');
                typed = compose(list, key[0].unicode(), first);
            }
        }
        EXPECT_EQ(typed, QString(QChar(e.Code)));
    }
}

TEST(VietTyping, HotKeysAreTheDigitsOneToNine)
{
    const TCharSetList list;
    EXPECT_EQ(list.FTitle, QStringLiteral("Vietnamese KeyCode"));
    EXPECT_EQ(list.FStyle, 0);
    // 0 is not a key because no pair in the typing table uses it.
    EXPECT_FALSE(list.IsHotKey(u'0'));
    EXPECT_TRUE(list.IsHotKey(u'9'));
    EXPECT_TRUE(list.IsHotKey(u'1'));
    EXPECT_FALSE(list.IsHotKey(u'a'));
    EXPECT_FALSE(list.IsHotKey(0x0139)); // counts as 255, which is no hot key
    EXPECT_FALSE(VietCharSetList().IsHotKey(u'0'));
    EXPECT_TRUE(VietCharSetList().IsHotKey(u'5'));
}

TEST(VietCase, EveryLetterWithEveryToneRoundTrips)
{
    struct Case {
        const char* name;
        const char16_t* lower;
        const char16_t* upper;
    };
    const Case cases[] = {
        { "a", u"aáàảãạ", u"AÁÀẢÃẠ" },
        { "â", u"âấầẩẫậ", u"ÂẤẦẨẪẬ" },
        { "ă", u"ăắằẳẵặ", u"ĂẮẰẲẴẶ" },
        { "e", u"eéèẻẽẹ", u"EÉÈẺẼẸ" },
        { "ê", u"êếềểễệ", u"ÊẾỀỂỄỆ" },
        { "i", u"iíìỉĩị", u"IÍÌỈĨỊ" },
        { "o", u"oóòỏõọ", u"OÓÒỎÕỌ" },
        { "ô", u"ôốồổỗộ", u"ÔỐỒỔỖỘ" },
        { "ơ", u"ơớờởỡợ", u"ƠỚỜỞỠỢ" },
        { "u", u"uúùủũụ", u"UÚÙỦŨỤ" },
        { "ư", u"ưứừửữự", u"ƯỨỪỬỮỰ" },
        { "y", u"yýỳỷỹỵ", u"YÝỲỶỸỴ" },
        { "đ and the consonants", u"đbcdfghjklmnpqrstvwxz", u"ĐBCDFGHJKLMNPQRSTVWXZ" },
        { "western letters", u"äëïöüÿåîûçñœæ", u"ÄËÏÖÜŸÅÎÛÇÑŒÆ" },
    };
    int letters = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString lower = QString::fromUtf16(c.lower);
        const QString upper = QString::fromUtf16(c.upper);
        ASSERT_EQ(lower.size(), upper.size());
        for (qsizetype i = 0; i < lower.size(); ++i) {
            const char16_t l = lower[i].unicode();
            const char16_t u = upper[i].unicode();
            SCOPED_TRACE(QString(QChar(l)).toStdString());
            // Converting a letter that already has the wanted case must change nothing, and each
            // letter counts as exactly one of small or capital.
            EXPECT_EQ(VietUpperCase(l), u);
            EXPECT_EQ(VietLowerCase(u), l);
            EXPECT_EQ(VietLowerCase(l), l);
            EXPECT_EQ(VietUpperCase(u), u);
            EXPECT_TRUE(VietIsLower(l) && !VietIsUpper(l));
            EXPECT_TRUE(VietIsUpper(u) && !VietIsLower(u));
            ++letters;
        }
    }
    // 12 vowels with 6 forms make 72, the row with đ adds 21 and the western letters 13, which
    // gives 106.
    EXPECT_EQ(letters, 106); // the case table holds exactly these
}

TEST(VietCase, PairsAreUnicodeCasePairsAndNothingElseHasACase)
{
    ASSERT_EQ(VietCaseTable().size(), 106u);
    for (const TVietCasePair& p : VietCaseTable()) {
        EXPECT_EQ(QChar(p.Lower).toUpper(), QChar(p.Upper));
        EXPECT_EQ(QChar(p.Upper).toLower(), QChar(p.Lower));
    }
    // The capital of ÿ lies outside the first 256 codes, so a fixed distance between small and
    // capital letters would not find it.
    EXPECT_EQ(VietUpperCase(u'ÿ'), u'\u0178');
    // Some of these, such as ø and ą, do have a case in Unicode. They are not in the table, so
    // they stay unchanged and count as neither small nor capital.
    for (const char16_t c : { u'ß', u'ø', u'Ø', u'ą', u'Ą', u'ǎ', u'1', u'{', u'\0' }) {
        EXPECT_EQ(VietUpperCase(c), c);
        EXPECT_EQ(VietLowerCase(c), c);
        EXPECT_FALSE(VietIsLower(c) || VietIsUpper(c));
    }
}

TEST(VietCase, StringsConvertInPlaceUpToTheFirstZero)
{
    QString text = QStringLiteral("Tiếng Việt ß 123");
    QString& same = VietStrUpper(text);
    // The function returns its own argument, not a copy, so calls can be chained.
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, QStringLiteral("TIẾNG VIỆT ß 123"));
    EXPECT_EQ(VietStrLower(text), QStringLiteral("tiếng việt ß 123"));

    QString stopped = QStringLiteral("ăn");
    stopped += QChar(u'\0');
    stopped += QStringLiteral("ở");
    VietStrUpper(stopped);
    // The letter after the zero stays small, although the string itself goes on.
    EXPECT_EQ(stopped, QStringLiteral("ĂN") + QChar(u'\0') + QStringLiteral("ở"));

    QString empty;
    EXPECT_TRUE(VietStrUpper(empty).isEmpty());
}

TEST(VietCollation, KeysFollowTheToneAndModifierRules)
{
    struct Case {
        char16_t ch;
        const char16_t* key;
    };
    // A key is the base letter, "{", a modifier digit and a tone digit: ấ is a with modifier 6 and
    // tone 1. With no modifier the tone moves to the first digit and 0 follows, so á is "a{10".
    // Case is kept in the base letter, and a character without an entry is its own key.
    const Case cases[] = {
        { u'á', u"a{10" }, { u'Ỵ', u"Y{50" }, { u'â', u"a{60" }, { u'ấ', u"a{61" },
        { u'Ữ', u"U{74" }, { u'ă', u"a{80" }, { u'Ờ', u"O{72" }, { u'ệ', u"e{65" },
        { u'đ', u"d{" },   { u'Đ', u"D{" },   { u'a', u"a" },    { u'ä', u"ä" },
        { u'ç', u"ç" },    { u'{', u"{" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(QChar(c.ch)).toStdString());
        EXPECT_EQ(VietSortKeyChar(c.ch), QString::fromUtf16(c.key));
    }
    // The 72 vowel forms less 6 plain letters, plus đ, make 67, and both cases give 134.
    EXPECT_EQ(VietCollationTable().size(), 134u);
    EXPECT_EQ(VietSortKey(u"Đắk Lắk"), QStringLiteral("D{a{81k La{81k"));
    EXPECT_EQ(VietSortKeyP(u"cá"), QStringLiteral("ca{10"));
    // A null pointer counts as an empty text; otherwise the pointer form reads up to the
    // terminating zero.
    EXPECT_TRUE(VietSortKeyP(nullptr).isEmpty());
    const char16_t terminated[] = { u'ơ', 0, u'x', 0 };
    EXPECT_EQ(VietSortKeyP(terminated), QStringLiteral("o{70"));
}

TEST(VietCollation, StrCompOrdersByBaseLetterThenModifierThenTone)
{
    // Each list is in strictly ascending order.
    const QStringList lists[] = {
        { "ca", "cab", "cá", "cà", "cz" },
        { "a", "á", "ạ", "â", "ấ", "ă", "ắ", "b" },
        { "do", "dz", "đa", "e" },
        { "Z", "a" }, // code units: capitals first
    };
    for (const QStringList& list : lists) {
        SCOPED_TRACE(list.join(u' ').toStdString());
        // Comparing all pairs, and not just neighbours, also checks equality with itself and that
        // swapping the arguments turns the sign.
        for (qsizetype i = 0; i < list.size(); ++i) {
            for (qsizetype j = 0; j < list.size(); ++j)
                EXPECT_EQ(sign(VietStrComp(list[i], list[j])), sign(int(i - j))) << i << " " << j;
        }
    }
    EXPECT_EQ(VietStrComp(u"", u""), 0);
    EXPECT_LT(VietStrComp(u"", u"a"), 0);
    const char16_t terminated[] = { u'c', u'á', 0, u'z' };
    EXPECT_EQ(VietStrComp(QStringView(terminated, 4), u"cá"), 0);
}

TEST(VietCollation, StrICompFoldsAsciiAndBreaksTiesByCodeUnits)
{
    struct Case {
        const char* name;
        const char16_t* p;
        const char16_t* q;
        int expected;
    };
    // Folding goes to capitals: "_" lies between "Z" and "a", so it comes after a folded "A" but
    // would come before an unfolded "a". Only if the folded keys are equal do the code units
    // decide, so a result of 0 means identical text.
    const Case cases[] = {
        { "capital before small when otherwise equal", u"Ấ", u"ấ", -1 },
        { "the reverse", u"ấ", u"Ấ", 1 },
        { "identical", u"việt", u"việt", 0 },
        { "folding decides before the tie-break", u"abd", u"ABC", 1 },
        { "a before B ignoring case", u"a", u"B", -1 },
        { "accent after any letter", u"ÁB", u"az", 1 },
        { "shorter first", u"VIỆT", u"việtnam", -1 },
        { "underscore after folded letters", u"_", u"a", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(VietStrIComp(c.p, c.q)), c.expected);
    }
}

TEST(VietCollation, KeyCompComparesATextWithAKey)
{
    // Only the first argument is turned into a key, here "ca{10"; the second must already be one.
    EXPECT_EQ(VietKeyComp(u"cá", u"ca{10"), 0);
    EXPECT_NE(VietKeyComp(u"cá", u"CA{10"), 0);
    EXPECT_EQ(VietKeyIComp(u"cá", u"CA{10"), 0);
    EXPECT_EQ(VietKeyIComp(u"Cá", u"ca{10"), 0); // no tie-break
    EXPECT_LT(VietKeyComp(u"c", u"ca"), 0);
    EXPECT_GT(VietKeyComp(u"cà", u"ca{10"), 0);
    EXPECT_LT(VietKeyIComp(u"CAB", u"ca{10"), 0);
    // The key is taken as it stands, never mapped again.
    EXPECT_NE(VietKeyComp(u"cá", u"cá"), 0);
}

TEST(VietCharRefs, EncodeAndDecode)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* expected;
    };
    // A reference is "&#", the decimal code and a closing "#", not the usual semicolon: ạ is
    // U+1EA1, which is 7841. Text that already contains "&#" is not escaped.
    const Case encodes[] = {
        { "above 255", u"ạb", u"&#7841#b" },
        { "empty", u"", u"" },
        { "255 and below stay", u"ÿé&#", u"ÿé&#" },
        { "surrogates one by one", u"\U0001F600", u"&#55357#&#56832#" },
    };
    for (const Case& c : encodes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeCharRefs(c.text), QString::fromUtf16(c.expected));
    }
    // Only a closing "#" is swallowed, and any other character after the digits remains. The code
    // is cut to 16 bits: 65601 is 65536 + 65 and gives "A". A number too long to hold ends as
    // 0xFFFF and does not wrap to some other character.
    const Case decodes[] = {
        { "closed", u"&#7841#", u"ạ" },
        { "closing # consumed", u"&#65#B", u"AB" },
        { "any other follower is text", u"&#65Bc", u"ABc" },
        { "code 0 adds nothing", u"&#0#a", u"a" },
        { "no digits", u"&#xy", u"xy" },
        { "low 16 bits", u"&#65601#", u"A" },
        { "low 16 bits zero", u"&#65536#x", u"x" },
        { "very long number", u"&#99999999999999999999999#", u"\uFFFF" },
        { "lone ampersand", u"a&b&", u"a&b&" },
        { "unclosed at the end", u"x&#65", u"xA" },
        { "bare &# at the end", u"x&#", u"x" },
        { "two in a row", u"&#7841#&#7855#", u"ạắ" },
        { "hash without ampersand", u"#65#", u"#65#" },
    };
    for (const Case& c : decodes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCharRefs(c.text), QString::fromUtf16(c.expected));
    }
}

TEST(VietCharRefs, RoundTripKeepsEveryCharacter)
{
    QString all;
    for (const TVietCasePair& p : VietCaseTable()) {
        all += QChar(p.Lower);
        all += QChar(p.Upper);
    }
    // The text ends in "#&" and not "&#", because encoding leaves "&#" as it is and decoding would
    // then take it for a reference.
    all += QStringLiteral(" Người Việt học tiếng Anh. \u20AC \u2019 \U0001F600 123#&");
    const QString encoded = EncodeCharRefs(all);
    // Encoded text must fit into one byte per character, which is what the references are there to
    // achieve.
    for (const QChar c : encoded)
        EXPECT_LE(c.unicode(), 255);
    EXPECT_EQ(DecodeCharRefs(encoded), all);
}
