#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>

// A library hit may name a page, a judgment's span or an article inside a larger stored source; its
// anchor is that source's own entry and the page to open it at. Every reader that opens a stored
// source at a page goes through here.
namespace rarade::library {

struct LibraryAnchor {
    // 1 to 100,000.
    int page = 1;
    QString source;
    bool operator==(const LibraryAnchor &) const = default;
};

// The highest page an anchor names.
inline constexpr int maxAnchorPage = 100'000;

// An identifier's text form: a text as it is, an integer in decimal, "" when absent or null.
QString idText(const Json *id);
// The text form of an entry's "id".
QString entryId(const Json &entry);

// A value as a page from 1 to 100,000: a number's whole part, or a text of decimal digits.
std::optional<int> anchorPage(const Json &value);

LibraryAnchor libraryResultAnchor(const Json &entry);

// A copy of the entry whose "id" is the anchor's source and whose "page_number" is its page.
Json librarySourceEntry(const Json &entry);

// The one line under every library entry that says how far it binds in Oman: a foreign source is a
// comparative reference only, a book a scholarly one, and anything else still needs its currency
// checked against the official source.
struct JurisdictionNoticeText {
    QString text;
    // A foreign source: shown in the warning colour, else in muted grey.
    bool comparative = false;
};

JurisdictionNoticeText jurisdictionNotice(const Json &entry, bool arabic);

// "/zeziv/collected-library/<id>/<leaf>", the id one segment (api::path refuses an empty or dotted
// one before anything is sent).
QString entryPath(const QString &id, const char *leaf);

} // namespace rarade::library
