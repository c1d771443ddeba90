#pragma once

#include "app/core/json.h"
#include "app/ui/kit/office_icons.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// The small cards of the module bodies: an information line, the storage use, the 05:00 backup
// protection and metric cards.
namespace rarade {

class Strings;

namespace module_cards {

QWidget *info(const QString &text, const IconGlyph &icon, QWidget *parent);
// From the storage answer's "used_percent" (0 when absent).
QWidget *storage(const Strings &strings, const Json &answer, QWidget *parent);
QWidget *backupProtection(bool arabic, const Json &status, QWidget *parent);
// One card per key, in order: its label over the value, or "0.000" when absent.
QWidget *metrics(const Strings &strings, const Json &values, const QStringList &keys, QWidget *parent);

} // namespace module_cards
} // namespace rarade
