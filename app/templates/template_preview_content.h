#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the preview window shows of a filled template's record, read once when the record arrives:
// its language, title, text, the fields left blank, the warnings, the values to review with their
// sources' lines, and where each filled value came from.
namespace rarade::templates {

// The texts of the window, apart from the widgets that show them.
namespace preview_text {

// The language of the record: only "arabic" false gives English.
bool arabic(const Json &preview);
// A field key under its Arabic label in Arabic (the key itself where it has none), as it is in
// English.
QString fieldLabel(const QString &key, bool arabic);
// The line of the keys left blank; empty for an empty or absent list.
QString missingFields(const Json &keys, bool arabic);
// The second line of a needs-review option: its name, its page, then its quote on a line of its own.
QString optionDetail(const Json &option, bool arabic);
// The second line of a field's source entry.
QString sourceDetail(const Json &entry, bool arabic);
// A JSON value shown as text: a text as it is, a number in decimal, anything else as compact JSON
// (null as nothing).
QString valueText(const Json &value);

} // namespace preview_text

struct TemplatePreviewContent {
    // A line under a heading: the value or field, and its detail.
    struct Line {
        QString title;
        QString detail;
    };
    // A value that needs review: the field's label and the candidate values.
    struct Review {
        QString field;
        std::vector<Line> options;
    };

    // Only "arabic" false gives English.
    bool arabic = true;
    QString title;
    // Only "allowApproval" false takes the approve button away.
    bool allowApproval = true;
    // The line of the keys left blank; empty when none.
    QString missing;
    QStringList warnings;
    // The "conflicts", then the "evidence_candidates".
    std::vector<Review> reviews;
    QString text;
    // One line per filled field, in the record's order.
    std::vector<Line> sources;

    static TemplatePreviewContent of(const Json &preview);
};

} // namespace rarade::templates
