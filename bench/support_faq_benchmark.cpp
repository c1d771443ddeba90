// The questions and answers recompute their results from the catalogue on every keystroke, with no
// index: the time of one keystroke's results for a three-word query, typed a letter at a time.
#include "app/support_desk/support_faq.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace rarade::office_faq;

void threeWordKeystroke(benchmark::State &state)
{
    const QString query = QStringLiteral("كيف أرفع مستند للقضية");
    const auto &catalog = _catalog();
    qsizetype typed = 1;
    for (auto _ : state) {
        const auto found = results(catalog, query.left(typed), std::nullopt);
        benchmark::DoNotOptimize(found.data());
        typed = typed % query.size() + 1;
    }
    // The whole query, as a check that the catalogue is searched.
    if (results(catalog, query, std::nullopt).empty()) {
        state.SkipWithError("the query found nothing");
    }
}
// The median of the repetitions is the figure.
BENCHMARK(threeWordKeystroke)->Repetitions(11)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
