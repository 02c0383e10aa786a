#pragma once
// Fixtures of the equation tests: the application object, the glyph table that contentgen writes
// (made once a run from content/ into a temporary folder) with the equation model installed, and
// a surface in the generated fixed-width bitmap font.

#include "DibCanvasTestSupport.h"
#include "SymbolTable.h"

#include "equations/EQSimpleItems.h"
#include "equations/InstallEquations.h"
#include "equations/SymbolObject.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFObj.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace eq_test {

using canvas_test::EnsureGuiApp;

// The folder holding the generated "Symbols.oda"; the model is installed on it.
inline QString GlyphTableFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        EnsureGuiApp();
        QStringList made;
        QString error;
        const bool ok = WriteSymbolTable(QStringLiteral(CONTENT_DIR), dir.path(), made, error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }();
    (void)written;
    return dir.path();
}

// A created text run holding text (through the run's substitution).
inline std::unique_ptr<TEQSimpleExpression> TextRun(const QString& text)
{
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(text);
    return run;
}

// The three stored forms of a row.
inline QByteArray StreamForm(TEquation& row)
{
    TByteWriter w;
    row.Write(w);
    return w.take();
}

inline QByteArray BufferForm(TEquation& row)
{
    TByteWriter w;
    row.SaveItems(w);
    return w.take();
}

inline QString TextForm(TEquation& row)
{
    QString s;
    int index = 0;
    row.ExportTo(s, index);
    EXPECT_EQ(index, s.size());
    return s;
}

// Installs the model on the generated table for the fixture's lifetime, with the fixed fonts.
class TEquationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        InstallEquations(GlyphTableFolder());
    }
    void TearDown() override
    {
        UninstallEquations();
        SetSymbolTableFolder({});
    }

    canvas_test::TFixedFonts FFonts;
};

} // namespace eq_test
