#pragma once

#include "app/core/json.h"

#include <QString>

#include <memory>
#include <vector>

// What the revisions page shows of a template type's history: its title and each revision's two
// lines, read from the records when they arrive.
namespace rarade {
class RecordListModel;
class Strings;
} // namespace rarade

namespace rarade::templates {

// "Template 1 · Revision 2" and "<created_at> · Draft" of a history row.
QString revisionTitle(bool arabic, const Json &row);
QString revisionSubtitle(bool arabic, const Json &row);
// The page's title: the type's name in Arabic, a fixed text in English.
QString revisionsTitle(bool arabic, const Json &type);
// The history as rows: each revision's "id", "title" and "subtitle".
std::unique_ptr<RecordListModel> revisionRows(bool arabic, const Strings &strings, std::vector<Json> rows);

} // namespace rarade::templates
