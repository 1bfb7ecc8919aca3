/*
 * Converts request amounts between text, price and whole cents, leaving the decimal reading and
 * writing to base::Money.
 */
#include "workspace/RequestAmount.h"

#include "platform/base/Money.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

std::optional<qint64> RequestAmount::centsOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // A request line's amount has no sign and no grouping; the rest is money's own reading.
    static const QRegularExpression plain(u"^\\d{0,13}(\\.\\d*)?$"_s);
    // At most 13 digits before the point keep the cents well inside qint64; "-5" and "1,200" are
    // refused here.
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    const std::optional<base::Money> money = base::Money::parse(trimmed);
    return money ? std::optional<qint64>(money->cents()) : std::nullopt;
}

qint64 RequestAmount::centsOfPrice(double price)
{
    return base::Money::fromValue(price).cents();
}

QString RequestAmount::text(qint64 cents)
{
    return base::Money::centsAsMoney(cents).toPlainString();
}

qint64 RequestAmount::times(qint64 unitCents, double quantity)
{
    // The product is rounded only here: 35 cents times 1.5 is 52.5 and becomes 53.
    return std::llround(static_cast<double>(unitCents) * quantity);
}
