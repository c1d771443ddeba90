#pragma once

#include "app/core/json.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The choices and arithmetic of the approved dashboard apart from any widget: which layout a user
// gets, the rows' heights and widths, the sample data of the preview, the entry lines and the
// attention strip's cards. The widgets only place what these give.
namespace rarade {
class RecordListModel;
class Strings;
} // namespace rarade

namespace rarade::approved_dashboard {

// The narrowest window that gets the approved dashboard in place of the plain board.
inline constexpr int minimumWindowWidth = 1250;
inline constexpr int headerHeight = 110;
inline constexpr int quickRowHeight = 82;
inline constexpr int gap = 9;

enum class Layout { editing, personal, published, reference };
// A design in scope that is being edited wins; then office owners and lawyers outside the preview
// get their own panels; then a published design; else the reference layout.
Layout layoutFor(bool designEditing, bool designPublished, bool samplePreview, const QString &role);

// The height of the reference layout's first two rows for the window's height: a third of what the
// header, ticker, quick actions, footer and gaps leave, within 155 … 245.
int rowHeight(int windowHeight);
// The third row is shorter.
int thirdRowHeight(int rowHeight);
struct Cell {
    int x;
    int width;
};
// Panels side by side by their flex, gap apart, from the left edge whatever the reading direction.
std::vector<Cell> rowCells(int width, const std::vector<int> &flex, int gap);

// What the dashboard shows: the read itself, or the fixed sample while previewing.
Json displayDashboard(const Json &read, bool samplePreview, bool arabic);
std::vector<Json> previewCases(bool arabic);
std::vector<Json> previewDocuments(bool arabic);

// The date of an entry line: the first of "scheduled_at", "due_at", "created_at" present, as text,
// cut to its first 10 characters when it has as many.
QString entryDate(const Json &record);
// While previewing the sample's own "title", else the record's display title.
QString entryTitle(const Json &record, bool samplePreview);
// The lines of an entry list: each record's "title" and "date" as above, the record kept for the
// tap that opens it.
std::shared_ptr<const RecordListModel> entryLines(
    std::vector<Json> records, bool samplePreview, const Strings &strings);

using Permission = std::function<bool(const QString &permission)>;

struct AttentionItem {
    Json record;
    QString kind;
};
// Today's tasks with "tasks.read", then what needs attention with "sessions.read".
std::vector<AttentionItem> attentionItems(const Json &display, const Permission &can);

enum class CardKind { item, devices, nothing };
// One card per item, at least four, the places after the items empty; the first empty place offers
// the devices awaiting approval when the user may approve them and some wait.
std::vector<CardKind> attentionCards(int items, bool devicesOffered);
// "devices.approve" appears in no role's permissions; approving devices is "devices.manage".
bool mayReviewDevices(const Permission &can);

// The quick actions the host offers, in their order, each behind its permission; the key names
// what it does.
struct QuickActionEntry {
    const char *key;
    const char *arabic;
    const char *english;
    const char *icon;
    const char *permission;
};
const std::vector<QuickActionEntry> &quickActionEntries();

} // namespace rarade::approved_dashboard
