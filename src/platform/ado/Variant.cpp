#include "Variant.h"

#include "Convert.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ado {

namespace {

bool isWhole(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumber(int type)
{
    return isWhole(type) || type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Bool;
}

// Milliseconds appear only when they are not zero: "08:05:00", but "08:05:00.250".
QString timeText(const QTime &time)
{
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

} // namespace

Variant::Variant(const QVariant &value)
{
    // A typed but null QVariant (as Qt SQL gave Null) is plain Null here.
    if (value.isNull())
        return;
    // Dates travel as ISO text on both engines.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        m_value = value.toDate().toString(Qt::ISODate);
        break;
    case QMetaType::QTime:
        m_value = timeText(value.toTime());
        break;
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        // Joined by hand because Qt::ISODate would put a 'T' between date and time. Only the clock
        // reading is kept, as in "2024-03-05 08:05:00"; a zone or offset is not written.
        m_value = stamp.date().toString(Qt::ISODate) + u' ' + timeText(stamp.time());
        break;
    }
    default:
        m_value = value;
    }
}

Variant::Variant(const QString &text) : m_value(text) {}

Variant::Variant(QString &&text) : m_value(QString())
{
    // Moved into the variant's own string: no reference count taken and dropped per cell.
    m_value.setValue(std::move(text));
}

Variant Variant::fromUtf8(const char *text, qsizetype size)
{
    return QString::fromUtf8(text, size);
}

Variant Variant::fromBytes(const char *bytes, qsizetype size)
{
    // Plain already: none of the normalising of the QVariant constructor.
    Variant made;
    made.m_value = QVariant(QByteArray(bytes, size));
    return made;
}

Variant::Variant(int number) : m_value(number) {}

Variant::Variant(qint64 number) : m_value(static_cast<qlonglong>(number)) {}

Variant::Variant(double number) : m_value(number) {}

Variant::Variant(bool flag) : m_value(flag) {}

bool Variant::isNull() const
{
    // Only an invalid QVariant is Null. Empty text given as a QString is a valid value, so it is
    // not Null and does not equal Null.
    return !m_value.isValid();
}

QString Variant::toText() const
{
    switch (m_value.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        // The text itself, without the conversion machinery of QVariant::toString.
        return *static_cast<const QString *>(m_value.constData());
    case QMetaType::Double:
    case QMetaType::Float:
        return convert::numberText(m_value.toDouble());
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(m_value.toByteArray());
    default:
        return m_value.toString();
    }
}

double Variant::toDouble() const
{
    const int type = m_value.metaType().id();
    if (type == QMetaType::UnknownType)
        return 0.0;
    if (type == QMetaType::Bool)
        return m_value.toBool() ? 1.0 : 0.0;
    if (isNumber(type))
        return m_value.toDouble();
    return convert::val(toText());
}

qint64 Variant::toInt() const
{
    const int type = m_value.metaType().id();
    if (type == QMetaType::UnknownType)
        return 0;
    if (type == QMetaType::Bool)
        return m_value.toBool() ? 1 : 0;
    if (isWhole(type))
        return m_value.toLongLong();
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Whole types returned above,
    // because a double cannot hold every 64-bit integer.
    return convert::roundHalfEven(toDouble());
}

bool Variant::toBool() const
{
    const int type = m_value.metaType().id();
    if (type == QMetaType::UnknownType)
        return false;
    if (type == QMetaType::Bool)
        return m_value.toBool();
    // The words are tested first, since read as numbers both would be 0. They match in either
    // case, so the "True" and "False" of toText read back correctly.
    if (type == QMetaType::QString) {
        const QString text = m_value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0.0;
}

bool Variant::operator==(const Variant &other) const
{
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    const int type = m_value.metaType().id();
    const int otherType = other.m_value.metaType().id();
    // Whole numbers are compared as integers, so that large neighbours past 2^53 stay distinct; as
    // doubles they could compare equal.
    if (isWhole(type) && isWhole(otherType))
        return m_value.toLongLong() == other.m_value.toLongLong();
    if (isNumber(type) && isNumber(otherType))
        return toDouble() == other.toDouble();
    // With text on either side the spelling decides: the number 1 equals the text "1" but not
    // "1.0".
    return toText() == other.toText();
}

} // namespace ado
