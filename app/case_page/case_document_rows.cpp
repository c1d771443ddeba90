/*
 * Turns one document's record into the values its card shows and is filtered by. The column and
 * value tables hand the model one function for each value, and the title is the common source: it
 * gives the shown text, the badge from its extension and the key for finding duplicates. The badge
 * in turn decides the group, which the section compares with the chosen file kind.
 */
#include "app/case_page/case_document_rows.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade::case_documents {

namespace {

// Goes by the media type alone and by exact match, so a title ending in .pdf does not make a
// document printable.
bool printable(const Json &document)
{
    const QString media = json::textOr(document, "media_type");
    return media == QLatin1String("application/pdf") || media == QLatin1String("image/jpeg")
        || media == QLatin1String("image/png");
}

} // namespace

std::vector<ColumnSpec> cardColumns(const Strings &strings)
{
    (void)strings;
    return { { .key = "title", .format = [](const Json &document) -> QVariant {
                  return text_cut::shown(forms::recordTitle(document));
              } } };
}

// The lambdas take strings by copy, because the model calls them after this function has returned.
std::vector<RowValueSpec> cardValues(const Strings &strings)
{
    return {
        { "id", [](const Json &document) -> QVariant { return json::fieldText(document, "id"); } },
        { "full_title", [](const Json &document) -> QVariant { return forms::recordTitle(document); } },
        { "badge", [strings](const Json &document) -> QVariant { return fileBadge(document, strings); } },
        { "group", [strings](const Json &document) -> QVariant { return fileGroup(document, strings); } },
        { "facts",
            [strings](const Json &document) -> QVariant {
                // Builds badge, version and type in that order, such as "PDF · … 2 · contract". A
                // missing or null version shows a dash, while a version of 0 is still written; a
                // blank type adds no separator.
                QStringList facts { fileBadge(document, strings),
                    strings(QStringLiteral("version")) + QLatin1Char(' ')
                        + (json::contains(document, "version") && !json::find(document, "version")->is_null()
                                ? forms::textForm(json::find(document, "version"))
                                : QStringLiteral("—")) };
                const QString type = json::textOr(document, "document_type").trimmed();
                if (!type.isEmpty()) {
                    facts << type;
                }
                return text_cut::shown(writtenNumbers(facts.join(QStringLiteral(" · ")), strings.isArabic()));
            } },
        { "name_key", [](const Json &document) -> QVariant { return nameKey(document); } },
        { "printable", [](const Json &document) -> QVariant { return printable(document); } },
        // Signed when the user may write: neither a mail's attachment nor a document shared read-only.
        { "signable",
            [](const Json &document) -> QVariant {
                // Only an explicit true for read-only sharing rules a document out. The card also
                // requires write permission and a PDF or DOCX badge.
                return json::textOr(document, "source") != QLatin1String("attachment")
                    && json::boolean(document, "shared_read_only") != true;
            } },
    };
}

// " Contract.PDF" and "contract.pdf" both give "contract.pdf" and so count as the same name.
QString nameKey(const Json &document)
{
    return forms::recordTitle(document).trimmed().toLower();
}

QString fileBadge(const Json &document, const Strings &strings)
{
    // Blanks around a name are no part of its extension.
    const QString title = forms::recordTitle(document).trimmed();
    // The last dot counts. "report.docx" has 11 characters and its dot at 6, so 11 - 6 - 1 = 4 and
    // the badge is DOCX. In "brief.final draft" 11 characters follow the dot, so the media type
    // decides.
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && title.size() - dot - 1 <= 7) {
        return title.mid(dot + 1).toUpper();
    }
    const QString media = json::textOr(document, "media_type");
    if (media == QLatin1String("application/pdf")) {
        return QStringLiteral("PDF");
    }
    if (media == QLatin1String("application/vnd.openxmlformats-officedocument.wordprocessingml.document")) {
        return QStringLiteral("DOCX");
    }
    if (media == QLatin1String("application/msword")) {
        return QStringLiteral("DOC");
    }
    return inlineText(strings.isArabic(), "ملف", "File");
}

// "Word" is the same in both languages, as the file kind filter compares it as a key.
QString fileGroup(const Json &document, const Strings &strings)
{
    const QString badge = fileBadge(document, strings);
    if (badge == QLatin1String("DOCX") || badge == QLatin1String("DOC")) {
        return QStringLiteral("Word");
    }
    return badge;
}

// One pass suffices: a name goes into the result when it is met again, so three equal titles give
// one entry. Empty names are passed over and never count as duplicates.
QSet<QString> duplicateNames(const std::vector<Json> &documents)
{
    QSet<QString> seen;
    QSet<QString> twice;
    for (const Json &document : documents) {
        const QString name = nameKey(document);
        if (name.isEmpty()) {
            continue;
        }
        if (seen.contains(name)) {
            twice.insert(name);
        }
        seen.insert(name);
    }
    return twice;
}

} // namespace rarade::case_documents
