/*
 * Checks a rich text box that is written through its selection: font, colour, size and bold are
 * set first, and the text then put in at the caret takes them on. One helper writes a run in this
 * way and another reads the Qt document back as pieces of text with their formats, so the tests
 * compare what is shown as well as what the properties return. Line ends go in and come out as CR
 * LF.
 */
#include "platform/controls/RichTextBox.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using controls::RichTextBox;

namespace {

struct TextRun
{
    QString text;
    QString font;
    int size;
    std::int32_t color;
    bool bold;
};

// The format must be set before the text, since it applies to what is inserted next. With nothing
// selected SelText is empty and the run is simply added at the caret; a selected text would be
// written back in front of the run.
void append(RichTextBox &box, const TextRun &run)
{
    box.setSelFontName(run.font);
    box.setSelColor(run.color);
    box.setSelFontSize(run.size);
    box.setSelBold(run.bold);
    box.setSelText(box.SelText() + run.text);
}

// The document's pieces of text with their formats, in order.
QList<std::pair<QString, QTextCharFormat>> fragments(const RichTextBox &box)
{
    QList<std::pair<QString, QTextCharFormat>> pieces;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // A block without text has no fragments, so blank lines leave no entry in the list.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pieces.append({it.fragment().text(), it.fragment().charFormat()});
    }
    return pieces;
}

struct ColorCase
{
    std::int32_t bgr;
    QColor shown;
};

TEST(RichTextBoxTest, ColourValuesAreBlueGreenRed)
{
    // 0x123456 splits into blue 0x12, green 0x34 and red 0x56; with three different bytes, a swap
    // of any two would show.
    const ColorCase cases[] = {{0xFF0000, QColor(0, 0, 255)},   {0, QColor(0, 0, 0)},
                               {0x0000FF, QColor(255, 0, 0)},   {0x00FF00, QColor(0, 255, 0)},
                               {0x0080FF, QColor(255, 128, 0)}, {0x123456, QColor(0x56, 0x34, 0x12)}};
    for (const ColorCase &c : cases) {
        SCOPED_TRACE(c.bgr);
        // A new box for each case makes its single letter the first fragment read back.
        RichTextBox box;
        box.setSelColor(c.bgr);
        box.setSelText(u"x"_s);
        EXPECT_EQ(fragments(box).constFirst().second.foreground().color(), c.shown);
        EXPECT_EQ(box.SelColor(), c.bgr);
    }
}

TEST(RichTextBoxTest, RunsAppendAtTheCaretEachInItsOwnFormat)
{
    RichTextBox box;
    // The first run is a bare line end. It becomes a paragraph break and has no fragment of its
    // own.
    const TextRun runs[] = {{u"\r\n"_s, u"Arial"_s, 14, 0xFF0000, false},
                            {u"Lastname   :"_s, u"Courier New"_s, 10, 0xFF0000, false},
                            {u" DELA CRUZ\r\n"_s, u"Courier New"_s, 10, 0, true},
                            {u"Clinical Summary"_s, u"Monotype Corsiva"_s, 14, 0xFF0000, false}};
    for (const TextRun &run : runs)
        append(box, run);

    EXPECT_EQ(box.Text(), u"\r\nLastname   : DELA CRUZ\r\nClinical Summary"_s);
    const auto pieces = fragments(box);
    const QString shown[] = {u"Lastname   :"_s, u" DELA CRUZ"_s, u"Clinical Summary"_s};
    // Four runs leave three pieces, which is why piece i is compared with run i + 1 below.
    ASSERT_EQ(pieces.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TextRun &run = runs[i + 1];
        const QTextCharFormat &format = pieces.at(i).second;
        EXPECT_EQ(pieces.at(i).first, shown[i]);
        EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{run.font});
        EXPECT_EQ(format.fontPointSize(), run.size);
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, run.bold);
    }
    EXPECT_EQ(box.SelFontName(), u"Monotype Corsiva"_s);
    EXPECT_EQ(box.SelFontSize(), 14);
    EXPECT_FALSE(box.SelBold());
    EXPECT_EQ(box.SelText(), QString());
}

TEST(RichTextBoxTest, SettingTheTextEmptiesTheDocumentForNewRuns)
{
    RichTextBox box;
    append(box, {u"old summary\r\nsecond line"_s, u"Arial"_s, 8, 0, true});
    box.setText(QString());
    EXPECT_EQ(box.Text(), QString());
    append(box, {u"new"_s, u"Arial"_s, 10, 0xFF0000, false});
    EXPECT_EQ(box.Text(), u"new"_s);
    // A single piece proves that neither text nor format of the old run is left behind.
    EXPECT_EQ(fragments(box).size(), 1);

    box.setText(u"one\r\ntwo"_s);
    EXPECT_EQ(box.Text(), u"one\r\ntwo"_s);
}

// Fixed-width columns need a fixed-pitch face, whichever one the machine substitutes.
TEST(RichTextBoxTest, CourierNewIsShownInAFixedPitchFace)
{
    RichTextBox box;
    append(box, {u"Rx Date"_s, u"Courier New"_s, 8, 0, false});
    const QTextCharFormat format = fragments(box).constFirst().second;
    // The format keeps the family that was asked for, while QFontInfo reports the face really
    // found; its name is printed if the check fails.
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{u"Courier New"_s});
    EXPECT_TRUE(QFontInfo(format.font()).fixedPitch()) << QFontInfo(format.font()).family().toStdString();
}

} // namespace
