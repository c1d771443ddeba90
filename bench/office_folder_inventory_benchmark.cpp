// The office folder inventory on a tree of 10,000 documents of 4 KiB and ten of 20 MiB: the
// inventory's time, the streamed SHA-256 of the large files in MB/s beside reading them alone
// through the same pieces and beside Qt's own hash class over those pieces (what the inventory used
// before), and the peak memory the hashing adds (a file is never held whole). The
// tree is made in a temporary folder and removed. Run by hand: office_folder_inventory_benchmark.
// The office helpers hold records by value.
#include <nlohmann/json.hpp>

#include "app/documents/import/office_folder_inventory.h"
#include "bench/benchmark_office.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace rarade {
namespace {

constexpr qint64 kLarge = 20'971'520;

void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < piece.size(); ++i) {
        piece[i] = char((i * 131 + size) & 0xFF);
    }
    for (qint64 written = 0; written < size; written += piece.size()) {
        file.write(piece.constData(), std::min<qint64>(piece.size(), size - written));
    }
}

// The file read in the inventory's pieces, each handed to sink.
template<class Sink> qint64 readAlone(const QString &path, Sink sink)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    char buffer[64 * 1024];
    qint64 total = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        total += n;
        sink(QByteArrayView(buffer, n));
    }
    ::close(fd);
    return total;
}

qint64 readAlone(const QString &path)
{
    return readAlone(path, [](QByteArrayView) {});
}

int run()
{
    QTemporaryDir dir;
    for (int i = 0; i < 10'000; ++i) {
        const QString folder = dir.filePath(QStringLiteral("client%1/case%2").arg(i % 40).arg(i % 7));
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/doc%1.pdf").arg(i), 4096);
    }
    QDir().mkpath(dir.filePath(QStringLiteral("scans")));
    for (int i = 0; i < 10; ++i) {
        writeFile(dir.filePath(QStringLiteral("scans/scan%1.pdf").arg(i)), kLarge);
    }
    // 10,010 documents: the limit is the program's own figure plus the ten large ones.
    office_folder::Limits limits;
    limits.documents = 10'010;

    QElapsedTimer clock;
    clock.start();
    const std::vector<office_folder::Entry> entries = office_folder::listBlocking(dir.path(), limits);
    const qint64 inventoryMs = clock.elapsed();

    std::vector<office_folder::Entry> large;
    for (const office_folder::Entry &entry : entries) {
        if (entry.size == kLarge) {
            large.push_back(entry);
        }
    }
    // Warm the cache once, so both figures read from memory.
    for (const office_folder::Entry &entry : large) {
        readAlone(entry.path);
    }
    clock.restart();
    qint64 read = 0;
    for (const office_folder::Entry &entry : large) {
        read += readAlone(entry.path);
    }
    const double readSeconds = double(clock.nsecsElapsed()) / 1e9;

    bench::resetPeakToResident();
    const long before = bench::peakKiB();
    clock.restart();
    for (const office_folder::Entry &entry : large) {
        (void)office_folder::sha256Blocking(entry, limits);
    }
    const double hashSeconds = double(clock.nsecsElapsed()) / 1e9;
    const long growth = bench::peakKiB() - before;

    clock.restart();
    for (const office_folder::Entry &entry : large) {
        QCryptographicHash qtHash(QCryptographicHash::Sha256);
        readAlone(entry.path, [&qtHash](QByteArrayView piece) { qtHash.addData(piece); });
        (void)qtHash.result();
    }
    const double qtSeconds = double(clock.nsecsElapsed()) / 1e9;

    const double megabytes = double(read) / 1e6;
    std::printf("inventory of %zu documents: %lld ms\n", entries.size(), (long long)inventoryMs);
    std::printf(
        "ten 20 MiB files: streamed SHA-256 %.0f MB/s, reading alone %.0f MB/s, Qt's hash class %.0f MB/s\n",
        megabytes / hashSeconds, megabytes / readSeconds, megabytes / qtSeconds);
    std::printf("peak memory growth while hashing: %ld KiB\n", growth);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rarade::run();
}
