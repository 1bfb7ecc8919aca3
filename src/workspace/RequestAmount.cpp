#include "workspace/RequestAmount.h"

#include "platform/ado/Convert.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

std::optional<qint64> RequestAmount::centsOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression pattern(u"^(\\d{0,13})(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return std::nullopt;
    const QString decimals = match.captured(2) + u"000"_s;
    qint64 cents = match.captured(1).toLongLong() * 100 + decimals.left(2).toInt();
    if (decimals.at(2) >= u'5')
        ++cents;
    return cents;
}

qint64 RequestAmount::centsOfPrice(double price)
{
    const QString plain = ado::convert::numberText(std::abs(price));
    const qint64 cents = centsOf(plain).value_or(0);
    return price < 0 ? -cents : cents;
}

QString RequestAmount::text(qint64 cents)
{
    const QString sign = cents < 0 ? u"-"_s : QString();
    const qint64 whole = std::abs(cents);
    QString decimals = QString::number(whole % 100).rightJustified(2, u'0');
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    return sign + QString::number(whole / 100) + (decimals.isEmpty() ? QString() : u"."_s + decimals);
}

qint64 RequestAmount::times(qint64 unitCents, double quantity)
{
    return std::llround(static_cast<double>(unitCents) * quantity);
}
