/*
 * Checks the helper that fits a string into a field of fixed width and the one that writes
 * formatted runs of text into a rich text box. The first is driven by a table of cases, compared
 * one by one with the expected field. The second is called twice on a fresh box, after which the
 * text, and in one test the character formats of its document, are read back.
 */
#include "workspace/ClinicalText.h"

#include "platform/controls/RichTextBox.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct AlignCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    QString text;
    std::int16_t width;
    std::int16_t mode;
    QString expected;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const AlignCase &c, std::ostream *out)
{
    *out << c.name;
}

class AlignTextTest : public testing::TestWithParam<AlignCase>
{
};

TEST_P(AlignTextTest, GivesTheField)
{
    const AlignCase &c = GetParam();
    EXPECT_EQ(modMain::AlignText(c.text, c.width, c.mode), c.expected);
}

// Mode 1 trims, then cuts or pads on the right. Mode 2 trims and puts half the spare width,
// rounded down, in front with nothing behind: "abc" in 8 gets (8 - 3) / 2 = 2 blanks. A text that
// fills the width gives an empty string in mode 2, as does any text in modes 0 and 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, AlignTextTest,
    testing::Values(AlignCase{"TrimmedThenPadded", u"  abc  "_s, 5, 1, u"abc  "_s},
                    AlignCase{"CutToWidth", u"abcdefg"_s, 5, 1, u"abcde"_s},
                    AlignCase{"EmptyGivesBlanks", u""_s, 5, 1, u"     "_s},
                    AlignCase{"ExactWidthUnchanged", u"abcde"_s, 5, 1, u"abcde"_s},
                    AlignCase{"CutAfterTrimming", u"   abcdefg"_s, 3, 1, u"abc"_s},
                    AlignCase{"InnerBlanksKept", u" a  b "_s, 6, 1, u"a  b  "_s},
                    AlignCase{"NameColumnOfFifteen", u"Abcdefghijklmnopqrst"_s, 15, 1, u"Abcdefghijklmno"_s},
                    AlignCase{"ShortNameColumnOfFifteen", u"Cruz"_s, 15, 1, u"Cruz           "_s},
                    AlignCase{"ZeroWidth", u"abc"_s, 0, 1, u""_s},
                    AlignCase{"CentredTwoInSeven", u"ab"_s, 7, 2, u"  ab"_s},
                    AlignCase{"CentredHalfTruncated", u"abc"_s, 8, 2, u"  abc"_s},
                    AlignCase{"CentredAfterTrimming", u"  ab  "_s, 6, 2, u"  ab"_s},
                    AlignCase{"CentredTooLongIsEmpty", u"abcdefg"_s, 7, 2, u""_s},
                    AlignCase{"ModeThreeIsEmpty", u"abc"_s, 5, 3, u""_s},
                    AlignCase{"ModeZeroIsEmpty", u"abc"_s, 5, 0, u""_s}),
    [](const testing::TestParamInfo<AlignCase> &row) { return row.param.name; });

TEST(AppendClinicalTextTest, WritesEachRunAtTheCaretInItsFormat)
{
    controls::RichTextBox box;
    // The colour has blue in its high byte, so 0xFF0000 is read back as QColor(0, 0, 255).
    modMain::AppendClinicalText(box, u"Lastname   :"_s, 10, u"Courier New"_s, 0xFF0000, false);
    modMain::AppendClinicalText(box, u" Cruz\r\n"_s, 8, u"Arial"_s, 0, true);
    EXPECT_EQ(box.Text(), u"Lastname   : Cruz\r\n"_s);

    // Both runs lie in the first block, since the line break comes at the end of the second; their
    // different formats split it into two fragments.
    const QTextBlock first = box.document()->begin();
    QList<QTextCharFormat> formats;
    for (auto it = first.begin(); !it.atEnd(); ++it)
        formats << it.fragment().charFormat();
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(formats[0].fontFamilies().toStringList(), QStringList{u"Courier New"_s});
    EXPECT_EQ(formats[0].fontPointSize(), 10);
    EXPECT_EQ(formats[0].foreground().color(), QColor(0, 0, 255));
    EXPECT_LT(formats[0].fontWeight(), QFont::Bold);
    EXPECT_EQ(formats[1].fontFamilies().toStringList(), QStringList{u"Arial"_s});
    EXPECT_EQ(formats[1].fontPointSize(), 8);
    EXPECT_EQ(formats[1].foreground().color(), QColor(0, 0, 0));
    EXPECT_GE(formats[1].fontWeight(), QFont::Bold);
}

TEST(AppendClinicalTextTest, PrependingWritesTheTextBeforeTheSelection)
{
    controls::RichTextBox box;
    modMain::AppendClinicalText(box, u"one"_s, 10, u"Arial"_s, 0, false, true);
    // With nothing selected the text goes in at the caret, which the first call left behind "one",
    // so the order of the calls is kept.
    modMain::AppendClinicalText(box, u" two"_s, 10, u"Arial"_s, 0, false, true);
    EXPECT_EQ(box.Text(), u"one two"_s);
}

} // namespace
