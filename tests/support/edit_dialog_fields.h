#pragma once

#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/edit_dialog_controller.h"

#include <QStringList>

// The fields of an open edit dialog, by key, for tests that fill a form.
namespace rarade::test {

// The index of the field named key, or -1.
inline int fieldIndex(EditDialog &dialog, const char *key)
{
    const auto &fields = dialog.controller().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].key == QLatin1String(key)) {
            return int(i);
        }
    }
    return -1;
}

// The keys of the dialog's fields, in their order.
inline QStringList fieldKeys(EditDialog &dialog)
{
    QStringList out;
    for (const FieldSpec &entry : dialog.controller().fields()) {
        out << entry.key;
    }
    return out;
}

} // namespace rarade::test
