// The system's dates as text: the short date format and the one reader of dates.
#include "platform/base/Dates.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Stands in the global namespace, where QDate lives, because GoogleTest finds PrintTo through the
// namespace of its argument. Without it a failed comparison would not show a readable date.
static void PrintTo(const QDate &date, std::ostream *out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : "invalid date");
}

// Prints milliseconds too, so times that differ only in their fraction can be told apart in a
// failure.
static void PrintTo(const QTime &time, std::ostream *out)
{
    *out << (time.isValid() ? time.toString(u"HH:mm:ss.zzz"_s).toStdString() : "invalid time");
}

namespace {

TEST(Dates, TravelInTheShortDateFormat)
{
    EXPECT_EQ(QString::fromLatin1(base::dates::shortDateFormat), u"MM/dd/yyyy"_s);
    EXPECT_EQ(base::dates::shortDate(QDate(2024, 1, 5)), u"01/05/2024"_s);
    EXPECT_EQ(base::dates::shortDate(QDate(1999, 12, 31)), u"12/31/1999"_s);
    // The seconds are dropped, not rounded: 07:03:59 is written as 07:03.
    EXPECT_EQ(base::dates::shortDateTime(QDateTime(QDate(2024, 1, 5), QTime(7, 3, 59), Qt::UTC)),
              u"01/05/2024 07:03"_s);
}

// A text and what must be read from it; an invalid date marks a text that has to be refused. Short
// dates may have one-digit months and days, so "1/5/2024" is read, but the ISO form needs two and
// "2024-1-05" is not. Fractions of a second are cut to milliseconds: .123456 becomes 123.
struct Case
{
    const char *text;
    QDate date;
    QTime time;
};

// A date is the whole text or nothing: trailing text of any kind is refused.
const Case cases[] = {
    {"01/05/2024", QDate(2024, 1, 5), QTime(0, 0)},
    {"1/5/2024", QDate(2024, 1, 5), QTime(0, 0)},
    {" 12/31/1999 ", QDate(1999, 12, 31), QTime(0, 0)},
    {"2/29/2024 7:05", QDate(2024, 2, 29), QTime(7, 5)},
    {"02/29/2024 17:05:09", QDate(2024, 2, 29), QTime(17, 5, 9)},
    {"2024-01-05", QDate(2024, 1, 5), QTime(0, 0)},
    {"2024-01-05 13:45:00", QDate(2024, 1, 5), QTime(13, 45)},
    {"2024-01-05T13:45:00.000", QDate(2024, 1, 5), QTime(13, 45)},
    {"2024-01-05 13:45:00.5", QDate(2024, 1, 5), QTime(13, 45, 0, 500)},
    {"2024-01-05 13:45:00.123456", QDate(2024, 1, 5), QTime(13, 45, 0, 123)},
    {"2024-02-29junk", QDate(), QTime()},
    {"2024-02-29 junk", QDate(), QTime()},
    {"2024-02-29T", QDate(), QTime()},
    {"2024-02-29 13:45junk", QDate(), QTime()},
    {"2024-02-29 13:45:00Z", QDate(), QTime()},
    {"02/29/2024x", QDate(), QTime()},
    {"02/29/2024T13:45", QDate(), QTime()},
    {"02/29/20245", QDate(), QTime()},
    {"13/05/2024", QDate(), QTime()},
    {"02/30/2024", QDate(), QTime()},
    {"2023-02-29", QDate(), QTime()},
    {"2024-13-01", QDate(), QTime()},
    {"2024-1-05", QDate(), QTime()},
    {"-001-01-01", QDate(), QTime()},
    {"2024-01-05 24:00", QDate(), QTime()},
    {"2024-01-05 12:60", QDate(), QTime()},
    {"2024-01-05 12:5", QDate(), QTime()},
    {"05/01/24", QDate(), QTime()},
    {"\xd9\xa1/5/2024", QDate(), QTime()}, // an Arabic-Indic digit one
    {"", QDate(), QTime()},
    {"abc", QDate(), QTime()},
};

TEST(Dates, ReadTheWholeTextAsAShortOrAnIsoDate)
{
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // parse() accepts a text that has a time and returns its date alone, so "2/29/2024 7:05"
        // gives 29 February 2024.
        EXPECT_EQ(base::dates::parse(text), c.date);
        const QDateTime dateTime = base::dates::parseDateTime(text);
        // Both readers must agree on what they refuse; a bad time such as 24:00 makes the date
        // invalid as well.
        EXPECT_EQ(dateTime.isValid(), c.date.isValid());
        if (c.date.isValid()) {
            EXPECT_EQ(dateTime.date(), c.date);
            EXPECT_EQ(dateTime.time(), c.time);
            // The texts name no zone, and the result is in UTC, so it does not depend on the zone
            // of the machine.
            EXPECT_EQ(dateTime.timeSpec(), Qt::UTC);
        }
    }
}

} // namespace
