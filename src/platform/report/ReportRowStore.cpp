#include "platform/report/ReportRowStore.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>

namespace report {

namespace {

template <typename T> void put(QByteArray &data, T value)
{
    data.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template <typename T> T take(const char *&at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// A length: one byte below 255, else 255 and the whole number; most texts of a row are short.
constexpr quint8 LongSize = 255;

void putSize(QByteArray &data, qsizetype size)
{
    if (size < LongSize) {
        put(data, quint8(size));
        return;
    }
    put(data, LongSize);
    put(data, quint32(size));
}

qsizetype takeSize(const char *&at)
{
    const quint8 size = take<quint8>(at);
    return size < LongSize ? size : qsizetype(take<quint32>(at));
}

} // namespace

ReportRowStore::ReportRowStore(QList<int> columns) : m_columns(std::move(columns)) {}

void ReportRowStore::append(const QList<ado::Variant> &row)
{
    m_starts.append(quint32(m_data.size()));
    for (const int column : m_columns) {
        const QVariant value = row.value(column).toVariant();
        if (!value.isValid()) {
            put(m_data, Tag::Null);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            put(m_data, Tag::Bool);
            put(m_data, value.toBool());
            break;
        case QMetaType::Int:
            put(m_data, Tag::Int);
            put(m_data, value.toInt());
            break;
        case QMetaType::LongLong:
            put(m_data, Tag::Int64);
            put(m_data, value.toLongLong());
            break;
        case QMetaType::Double:
            put(m_data, Tag::Double);
            put(m_data, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            put(m_data, Tag::Text);
            putSize(m_data, text.size());
            m_data.append(text);
            break;
        }
        default: {
            QByteArray packed;
            QDataStream stream(&packed, QIODevice::WriteOnly);
            stream << value;
            put(m_data, Tag::Other);
            putSize(m_data, packed.size());
            m_data.append(packed);
        }
        }
    }
}

ado::Variant ReportRowStore::value(qsizetype row, int slot) const
{
    if (row < 0 || row >= m_starts.size() || slot < 0 || slot >= m_columns.size())
        return {};
    const char *at = m_data.constData() + m_starts[row];
    for (int i = 0;; ++i) {
        const Tag tag = take<Tag>(at);
        const bool wanted = i == slot;
        switch (tag) {
        case Tag::Null:
            if (wanted)
                return {};
            break;
        case Tag::Bool: {
            const bool value = take<bool>(at);
            if (wanted)
                return value;
            break;
        }
        case Tag::Int: {
            const int value = take<int>(at);
            if (wanted)
                return value;
            break;
        }
        case Tag::Int64: {
            const qint64 value = take<qint64>(at);
            if (wanted)
                return value;
            break;
        }
        case Tag::Double: {
            const double value = take<double>(at);
            if (wanted)
                return value;
            break;
        }
        case Tag::Text:
        case Tag::Other: {
            const qsizetype size = takeSize(at);
            if (wanted) {
                if (tag == Tag::Text)
                    return QString::fromUtf8(at, size);
                QVariant value;
                QDataStream stream(QByteArray::fromRawData(at, size));
                stream >> value;
                return value;
            }
            at += size;
        }
        }
    }
}

} // namespace report
