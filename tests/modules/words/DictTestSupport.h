#pragma once
// A small dictionary that a test writes into the data folder of a program folder of its own, and
// the dictionary manager over it.

#include "DictTable.h"
#include "DictTemplates.h"

#include "DocumentPoints.h"
#include "ScreenTestSupport.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordsContext.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

// An entry with meanings.
inline TDictRecord Entry(const char* word, std::uint8_t ord = 0, std::uint32_t attributes = 0)
{
    TDictRecord r;
    r.Word = QString::fromUtf8(word);
    r.Ord = ord;
    r.Meanings = QByteArray("meanings of ") + word;
    r.Attributes = attributes;
    return r;
}

// A referring entry: no meanings, its root named.
inline TDictRecord Refer(const char* word, const char* root)
{
    TDictRecord r;
    r.Word = QString::fromUtf8(word);
    r.Root = QString::fromUtf8(root);
    return r;
}

class TTestDictionary {
public:
    // Writes EVDic.oda (and EEDic.oda when ee is given) and opens the manager over them.
    explicit TTestDictionary(std::vector<TDictRecord> ev, std::vector<TDictRecord> ee = {})
    {
        const QString data = FFolder.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        QString error;
        Written = WriteDictionaryTable(data + QStringLiteral("/EVDic.oda"), FFolder.path(), std::move(ev),
            TDictKind::EnglishVietnamese, error);
        if (Written && !ee.empty())
            Written = WriteDictionaryTable(data + QStringLiteral("/EEDic.oda"), FFolder.path(), std::move(ee),
                TDictKind::EnglishEnglish, error);
        Error = error;
        Data = std::make_unique<TKyDataObj>(nullptr, FFolder.path() + u'/');
        Manager = std::make_unique<TDictManager>(nullptr, *Data);
        Context = std::make_unique<TTestScreenContext>(Data.get());
        Context->Entry<TWordsDictionary>().Manager = [manager = Manager.get()] { return manager; };
    }
    // The data folder the dictionaries lie in.
    QString DataFolder() const { return FFolder.filePath(QStringLiteral("Data")); }
    QString WorkFolder() const { return FFolder.path(); }

    ~TTestDictionary()
    {
        Context.reset();
        Manager.reset();
        Data.reset();
    }

    bool Written { false };
    QString Error;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
    // The small context the screens on these dictionaries are built on.
    std::unique_ptr<TTestScreenContext> Context;

private:
    QTemporaryDir FFolder;
};

// A document view over a dictionary template, holding texts each in its character format.
class TTemplateView : public TDocumentView {
public:
    explicit TTemplateView(int item = EVDicTemplateItem)
    {
        const QByteArray templ = DictTemplateData(item);
        (void)LoadTemplateFromBuffer(std::as_bytes(std::span(templ.constData(), std::size_t(templ.size()))));
        resize(300, 200);
    }
    void Append(const QString& text, std::uint8_t format) { AppendText(text, format); }
    QString TextOf(int from, int length) { return QString::fromUtf16(GetTextBuffer() + from, length); }
};
