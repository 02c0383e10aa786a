#pragma once
// The reference screens open their tables on first use: the component made active, and its
// table when that opened.

#include "foundation/ODFObj.h"

class TODFFile;

inline TODFFile* ActiveTable(TODFObj* ATable)
{
    if (!ATable)
        return nullptr;
    ATable->SetActive(true);
    return ATable->Active() ? ATable->ODF() : nullptr;
}
