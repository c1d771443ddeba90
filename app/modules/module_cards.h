#pragma once

#include "app/modules/record_values.h"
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
// usedPercent: pages::storageUse of the storage answer.
QWidget *storage(const Strings &strings, double usedPercent, QWidget *parent);
QWidget *backupProtection(bool arabic, const pages::BackupProtection &status, QWidget *parent);
// One card per metric, in order: its label over the value.
QWidget *metrics(const Strings &strings, const std::vector<pages::MetricText> &values, QWidget *parent);

} // namespace module_cards
} // namespace rarade
