#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace ado {

// A database or procedure value that may be Null, as the hospital's records are.
class Variant
{
public:
    Variant() = default;
    Variant(const QVariant &value); // NOLINT: implicit on purpose, values flow in from Qt
    Variant(const QString &text);   // NOLINT
    Variant(QString &&text);        // NOLINT
    Variant(int number);            // NOLINT
    Variant(qint64 number);         // NOLINT
    Variant(double number);         // NOLINT
    Variant(bool flag);             // NOLINT
    // A bare string literal would otherwise become a bool: write u"text"_s.
    Variant(const char *) = delete;
    Variant(const char16_t *) = delete;

    static Variant null() { return {}; }
    // Text and bytes as the engines hand them over.
    static Variant fromUtf8(const char *text, qsizetype size);
    static Variant fromBytes(const char *bytes, qsizetype size);

    bool isNull() const;
    const QVariant &toVariant() const { return m_value; }

    // Text with Null as empty text.
    QString toText() const;
    // The numeric value: numbers as they are, text by its leading number (else 0), Null as 0.
    double toDouble() const;
    // Whole number, rounded half to even like the runtime's integer conversion.
    qint64 toInt() const;
    // Null and zero are false; text "true"/"false" or a number otherwise.
    bool toBool() const;

    bool operator==(const Variant &other) const;

private:
    QVariant m_value;
};

} // namespace ado

// Rows of values are moved as memory when their lists grow, as QVariant is.
Q_DECLARE_TYPEINFO(ado::Variant, Q_RELOCATABLE_TYPE);
