/*
 * Supplies the base control's constructor and the default character and paragraph formats that
 * both controls share.
 */
#include "richtext/view/AbstractFormatEditor.h"

TAbstractFormatEditor::TAbstractFormatEditor(QWidget* AOwner)
    : TControl(AOwner)
{
}

TCharFormat TAbstractFormatEditor::DefaultFontFormat()
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 12;
    f.ftScale = 100;
    return f;
}

TParaFormat TAbstractFormatEditor::DefaultParaFormat()
{
    // The leading :: picks the free function; without it this method would call itself.
    TParaFormat p = ::DefaultParaFormat();
    p.ptAlign = 0;
    return p;
}
