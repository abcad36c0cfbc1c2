#pragma once
// The one line every pair ends with: the program's time, the direct way's time, their ratio and its goal,
// at the size the benchmark ran at. The program's milliseconds stand beside the ratio, so that a fairer
// direct side cannot pass for a faster program. Each pair also hands in both sides' answers (rows and a
// checksum of what was written or drawn): a ratio of two different pieces of work means nothing, so a pair
// whose answers differ, or that gave none, prints "RATIO <what>: answers differ" and the program exits
// non-zero.
//
// Every benchmark program takes `--cards N` (the size of its match, or of its slot book in slots; 5,000
// when not given) and `--wrong-answer` (its direct side gives a wrong answer on purpose, to show that the
// check catches it), read by start() before Google Benchmark sees the command line.
#include "app/WorkPlatform.h"
#include "platform/Startup.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchsize {

struct Options {
    int cards = 5000;
    bool wrongAnswer = false;
    const char* unit = "cards";
};

inline Options& options()
{
    static Options o;
    return o;
}

// The size the benchmark runs at: cards of its match (or slots of its slot book).
inline int cards() { return options().cards; }
// True when the direct side is to give a wrong answer on purpose.
inline bool wrongAnswer() { return options().wrongAnswer; }

// " over 50,000 cards": the size a RATIO line names.
inline std::string over()
{
    return " over " + QLocale(QLocale::English).toString(cards()).toStdString() + " " + options().unit;
}

// The start of every benchmark's main: the process set up as the program's main sets it up, then this
// program's own options taken out of the command line, before benchmark::Initialize reads the rest.
// unit names what --cards counts.
inline void start(int& argc, char** argv, const char* unit = "cards")
{
    platform::prepareProcess();
    handPlatformToWork();
    options().unit = unit;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--cards") == 0 && i + 1 < argc) {
            options().cards = std::atoi(argv[++i]);
        } else if (std::strncmp(a, "--cards=", 8) == 0) {
            options().cards = std::atoi(a + 8);
        } else if (std::strcmp(a, "--wrong-answer") == 0) {
            options().wrongAnswer = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (options().cards < 50) {
        std::fprintf(stderr, "--cards takes a number of at least 50\n");
        std::exit(2);
    }
}

} // namespace benchsize

namespace benchratio {

// A checksum of what one side wrote or drew: the same values in the same order give the same sum.
class Checksum {
public:
    void add(QStringView text) { mix(text.data(), size_t(text.size()) * sizeof(QChar)); }
    void add(const QString& text) { add(QStringView(text)); }
    void add(const char* text) { add(QString::fromUtf8(text)); }
    void add(double number)
    {
        // Whole numbers as integers, so that 3 stored as text or as a number of either type sums the same.
        const auto whole = static_cast<long long>(number);
        if (double(whole) == number)
            add(whole);
        else
            mix(&number, sizeof number);
    }
    void add(long long number) { mix(&number, sizeof number); }
    void add(int number) { add(static_cast<long long>(number)); }
    void add(bool flag) { add(static_cast<long long>(flag ? 1 : 0)); }
    std::uint64_t value() const { return hash_; }

private:
    void mix(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        hash_ = (hash_ ^ 0xff) * 1099511628211ull; // the end of a value: "ab","c" differs from "a","bc"
    }
    std::uint64_t hash_ = 1469598103934665603ull;
};

// One side's answer: the rows (or pages, lines) it gave, and the checksum of their content.
struct Answer {
    long long rows = 0;
    std::uint64_t checksum = 0;
    std::string more; // further counts, such as "pages 12, lines 4480"
    bool operator==(const Answer& o) const { return rows == o.rows && checksum == o.checksum && more == o.more; }
    std::string text() const
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "rows %lld, checksum %016llx", rows, static_cast<unsigned long long>(checksum));
        return more.empty() ? std::string(buffer) : std::string(buffer) + ", " + more;
    }
};

inline Answer answerOf(long long rows, const Checksum& sum, std::string more = {}) { return {rows, sum.value(), std::move(more)}; }

struct Result {
    double programSeconds = 0;
    double directSeconds = 0;
    double goal = 0;
    bool timed = false;
    bool answered = false;
    // How many times each side ran, as "5 repetitions of 3 iterations": a fastest of many against a
    // fastest of few, or a cold first run against warm ones, is no comparison.
    std::string programRuns, directRuns;
    Answer program, direct;
    // Each side's instructions a run, under callgrind (Instructions.h); 0 when not counted.
    double programInstructions = 0, directInstructions = 0;
};

class Results {
public:
    static Results& instance()
    {
        static Results results;
        return results;
    }
    Result& of(const std::string& what)
    {
        if (!results_.count(what))
            order_.push_back(what);
        return results_[what];
    }
    // Prints a line per pair; returns the program's exit code: 1 when a pair's answers differ or are missing.
    int finish()
    {
        int code = 0;
        for (const std::string& what : order_) {
            const Result& r = results_[what];
            const std::string name = what + benchsize::over();
            if (!r.answered || !(r.program == r.direct)) {
                std::printf("RATIO %s: answers differ (program: %s; direct: %s)\n", name.c_str(),
                            r.answered ? r.program.text().c_str() : "none", r.answered ? r.direct.text().c_str() : "none");
                code = 1;
                continue;
            }
            if (!r.timed || r.programSeconds <= 0 || r.directSeconds <= 0) {
                std::printf("RATIO %s: not timed\n", name.c_str());
                code = 1;
                continue;
            }
            if (r.programRuns.empty() || r.programRuns != r.directRuns) {
                std::printf("RATIO %s: runs differ (program: %s; direct: %s)\n", name.c_str(),
                            r.programRuns.empty() ? "not counted" : r.programRuns.c_str(),
                            r.directRuns.empty() ? "not counted" : r.directRuns.c_str());
                code = 1;
                continue;
            }
            const double ratio = r.programSeconds / r.directSeconds;
            std::printf("RATIO %s: program %.1f ms, direct %.1f ms, ratio %.2f (goal: at most %g) %s; each side %s [%s]\n",
                        name.c_str(), r.programSeconds * 1e3, r.directSeconds * 1e3, ratio, r.goal,
                        ratio <= r.goal ? "met" : "MISSED", r.programRuns.c_str(), r.program.text().c_str());
            if (r.programInstructions > 0 && r.directInstructions > 0) {
                const double counted = r.programInstructions / r.directInstructions;
                std::printf("INSTRUCTIONS %s: program %.0f, direct %.0f, ratio %.2f (goal: at most %g) %s\n",
                            name.c_str(), r.programInstructions, r.directInstructions, counted, r.goal,
                            counted <= r.goal ? "met" : "MISSED");
            }
        }
        std::fflush(stdout);
        return code;
    }

private:
    std::map<std::string, Result> results_;
    std::vector<std::string> order_;
};

// "5 repetitions of 3 iterations": how many times a side ran.
inline std::string runsText(long long repetitions, long long iterations)
{
    return std::to_string(repetitions) + (repetitions == 1 ? " repetition of " : " repetitions of ") + std::to_string(iterations) +
           (iterations == 1 ? " iteration" : " iterations");
}

// Records a pair's times (in seconds; the last record of a name counts) and how many times each side ran
// (directRuns empty: as many as the program). what is named without its size.
inline void result(const std::string& what, double programSeconds, double directSeconds, double goal,
                   const std::string& programRuns, const std::string& directRuns = {})
{
    Result& r = Results::instance().of(what);
    r.programSeconds = programSeconds;
    r.directSeconds = directSeconds;
    r.goal = goal;
    r.timed = true;
    r.programRuns = programRuns;
    r.directRuns = directRuns.empty() ? programRuns : directRuns;
}

// Records each side's instructions a run of a pair (under callgrind; Instructions.h).
inline void instructions(const std::string& what, double program, double direct)
{
    Result& r = Results::instance().of(what);
    r.programInstructions = program;
    r.directInstructions = direct;
}

// Records both sides' answers of a pair.
inline void answers(const std::string& what, const Answer& program, const Answer& direct)
{
    Result& r = Results::instance().of(what);
    r.program = program;
    r.direct = direct;
    r.answered = true;
}

// Prints every pair; the exit code of the benchmark program.
inline int finish() { return Results::instance().finish(); }

} // namespace benchratio
