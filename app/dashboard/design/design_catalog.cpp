/*
 * Reads and changes the two catalog lists inside a design's JSON and runs the page flows around
 * them. The free functions work directly on the JSON they are given, while the controller holds
 * the selected section and a row model filled from a copy of that section's list. A change goes
 * into the design first and is then announced with changed(); the design's notification brings the
 * controller back to refresh its rows and emit its own signal. The rows are therefore never edited
 * directly.
 */
#include "app/dashboard/design/design_catalog.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace design_catalog {

namespace {

// The index is not checked here; select lets only valid ones into the controller's section_.
std::string keyOf(int section)
{
    return design_catalog::sections[section].key;
}

// Points into the design itself, so the result holds only until that list is replaced. Null means
// the key is missing or its value is not a list.
Json *listIn(Json &design, int section)
{
    Json *list = json::findMutable(design, keyOf(section));
    return list && list->is_array() ? list : nullptr;
}

} // namespace

Json entries(const Json &design, int section)
{
    const Json *list = json::find(design, keyOf(section));
    return list && list->is_array() ? *list : Json::array();
}

Json savedEntry(
    const std::optional<Json> &given, const QString &name, const QString &detail, bool legislation)
{
    const Json none = Json::object();
    const Json &entry = given ? *given : none;
    // Keeping the id is what lets store find and replace the entry that was edited.
    const QString id = given ? json::textOr(entry, "id") : api::requestUuid();
    // For a document type the detail argument is ignored and the stored text is kept, since its
    // dialog has no such field.
    const QString kept = legislation ? detail : json::textOr(entry, "detail");
    // Only these three fields are written, so anything else the given entry held is gone once
    // store replaces it. The name arrives already trimmed by the dialog.
    return Json::object({ { "id", json::toStd(id) }, { "name", json::toStd(name) },
        { "detail", json::toStd(kept.trimmed()) } });
}

void store(Json &design, int section, Json entry)
{
    // Writing a key into a JSON list or plain value would throw, so a design that is not an object
    // is left alone.
    if (!design.is_object()) {
        return;
    }
    Json *list = listIn(design, section);
    if (!list) {
        design[keyOf(section)] = Json::array();
        list = listIn(design, section);
    }
    const QString id = json::textOr(entry, "id");
    for (Json &existing : *list) {
        if (json::textOr(existing, "id") == id) {
            existing = std::move(entry);
            return;
        }
    }
    // No entry has this id: it is new, or it was removed while its dialog was open, in which case
    // saving puts it back at the end.
    list->push_back(std::move(entry));
}

void remove(Json &design, int section, const QString &id)
{
    if (Json *list = listIn(design, section)) {
        for (auto at = list->begin(); at != list->end(); ++at) {
            if (json::textOr(*at, "id") == id) {
                // Erasing invalidates the iterator, so the loop has to end here; ids are taken to
                // be unique.
                list->erase(at);
                return;
            }
        }
    }
}

} // namespace design_catalog

namespace {

// Waited after the dialog closes, whether it was saved or cancelled.
constexpr Milliseconds settle { 250 };

} // namespace

// The context parameter has been moved into the base class by the time the row model is built,
// hence this->context(), which reads the base's copy.
DesignCatalogController::DesignCatalogController(
    PageContext context, DeveloperDesign *design, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , design_(design)
    , arabic_(arabic)
    , rows_(new RecordListModel({},
          {
              { "id", [](const Json &entry) -> QVariant { return json::textOr(entry, "id"); } },
              { "name", [](const Json &entry) -> QVariant { return json::textOr(entry, "name"); } },
              { "detail", [](const Json &entry) -> QVariant { return json::textOr(entry, "detail"); } },
          },
          this->context().strings(), this))
{
    if (design) {
        // Edits made elsewhere (a reset, another view) show here too.
        connect(design, &DeveloperDesign::notified, this, [this] {
            // Rows are refreshed before the signal, because listeners read them as soon as it
            // arrives.
            refresh();
            emit changed();
        });
    }
    refresh();
}

void DesignCatalogController::refresh()
{
    // A design that has been destroyed leaves the pointer null, and the list becomes empty.
    const Json entries = design_ ? design_catalog::entries(design_->design(), section_) : Json::array();
    rows_->reset(std::vector<Json>(entries.begin(), entries.end()));
}

void DesignCatalogController::select(int section)
{
    // Choosing the current section again does nothing, so no redraw follows.
    if (section != section_ && section >= 0 && section < int(std::size(design_catalog::sections))) {
        section_ = section;
        refresh();
        emit changed();
    }
}

Task<> DesignCatalogController::edit(std::optional<Json> entry)
{
    // Fixed before the waits: the answer belongs to the section the dialog was opened for, even if
    // another one is selected meanwhile.
    const int section = section_;
    const bool legislation = section == design_catalog::legislation;
    const Json none = Json::object();
    const Json &given = entry ? *entry : none;
    QWidget *parent = host();
    DesignTextDialog::Options options;
    options.title = inlineText(arabic_, u"إضافة / تعديل في التجربة", u"Add / edit in trial");
    options.width = 480;
    options.scrollable = true;
    options.arabic = arabic_;
    options.saveText = inlineText(arabic_, u"حفظ في المسودة", u"Save to draft");
    options.fields.push_back({ QStringLiteral("name"), inlineText(arabic_, u"الاسم", u"Name"), 160, 1,
        json::textOr(given, "name") });
    if (legislation) {
        options.fields.push_back(
            { QStringLiteral("detail"), inlineText(arabic_, u"رابط المصدر أو الكتاب", u"Source or book URL"),
                1000, 1, json::textOr(given, "detail") });
    }
    const std::optional<std::vector<QString>> texts
        = co_await untilClosed(askDesignTexts(parent, std::move(options)));
    // The dialog's fields settle before the list changes under it.
    co_await sleepFor(settle, context().timers(), abortSignal());
    // No texts means the dialog was cancelled; the design may also have gone during the waits.
    if (!texts || !design_) {
        co_return;
    }
    // The texts come in the order of the fields, and a second one exists only for legislation.
    const QString detail = legislation ? texts->at(1) : QString();
    design_catalog::store(
        design_->design(), section, design_catalog::savedEntry(entry, texts->at(0), detail, legislation));
    // The page redraws on the design's notification.
    design_->changed();
}

void DesignCatalogController::remove(const QString &id)
{
    if (!design_) {
        return;
    }
    design_catalog::remove(design_->design(), section_, id);
    // The page redraws on the design's notification.
    design_->changed();
}

} // namespace rarade

#include "moc_design_catalog.cpp"
