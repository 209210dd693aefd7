#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts the benchmarks that ended in an error, so that the run fails with
// them; the output is the reporter that --benchmark_format chooses.
class CountingReporter : public benchmark::BenchmarkReporter {
public:
    int failed = 0;
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            failed += run.error_occurred ? 1 : 0;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_{benchmark::CreateDefaultDisplayReporter()};
};

} // namespace

// One main for every benchmark of bench/. Widgets are drawn off screen
// unless a platform is named. --small runs every benchmark once over a small
// database (see smallRun()); any benchmark that fails fails the run.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> args;
    static char minTime[] = "--benchmark_min_time=0.001";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--small") == 0)
            qputenv("QUELCARE_BENCH_SMALL", "1");
        else
            args.push_back(argv[i]);
    }
    if (qEnvironmentVariableIntValue("QUELCARE_BENCH_SMALL") != 0)
        args.insert(args.begin() + 1, minTime);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    CountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed > 0 ? 1 : 0;
}
