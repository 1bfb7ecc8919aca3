/*
 * Packs the kept columns of many rows into one byte array and reads single values back. append
 * writes one tagged value per kept column, in the order of m_columns, and notes in m_starts where
 * the row begins; value starts there and steps over the values before the wanted slot. Writer and
 * reader must agree on the bytes behind each tag, so a change to one needs the same change in the
 * other.
 */
#include "platform/report/ReportRowStore.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace report {

namespace {

// Room for n more bytes at the end of data, for the caller to fill: one call a value instead
// of an append for each of its parts.
char *grow(QByteArray &data, qsizetype n)
{
    // The pointer returned holds only until data next changes, as a resize may move the bytes.
    const qsizetype at = data.size();
    data.resize(at + n);
    return data.data() + at;
}

template <typename T> char *put(char *out, T value)
{
    // Copied with memcpy because values are packed without padding and may lie where their type is
    // not aligned.
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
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

// Room for a value's tag and its length in the long form.
constexpr qsizetype headerRoom = 1 + 1 + sizeof(quint32);

// A size of 254 takes one byte; 300 takes five, the 255 mark and then the number in four.
char *putSize(char *out, qsizetype size)
{
    if (size < LongSize)
        return put(out, quint8(size));
    return put(put(out, LongSize), quint32(size));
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
    const ado::Variant none;
    for (const int column : m_columns) {
        // A column of -1 or past the row's end is stored as Null, so a row holds exactly one value
        // per kept column; value counts on that to find its slot.
        const QVariant &value = (column >= 0 && column < row.size() ? row[column] : none).toVariant();
        if (!value.isValid()) {
            put(grow(m_data, 1), Tag::Null);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            put(put(grow(m_data, 1 + sizeof(bool)), Tag::Bool), value.toBool());
            break;
        case QMetaType::Int:
            put(put(grow(m_data, 1 + sizeof(int)), Tag::Int), value.toInt());
            break;
        case QMetaType::LongLong:
            put(put(grow(m_data, 1 + sizeof(qint64)), Tag::Int64), value.toLongLong());
            break;
        case QMetaType::Double:
            put(put(grow(m_data, 1 + sizeof(double)), Tag::Double), value.toDouble());
            break;
        case QMetaType::QString:
            appendText(value.toString());
            break;
        default: {
            QByteArray packed;
            QDataStream stream(&packed, QIODevice::WriteOnly);
            stream << value;
            char *out = putSize(put(grow(m_data, headerRoom + packed.size()), Tag::Other), packed.size());
            std::memcpy(out, packed.constData(), packed.size());
            // Room was taken for the long form of the length; what the short form leaves over is
            // cut, as the next value must begin right here. For 40 packed bytes, 46 are added and
            // 42 used.
            m_data.truncate(out + packed.size() - m_data.constData());
        }
        }
    }
}

void ReportRowStore::appendText(const QString &text)
{
    // Most texts are short and ASCII: their UTF-8 is their units, copied in place.
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    // An empty text comes this way too and takes two bytes, a tag and a length of 0, so it stays
    // distinct from Null.
    if (text.size() < LongSize && std::all_of(text.cbegin(), text.cend(), ascii)) {
        char *out = put(put(grow(m_data, 2 + text.size()), Tag::Text), quint8(text.size()));
        for (const QChar c : text)
            *out++ = char(c.unicode());
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    char *out = putSize(put(grow(m_data, headerRoom + utf8.size()), Tag::Text), utf8.size());
    std::memcpy(out, utf8.constData(), utf8.size());
    m_data.truncate(out + utf8.size() - m_data.constData());
}

ado::Variant ReportRowStore::value(qsizetype row, int slot) const
{
    // The test of slot is also what ends the loop below, which has no end condition and returns
    // once i reaches slot.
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
            // Read even when not wanted, as take is what moves at on to the next tag. With the
            // values Int 7, Null and the text ab, slot 2 steps over 5 bytes and then 1 before it
            // reads the text.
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
                // The bytes are read where they lie in m_data, without a copy, and decoded before
                // the return.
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
