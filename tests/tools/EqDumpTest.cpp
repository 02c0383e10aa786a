/*
 * Runs eqdump through RunTool on equations made here and checks its exit status, the tree it
 * prints and the pictures it draws. Input reaches the tool as a file saved from a TEquation or as
 * a text-form string on the command line. In these cases status 0 goes with a printed result, 1
 * with a file that is not there and 2 with a command line the tool does not accept.
 */
#include "ToolRunSupport.h"

#include "equations/EQSimpleItems.h"
#include "equations/Equation.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Tool()
{
    return QStringLiteral(EQDUMP_PATH);
}

void FillRow(TEquation& row)
{
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(QStringLiteral("x"));
    row.Add(std::move(run));
    auto sup = std::make_unique<TEQSimpleSuperscript>();
    auto two = std::make_unique<TEQSimpleExpression>();
    two->SetExpression(QStringLiteral("2"));
    sup->Add(std::move(two));
    // The superscript is filled before this move, since sup is null afterwards. The row then holds
    // two elements, and the "2" is a child of the second, not a third one.
    row.Add(std::move(sup));
}

} // namespace

TEST(EqDump, PrintsAFileAsATreeAndDrawsIt)
{
    QTemporaryDir dir;
    TEquation row;
    FillRow(row);
    const QString file = dir.filePath(QStringLiteral("x2.eqf"));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(20);
    ASSERT_TRUE(row.SaveToFile(file, font));
    const QString png = dir.filePath(QStringLiteral("x2.png"));
    const TRun run = RunTool(Tool(), { file, QStringLiteral("--png"), png, QStringLiteral("--data"), dir.path() });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QString out = QString::fromUtf8(run.Out);
    EXPECT_TRUE(out.contains(QStringLiteral("font \"DejaVu Serif\" 20"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("row 0: 2 elements")));
    EXPECT_TRUE(out.contains(QStringLiteral("  1 TEQSimpleExpression colour=000000 text=000000 fields: \"x\" rect=")));
    EXPECT_TRUE(out.contains(QStringLiteral("  8 TEQSimpleSuperscript")));
    // Six leading spaces against two for the row's own elements show that the "2" is printed
    // inside the superscript.
    EXPECT_TRUE(out.contains(QStringLiteral("      1 TEQSimpleExpression colour=000000 text=000000 fields: \"2\"")));
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 40);
}

TEST(EqDump, ReadsTheTextFormAndSaysWhereItIsDamaged)
{
    TRun run = RunTool(Tool(), { QStringLiteral("--text"), QStringLiteral("0011001100100010001x") });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("text form: 20 of 20 characters read"));
    EXPECT_TRUE(run.Out.contains("1 TEQSimpleExpression"));

    // Damage in the text form is not a failure: the status stays 0, the place is reported, and the
    // one element read before it is still printed.
    run = RunTool(Tool(), { QStringLiteral("--text"), QStringLiteral("0012001100100010001x0011001000100a1y") });
    ASSERT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.contains("damaged at character"));
    EXPECT_TRUE(run.Out.contains("row 0: 1 elements"));

    QTemporaryDir dir;
    EXPECT_EQ(RunTool(Tool(), { dir.filePath(QStringLiteral("missing.eqf")) }).Status, 1);
    EXPECT_EQ(RunTool(Tool(), {}).Status, 2);
}

TEST(EqDump, DrawsTheSheetOfEveryKind)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("kinds.png"));
    const TRun run = RunTool(Tool(), { QStringLiteral("--sheet"), png, QStringLiteral("--data"), dir.path() });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("sheet of every kind"));
    const QImage sheet(png);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(sheet.width(), 1000);
    // A sheet and a text-form equation cannot be asked for together, so this is a command line
    // error.
    EXPECT_EQ(RunTool(Tool(), { QStringLiteral("--sheet"), png, QStringLiteral("--text"), QStringLiteral("0010") }).Status, 2);
}
