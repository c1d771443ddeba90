// The office's header picture at its largest: a 4,000,000-byte JPEG (2,400 × 1,600 of noise, padded
// after its end) from the fake office server, shown on an 800 × 160 banner, offscreen unless
// QT_QPA_PLATFORM says otherwise. Each of 11 rounds shows a fresh banner, holds its read, then
// measures from releasing the answer to the picture painted, and the longest single turn of the
// event thread meanwhile; the medians are printed.
// Run by hand: header_image_benchmark.

// The answer is a whole JSON value.
#include <nlohmann/json.hpp>

#include "app/dashboard/home/home_header_image.h"
#include "bench/benchmark_office.h"
#include "bench/widget_benchmark.h"
#include "tests/support/json_reply.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRounds = 11;
constexpr qint64 kBytes = 4'000'000;

QByteArray largestPicture()
{
    QImage image(2400, 1600, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = 0xFF000000 | noise.generate();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality that keeps a noisy picture under the limit; the rest is padding a reader skips.
    for (int quality = 95; quality > 10; quality -= 5) {
        bytes.clear();
        buffer.seek(0);
        image.save(&buffer, "JPG", quality);
        if (bytes.size() <= kBytes) {
            break;
        }
    }
    bytes.append(QByteArray(kBytes - bytes.size(), '\0'));
    return bytes;
}

struct Office : bench::BenchmarkOffice {
    explicit Office(const QByteArray &picture)
        : BenchmarkOffice(Json::array(), [&picture](test::FakeOfficeServer &server) {
            const QByteArray answer = json::compact(
                Json { { "image_base64", picture.toBase64().toStdString() }, { "version", 3 } });
            server.route("GET", "/api/v1/office/home-header", [answer](const test::FakeRequest &) {
                test::FakeReply reply = test::jsonReply(answer);
                reply.holdUntilReleased = true;
                return reply;
            });
        })
    {
    }
};

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    using namespace rarade;
    return bench::runOfficeBenchmark(argc, argv, [] {
        const QByteArray picture = largestPicture();
        Office office(picture);
        std::vector<double> times;
        std::vector<double> stalls;
        for (int round = 0; round < kRounds; ++round) {
            const int before = office.server.requestCount("/api/v1/office/home-header");
            QWidget window;
            window.resize(800, 160);
            auto *banner = new SharedHomeHeaderImage(office.context(), *office.session, &window);
            banner->setGeometry(0, 0, 800, 160);
            bench::PaintCounter paints;
            window.show();
            bench::processUntil(
                [&] { return office.server.requestCount("/api/v1/office/home-header") == before + 1; });
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::processEvents();
            }
            QWidget *shown = banner->findChild<QWidget *>(QStringLiteral("shared-home-header-image"));
            shown->installEventFilter(&paints);
            QElapsedTimer timer;
            timer.start();
            office.server.releaseAll();
            const double stall = bench::processUntil(
                [&] { return !banner->state().image().isNull() && shown->isVisible() && paints.paints > 0; });
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            stalls.push_back(stall);
        }
        std::printf(
            "a %lld-byte header picture (%d x %d): median %.1f ms from the released answer to the "
            "painted banner (min %.1f, max %.1f), longest event-thread turn meanwhile: median %.1f ms "
            "(max %.1f), %d rounds\n",
            static_cast<long long>(picture.size()), 2400, 1600, bench::median(times),
            *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
            bench::median(stalls), *std::max_element(stalls.begin(), stalls.end()), kRounds);
        return 0;
    });
}
