/*
 * Checks the laid-out pages of a report against positions and page breaks worked out by hand. The
 * tests store visits through the fixture, open a template with a range of dates, and compare the
 * texts of the pages line by line, along with the group index where it matters. One template nests
 * two groups on a large page; the fixture's own has a single group and a choice of page height, so
 * that a short page forces breaks. The expected numbers follow from the band heights in those
 * templates and must change with them.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

using report::ReportPages;

namespace {

// Two group levels, doctor and day. The day's footer counts its own rows and, through
// group="Doctor", those of the group around it, so it prints a total that later days still add to.
// Company is printed but not bound to the query. The line break inside the page header's text is
// expected to come out as a single space.
const QString nestedTemplate = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="210" height="297" left="10" right="10" top="10" bottom="10"/>
  <font family="DejaVu Sans" size="9"/>
  <parameters>
    <parameter name="StartDate" type="date"/>
    <parameter name="EndDate" type="date"/>
    <parameter name="Company" type="text"/>
  </parameters>
  <table name="Visits">
    <query>SELECT Doctor, VisitDate, Patient, Amount FROM CLINICAL_AREA..tbReportVisit
           WHERE VisitDate BETWEEN ? AND ? ORDER BY Doctor, VisitDate, Patient</query>
    <bind parameter="StartDate"/>
    <bind parameter="EndDate"/>
  </table>
  <report-header height="14">
    <text x="0" y="0" w="190" h="7" size="12" bold="true" case="upper"><title/></text>
    <text x="0" y="7" w="190" h="7"><parameter name="Company"/></text>
  </report-header>
  <page-header height="8">
    <text x="0" y="0" w="190" h="7">Visits <parameter name="StartDate" date-format="MMM d, yyyy"/>
      to <parameter name="EndDate" date-format="MMM d, yyyy"/></text>
  </page-header>
  <column-header height="6">
    <text x="10" y="0" w="120" h="6" bold="true">Patient</text>
    <text x="150" y="0" w="40" h="6" bold="true" align="right">Amount</text>
    <line x1="0" y1="5.5" x2="190" y2="5.5"/>
  </column-header>
  <group field="Doctor">
    <group-header height="7">
      <text x="0" y="0" w="190" h="7" bold="true">Doctor <field name="Doctor"/></text>
    </group-header>
    <group field="VisitDate">
      <group-header height="6">
        <text x="5" y="0" w="100" h="6" italic="true"><field name="VisitDate" date-format="MM/dd/yyyy"/></text>
      </group-header>
      <detail height="5">
        <text x="10" y="0" w="120" h="5"><field name="Patient"/></text>
        <text x="150" y="0" w="40" h="5" align="right"><field name="Amount" number-format="#,##0.00"/></text>
      </detail>
      <group-footer height="6">
        <text x="10" y="0" w="120" h="6">Visits that day: <count scope="group"/> of <count scope="group" group="Doctor"/></text>
      </group-footer>
    </group>
    <group-footer height="8">
      <text x="0" y="0" w="130" h="7" bold="true">Total <field name="Doctor"/> (<count scope="group"/>)</text>
      <text x="150" y="0" w="40" h="7" align="right"><sum field="Amount" scope="group" number-format="#,##0.00"/></text>
      <box x="148" y="0" w="42" h="7"/>
    </group-footer>
  </group>
  <report-footer height="8">
    <text x="0" y="0" w="130" h="7">Grand total <count scope="report"/> visits</text>
    <text x="150" y="0" w="40" h="7" align="right"><sum field="Amount" scope="report" number-format="#,##0.00"/></text>
  </report-footer>
  <page-footer height="8">
    <text x="0" y="1" w="90" h="6">Page <page-number/> of <page-count/></text>
    <text x="90" y="1" w="100" h="6" align="right">This page: <sum field="Amount" scope="page" number-format="#,##0.00"/></text>
  </page-footer>
</report>
)");

class ReportLayoutTest : public testing::Test
{
protected:
    ReportFixture fixture;
};

TEST_F(ReportLayoutTest, NestedGroupsWithTheirTotalsOnOnePage)
{
    // Santos is stored before Reyes but printed after, since the order of the rows comes from the
    // query's ORDER BY and not from the insertion.
    fixture.addVisit(QStringLiteral("Dr. Ana Cruz"), QStringLiteral("2024-01-05"),
                     QStringLiteral("Santos, Maria"), 50.5);
    fixture.addVisit(QStringLiteral("Dr. Ana Cruz"), QStringLiteral("2024-01-05"),
                     QStringLiteral("Reyes, Jose"), 100);
    fixture.addVisit(QStringLiteral("Dr. Ana Cruz"), QStringLiteral("2024-01-09"), QStringLiteral("Lim, Ben"),
                     20);
    fixture.addVisit(QStringLiteral("Dr. Ben Uy"), QStringLiteral("2024-01-07"),
                     QStringLiteral("Dela Cruz, Juan"), 200);
    // Falls after the end date, so neither the 999 nor the extra visit may show up in a total.
    fixture.addVisit(QStringLiteral("Dr. Ben Uy"), QStringLiteral("2024-02-01"),
                     QStringLiteral("Outside, Range"), 999);

    const auto document = fixture.open(fixture.writeTemplate(QStringLiteral("Nested.rpt"), nestedTemplate),
                                       {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
                                        QStringLiteral("St. Luke's Medical Center")});
    const ReportPages &pages = document->pages();
    // An assertion that ends the test, because the first page is indexed right after it.
    ASSERT_EQ(pages.pages.size(), 1);
    // The bands in order from top to bottom. Dr. Ana Cruz has 50.50 + 100.00 + 20.00 = 170.50 from
    // three visits on two days, hence "2 of 3" and "1 of 3"; with the 200.00 of Dr. Ben Uy the
    // grand total is 370.50.
    const QStringList expected{
        QStringLiteral("HOSPITAL NAME"),
        QStringLiteral("St. Luke's Medical Center"),
        QStringLiteral("Visits Jan 1, 2024 to Jan 31, 2024"),
        QStringLiteral("Patient | Amount"),
        QStringLiteral("Doctor Dr. Ana Cruz"),
        QStringLiteral("01/05/2024"),
        QStringLiteral("Reyes, Jose | 100.00"),
        QStringLiteral("Santos, Maria | 50.50"),
        QStringLiteral("Visits that day: 2 of 3"),
        QStringLiteral("01/09/2024"),
        QStringLiteral("Lim, Ben | 20.00"),
        QStringLiteral("Visits that day: 1 of 3"),
        QStringLiteral("Total Dr. Ana Cruz (3) | 170.50"),
        QStringLiteral("Doctor Dr. Ben Uy"),
        QStringLiteral("01/07/2024"),
        QStringLiteral("Dela Cruz, Juan | 200.00"),
        QStringLiteral("Visits that day: 1 of 1"),
        QStringLiteral("Total Dr. Ben Uy (1) | 200.00"),
        QStringLiteral("Grand total 4 visits | 370.50"),
        QStringLiteral("Page 1 of 1 | This page: 370.50"),
    };
    EXPECT_EQ(ReportFixture::lines(pages.pages[0]), expected);

    // The index holds both levels in order, each where its header was placed.
    ASSERT_EQ(pages.groups.size(), 5);
    // The index holds the date in ISO form, whatever date-format the header prints it with.
    const QStringList values{QStringLiteral("Dr. Ana Cruz"), QStringLiteral("2024-01-05"),
                             QStringLiteral("2024-01-09"), QStringLiteral("Dr. Ben Uy"),
                             QStringLiteral("2024-01-07")};
    // Level 0 is the outer group, the doctor, and level 1 the day within it.
    const QList<int> levels{0, 1, 1, 0, 1};
    for (int i = 0; i < pages.groups.size(); ++i) {
        EXPECT_EQ(pages.groups[i].value, values[i]);
        EXPECT_EQ(pages.groups[i].level, levels[i]);
        EXPECT_EQ(pages.groups[i].page, 0);
    }
    // Report header 14 + page header 8 + column header 6 from the top margin of 10.
    EXPECT_DOUBLE_EQ(pages.groups[0].y, 38);
    // The first day's header follows directly below the doctor's, which is 7 mm high: 38 + 7.
    EXPECT_DOUBLE_EQ(pages.groups[1].y, 45);
    // The page footer sits on the bottom margin.
    const auto footer =
        std::find_if(pages.pages[0].items.begin(), pages.pages[0].items.end(),
                     [](const auto &item) { return item.text.startsWith(QStringLiteral("Page ")); });
    // Has to end the test when no such text is found, as the iterator is dereferenced below.
    ASSERT_NE(footer, pages.pages[0].items.end());
    // The last 1 is the text's own y inside the footer band, so the text starts at 280 mm.
    // Positions count from the edge of the paper and not from the margin.
    EXPECT_DOUBLE_EQ(footer->rect.top(), 297 - 10 - 8 + 1);
    EXPECT_DOUBLE_EQ(footer->rect.left(), 10);
}

TEST_F(ReportLayoutTest, AReportWithoutRowsStillPrintsItsFrame)
{
    // No visit is stored, and the third parameter, Company, gets no value: its line in the report
    // header is expected to vanish instead of printing blank.
    const auto document = fixture.open(fixture.writeTemplate(QStringLiteral("Empty.rpt"), nestedTemplate),
                                       {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024")});
    const ReportPages &pages = document->pages();
    ASSERT_EQ(pages.pages.size(), 1);
    // Without rows there are no group bands, but the sums and counts print as zero. The extra
    // parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(
        ReportFixture::lines(pages.pages[0]),
        (QStringList{QStringLiteral("HOSPITAL NAME"), QStringLiteral("Visits Jan 1, 2024 to Jan 31, 2024"),
                     QStringLiteral("Patient | Amount"), QStringLiteral("Grand total 0 visits | 0.00"),
                     QStringLiteral("Page 1 of 1 | This page: 0.00")}));
    EXPECT_TRUE(pages.groups.isEmpty());
}

// Page room between the column header and the page footer: 104 - 20 margins - 10 - 6 - 8 = 60 mm.
TEST_F(ReportLayoutTest, KeepsHeadersWithTheirFirstRowAndFootersWithTheirLastRow)
{
    // The numbers are padded to two digits because the query sorts names as text: B10 would
    // otherwise come before B2. The amounts of 10 and 1 let a page's total tell which rows landed
    // on it.
    for (int i = 1; i <= 8; ++i)
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"),
                         QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), 10);
    for (int i = 1; i <= 10; ++i)
        fixture.addVisit(QStringLiteral("B"), QStringLiteral("2024-01-05"),
                         QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    const auto document =
        fixture.open(fixture.writeTemplate(QStringLiteral("Long.rpt"), ReportFixture::visitsTemplate(104)),
                     {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")});
    const ReportPages &pages = document->pages();
    ASSERT_EQ(pages.pages.size(), 3);

    QStringList first{QStringLiteral("Hospital Name"), QStringLiteral("Patient | Amount"),
                      QStringLiteral("Doctor A")};
    // Group A takes 7 + 8 x 5 + 6 = 53 of the 60 mm. The 7 mm header of B would fill the page
    // exactly, leaving nothing for the 5 mm row that must follow it.
    for (int i = 1; i <= 8; ++i)
        first.append(QStringLiteral("A%1 | 10.00").arg(i, 2, 10, QLatin1Char('0')));
    // Doctor B's header would fit below A's footer, but its first row would not: it moves on.
    first << QStringLiteral("Total A | 80.00") << QStringLiteral("Page 1 of 3 | This page: 80.00");
    EXPECT_EQ(ReportFixture::lines(pages.pages[0]), first);

    QStringList second{QStringLiteral("Hospital Name"), QStringLiteral("Patient | Amount"),
                       QStringLiteral("Doctor B")};
    // The header and nine rows take 7 + 9 x 5 = 52 mm. B10 would bring that to 57, and the 6 mm
    // footer to 63, which is over 60.
    for (int i = 1; i <= 9; ++i)
        second.append(QStringLiteral("B%1 | 1.00").arg(i, 2, 10, QLatin1Char('0')));
    // B10 would fit here, its footer would not: B10 goes over with the footer.
    second << QStringLiteral("Page 2 of 3 | This page: 9.00");
    EXPECT_EQ(ReportFixture::lines(pages.pages[1]), second);

    // The header of doctor B is not repeated on the page that continues the group. The group's
    // total still covers the rows of both pages, 10.00, while the page's total counts B10 alone.
    EXPECT_EQ(ReportFixture::lines(pages.pages[2]),
              (QStringList{QStringLiteral("Hospital Name"), QStringLiteral("Patient | Amount"),
                           QStringLiteral("B10 | 1.00"), QStringLiteral("Total B | 10.00"),
                           QStringLiteral("Grand total | 90.00"),
                           QStringLiteral("Page 3 of 3 | This page: 1.00")}));

    ASSERT_EQ(pages.groups.size(), 2);
    EXPECT_EQ(pages.groups[1].value, QStringLiteral("B"));
    // Pages in the index count from 0, so this is the second page.
    EXPECT_EQ(pages.groups[1].page, 1);
    // Top margin 10 + page header 10 + column header 6.
    EXPECT_DOUBLE_EQ(pages.groups[1].y, 26);
}

// Many groups of every size from 1 to 13 rows: the rules hold on every page.
TEST_F(ReportLayoutTest, LongReportKeepsEveryRuleOnEveryPage)
{
    // Totals worked out here while storing the rows, to be compared with the printed ones.
    QMap<QString, double> totals;
    double grandTotal = 0;
    int row = 0;
    for (int group = 0; group < 26; ++group) {
        const QString doctor = QStringLiteral("Dr %1").arg(QChar(u'A' + group));
        // As 7 and 13 have no common factor, 13 groups in a row run through the sizes 1 to 13
        // once: group 0 has 1 row, group 1 has 8, group 2 has 2. The 26 groups hold 2 x 91 = 182
        // rows.
        for (int i = 0; i < 1 + (group * 7) % 13; ++i, ++row) {
            // Amounts run from 1.00 to 25.75 in steps of a quarter, which a double holds exactly,
            // so the sums here carry no rounding. Row 3 gives 111 % 100 = 11, and 1 + 11 / 4 =
            // 3.75.
            const double amount = 1 + (row * 37) % 100 / 4.0;
            // Rows start with P, by which the checks below recognize them. Four digits keep the
            // text order equal to the order of insertion.
            fixture.addVisit(doctor, QStringLiteral("2024-03-01"),
                             QStringLiteral("P%1").arg(row, 4, 10, QLatin1Char('0')), amount);
            totals[doctor] += amount;
            grandTotal += amount;
        }
    }
    const auto document =
        fixture.open(fixture.writeTemplate(QStringLiteral("Long.rpt"), ReportFixture::visitsTemplate(104)),
                     {QStringLiteral("03/01/2024"), QStringLiteral("03/01/2024")});
    const ReportPages &pages = document->pages();
    const int count = int(pages.pages.size());
    // Guards against a run that tests too little: rows, headers and footers alone take 182 x 5 +
    // 26 x 13 = 1248 mm, more than 20 pages of 60 mm.
    ASSERT_GT(count, 5);

    const QRegularExpression pageFooter(QStringLiteral("^Page (\\d+) of (\\d+) \\| This page: ([\\d,.]+)$"));
    const auto number = [](QString text) { return text.remove(u',').toDouble(); };
    double pageTotals = 0;
    int rowsSeen = 0;
    for (int p = 0; p < count; ++p) {
        const QStringList lines = ReportFixture::lines(pages.pages[p]);
        // Adds the page's number and full text to the message of a failure inside this pass of the
        // loop.
        SCOPED_TRACE(QStringLiteral("page %1:\n%2").arg(p + 1).arg(lines.join(u'\n')).toStdString());
        // Two headers, at least one line of body and the footer; with fewer, the access to the
        // first body line below would be invalid.
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("Hospital Name"));
        EXPECT_EQ(lines[1], QStringLiteral("Patient | Amount")); // repeated on every continuation page
        const QRegularExpressionMatch footer = pageFooter.match(lines.constLast());
        ASSERT_TRUE(footer.hasMatch()) << lines.constLast().toStdString();
        EXPECT_EQ(footer.captured(1).toInt(), p + 1);
        // The number of pages is known only once the last page is laid out, yet page 1 must
        // already show it.
        EXPECT_EQ(footer.captured(2).toInt(), count); // filled in after the layout
        pageTotals += number(footer.captured(3));

        // Drops the two header lines and the page footer: of 10 lines, the 7 from index 2 on
        // remain. The column header "Patient" and the footer "Page" begin with P too and would
        // otherwise count as rows.
        const QStringList body = lines.mid(2, lines.size() - 3);
        EXPECT_FALSE(body.constFirst().startsWith(QStringLiteral("Total ")))
            << "a group footer starts the page alone";
        double rowsOnPage = 0;
        for (int i = 0; i < body.size(); ++i) {
            if (body[i].startsWith(QStringLiteral("Doctor "))) {
                // Ends the test before the next line reads past the end of the body.
                ASSERT_LT(i + 1, body.size()) << "a group header ends the page";
                EXPECT_TRUE(body[i + 1].startsWith(u'P')) << "a group header without its first row";
            } else if (body[i].startsWith(QStringLiteral("Total "))) {
                // mid(6) cuts off "Total ", so "Total Dr A | 80.00" splits into "Dr A", the key
                // used in totals, and "80.00".
                const QStringList parts = body[i].mid(6).split(QStringLiteral(" | "));
                // The group may have started on an earlier page, so its total is compared with the
                // stored rows and not with those seen on this page.
                EXPECT_DOUBLE_EQ(number(parts[1]), totals.value(parts[0])) << parts[0].toStdString();
            } else if (body[i].startsWith(u'P')) {
                // Takes what follows the first separator, which is the amount. The grand total's
                // line matches none of the three beginnings and is left out of the page's sum.
                rowsOnPage += number(body[i].section(QStringLiteral(" | "), 1));
                ++rowsSeen;
            }
        }
        EXPECT_NEAR(rowsOnPage, number(footer.captured(3)), 0.001);
    }
    // Together with the page totals, shows that no row was lost or printed twice at a page break.
    EXPECT_EQ(rowsSeen, row);
    EXPECT_NEAR(pageTotals, grandTotal, 0.001);
    const QStringList last =
        ReportFixture::lines(pages.pages.constLast()).filter(QStringLiteral("Grand total | "));
    // The grand total must appear once on the last page; the line is indexed right after.
    ASSERT_EQ(last.size(), 1);
    EXPECT_DOUBLE_EQ(number(last[0].section(QStringLiteral(" | "), 1)), grandTotal);
}

TEST_F(ReportLayoutTest, LaysOutAgainAfterAChange)
{
    fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"), QStringLiteral("January"), 1);
    fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-02-05"), QStringLiteral("February"), 2);
    const auto document =
        fixture.open(fixture.writeTemplate(QStringLiteral("Long.rpt"), ReportFixture::visitsTemplate(297)),
                     {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024")});
    // The first call lays the report out, so the changes below meet a document that already has
    // pages.
    EXPECT_TRUE(ReportFixture::lines(document->pages().pages[0]).contains(QStringLiteral("January | 1.00")));
    // Index 1 is EndDate, as the fields follow the order of declaration. The new value must take
    // the place of the January date, or the February row would stay out of range.
    document->ParameterFields()[1]->AddCurrentValue(QStringLiteral("02/29/2024"));
    document->setReportTitle(QStringLiteral("Other Hospital"));
    // Asks for the pages anew: the result of the earlier call belongs to the old dates and title.
    const QStringList lines = ReportFixture::lines(document->pages().pages[0]);
    EXPECT_TRUE(lines.contains(QStringLiteral("February | 2.00")));
    EXPECT_EQ(lines.constFirst(), QStringLiteral("Other Hospital"));
}

TEST_F(ReportLayoutTest, CutsATextThatDoesNotFitItsBox)
{
    fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"),
                     QStringLiteral("Dela Cruz-Villanueva y Montemayor, Maria Concepcion Esperanza"), 1);
    const auto document =
        fixture.open(fixture.writeTemplate(QStringLiteral("Long.rpt"), ReportFixture::visitsTemplate(297)),
                     {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024")});
    const QStringList lines = ReportFixture::lines(document->pages().pages[0]);
    // The cut is made at the end, so the start of the name still finds the row. If no line
    // matches, value(0) gives an empty string and the checks fail without reading out of range.
    const QString row = lines.filter(QStringLiteral("Dela Cruz")).value(0);
    // U+2026 is the ellipsis that marks the cut of a name too long for its 90 mm box.
    EXPECT_TRUE(row.contains(QChar(0x2026))) << row.toStdString();
    // The amount has a box of its own and must come out whole beside the shortened name.
    EXPECT_TRUE(row.endsWith(QStringLiteral(" | 1.00")));
}

TEST_F(ReportLayoutTest, AGroupsSumIsExactAfterAnotherGroupsLargeAmount)
{
    // Sums taken as differences of running totals in floating point would show the large
    // amount's rounding in the small group.
    QString exactTemplate = nestedTemplate;
    // Six decimals make an error visible that two would round away. The text must match the
    // template to the letter: if it is changed there, nothing is replaced, and the check for
    // 0.030000 fails.
    exactTemplate.replace(
        QStringLiteral(R"(<sum field="Amount" scope="group" number-format="#,##0.00"/>)"),
        QStringLiteral(R"(<sum field="Amount" scope="group" number-format="#,##0.000000"/>)"));
    // At this size, neighbouring doubles lie about 0.000122 apart. A difference of two such
    // running totals is a multiple of that step, which 0.03 is not, so the error would show in the
    // six decimals.
    fixture.addVisit(QStringLiteral("Dr. Ana Cruz"), QStringLiteral("2024-01-05"),
                     QStringLiteral("Santos, Maria"), 999999999999.99);
    fixture.addVisit(QStringLiteral("Dr. Ben Uy"), QStringLiteral("2024-01-07"),
                     QStringLiteral("Dela Cruz, Juan"), 0.01);
    fixture.addVisit(QStringLiteral("Dr. Ben Uy"), QStringLiteral("2024-01-08"), QStringLiteral("Lim, Ben"),
                     0.02);

    const auto document = fixture.open(fixture.writeTemplate(QStringLiteral("Exact.rpt"), exactTemplate),
                                       {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
                                        QStringLiteral("St. Luke's Medical Center")});
    const QStringList lines = ReportFixture::lines(document->pages().pages.at(0));
    // The two visits lie on different days, so the sum also spans two inner groups: 0.01 + 0.02.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Dr. Ben Uy (2) | 0.030000")))
        << lines.join(u'\n').toStdString();
}

} // namespace
