/*
 * Formats dates and reads them back through one strict reader. Both parse functions go through
 * read, which trims the text, takes a date with datePart, then optionally a separator and a time
 * with timePart, all advancing one shared Scanner. An invalid QDate or QTime signals failure
 * between the steps, and any failure rejects the whole text.
 */
#include "Dates.h"

#include <optional>

namespace base::dates {

namespace {

// Reads the text left to right; a failed step leaves the scanner failed.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    // A number of at least `least` and at most `most` digits; -1 when there are fewer.
    int number(qsizetype least, qsizetype most, qsizetype *count = nullptr)
    {
        // At most six digits are asked for in this file, so the int cannot overflow. Digits
        // already read stay consumed even when there are too few, so callers give up instead of
        // trying another form.
        int value = 0;
        qsizetype digits = 0;
        while (digits < most && m_position < m_text.size() && m_text.at(m_position) >= u'0' &&
               m_text.at(m_position) <= u'9') {
            value = value * 10 + (m_text.at(m_position).unicode() - u'0');
            ++m_position;
            ++digits;
        }
        if (count)
            *count = digits;
        return digits < least ? -1 : value;
    }
    bool take(QChar c)
    {
        // A mismatch consumes nothing, which lets read try a blank and then a 'T' at the same
        // place.
        if (m_position >= m_text.size() || m_text.at(m_position) != c)
            return false;
        ++m_position;
        return true;
    }
    bool atEnd() const { return m_position == m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_position = 0;
};

QDate datePart(Scanner &scanner, bool *iso)
{
    qsizetype leadingDigits = 0;
    // Up to four digits are read before the form is known; their count and the next character
    // decide. "2024-" starts an ISO date, while "3/" or "03/" makes the number a month.
    const int first = scanner.number(1, 4, &leadingDigits);
    if (first < 0)
        return {};
    if (leadingDigits == 4 && scanner.take(u'-')) {
        *iso = true;
        const int month = scanner.number(2, 2);
        if (month < 0 || !scanner.take(u'-'))
            return {};
        const int day = scanner.number(2, 2);
        return day < 0 ? QDate() : QDate(first, month, day);
    }
    *iso = false;
    if (leadingDigits > 2 || !scanner.take(u'/'))
        return {};
    const int day = scanner.number(1, 2);
    if (day < 0 || !scanner.take(u'/'))
        return {};
    const int year = scanner.number(4, 4);
    // QDate checks the calendar itself: 02/30/2024 comes out invalid, and read then refuses it.
    return year < 0 ? QDate() : QDate(year, first, day);
}

// "H:mm", "H:mm:ss" or "H:mm:ss.f" (up to microseconds, kept to the millisecond).
QTime timePart(Scanner &scanner)
{
    const int hour = scanner.number(1, 2);
    if (hour < 0 || !scanner.take(u':'))
        return {};
    const int minute = scanner.number(2, 2);
    if (minute < 0)
        return {};
    int second = 0;
    int millisecond = 0;
    if (scanner.take(u':')) {
        second = scanner.number(2, 2);
        if (second < 0)
            return {};
        if (scanner.take(u'.')) {
            qsizetype digits = 0;
            int fraction = scanner.number(1, 6, &digits);
            if (fraction < 0)
                return {};
            // The fraction is scaled to three digits: ".5" is read as 5 and becomes 500, while
            // ".123456" becomes 123, cut and not rounded.
            for (; digits < 3; ++digits)
                fraction *= 10;
            for (; digits > 3; --digits)
                fraction /= 10;
            millisecond = fraction;
        }
    }
    return QTime(hour, minute, second, millisecond);
}

std::optional<QDateTime> read(const QString &text)
{
    Scanner scanner(QStringView(text).trimmed());
    bool iso = false;
    const QDate date = datePart(scanner, &iso);
    if (!date.isValid())
        return std::nullopt;
    // Midnight is spelled out because a default QTime is invalid, not 00:00.
    if (scanner.atEnd())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (!scanner.take(u' ') && !(iso && scanner.take(u'T')))
        return std::nullopt;
    const QTime time = timePart(scanner);
    // The end check catches what the fixed digit counts leave over: "12:345" reads as 12:34 with a
    // 5 remaining, and is refused.
    if (!time.isValid() || !scanner.atEnd())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString shortDate(const QDate &date)
{
    return date.toString(QLatin1String(shortDateFormat));
}

QString shortDateTime(const QDateTime &dateTime)
{
    // Seconds are not written, so text read back with parseDateTime has them as zero.
    return dateTime.toString(QLatin1String(shortDateTimeFormat));
}

QDate parse(const QString &text)
{
    // The time must be valid too, though only the date is returned: "03/05/2024 25:00" gives an
    // invalid date.
    const std::optional<QDateTime> dateTime = read(text);
    return dateTime ? dateTime->date() : QDate();
}

QDateTime parseDateTime(const QString &text)
{
    return read(text).value_or(QDateTime());
}

} // namespace base::dates
