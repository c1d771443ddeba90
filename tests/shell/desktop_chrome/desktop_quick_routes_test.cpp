#include "app/shell/personal_quick_access.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace rarade {
namespace {

const QStringList allowed { QStringLiteral("cases"), QStringLiteral("clients"), QStringLiteral("sessions") };

TEST(DesktopQuickRoutesTest, TheKeyNamesServerOfficeAndUser)
{
    EXPECT_EQ(PersonalQuickAccess::storageKey(QStringLiteral("https://office.example:8443"),
                  QStringLiteral("12345"), QStringLiteral("42")),
        QStringLiteral(
            "desktop_quick_access_v1_WyJodHRwczovL29mZmljZS5leGFtcGxlOjg0NDMiLCIxMjM0NSIsIjQyIl0="));
    // The URL-safe alphabet with padding, and the office's text as UTF-8.
    struct Case {
        const char *server;
        const char *office;
        const char *user;
        const char *encoded;
    };
    const Case cases[] = {
        { "https://a", "~~~", "??>", "WyJodHRwczovL2EiLCJ-fn4iLCI_Pz4iXQ==" },
        { "https://o.example", "مكتب", "7", "WyJodHRwczovL28uZXhhbXBsZSIsItmF2YPYqtioIiwiNyJd" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PersonalQuickAccess::storageKey(
                      QString::fromUtf8(c.server), QString::fromUtf8(c.office), QString::fromUtf8(c.user)),
            QStringLiteral("desktop_quick_access_v1_") + QLatin1String(c.encoded))
            << c.encoded;
    }
}

TEST(DesktopQuickRoutesTest, SanitizeKeepsAllowedTextsOnceAndAtMostTwelve)
{
    const Json mixed = Json::array({ "cases", "cases", 7, "outside", "clients", nullptr });
    EXPECT_EQ(PersonalQuickAccess::sanitize(mixed, allowed), QStringList({ u"cases"_qs, u"clients"_qs }));
    EXPECT_TRUE(PersonalQuickAccess::sanitize(Json::object(), allowed).isEmpty());

    QStringList fifteen;
    for (int i = 1; i <= 15; ++i) {
        fifteen.push_back(QStringLiteral("route%1").arg(i));
    }
    EXPECT_EQ(PersonalQuickAccess::sanitize(fifteen, fifteen), fifteen.mid(0, 12));
    // Repeats and refused keys do not count towards the twelve.
    QStringList noisy { u"route1"_qs, u"route1"_qs, u"elsewhere"_qs };
    noisy.append(fifteen.mid(1));
    EXPECT_EQ(PersonalQuickAccess::sanitize(noisy, fifteen), fifteen.mid(0, 12));
}

TEST(DesktopQuickRoutesTest, DecodeReadsOnlyWhatEncodeWrites)
{
    const QString written
        = PersonalQuickAccess::encode({ u"sessions"_qs, u"outside"_qs, u"cases"_qs }, allowed);
    EXPECT_EQ(written, QStringLiteral(R"({"version":1,"routes":["sessions","cases"]})"));
    EXPECT_EQ(PersonalQuickAccess::decode(written, allowed), QStringList({ u"sessions"_qs, u"cases"_qs }));

    struct Case {
        const char *name;
        std::optional<QString> stored;
        QStringList routes;
    };
    const Case cases[] = {
        { "nothing stored", std::nullopt, {} },
        { "bad JSON", QStringLiteral(R"({"version":1,"routes":["cases")"), {} },
        { "version 2", QStringLiteral(R"({"version":2,"routes":["cases"]})"), {} },
        { "version as text", QStringLiteral(R"({"version":"1","routes":["cases"]})"), {} },
        { "routes not a list", QStringLiteral(R"({"version":1,"routes":"cases"})"), {} },
        { "no routes", QStringLiteral(R"({"version":1})"), {} },
        { "a bare list", QStringLiteral(R"(["cases"])"), {} },
        { "stored keys sanitised again",
            QStringLiteral(R"({"version":1,"routes":["clients",3,"outside","clients"]})"),
            { u"clients"_qs } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PersonalQuickAccess::decode(c.stored, allowed), c.routes) << c.name;
    }
}

} // namespace
} // namespace rarade
