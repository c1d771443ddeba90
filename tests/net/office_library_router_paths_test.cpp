#include "app/net/office/office_library_router_paths.h"

#include <gtest/gtest.h>

#include <QString>

namespace rarade {
namespace {

using Paths = OfficeLibraryRouterPaths;

// Identifiers of each form, and near misses.
const QString upperHex = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
const QString lowerHex = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
const QString letters = QStringLiteral("case-Number-0001-xyzw-ABCDEFGHIJKLMN"); // 36, not hex
const QString short35 = lowerHex.left(35);
const QString long37 = lowerHex + QLatin1Char('0');
const QString underscore = QString(lowerHex).replace(8, 1, QLatin1Char('_'));

struct PathCase {
    const char *method;
    QString path;
    bool expected;
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.method << ' ' << c.path.toStdString() << " -> " << c.expected;
}

class CoreWritePath : public ::testing::TestWithParam<PathCase> { };

TEST_P(CoreWritePath, MatchesTheWholePathOfItsMethod)
{
    EXPECT_EQ(
        Paths::coreWritePath(QString::fromLatin1(GetParam().method), GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreWritePath,
    ::testing::Values(
        // Core records.
        PathCase { "POST", u"/clients"_qs, true }, PathCase { "POST", u"/cases"_qs, true },
        PathCase { "POST", u"/tasks"_qs, true }, PathCase { "POST", u"/sessions"_qs, true },
        PathCase { "POST", u"/tasks/distribution"_qs, true },
        PathCase { "POST", u"/sessions/distribution"_qs, true },
        PathCase { "POST", u"/clients/"_qs + upperHex + u"/restore"_qs, true },
        PathCase { "POST", u"/cases/"_qs + lowerHex + u"/restore"_qs, true },
        PathCase { "POST", u"/cases/"_qs + upperHex + u"/restore"_qs, false },
        PathCase { "POST", u"/cases/"_qs + lowerHex + u"/collaboration"_qs, true },
        PathCase { "POST", u"/sessions/"_qs + lowerHex + u"/decision"_qs, true },
        PathCase { "POST", u"/sessions/"_qs + upperHex + u"/decision"_qs, false },
        PathCase { "PATCH", u"/clients/"_qs + upperHex, true },
        PathCase { "PATCH", u"/clients/"_qs + lowerHex, true },
        PathCase { "PATCH", u"/tasks/"_qs + upperHex, true },
        PathCase { "PATCH", u"/cases/"_qs + lowerHex, true },
        PathCase { "PATCH", u"/cases/"_qs + upperHex, false },
        PathCase { "PATCH", u"/sessions/"_qs + lowerHex, false },
        PathCase { "DELETE", u"/clients/"_qs + upperHex, true },
        PathCase { "DELETE", u"/cases/"_qs + lowerHex, true },
        PathCase { "DELETE", u"/tasks/"_qs + lowerHex, false },
        PathCase { "PUT", u"/clients/"_qs + lowerHex, false }, PathCase { "PATCH", u"/clients"_qs, false },
        PathCase { "DELETE", u"/clients"_qs, false }, PathCase { "GET", u"/clients"_qs, false },
        // Identifier forms: exactly 36 characters of the form's set.
        PathCase { "PATCH", u"/clients/"_qs + short35, false },
        PathCase { "PATCH", u"/clients/"_qs + long37, false },
        PathCase { "PATCH", u"/clients/"_qs + letters, false },
        PathCase { "PATCH", u"/clients/"_qs + underscore, false },
        PathCase { "PATCH", u"/clients/------------------------------------"_qs, true },
        // The whole path, case-sensitively, no trailing slash, no prefix, no query.
        PathCase { "POST", u"/clients/"_qs, false }, PathCase { "POST", u"/Clients"_qs, false },
        PathCase { "post", u"/clients"_qs, false }, PathCase { "POST", u"/api/v1/clients"_qs, false },
        PathCase { "POST", u"/clients?x=1"_qs, false }, PathCase { "POST", u"clients"_qs, false },
        PathCase { "POST", u"//clients"_qs, false }, PathCase { "POST", QString(), false },
        // The office domain rows count too, its GET and PUT rows included.
        PathCase { "POST", u"/finance/claims"_qs, true },
        PathCase { "POST", u"/hr/employees/register"_qs, true },
        PathCase { "POST", u"/finance/claims/"_qs + upperHex + u"/payments"_qs, true },
        PathCase { "PATCH", u"/finance/claims/"_qs + upperHex, true },
        PathCase { "GET", u"/finance/claims"_qs, true },
        PathCase { "PUT", u"/notifications/preferences"_qs, true },
        PathCase { "DELETE", u"/finance/claims/"_qs + upperHex, false }));

class OfficeDomainPath : public ::testing::TestWithParam<PathCase> { };

TEST_P(OfficeDomainPath, MatchesItsTable)
{
    EXPECT_EQ(Paths::officeDomainPath(QString::fromLatin1(GetParam().method), GetParam().path),
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, OfficeDomainPath,
    ::testing::Values(PathCase { "GET", u"/notifications/preferences"_qs, true },
        PathCase { "PUT", u"/notifications/preferences"_qs, true },
        PathCase { "POST", u"/notifications/preferences"_qs, false },
        PathCase { "GET", u"/finance/summary"_qs, true }, PathCase { "GET", u"/finance/court-fees"_qs, true },
        PathCase { "GET", u"/finance/ledger"_qs, true },
        PathCase { "GET", u"/finance/employee-salaries"_qs, true },
        PathCase { "GET", u"/reports/finance"_qs, true }, PathCase { "GET", u"/hr/employees"_qs, true },
        PathCase { "GET", u"/hr/leaves"_qs, true }, PathCase { "GET", u"/hr/holidays"_qs, true },
        PathCase { "GET", u"/recycle-bin"_qs, true },
        PathCase { "GET", u"/finance/claims/"_qs + lowerHex, true },
        PathCase { "GET", u"/hr/employees/"_qs + upperHex + u"/balance"_qs, true },
        PathCase { "GET", u"/hr/employees/"_qs + upperHex + u"/profile"_qs, true },
        PathCase { "GET", u"/hr/leaves/"_qs + upperHex + u"/history"_qs, true },
        PathCase { "GET", u"/hr/leaves/"_qs + letters + u"/history"_qs, false },
        PathCase { "GET", u"/hr/employees/register"_qs, false },
        PathCase { "POST", u"/finance/ledger"_qs, true }, PathCase { "POST", u"/hr/holidays"_qs, true },
        PathCase { "POST", u"/hr/employees"_qs, true }, PathCase { "POST", u"/hr/leaves"_qs, true },
        PathCase { "POST", u"/finance/summary"_qs, false },
        PathCase { "POST", u"/finance/court-fees/"_qs + upperHex + u"/settle"_qs, true },
        PathCase { "POST", u"/finance/ledger/"_qs + upperHex + u"/review"_qs, true },
        PathCase { "POST", u"/finance/employee-salaries/"_qs + upperHex, true },
        PathCase { "POST", u"/hr/employees/"_qs + upperHex + u"/events"_qs, true },
        PathCase { "POST", u"/hr/leaves/"_qs + upperHex + u"/decision"_qs, true },
        PathCase { "PATCH", u"/hr/leaves/"_qs + upperHex, false },
        PathCase { "DELETE", u"/recycle-bin"_qs, false }));

struct ReadCase {
    QString path;
    bool expected;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.path.toStdString() << " -> " << c.expected;
}

class CoreReadPath : public ::testing::TestWithParam<ReadCase> { };

TEST_P(CoreReadPath, MatchesItsTable)
{
    EXPECT_EQ(Paths::coreReadPath(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreReadPath,
    ::testing::Values(ReadCase { u"/dashboard"_qs, true }, ReadCase { u"/clients"_qs, true },
        ReadCase { u"/cases"_qs, true }, ReadCase { u"/cases/form-options"_qs, true },
        ReadCase { u"/tasks"_qs, true }, ReadCase { u"/sessions"_qs, true }, ReadCase { u"/search"_qs, true },
        ReadCase { u"/notifications"_qs, true }, ReadCase { u"/case-attention"_qs, true },
        ReadCase { u"/office/document-types"_qs, true },
        // {A}: letters, digits and "-", 36 of them.
        ReadCase { u"/clients/"_qs + letters, true }, ReadCase { u"/cases/"_qs + letters, true },
        ReadCase { u"/tasks/"_qs + letters, true }, ReadCase { u"/sessions/"_qs + letters, true },
        ReadCase { u"/documents/"_qs + letters, true },
        ReadCase { u"/clients/"_qs + letters + u"/overview"_qs, true },
        ReadCase { u"/cases/"_qs + letters + u"/timeline"_qs, true },
        ReadCase { u"/cases/"_qs + letters + u"/collaboration"_qs, true },
        ReadCase { u"/cases/"_qs + letters + u"/docket-aliases"_qs, true },
        ReadCase { u"/documents/"_qs + letters + u"/versions"_qs, true },
        ReadCase { u"/documents/"_qs + letters + u"/display-image"_qs, true },
        ReadCase { u"/clients/"_qs + underscore, false }, ReadCase { u"/cases/"_qs + short35, false },
        ReadCase { u"/tasks/"_qs + letters + u"/overview"_qs, false },
        // Document content: {H} and {n}.
        ReadCase { u"/documents/"_qs + upperHex + u"/content"_qs, true },
        ReadCase { u"/documents/"_qs + upperHex + u"/preview"_qs, true },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/1/content"_qs, true },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/120/content"_qs, true },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/0/content"_qs, false },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/07/content"_qs, false },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/-1/content"_qs, false },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions//content"_qs, false },
        ReadCase { u"/documents/"_qs + letters + u"/content"_qs, false },
        // The office domain's GET rows, not its write rows.
        ReadCase { u"/finance/claims"_qs, true }, ReadCase { u"/notifications/preferences"_qs, true },
        ReadCase { u"/hr/employees/register"_qs, false },
        // Neither prefixes nor near names.
        ReadCase { u"/dashboard/"_qs, false }, ReadCase { u"/Dashboard"_qs, false },
        ReadCase { u"/auth/me"_qs, false }, ReadCase { u"/zeziv/collected-library"_qs, false },
        ReadCase { u"/documents"_qs, false }, ReadCase { u"/cases?page=2"_qs, false }));

class DocumentUploadPath : public ::testing::TestWithParam<ReadCase> { };

TEST_P(DocumentUploadPath, MatchesItsTable)
{
    EXPECT_EQ(Paths::documentUploadPath(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentUploadPath,
    ::testing::Values(ReadCase { u"/documents"_qs, true },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions"_qs, true },
        ReadCase { u"/documents/"_qs + lowerHex + u"/versions"_qs, true },
        ReadCase { u"/documents/"_qs + letters + u"/versions"_qs, false },
        ReadCase { u"/documents/manual/raw"_qs, false }, ReadCase { u"/documents/"_qs, false },
        ReadCase { u"/documents/"_qs + upperHex, false },
        ReadCase { u"/documents/"_qs + upperHex + u"/versions/1"_qs, false }));

class IntercomPath : public ::testing::TestWithParam<PathCase> { };

TEST_P(IntercomPath, MatchesItsMethodsAndPaths)
{
    EXPECT_EQ(
        Paths::intercomPath(QString::fromLatin1(GetParam().method), GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IntercomPath,
    ::testing::Values(PathCase { "GET", u"/intercom/state"_qs, true },
        PathCase { "POST", u"/intercom/state"_qs, false },
        PathCase { "GET", u"/intercom/calls/"_qs + lowerHex + u"/events"_qs, true },
        PathCase { "GET", u"/intercom/calls/"_qs + upperHex + u"/events"_qs, false },
        PathCase { "POST", u"/intercom/calls/"_qs + lowerHex + u"/events"_qs, false },
        PathCase { "POST", u"/intercom/calls"_qs, true }, PathCase { "GET", u"/intercom/calls"_qs, false },
        PathCase { "POST", u"/intercom/calls/"_qs + lowerHex + u"/accept"_qs, true },
        PathCase { "POST", u"/intercom/calls/"_qs + lowerHex + u"/signal"_qs, true },
        PathCase { "POST", u"/intercom/calls/"_qs + lowerHex + u"/end"_qs, true },
        PathCase { "POST", u"/intercom/calls/"_qs + upperHex + u"/end"_qs, false },
        PathCase { "PUT", u"/intercom/calls/"_qs + lowerHex + u"/end"_qs, false },
        PathCase { "DELETE", u"/intercom/calls"_qs, false },
        PathCase { "POST", u"/intercom/calls/"_qs + lowerHex + u"/hangup"_qs, false }));

} // namespace
} // namespace rarade
