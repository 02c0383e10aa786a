#pragma once
// One question between the question editor and the content text: the editor's markup reader,
// which keeps one style at a time, the entry the editor writes, and the answer rows' typing
// rules (curly quotes, the word a spelling check takes, its message).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>

// The content text cannot carry this character inside a question or an answer.
inline constexpr char16_t QAFieldMark = u'\\';

// The question editor's format indexes.
inline constexpr std::uint8_t QAPlainFormat = 0;
inline constexpr std::uint8_t QABoldFormat = 1;
inline constexpr std::uint8_t QAItalicFormat = 2;
inline constexpr std::uint8_t QAUnderlineFormat = 4;

// A markup text read: its plain characters and the format index of each.
struct TQAMarkupText {
    QString Text;
    QByteArray Formats;
};

// "~B", "~I" and "~U" (either case) turn their style on when none is on, and any of them turns
// the style that is on off; every other "~" code is dropped and what follows it stays as text.
// Line ends and zero characters are always plain.
TQAMarkupText ReadQAQuestionMarkup(QStringView markup);

// One content entry as the question editor writes it: the question, "\", the correct number,
// "\", CR LF, the trimmed answers joined by CR LF, and "\".
QString WriteQAEditorEntry(const QString& questionMarkup, int correct, const QStringList& answers);

// The trimmed, non-empty lines of an answer block, split at CR LF, CR or LF.
QStringList QAAnswerLines(QStringView block);

// The characters that end a word in an answer row; the curly quotes (not the apostrophe) too.
bool IsQAWordDelimiter(QChar c);
// The run of non-delimiters that ends at pos (exclusive); empty when the character before pos is
// a delimiter or pos is 0.
QString QAWordBefore(QStringView text, int pos);
// The quote that a typed straight quote becomes at pos of text: opening at the start or after a
// delimiter, else closing; any other character comes back unchanged.
QChar QACurlyQuote(QChar typed, QStringView text, int pos);
// Empty when there is no word or the dictionary has it, else the message the editor shows.
QString QASpellingMessage(const QString& word, const std::function<bool(const QString&)>& wordExist);
// Shown when a "\" is typed or pasted into a question or an answer.
QString QAFieldMarkMessage();
