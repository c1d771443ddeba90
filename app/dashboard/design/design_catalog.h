#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// The two trial catalogs of a design, the document types and the legislation sources and books
// that the role preview serves, and the flows that change them as draft changes.
namespace rarade {

class DeveloperDesign;

namespace design_catalog {

struct Section {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
};
inline constexpr Section sections[] = {
    { "document_types", u"أنواع المستندات", u"Document types" },
    { "zeziv_sources", u"مصادر التشريعات والكتب", u"Legislation sources and books" },
};
inline constexpr int legislation = 1;

// The section's entries; empty when the key is missing or holds no list.
Json entries(const Json &design, int section);
// The entry the dialog saves: the given one's id (a new v4 UUID when adding), the trimmed name and,
// for legislation, the trimmed detail; a document type keeps the detail it had, or "".
Json savedEntry(
    const std::optional<Json> &given, const QString &name, const QString &detail, bool legislation);
// The section with entry in place of the one of its id, or appended; a missing or non-list section
// becomes a list.
void store(Json &design, int section, Json entry);
// The section without the entry of this id.
void remove(Json &design, int section, const QString &id);

} // namespace design_catalog

// The flows of the page: the selected section, the dialog and its settling wait, removal.
class DesignCatalogController : public PageController {
    Q_OBJECT
public:
    DesignCatalogController(
        PageContext context, DeveloperDesign *design, bool arabic, QObject *parent = nullptr);

    DeveloperDesign *design() const { return design_; }
    int section() const { return section_; }
    void select(int section);
    // The "Add / edit in trial" dialog over the page: adds without an entry, else edits it.
    Task<> edit(std::optional<Json> entry);
    void remove(const QString &id);
    // The entries of the selected section. Row values: "id", "name", "detail" (texts, empty when
    // missing); the entry itself for the edit that sends it back.
    RecordListModel &rows() const { return *rows_; }

private:
    // The rows again from the design: on a change of section and on the design's notification.
    void refresh();

    QPointer<DeveloperDesign> design_;
    bool arabic_;
    int section_ = 0;
    RecordListModel *rows_;
};

} // namespace rarade
