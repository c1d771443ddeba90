// The media page kind's rules: which engine feature a page may use, and the engine flag that keeps
// host candidates on addresses.
#include "app/registry/web_chrome/chrome_feature_grant.h"
#include "app/registry/web_chrome/web_engine_process.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

// Each row is tried against chromeGrants() on its own. The granted rows share three things: the
// media page kind, the exact origin and the microphone alone. The refused rows break at least one
// of them.
TEST(ChromeFeatureGrant, OnlyTheMediaPagesOwnOriginMayCaptureTheMicrophone)
{
    using F = QWebEnginePage::Feature;
    // The .invalid top-level domain is reserved and never resolves, so this origin can't belong to
    // a real site.
    const QUrl own(QStringLiteral("https://intercom.invalid"));
    // The origins near the real one each differ in one part: scheme, port, host or user. A
    // comparison by host alone would let the http, port and user rows through, and a comparison by
    // prefix would let through the name that starts like it. The trailing slash is the one
    // difference that must not matter.
    const struct {
        const char *name;
        ChromePageKind kind;
        QUrl origin;
        F feature;
        bool granted;
    } cases[] = {
        { "the media page's microphone", ChromePageKind::Media, own, F::MediaAudioCapture, true },
        { "with the trailing slash", ChromePageKind::Media, QUrl(QStringLiteral("https://intercom.invalid/")),
            F::MediaAudioCapture, true },
        { "the media page's camera", ChromePageKind::Media, own, F::MediaVideoCapture, false },
        { "camera and microphone together", ChromePageKind::Media, own, F::MediaAudioVideoCapture, false },
        { "the screen", ChromePageKind::Media, own, F::DesktopAudioVideoCapture, false },
        { "notifications", ChromePageKind::Media, own, F::Notifications, false },
        { "geolocation", ChromePageKind::Media, own, F::Geolocation, false },
        { "the chrome's page on the media origin", ChromePageKind::Chrome, own, F::MediaAudioCapture, false },
        { "the chrome's data: page", ChromePageKind::Chrome, QUrl(QStringLiteral("data:text/html,x")),
            F::MediaAudioCapture, false },
        { "plain http", ChromePageKind::Media, QUrl(QStringLiteral("http://intercom.invalid")),
            F::MediaAudioCapture, false },
        { "another port", ChromePageKind::Media, QUrl(QStringLiteral("https://intercom.invalid:8443")),
            F::MediaAudioCapture, false },
        { "a name under it", ChromePageKind::Media, QUrl(QStringLiteral("https://x.intercom.invalid")),
            F::MediaAudioCapture, false },
        { "a name that starts like it", ChromePageKind::Media,
            QUrl(QStringLiteral("https://intercom.invalid.example.com")), F::MediaAudioCapture, false },
        { "with a user", ChromePageKind::Media, QUrl(QStringLiteral("https://me@intercom.invalid")),
            F::MediaAudioCapture, false },
        { "a data: origin", ChromePageKind::Media, QUrl(QStringLiteral("data:text/html,x")),
            F::MediaAudioCapture, false },
        { "no origin", ChromePageKind::Media, QUrl(), F::MediaAudioCapture, false },
    };
    // The row's name is printed on failure, since the values alone would not tell which rule
    // broke.
    for (const auto &c : cases) {
        EXPECT_EQ(chromeGrants(c.kind, c.origin, c.feature), c.granted) << c.name;
    }
}

TEST(WebEngineFlags, HostCandidatesCarryAddressesAndEveryFlagGivenStays)
{
    // A list already given is extended in place: "Foo" becomes "Foo,WebRtcHideLocalIpsWithMdns"
    // and the flag after it stays where it was. An empty list gains no leading comma, and a
    // feature already listed is not added twice. The last row also shows two spaces between flags
    // coming out as one, so the result is not always the given text with something appended.
    const struct {
        const char *given;
        const char *result;
    } cases[] = {
        { "", "--disable-features=WebRtcHideLocalIpsWithMdns" },
        { "--no-sandbox", "--no-sandbox --disable-features=WebRtcHideLocalIpsWithMdns" },
        { "--disable-features=Foo --x", "--disable-features=Foo,WebRtcHideLocalIpsWithMdns --x" },
        { "--disable-features=", "--disable-features=WebRtcHideLocalIpsWithMdns" },
        { "--disable-features=WebRtcHideLocalIpsWithMdns", "--disable-features=WebRtcHideLocalIpsWithMdns" },
        { "--disable-features=A,WebRtcHideLocalIpsWithMdns,B  --y",
            "--disable-features=A,WebRtcHideLocalIpsWithMdns,B --y" },
    };
    // The comparison is of the whole flag string, so the order and the spacing of the flags count
    // as well.
    for (const auto &c : cases) {
        EXPECT_EQ(withLocalIpsShown(c.given), QByteArray(c.result)) << c.given;
    }
    // Twice is the same as once: the launcher and a test may both prepare the process.
    EXPECT_EQ(withLocalIpsShown(withLocalIpsShown("--x")), withLocalIpsShown("--x"));
}

} // namespace
} // namespace rarade
