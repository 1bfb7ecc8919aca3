#include "ProcedureValues.h"

#include "platform/base/Error.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace hospitaldb {

QString ProcedureValues::text(const QList<ado::Variant> &arguments, int position)
{
    return position >= 1 && position <= arguments.size() ? arguments.at(position - 1).toText() : QString();
}

void ProcedureValues::requireCount(const QList<ado::Variant> &arguments, const QString &procedure,
                                   std::initializer_list<int> counts)
{
    for (const int count : counts) {
        if (arguments.size() == count)
            return;
    }
    QStringList expected;
    for (const int count : counts)
        expected << QString::number(count);
    throw base::Error(base::Error::BadArgument, procedure + u" takes "_s + expected.join(u" or "_s) +
                                                    u" arguments, not "_s +
                                                    QString::number(arguments.size()) + u'.');
}

ado::Variant ProcedureValues::isoDate(const QString &text, const QString &what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return ado::Variant::null();
    QDate date = QDate::fromString(trimmed, u"MM/dd/yyyy"_s);
    if (!date.isValid())
        date = QDate::fromString(trimmed, u"M/d/yyyy"_s);
    if (!date.isValid())
        date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid())
        throw base::Error(base::Error::DatabaseFailure,
                          u"The "_s + what + u" \""_s + trimmed + u"\" is not a date."_s);
    return date.toString(Qt::ISODate);
}

ado::Variant ProcedureValues::orNull(const QString &text)
{
    return text.isEmpty() ? ado::Variant::null() : ado::Variant(text);
}

QString ProcedureValues::age(const QString &birthDate, const QString &onDay)
{
    const QDate born = QDate::fromString(birthDate.left(10), Qt::ISODate);
    const QDate day = QDate::fromString(onDay.left(10), Qt::ISODate);
    if (!born.isValid() || !day.isValid() || born > day)
        return {};
    int years = day.year() - born.year();
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    return QString::number(years);
}

} // namespace hospitaldb
