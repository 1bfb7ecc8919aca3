/*
 * Pins down how a Variant tells Null from a value, converts between text, numbers and flags, and
 * compares across types. Each test builds values directly, without a database, and checks what the
 * accessors return. Null converts to empty text, zero or false without an error, so callers that
 * care about the difference have to ask isNull().
 */
#include "platform/ado/Variant.h"
#include "platform/ado/Convert.h"
#include "support/Printers.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ado::Variant;

TEST(Variant, TypedNullFromQtSqlIsNull)
{
    // Qt SQL returns Null as a QVariant of the column's type that is null.
    for (const QMetaType type : {QMetaType::fromType<QString>(), QMetaType::fromType<qlonglong>(),
                                 QMetaType::fromType<double>(), QMetaType::fromType<QDate>()}) {
        // The QVariant carries a type but no value. It must behave like a Variant() with no type
        // at all, whichever column type it came from.
        const Variant value{QVariant(type)};
        EXPECT_TRUE(value.isNull()) << type.name();
        EXPECT_EQ(value.toText(), QString());
        EXPECT_EQ(value.toDouble(), 0.0);
        EXPECT_EQ(value.toInt(), 0);
        EXPECT_FALSE(value.toBool());
    }
    EXPECT_TRUE(Variant().isNull());
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_EQ(ado::convert::text(Variant()), QString());
}

// A value that was given counts as present even when it is empty or zero, and that includes a null
// QString.
TEST(Variant, EmptyTextIsNotNull)
{
    EXPECT_FALSE(Variant(QString()).isNull());
    EXPECT_FALSE(Variant(u""_s).isNull());
    EXPECT_FALSE(Variant(0).isNull());
}

TEST(Variant, Conversions)
{
    const struct
    {
        Variant value;
        QString text;
        double number;
        qint64 whole;
        bool flag;
    } cases[] = {
        {Variant(u"12.5kg"_s), u"12.5kg"_s, 12.5, 12, true},
        {Variant(u"abc"_s), u"abc"_s, 0.0, 0, false},
        {Variant(u"true"_s), u"true"_s, 0.0, 0, true},
        {Variant(u"False"_s), u"False"_s, 0.0, 0, false},
        {Variant(u"2.5"_s), u"2.5"_s, 2.5, 2, true},
        {Variant(3.5), u"3.5"_s, 3.5, 4, true},
        {Variant(0.1 + 0.2), u"0.3"_s, 0.1 + 0.2, 0, true},
        {Variant(42), u"42"_s, 42.0, 42, true},
        {Variant(qint64(9007199254740993LL)), u"9007199254740993"_s, 9007199254740992.0, 9007199254740993LL,
         true},
        {Variant(0), u"0"_s, 0.0, 0, false},
        {Variant(true), u"True"_s, 1.0, 1, true},
        {Variant(false), u"False"_s, 0.0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.number);
        EXPECT_EQ(c.value.toInt(), c.whole);
        EXPECT_EQ(c.value.toBool(), c.flag);
    }
}

TEST(Variant, DatesBecomeIsoText)
{
    EXPECT_EQ(Variant(QVariant(QDate(2024, 2, 29))).toText(), u"2024-02-29"_s);
    EXPECT_EQ(Variant(QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)))).toText(),
              u"2024-02-29 13:05:09"_s);
    // Milliseconds appear here because they are not zero; the date and time above, which has none,
    // ends at its seconds.
    EXPECT_EQ(Variant(QVariant(QTime(7, 30, 0, 250))).toText(), u"07:30:00.250"_s);
}

// Null equals Null, unlike in SQL, but neither empty text nor zero. Numbers compare by value
// across types and with their text, and text is case-sensitive.
TEST(Variant, Equality)
{
    EXPECT_EQ(Variant(), Variant());
    EXPECT_NE(Variant(), Variant(u""_s));
    EXPECT_NE(Variant(0), Variant());
    EXPECT_EQ(Variant(5), Variant(qint64(5)));
    EXPECT_EQ(Variant(5), Variant(5.0));
    EXPECT_EQ(Variant(5), Variant(u"5"_s));
    EXPECT_NE(Variant(u"a"_s), Variant(u"A"_s));
    EXPECT_EQ(Variant(QVariant(QMetaType::fromType<QString>())), Variant());
}
