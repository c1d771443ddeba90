#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace rarade::test {

// Texts written as UTF-8 literals, for the tables of expected lines.
inline QStringList utf8Texts(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out << QString::fromUtf8(text);
    }
    return out;
}

} // namespace rarade::test
