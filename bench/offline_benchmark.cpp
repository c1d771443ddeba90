// The cost of the write journal on disk: journalled writes of 1 KiB bodies (the entry with its route
// and the receipt, each a flushed file of the encrypted store, under the write's lock) beside a plain
// write of the same bytes (a temporary file, fsync, rename; once more with the folder's fsync as well,
// as the store does), and beside the bare file operations a journalled write cannot do without (two
// such flushed writes in two folders and a removal, without encryption, JSON or locks), interleaved in
// one run. Run by hand; the lock folder keeps one file, the scope's, however many writes ran.
#include <nlohmann/json.hpp>

#include "app/offline/core_write_journal.h"
#include "tests/support/run_to_end.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace rarade {
namespace {

Task<Json> sendToCloud(CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    co_await saveRoute(QStringLiteral("cloud"), std::nullopt);
    Json answer = Json::object();
    answer.emplace("id", json::toStd(record.operation()));
    co_return answer;
}

// A temporary file, fsync, rename; with syncFolder also an fsync of the folder, without which the
// rename itself may not survive a crash (the store's writes do it).
void plainWrite(const QString &folder, int n, const QByteArray &bytes, bool syncFolder)
{
    const QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/%1.tmp").arg(n));
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/%1.json").arg(n));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0
        || ::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0) {
        throw FileSystemError("Plain write failed", folder, errno);
    }
    if (syncFolder) {
        const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0 || ::fsync(dirFd) != 0 || ::close(dirFd) != 0) {
            throw FileSystemError("Plain folder sync failed", folder, errno);
        }
    }
}

// The entry and the receipt as flushed writes in their two folders, then the entry's removal.
void bareJournalPattern(const QString &entries, const QString &receipts, int n, const QByteArray &bytes)
{
    plainWrite(entries, n, bytes, true);
    plainWrite(receipts, n, bytes, true);
    const QByteArray entry = QFile::encodeName(entries + QStringLiteral("/%1.json").arg(n));
    if (::unlink(entry.constData()) != 0) {
        throw FileSystemError("Plain removal failed", entries, errno);
    }
}

void BM_JournalledWriteBesidePlainWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    auto files = std::make_shared<native::PosixFiles>();
    auto store = std::make_shared<offline::EncryptedPendingUploadStore>(
        std::make_shared<MemoryVault>(), files, dir.path() + QStringLiteral("/pending-direct-uploads"));
    offline::CoreWriteJournal journal(store,
        offline::CoreWriteJournal::lockRunner(
            offline::RecoveryStore(files, dir.path() + QStringLiteral("/locks"))));
    const QString scope = CoreWriteOutbox::digest("benchmark");
    const QString plainFolder = dir.path() + QStringLiteral("/plain");
    const QString bareEntries = dir.path() + QStringLiteral("/bare-entries");
    const QString bareReceipts = dir.path() + QStringLiteral("/bare-receipts");
    for (const QString &folder : { plainFolder, bareEntries, bareReceipts }) {
        QDir().mkpath(folder);
    }
    Json body = Json::object();
    body.emplace("text", std::string(1024 - 11, 'x')); // {"text":"..."} is 1 KiB
    const QByteArray canonical = CoreWriteOutbox::bytes(body);
    const CoreWriteOutbox::Sender send = sendToCloud;

    qint64 journalNs = 0;
    qint64 plainNs = 0;
    qint64 durableNs = 0;
    qint64 bareNs = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto answer = test::runToEnd(journal.execute(send, body, QStringLiteral("POST"),
            QStringLiteral("/clients"), QStringLiteral("key-%1").arg(n), {}, scope));
        benchmark::DoNotOptimize(answer);
        journalNs += timer.nsecsElapsed();
        timer.restart();
        plainWrite(plainFolder, n, canonical, false);
        plainNs += timer.nsecsElapsed();
        timer.restart();
        plainWrite(plainFolder, n + 1'000'000, canonical, true);
        durableNs += timer.nsecsElapsed();
        timer.restart();
        bareJournalPattern(bareEntries, bareReceipts, n, canonical);
        bareNs += timer.nsecsElapsed();
        ++n;
    }
    state.counters["body_bytes"] = double(canonical.size());
    state.counters["journal_writes_per_s"] = n / (double(journalNs) / 1e9);
    state.counters["plain_writes_per_s"] = n / (double(plainNs) / 1e9);
    state.counters["ratio"] = double(journalNs) / double(plainNs);
    state.counters["synced_plain_writes_per_s"] = n / (double(durableNs) / 1e9);
    state.counters["ratio_to_synced"] = double(journalNs) / double(durableNs);
    state.counters["bare_ratio_to_synced"] = double(bareNs) / double(durableNs);
    state.counters["ratio_to_bare"] = double(journalNs) / double(bareNs);
    // Every write's lock is a slot of the scope's one lock file.
    state.counters["writes"] = n;
    state.counters["lock_files_left"]
        = double(QDir(dir.path() + QStringLiteral("/locks")).entryList(QDir::Files | QDir::Hidden).size());
}

BENCHMARK(BM_JournalledWriteBesidePlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
// Exactly a thousand writes in one folder, for the count of lock files left.
BENCHMARK(BM_JournalledWriteBesidePlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

} // namespace
} // namespace rarade
