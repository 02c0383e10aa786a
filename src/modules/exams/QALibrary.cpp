/*
 * Checks, creates and reads question libraries, addressing each exercise by its record number. A
 * request may lie in another record, so loading one first resolves where it is, while content text
 * is written together with its question count to keep the two in step.
 */
#include "modules/exams/QALibrary.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/exams/QAContent.h"
#include "richtext/editor/DocumentMemo.h"
#include "shell/Common.h"

#include <algorithm>

QString StandardQALibrary(int level)
{
    switch (level) {
    case 1: return QStringLiteral("QA_A.oda");
    case 2: return QStringLiteral("QA_B.oda");
    case 3: return QStringLiteral("QA_C.oda");
    default: return QString();
    }
}

bool IsQALibrary(const TODFFile* table)
{
    // Evaluation stops at the first failure, so a null table or one whose state is not 0 is turned
    // away before its fields are looked at.
    return table && table->State() == 0 && IsFieldOfType(table, QAFieldReqIdx, ftLongInt)
        && IsFieldOfType(table, QAFieldRequest, ftMemo) && IsFieldOfType(table, QAFieldContent, ftMemo)
        && IsFieldOfType(table, QAFieldPassage, ftMemo) && IsFieldOfType(table, QAFieldQACount, ftWord)
        && IsFieldOfType(table, QAFieldName, ftString);
}

std::unique_ptr<TODFStructure> QALibraryStructure()
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, QAFieldName, QANameWidth, 0);
    structure->Add(ftLongInt, QAFieldReqIdx, 0, 0);
    structure->Add(ftMemo, QAFieldRequest, 0, 0);
    structure->Add(ftMemo, QAFieldContent, 0, 0);
    structure->Add(ftMemo, QAFieldPassage, 0, 0);
    structure->Add(ftWord, QAFieldQACount, 0, 0);
    structure->UpdatePosition();
    return structure;
}

std::unique_ptr<TODFFile> CreateQALibrary(const QString& path) { return TODFFile::CreateNew(path, QALibraryStructure()); }

int QARequestRecord(TODFObj* table, int num)
{
    TODFFile* odf = MemoTableAt(table, num);
    if (!odf)
        return 0;
    const std::int32_t at = odf->GetFl(QAFieldReqIdx);
    if (at == 0 || at == num)
        return num;
    // The sign is tested before the cast to unsigned. In a table of 50 records, 50 is accepted,
    // while 51 and -1 both give 0.
    return at > 0 && std::uint32_t(at) <= odf->Reccount() ? at : 0;
}

bool LoadQARequest(TODFObj* table, int num, TAbstractFormatEditor* editor)
{
    // Record 0 clears the editor, as a request that names no record must.
    return LoadEditorFromMemo(table, QARequestRecord(table, num), editor, QAFieldRequest);
}

bool QAMemoPresent(TODFObj* table, int num, const QString& field)
{
    TODFFile* odf = MemoTableAt(table, num);
    return odf && odf->GetFm(field).mfSize != 0;
}

QString ReadQAContentText(TODFObj* table, int num) { return ReadMemoUnicodeText(table, num, QAFieldContent); }

bool WriteQAContentText(TODFObj* table, int num, const QString& text)
{
    if (!WriteMemoUnicodeText(table, num, QAFieldContent, text))
        return false;
    // Reached only once the text is stored, so a refused write leaves the old count beside the old
    // text.
    TODFFile* odf = table->ODF();
    // The cap keeps the count within its 16-bit field: 70000 questions are stored as 65535 instead
    // of wrapping to 4464.
    odf->SetFw(QAFieldQACount, std::uint16_t(std::min(CountQAContent(text), 0xFFFF)));
    return odf->Flush();
}
