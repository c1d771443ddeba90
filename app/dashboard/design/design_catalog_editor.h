#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The page on which the platform owner edits the two trial catalogs of a design, the document
// types and the legislation sources and books that the role preview serves. Every change stays in
// the design as a draft change.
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
    // The "Add / edit in trial" dialog over parent: adds without an entry, else edits it.
    Task<> edit(QWidget *parent, std::optional<Json> entry);
    void remove(const QString &id);

private:
    QPointer<DeveloperDesign> design_;
    bool arabic_;
    int section_ = 0;
};

class DesignCatalogEditor : public QWidget {
    Q_OBJECT
public:
    DesignCatalogEditor(
        const PageContext &context, DeveloperDesign *design, bool arabic, QWidget *parent = nullptr);

    DesignCatalogController &controller() const { return *controller_; }

private:
    void redraw();

    bool arabic_;
    DesignCatalogController *controller_;
    QWidget *chips_;
    QVBoxLayout *rows_;
};

} // namespace rarade
