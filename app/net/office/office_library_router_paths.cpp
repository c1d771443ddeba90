/*
 * Decides from text alone which API requests fall to the office node, by comparing a path segment
 * by segment with short lists of patterns. A public test picks the list for its method and hands
 * it to anyMatches, which tries the patterns through matches and segmentMatches until one fits.
 * The broader tests build on the narrower ones: coreWritePath and coreReadPath both ask
 * officeDomainPath, so an entry added there widens them too. No state is kept, and a method or
 * path that fits no list gives false.
 */
#include "app/net/office/office_library_router_paths.h"

#include <QList>

#include <algorithm>
#include <initializer_list>

namespace rarade {

namespace {

// A pattern is a path whose segments are literals or one of the identifier forms:
// {H} 36 of hex digits (either case) and "-"; {h} 36 of 0-9, a-f and "-"; {A} 36 of ASCII letters,
// digits and "-"; {n} a decimal number from 1 up without leading zeros.
using Patterns = std::initializer_list<QStringView>;

// A plain ASCII range, because QChar::isDigit would also accept the decimal digits of other
// scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLowerHex(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f');
}

bool isHex(QChar c)
{
    return isLowerHex(c) || (c >= u'A' && c <= u'F');
}

bool isAsciiAlnum(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Only length and alphabet are tested, so hyphens count anywhere among the 36 characters. The
// usual 8-4-4-4-12 layout, 32 digits and 4 hyphens, fits.
template<class Allowed> bool identifier36(QStringView segment, Allowed allowed)
{
    return segment.size() == 36
        && std::all_of(segment.begin(), segment.end(), [&](QChar c) { return c == u'-' || allowed(c); });
}

bool segmentMatches(QStringView pattern, QStringView segment)
{
    if (pattern == u"{H}") {
        return identifier36(segment, isHex);
    }
    if (pattern == u"{h}") {
        return identifier36(segment, isLowerHex);
    }
    if (pattern == u"{A}") {
        return identifier36(segment, isAsciiAlnum);
    }
    if (pattern == u"{n}") {
        // The empty test comes first because front() needs a character. "10" passes, "0" and "07"
        // fail on the leading zero, "1a" fails on the letter.
        return !segment.isEmpty() && segment.front() != u'0'
            && std::all_of(segment.begin(), segment.end(), isDigit);
    }
    // Whatever is none of the four forms is a literal, compared with its case, so a new form needs
    // its own branch above.
    return pattern == segment;
}

bool matches(QStringView pattern, QStringView path)
{
    // The leading "/" gives both lists an empty first segment. "/hr/leaves" splits into "", "hr"
    // and "leaves"; a trailing slash would add a fourth segment and fail the count test.
    const QList<QStringView> want = pattern.split(u'/');
    const QList<QStringView> have = path.split(u'/');
    // An identifier form stands for exactly one segment, so the counts must agree; the loop also
    // relies on this when it indexes both lists.
    if (want.size() != have.size()) {
        return false;
    }
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (!segmentMatches(want[i], have[i])) {
            return false;
        }
    }
    return true;
}

bool anyMatches(Patterns patterns, QStringView path)
{
    return std::any_of(
        patterns.begin(), patterns.end(), [&](QStringView pattern) { return matches(pattern, path); });
}

} // namespace

bool OfficeLibraryRouterPaths::officeDomainPath(QStringView method, QStringView path)
{
    // PUT has no list further down, so the preferences are its only path here.
    if ((method == u"GET" || method == u"PUT") && path == u"/notifications/preferences") {
        return true;
    }
    if (method == u"GET") {
        return anyMatches(
            { u"/finance/claims", u"/finance/summary", u"/finance/court-fees", u"/finance/ledger",
                u"/finance/employee-salaries", u"/reports/finance", u"/hr/employees", u"/hr/leaves",
                u"/hr/holidays", u"/recycle-bin", u"/finance/claims/{H}", u"/hr/employees/{H}/balance",
                u"/hr/employees/{H}/profile", u"/hr/leaves/{H}/history" },
            path);
    }
    if (method == u"POST") {
        return anyMatches(
            { u"/finance/claims", u"/finance/ledger", u"/hr/holidays", u"/hr/employees",
                u"/hr/employees/register", u"/hr/leaves", u"/finance/claims/{H}/payments",
                u"/finance/court-fees/{H}/settle", u"/finance/ledger/{H}/review",
                u"/finance/employee-salaries/{H}", u"/hr/employees/{H}/events", u"/hr/leaves/{H}/decision" },
            path);
    }
    if (method == u"PATCH") {
        return matches(u"/finance/claims/{H}", path);
    }
    return false;
}

bool OfficeLibraryRouterPaths::coreWritePath(QStringView method, QStringView path)
{
    // PUT can give true only through this call, as no branch below handles that method.
    if (officeDomainPath(method, path)) {
        return true;
    }
    if (method == u"POST") {
        // The identifier's alphabet depends on the resource: a client id may hold upper-case hex
        // digits, a case or session id may not.
        return anyMatches({ u"/clients", u"/cases", u"/tasks", u"/sessions", u"/tasks/distribution",
                              u"/sessions/distribution", u"/clients/{H}/restore", u"/cases/{h}/restore",
                              u"/cases/{h}/collaboration", u"/sessions/{h}/decision" },
            path);
    }
    if (method == u"PATCH") {
        return anyMatches({ u"/clients/{H}", u"/tasks/{H}", u"/cases/{h}" }, path);
    }
    if (method == u"DELETE") {
        return anyMatches({ u"/clients/{H}", u"/cases/{h}" }, path);
    }
    return false;
}

bool OfficeLibraryRouterPaths::coreReadPath(QStringView path)
{
    // Reads take the wider {A}: an id containing "g" fits "/clients/{A}" here, while the write
    // pattern "/clients/{H}" refuses it. Document bytes keep {H} through documentContentPath.
    return officeDomainPath(u"GET", path) || documentContentPath(path)
        || anyMatches(
            { u"/dashboard", u"/clients", u"/cases", u"/cases/form-options", u"/tasks", u"/sessions",
                u"/search", u"/notifications", u"/case-attention", u"/office/document-types", u"/clients/{A}",
                u"/cases/{A}", u"/tasks/{A}", u"/sessions/{A}", u"/documents/{A}", u"/clients/{A}/overview",
                u"/cases/{A}/timeline", u"/cases/{A}/collaboration", u"/cases/{A}/docket-aliases",
                u"/documents/{A}/versions", u"/documents/{A}/display-image" },
            path);
}

bool OfficeLibraryRouterPaths::documentContentPath(QStringView path)
{
    return anyMatches(
        { u"/documents/{H}/content", u"/documents/{H}/preview", u"/documents/{H}/versions/{n}/content" },
        path);
}

bool OfficeLibraryRouterPaths::documentUploadPath(QStringView path)
{
    // No method is tested, so the caller must already know that the request is an upload.
    return anyMatches({ u"/documents", u"/documents/{H}/versions" }, path);
}

bool OfficeLibraryRouterPaths::intercomPath(QStringView method, QStringView path)
{
    if (method == u"GET") {
        return anyMatches({ u"/intercom/state", u"/intercom/calls/{h}/events" }, path);
    }
    if (method == u"POST") {
        return anyMatches({ u"/intercom/calls", u"/intercom/calls/{h}/accept", u"/intercom/calls/{h}/signal",
                              u"/intercom/calls/{h}/end" },
            path);
    }
    return false;
}

} // namespace rarade
